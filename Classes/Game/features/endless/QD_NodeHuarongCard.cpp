/*
 * Builds one reward card from its layout and drives it from a face-down tap to a turned front. The
 * layout reader fills the member pointers during init, which then puts the card face down. A tap
 * stores the card's index in QD_EventManager and sends the draw request; onTurnFronAmination later
 * lays out the reward and plays the turn, and onAnimationOver compares that stored index with its
 * own to decide what happens next. m_bIsFront and m_bReady together hold the state: face down,
 * tapped or turning (front but not ready), and turned (both set). The type, id and count of the
 * reward must be set before the front is built.
 */
#include "features/endless/QD_NodeHuarongCard.h"

#include <cstdio>
#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/QD_GameInfo.h"
#include "model/endless/QD_HuarongDraw.h"
#include "features/endless/QD_LayerHuarongReward.h"
#include "model/raid/QD_EventManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "menu_nodes/CCMenu.h"
#include "platform/CCCommon.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "features/player/JN_LayerItemDetail.h"
#include "model/player/QD_GerManager.h"
#include "features/player/QD_LayerGerDetail.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace {

/// Waiting-indicator limit of the draw request, seconds.
constexpr float kCardDrawWait = 15;
/// Reward kind of a general.
constexpr uint16_t kGeneralKind = 1;

}  // namespace

QD_NodeHuarongCard* QD_NodeHuarongCard::create() { return createWithInit<QD_NodeHuarongCard>(); }

QD_NodeHuarongCard::~QD_NodeHuarongCard()
{
    // The callback is dropped before the player is released, so a player still held elsewhere
    // cannot call into a destroyed card.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    releaseMember(m_pTimelines);
    releaseMember(m_pCardIcon);
    releaseMember(m_pConsume);
    releaseMember(m_pQualityFrame);
    releaseMember(m_pReward);
    releaseMember(m_pTaked);
    releaseMember(m_pTypeOrCountry);
    releaseMember(m_pFront);
    releaseMember(m_pBack);
}

bool QD_NodeHuarongCard::init()
{
    if (!CCNode::init()) return false;
    // Reading the layout calls back into onAssignCCBMemberVariable, so the member pointers are
    // filled by the time resetBack uses them.
    engine::CCNode* root = readLayout(kLayout, this, &m_pTimelines);
    if (!root) return false;
    addChild(root);
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    // resetBack does not touch m_bIsFront, so the flag is cleared here. A face-down card with the
    // flag still set would ignore its tap.
    m_bIsFront = false;
    resetBack();
    return true;
}

void QD_NodeHuarongCard::resetBack()
{
    m_bReady = false;
    if (m_pConsume) m_pConsume->setString("点击翻开");
    if (m_pTaked) m_pTaked->setVisible(false);
    // The two sides share one place and are told apart by horizontal scale: a side at 0 has no
    // width and is not seen, the other stands at 1. resetToReward swaps the two values.
    if (m_pFront) m_pFront->setScaleX(0);
    if (m_pBack) m_pBack->setScaleX(1);
}

void QD_NodeHuarongCard::resetToReward()
{
    if (m_pFront) m_pFront->setScaleX(1);
    if (m_pBack) m_pBack->setScaleX(0);
    if (m_pTaked) m_pTaked->setVisible(m_bIsGet);
    // Kind 1 is looked up as a general and every other kind as an item, so a new reward kind lands
    // in the item branch unless it is handled here.
    if (m_nType == kGeneralKind) onResetGeneralFront();
    else onResetItemFront();
}

void QD_NodeHuarongCard::onResetGeneralFront()
{
    GerTemplete* general = QD_GerManager::getInstance()->getGerTempleteByID(m_nTypeID);
    // With an unknown id the front keeps the texts and pictures it had, since nothing has been
    // changed yet.
    if (!general) return;
    char text[128];
    // A general with m_nNum of 3 reads "name:3". snprintf cuts a longer text at 127 bytes and
    // still ends it with a zero.
    std::snprintf(text, sizeof text, "%s:%d", general->getGerName(), m_nNum);
    if (m_pReward) m_pReward->setString(text);
    NSGameHelper::setQualityFrameByStar(m_pQualityFrame, general->getGerStar());
    if (m_pCardIcon)
        if (engine::CCSpriteFrame* card = NSGameHelper::createSpriteFrame(general->getGerCard()))
            m_pCardIcon->setDisplayFrame(card);
    ItemManager::getInstance()->setSpriteFrame(
            m_pTypeOrCountry, QD_GameInfo::GetConfigValue("countrytype.xml", general->getGerKingdom(), "Icon"));
}

void QD_NodeHuarongCard::onResetItemFront()
{
    // The id to show replaces the id that was laid on the card, so the later tap in onClickCard
    // opens the detail of the same item the front displays. A second call feeds the replaced id
    // through shownItemId again.
    m_nTypeID = QD_HuarongDraw::shownItemId(m_nType, m_nTypeID);
    ItemManager* items = ItemManager::getInstance();
    ItemTemplete* item = items->getItemTempleteByID(m_nTypeID);
    if (!item) {
        engine::CCLog("pass reward card: no item template %d", m_nTypeID);
        return;
    }
    char text[128];
    std::snprintf(text, sizeof text, "%s:%d", item->getName().c_str(), m_nNum);
    if (m_pReward) m_pReward->setString(text);
    NSGameHelper::setQualityFrameByStar(m_pQualityFrame, item->getItemStar());
    if (m_pCardIcon) NSGameHelper::setSpriteFrame(m_pCardIcon, item->getIcon().c_str());
    items->setSpriteFrame(m_pTypeOrCountry, QD_GameInfo::GetConfigValue("itemtype.xml", item->getItemType(), "Icon"));
}

void QD_NodeHuarongCard::onTurnFronAmination()
{
    // The front is filled before "showcard" starts, so the turn already reveals the right reward.
    resetToReward();
    if (m_pTimelines) {
        m_pTimelines->runAnimationsForSequenceNamed("showcard");
        m_pTimelines->setAnimationCompletedCallback(
                this, static_cast<engine::CallFuncSelector>(&QD_NodeHuarongCard::onAnimationOver));
    }
    // The name and count stay hidden during the turn; onAnimationOver shows them again.
    if (m_pReward) m_pReward->setVisible(false);
    // Without a timeline player the turn is over at once.
    if (!m_pTimelines) onAnimationOver();
}

void QD_NodeHuarongCard::onAnimationOver()
{
    if (m_pReward) m_pReward->setVisible(true);
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    m_bReady = true;
    m_bIsFront = true;
    // If the stored index is 1, card 1 ends its turn by calling turnAllFront on the nearest reward
    // layer above it, while a card with another index clears the messages, including the waiting
    // indicator the tap put up.
    if (m_nIndex == QD_EventManager::getInstence()->getHRClickIndex()) {
        for (engine::CCNode* node = getParent(); node; node = node->getParent()) {
            if (auto* layer = dynamic_cast<QD_LayerHuarongReward*>(node)) {
                layer->turnAllFront();
                break;
            }
        }
    } else {
        QD_Message::sharedQD_Message()->removeALLMessage();
    }
}

void QD_NodeHuarongCard::onClickCard(engine::CCObject*)
{
    // A card that is front but not ready is still waiting for its draw or turning, so the tap is
    // dropped. Once it is ready, the tap opens a detail window instead of asking for another draw.
    if (m_bIsFront) {
        if (!m_bReady) return;
        engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
        engine::CCNode* detail = nullptr;
        if (m_nType == kGeneralKind) detail = QD_LayerGerDetail::create(m_nTypeID, 1);
        else detail = QD_LayerItemDetail::createByType(m_nTypeID);
        // The window goes on the running scene and not on the card, so it does not take on the
        // card's position or scale.
        if (detail && scene) scene->addChild(detail, kDetailZOrder);
        return;
    }
    // Both flags change before the request goes out: a second tap on this card while the reply is
    // pending falls into the branch above and returns.
    m_bIsFront = true;
    m_bReady = false;
    if (m_pReward) m_pReward->setVisible(true);
    QD_Message::sharedQD_Message()->showMessage("", kCardDrawWait);
    QD_EventManager* events = QD_EventManager::getInstence();
    // The index is stored before the request so that it is in place when the turn ends. It is cut
    // to one byte here while onAnimationOver compares the whole m_nIndex, so an index must lie
    // between 0 and 255.
    events->setHRClickIndex(static_cast<unsigned char>(m_nIndex));
    events->cs_hron_succ_reward();
}

void QD_NodeHuarongCard::onExit()
{
    // Leaving the screen also drops the completion call, so a turn cut short does not reach
    // onAnimationOver on a card that is off stage.
    CCNode::onExit();
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
}

void QD_NodeHuarongCard::cleanup()
{
    // The timeline player holds the card while a turn waits to end: a card
    // cleaned up without having been on screen lets it go too.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    CCNode::cleanup();
}

bool QD_NodeHuarongCard::onAssignCCBMemberVariable(engine::CCObject*, const char* name, engine::CCNode* node)
{
    if (!name) return false;
    // The card's menu lets touches through to the layer, whoever owns it.
    if (std::strcmp(name, "scroller") == 0) {
        // The name counts as handled even when the node is no menu.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    // The chain stops at the first binding that answers true. Names the layout lacks leave their
    // pointers null, which is why the methods above test them before use.
    return bindMember(name, "CardIcon", node, m_pCardIcon) || bindMember(name, "Consume", node, m_pConsume) ||
           bindMember(name, "QualityFrame", node, m_pQualityFrame) || bindMember(name, "Reward", node, m_pReward) ||
           bindMember(name, "Taked", node, m_pTaked) || bindMember(name, "TypeOrCountry", node, m_pTypeOrCountry) ||
           bindMember(name, "front", node, m_pFront) || bindMember(name, "back", node, m_pBack);
}

engine::CallFuncOSelector QD_NodeHuarongCard::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char* name)
{
    if (name && std::strcmp(name, "onClickCard") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeHuarongCard::onClickCard);
    return nullptr;
}
