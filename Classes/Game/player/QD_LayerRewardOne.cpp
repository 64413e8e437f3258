/*
 * Builds a pop-up for one reward and writes its name line according to type and rank. init()
 * stores the reward values, loads the layout, which binds the card and name nodes, and then calls
 * onResetWnd() to fill them. onResetWnd() can run again, since it clears the old card and replaces
 * the text. A layout may lack either node, so each is checked before use.
 */
#include "player/QD_LayerRewardOne.h"

#include <cstdio>
#include <cstring>

#include "campaign/QD_TutorialManager.h"
#include "frame/MemberBinding.h"
#include "frame/NSGameHelper.h"
#include "frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "player/GerTemplete.h"
#include "player/ItemManager.h"
#include "player/ItemTemplete.h"
#include "player/QD_GerManager.h"
#include "player/QD_NodeGerCard.h"

QD_LayerRewardOne* QD_LayerRewardOne::create(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank)
{
    auto* popup = new QD_LayerRewardOne();
    if (!popup->init(type, typeID, num, rank)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

QD_LayerRewardOne::~QD_LayerRewardOne()
{
    // Gives back the references held on the nodes bound in onAssignCCBMemberVariable().
    releaseMember(m_pCard);
    releaseMember(m_pName);
}

bool QD_LayerRewardOne::init(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank)
{
    if (!QD_LayerWindow::init()) return false;
    // Added before the layout, so at equal z-order it is drawn beneath it; a null result is simply
    // skipped.
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    m_nType = type;
    m_nTypeID = typeID;
    m_nNum = num;
    m_nRank = rank;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Must come last: it reads the values stored above and the nodes bound during loadResource(),
    // and without those nodes it would fill nothing.
    onResetWnd();
    return true;
}

void QD_LayerRewardOne::onResetWnd()
{
    if (m_nType == 2 && m_pCard) {
        // The old card goes first, so a repeated call does not stack cards; if no new card can be
        // made, the node stays empty.
        m_pCard->removeAllChildrenWithCleanup(true);
        if (QD_NodeGerCard* card = QD_NodeGerCard::create(static_cast<short>(m_nTypeID), m_nRank))
            m_pCard->addChild(card);
    }
    if (!m_pName) return;
    char text[256];
    if (m_nType == 2) {
        GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(m_nTypeID);
        // Returns with the label untouched, so on a repeated call the previous text and colour
        // stay.
        if (!ger) return;
        const char* name = ger->getGerName(static_cast<unsigned short>(NSGameHelper::getShapeTypeByRank(m_nRank)));
        // Rank 13 with number 2 gives "[name+3]*2", while rank 20 has remainder 0 and gives
        // "[name]*2".
        if (m_nRank % 10 != 0)
            std::snprintf(text, sizeof text, "[%s+%d]*%u", name, m_nRank % 10, m_nNum);
        else
            std::snprintf(text, sizeof text, "[%s]*%u", name, m_nNum);
        m_pName->setString(text);
        NSGameHelper::setColorByStar(m_pName, ger->getGerStar());
    } else if (m_nType == 1) {
        ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(m_nTypeID);
        if (!item) return;
        const char* name = item->getName().c_str();
        // Unlike a general's, an item's rank is shown whole: rank 3 with number 5 gives
        // "name+3*5", and rank 11 gives "+11". Only exactly 10 takes the special prefix.
        if (m_nRank == 10)
            std::snprintf(text, sizeof text, "[完美]%s*%u", name, m_nNum);
        else if (m_nRank != 0)
            std::snprintf(text, sizeof text, "%s+%d*%u", name, m_nRank, m_nNum);
        else
            std::snprintf(text, sizeof text, "%s*%u", name, m_nNum);
        m_pName->setString(text);
        NSGameHelper::setColorByStar(m_pName, item->getItemStar());
    } else {
        m_pName->setString("");
    }
}

bool QD_LayerRewardOne::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class is asked first, so a name it accepts never reaches the two members here.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "card", node, m_pCard) || bindMember(name, "name", node, m_pName);
}

engine::CallFuncOSelector QD_LayerRewardOne::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector QD_LayerRewardOne::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerRewardOne::onCommitClicked);
    return nullptr;
}

void QD_LayerRewardOne::onCommitClicked(engine::CCObject*, unsigned int)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The tutorial step completes while the window is still in place. popLayer() comes last
    // because it may release this window, and no member is used after it.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    popLayer(false);
}
