/*
 * Draws one reward as a card, choosing between item and hero by the stored type. The factory loads
 * the layout first and then passes the detail's values to setDetail, which stores them and
 * refreshes through onResetWnd. That picks updateItem or updateGer, and both finish in showText
 * for the shared label. The size of the layout is kept in one static value for all cards.
 */
#include "ui/widgets/JN_NodeRewardCard.h"

#include <cstdio>

#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "ui/widgets/JN_NodeItemIcon.h"
#include "model/player/QD_GerManager.h"
#include "model/shop/JN_RewardDataDetail.h"
#include "sprite_nodes/CCSprite.h"

namespace {
// A negative width marks the size as not measured yet.
engine::CCSize s_nodeSize(-1, -1);
}  // namespace

JN_NodeRewardCard* JN_NodeRewardCard::create(JN_RewardDataDetail* detail)
{
    // Checked before anything is allocated, as the detail is read further down.
    if (!detail) return nullptr;
    auto* card = new JN_NodeRewardCard();
    if (!card->initCard()) {
        card->release();
        return nullptr;
    }
    card->autorelease();
    // Comes after initCard because the refresh writes into nodes that loading the layout binds.
    card->setDetail(detail->getType(), detail->getTemplateID(), detail->getRank(), detail->getLevel());
    return card;
}

engine::CCSize JN_NodeRewardCard::getNodeSize()
{
    if (s_nodeSize.width < 0) {
        auto* probe = new JN_NodeRewardCard();
        // The size is copied out before the probe, and with it the bound node, is released.
        if (probe->initCard() && probe->m_pNodeSize) s_nodeSize = probe->m_pNodeSize->getContentSize();
        probe->release();
        // The static keeps its negative width after a failed measurement, so the next call tries
        // again.
        if (s_nodeSize.width < 0) return engine::CCSize(0, 0);
    }
    return s_nodeSize;
}

JN_NodeRewardCard::~JN_NodeRewardCard()
{
    releaseMember(m_pNodeSize);
    releaseMember(m_pNodeItem);
    releaseMember(m_pNodeGer);
    releaseMember(m_pText);
}

bool JN_NodeRewardCard::initCard()
{
    if (!init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The card takes over the size of the layout's node, so a parent can place it by its own
    // content size.
    if (m_pNodeSize) setContentSize(m_pNodeSize->getContentSize());
    return true;
}

void JN_NodeRewardCard::setDetail(uint16_t type, uint16_t id, uint16_t rank, uint32_t level)
{
    m_nType = type;
    m_nTemplateID = id;
    m_nRank = rank;
    m_nLevel = level;
    onResetWnd();
}

void JN_NodeRewardCard::onResetWnd()
{
    // Any type other than 1 or 2 leaves the card as it is.
    if (m_nType == 1)
        updateItem();
    else if (m_nType == 2)
        updateGer();
}

void JN_NodeRewardCard::showText(const char* name, int star)
{
    if (!m_pText) return;
    char text[256];
    // The label shows the last digit of the rank: 23 appears as +3. snprintf cuts text that would
    // overrun the buffer and still ends it with a zero.
    std::snprintf(text, sizeof text, "%s\n品阶:+%d  等级:%u", name, m_nRank % 10, m_nLevel);
    m_pText->setString(text);
    NSGameHelper::setColorByStar(m_pText, star);
}

void JN_NodeRewardCard::updateItem()
{
    ItemTemplete* item = ItemManager::getInstance()->getItemTempleteByID(m_nTemplateID);
    if (!item) return;
    if (m_pNodeItem) {
        // Clears the previous icon, so a refresh replaces it instead of piling up another.
        m_pNodeItem->removeAllChildrenWithCleanup(true);
        if (JN_NodeItemIcon* icon = JN_NodeItemIcon::create(m_nTemplateID, m_nRank)) m_pNodeItem->addChild(icon);
    }
    showText(item->getName().c_str(), item->getItemStar());
}

void JN_NodeRewardCard::updateGer()
{
    GerTemplete* ger = QD_GerManager::getInstance()->getGerTempleteByID(m_nTemplateID);
    if (!ger) return;
    if (m_pNodeGer) {
        // The frame is fetched before the node is cleared, so a missing image keeps the old
        // picture.
        if (engine::CCSpriteFrame* frame = NSGameHelper::createSpriteFrame(ger->getGerCard())) {
            m_pNodeGer->removeAllChildrenWithCleanup(true);
            m_pNodeGer->addChild(engine::CCSprite::createWithSpriteFrame(frame));
        }
    }
    showText(ger->getGerName(), ger->getGerStar());
}

bool JN_NodeRewardCard::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pNodeSize", node, m_pNodeSize) || bindMember(name, "m_pNodeItem", node, m_pNodeItem) ||
           bindMember(name, "m_pNodeGer", node, m_pNodeGer) || bindMember(name, "m_pText", node, m_pText);
}
