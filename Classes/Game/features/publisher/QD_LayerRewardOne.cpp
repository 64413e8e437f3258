/*
 * Shows a single reward and lets the player confirm or share it. The three creators run through
 * build into initWith, which stores the reward, reads the layout and draws by way of onResetWnd.
 * The setters only store their value, so a changed type, ID, number or rank is seen after the next
 * onResetWnd; the share type is read when share is clicked. Either button ends the pop-up, confirm
 * by popping it and share by replacing it.
 */
#include "features/publisher/QD_LayerRewardOne.h"

#include <cstring>
#include <string>

#include "Common/QD_GameInfo.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "ui/widgets/QD_ItemCard.h"
#include "ui/widgets/QD_NodeGerCard.h"
#include "model/player/QD_RoleData.h"
#include "features/publisher/QD_LayerWeiboShare.h"
#include "model/publisher/ShareText.h"
#include "features/publisher/WeiboManager.h"

namespace {

// Takes the init step as a callable so that the three creators share one ownership rule: a failed
// init releases the only reference and gives null, a successful one leaves the reference to the
// autorelease pool.
template <typename Init>
QD_LayerRewardOne* build(Init init)
{
    auto* popup = new QD_LayerRewardOne();
    if (!init(popup)) {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

/// The share kind of reward pop-ups among the share texts.
constexpr int kShareKind = 2;

}  // namespace

QD_LayerRewardOne* QD_LayerRewardOne::create(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank)
{
    return build([=](QD_LayerRewardOne* popup) { return popup->init(type, typeID, num, rank); });
}

QD_LayerRewardOne* QD_LayerRewardOne::createGer(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank)
{
    return build([=](QD_LayerRewardOne* popup) { return popup->initGer(type, typeID, num, rank); });
}

QD_LayerRewardOne* QD_LayerRewardOne::createItem(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank)
{
    return build([=](QD_LayerRewardOne* popup) { return popup->initItem(type, typeID, num, rank); });
}

QD_LayerRewardOne::~QD_LayerRewardOne()
{
    releaseMember(m_pCard);
    releaseMember(m_pName);
}

bool QD_LayerRewardOne::init(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank)
{
    return initWith(kLayout, false, type, typeID, num, rank);
}

bool QD_LayerRewardOne::initGer(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank)
{
    return initWith(kLayoutGer, true, type, typeID, num, rank);
}

bool QD_LayerRewardOne::initItem(uint8_t type, uint16_t typeID, uint32_t num, uint8_t rank)
{
    return initWith(kLayoutItem, true, type, typeID, num, rank);
}

bool QD_LayerRewardOne::initWith(const char* layout, bool playSound, uint8_t type, uint16_t typeID, uint32_t num,
                                 uint8_t rank)
{
    if (!QD_LayerWindow::init()) return false;
    // Goes in before the root, so it lies beneath the pop-up's own nodes.
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) addChild(shield);
    // Stored before onResetWnd runs below, which takes what it draws from these fields alone.
    m_nType = type;
    m_nTypeID = typeID;
    m_nNum = num;
    m_nRank = rank;
    engine::CCNode* root = loadResource(layout);
    if (!root) return false;
    addChild(root);
    // Comes after the layout check, so a pop-up that fails to load stays silent. An empty path
    // from the configuration skips the sound and nothing else.
    if (playSound) {
        const std::string sound = QD_GameInfo::GetConfigValue("background_music.xml", kSoundRow, "filepath");
        if (!sound.empty()) QD_Audio::getInstance()->playEffect(sound.c_str(), false);
    }
    // Needs the card and name nodes, which loadResource has bound by now.
    onResetWnd();
    return true;
}

void QD_LayerRewardOne::onResetWnd()
{
    if (m_nType == 2) {
        if (m_pCard) {
            // Emptied first so that a repeated call replaces the card instead of stacking a second
            // one on it.
            m_pCard->removeAllChildrenWithCleanup(true);
            if (QD_NodeGerCard* card = QD_NodeGerCard::create(static_cast<short>(m_nTypeID), m_nRank))
                m_pCard->addChild(card);
        }
        GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(m_nTypeID);
        // The card has been handled by now, so an unknown template affects only the name line.
        if (!ger || !m_pName) return;
        // A general's name depends on the form its rank gives; a null name leaves the brackets
        // without one.
        const char* form = ger->getGerName(static_cast<unsigned short>(NSGameHelper::getShapeTypeByRank(m_nRank)));
        std::string text = "[" + std::string(form ? form : "");
        // Only the last digit of the rank is shown, as the form name stands for the rest: with a
        // form name X and number 2, rank 13 gives "[X+3]*2" and rank 20 gives "[X]*2".
        if (m_nRank % 10 != 0) text += "+" + std::to_string(m_nRank % 10);
        text += "]*" + std::to_string(m_nNum);
        m_pName->setString(text.c_str());
        NSGameHelper::setQualityColor(m_pName, ger->getGerStar());
    } else if (m_nType == 1) {
        if (m_pCard) {
            // Same replacement as for a general: the old card goes before the new one is added.
            m_pCard->removeAllChildrenWithCleanup(true);
            if (QD_ItemCard* card = QD_ItemCard::create(0)) {
                card->setItemID(m_nTypeID);
                m_pCard->addChild(card);
            }
        }
        ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(m_nTypeID);
        if (!item || !m_pName) return;
        std::string text;
        // Unlike a general's, an item's rank is not split into tens. For an item X and number 5,
        // rank 3 gives "X+3*5", rank 10 "[完美]X*5", rank 12 "X+12*5" and rank 0 "X*5".
        if (m_nRank == 10)
            text = "[完美]" + item->getName();
        else if (m_nRank != 0)
            text = item->getName() + "+" + std::to_string(m_nRank);
        else
            text = item->getName();
        text += "*" + std::to_string(m_nNum);
        m_pName->setString(text.c_str());
        NSGameHelper::setQualityColor(m_pName, item->getItemStar());
    } else if (m_pName) {
        m_pName->setString("");
    }
}

bool QD_LayerRewardOne::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base window is asked first, so a name it accepts does not reach the two members below.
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
    // The null check has to come before strcmp, which may not be given a null pointer.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerRewardOne::onCommitClicked);
    if (std::strcmp(name, "onShareClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerRewardOne::onShareClicked);
    return nullptr;
}

void QD_LayerRewardOne::onCommitClicked(engine::CCObject*, unsigned int)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The tutorial step is completed while this pop-up is still in place; closing it comes last.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    popLayer(false);
}

void QD_LayerRewardOne::onShareClicked(engine::CCObject*, unsigned int)
{
    QD_LayerWeiboShare* share = QD_LayerWeiboShare::create();
    // Without a share window the click has no effect and the reward stays on screen.
    if (!share) return;
    share->setType(m_nShareType);
    WeiboManager* weibo = WeiboManager::getInstance();
    const std::string format = weibo->getRandmessage(kShareKind, weibo->getWeiboType() == 2 ? 1 : 0);
    QD_RoleData* role = QD_RoleData::getInstance();
    // Uses the name line as displayed, so the shared text carries the rank and number too, for
    // instance "[X+3]*2". A layout without the label gives an empty string.
    const std::string text = fillShareText(format, {role->getName(), m_pName ? m_pName->getString() : ""});
    // A role of level 25 gives 25 * 10 + 1000, shown as "1250".
    share->setString(text, std::to_string(role->getLevel() * 10 + 1000));
    // Stays last, because the share type and the label above are read from the pop-up being
    // replaced.
    replaceLayer(share, false);
}
