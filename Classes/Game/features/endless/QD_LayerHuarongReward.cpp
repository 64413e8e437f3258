/*
 * Lets the player draw a pass reward from a set of cards and applies the server's answer. init
 * fills each holder with one card; reply 11371 reaches onDraw, which gives the drawn values to the
 * cards and turns those that have turns. The commit button, the way out, starts hidden and appears
 * once the cards are turned, the draw failed or nothing was won. The tapped card's index is shared
 * through the event manager.
 */
#include "features/endless/QD_LayerHuarongReward.h"

#include <cstdio>
#include <cstring>

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/endless/QD_HuarongDraw.h"
#include "cocoa/CCArray.h"
#include "model/endless/QD_HuarongPassTable.h"
#include "features/endless/QD_NodeHuarongCard.h"
#include "features/endless/detail/HuarongRankPanel.h"
#include "model/raid/QD_EventData2.h"
#include "model/raid/QD_EventManager.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/frame/ModalDimming.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"

namespace {

constexpr uint16_t kHuarongDrawReply = 11371;

}  // namespace

QD_LayerHuarongReward* QD_LayerHuarongReward::create() { return createWithInit<QD_LayerHuarongReward>(); }

QD_LayerHuarongReward::QD_LayerHuarongReward()
{
    SocketClient::getInstance()->registerResponseObject(
            kHuarongDrawReply, static_cast<engine::NodeDataSelector>(&QD_LayerHuarongReward::onServerMsgRecv), this);
}

QD_LayerHuarongReward::~QD_LayerHuarongReward()
{
    // The layer may outlive the socket client, and then has nothing to unregister from.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kHuarongDrawReply, this);
    releaseMember(m_pNodeCommit);
    releaseMember(m_pNextRewardLevel);
    for (auto*& holder : m_holders) releaseMember(holder);
}

void QD_LayerHuarongReward::onEnter()
{
    engine::CCLayer::onEnter();
    ModalDimming::markDimming(this);
}

bool QD_LayerHuarongReward::init()
{
    if (!CCLayer::init()) return false;
    // An empty modal shield under the layer.
    if (QD_MessageBox3* shield = NSGameHelper::createDisableTouchLayer()) {
        const engine::CCSize size = engine::CCDirector::sharedDirector()->getWinSize();
        shield->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
        addChild(shield);
    }
    // Reading the layout with this layer as owner fills the members through
    // onAssignCCBMemberVariable, so the steps below must come after it.
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    addChild(root);
    if (m_pNodeCommit) m_pNodeCommit->setVisible(false);
    getNexNum();
    for (int i = 0; i < kCards; ++i) {
        if (!m_holders[i]) continue;
        // Whatever the layout put into the holder goes, because card() takes the holder's first
        // child for the card.
        m_holders[i]->removeAllChildrenWithCleanup(true);
        if (QD_NodeHuarongCard* card = QD_NodeHuarongCard::create()) {
            // The index is the holder's slot, the same numbering that turnAllFront compares with
            // the tapped index.
            card->setIndex(i);
            m_holders[i]->addChild(card);
        }
    }
    return true;
}

void QD_LayerHuarongReward::getNexNum()
{
    QD_HuarongPassTable table;
    // Without the table or the label, the layout's own text stays.
    if (!table.load() || !m_pNextRewardLevel) return;
    const int next = table.nextAfter(boss_detail::huarongRecord()->getCurDungeonNum());
    // A negative result means no reward stage follows the current one, and the label says there is
    // none.
    if (next < 0) {
        m_pNextRewardLevel->setString("暂无");
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", next);
    m_pNextRewardLevel->setString(text);
}

QD_NodeHuarongCard* QD_LayerHuarongReward::card(int slot) const
{
    // Null for a slot out of range, an unbound holder or an empty one, so callers may loop over
    // all slots without checks of their own.
    if (slot < 0 || slot >= kCards || !m_holders[slot] || m_holders[slot]->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<QD_NodeHuarongCard*>(
            static_cast<engine::CCNode*>(m_holders[slot]->getChildren()->objectAtIndex(0)));
}

void QD_LayerHuarongReward::turnAllFront()
{
    // The tapped card is left out because onDraw gives it its turns; turning it here too would add
    // one more. The layer can be left from here on.
    const int tapped = QD_EventManager::getInstence()->getHRClickIndex();
    for (int i = 0; i < kCards; ++i)
        if (i != tapped)
            if (QD_NodeHuarongCard* other = card(i)) other->onTurnFronAmination();
    if (m_pNodeCommit) m_pNodeCommit->setVisible(true);
}

void QD_LayerHuarongReward::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    // The layer is no function window, so it unpacks the reply header itself.
    if (messageId == kHuarongDrawReply) onDraw(body);
}

void QD_LayerHuarongReward::onDraw(SerBuffer* body)
{
    QD_HuarongDraw draw;
    const uint8_t tapped = QD_EventManager::getInstence()->getHRClickIndex();
    // An unreadable reply changes nothing: the flag, the cards and the button stay as they were.
    if (!draw.read(body, tapped)) return;
    if (!draw.succeeded()) {
        // The reward flag is left set here, so the record still holds the reward as open.
        QD_Message::sharedQD_Message()->showMessage("领取失败");
        // The layer can always be left: untapped cards can still be tried.
        if (m_pNodeCommit) m_pNodeCommit->setVisible(true);
        return;
    }
    // Cleared as soon as the draw succeeds; otherwise the lobby would put this layer up again at
    // the next run start.
    boss_detail::huarongRecord()->setIsHaveSyccReward(0);
    bool won = false;
    // One card with at least one turn is enough to count as a win.
    for (int i = 0; i < kCards; ++i) won = won || draw.card(i).turns > 0;
    if (!won) {
        // A draw without a won reward turns nothing: the layer can still be left.
        QD_Message::sharedQD_Message()->removeALLMessage();
        if (m_pNodeCommit) m_pNodeCommit->setVisible(true);
    }
    for (int i = 0; i < kCards; ++i) {
        const QD_HuarongDraw::Card& drawn = draw.card(i);
        QD_NodeHuarongCard* slot = card(i);
        // Cards the reply did not fill keep their values and do not turn.
        if (!drawn.filled || !slot) continue;
        slot->settype(drawn.type);
        slot->setTypeID(drawn.typeId);
        slot->setNum(drawn.num);
        slot->setIsGet(drawn.isGet);
        // The values are set before the first turn, so they are in place when the card turns. With
        // turns at 2 the animation is called twice, with 0 not at all.
        for (int turn = 0; turn < drawn.turns; ++turn) slot->onTurnFronAmination();
    }
}

// Removal may destroy the layer, so nothing may use its members afterwards; this also holds for
// onCommitControl, which ends with this call.
void QD_LayerHuarongReward::onCommitClicked(engine::CCObject*) { removeFromParentAndCleanup(true); }

void QD_LayerHuarongReward::onCommitControl(engine::CCObject* sender, unsigned int) { onCommitClicked(sender); }

bool QD_LayerHuarongReward::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                      engine::CCNode* node)
{
    if (target != this || !name) return false;
    return bindMember(name, "m_pNodeCommit", node, m_pNodeCommit) ||
           bindMember(name, "m_pNextRewardLevel", node, m_pNextRewardLevel) ||
           bindNumbered(name, "m_pRewardItem", node, m_holders);
}

engine::CallFuncOSelector QD_LayerHuarongReward::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                const char* name)
{
    if (target == this && name && std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerHuarongReward::onCommitClicked);
    return nullptr;
}

engine::ControlSelector QD_LayerHuarongReward::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                             const char* name)
{
    // Resolved under the same name as the menu item, so the layout may use either kind of button
    // for the way out.
    if (target == this && name && std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerHuarongReward::onCommitControl);
    return nullptr;
}
