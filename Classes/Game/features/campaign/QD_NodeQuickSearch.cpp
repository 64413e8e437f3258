/*
 * Lets the player spend an explore attempt or buy more, showing the find layout while attempts
 * remain and the buy layout when none are left. A click with attempts left records the role's
 * current values, sends the explore request and runs the owner's callback; without any it leads to
 * a recharge or purchase prompt. The reply is parsed by the explorer manager first, and the
 * rewards that follow in the same buffer go to a reward layer pushed onto the enclosing adventure
 * window, together with the recorded values.
 */
#include "features/campaign/QD_NodeQuickSearch.h"

#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "features/campaign/JN_AdventureWnd.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "features/campaign/QD_LayerAdventureReward.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "features/shop/JN_RechargeSystem.h"

namespace {

constexpr int kExploreRequest = 10501;
constexpr int kExploreReply = 10502;
/// VIP levels above this one cannot buy more explore times.
constexpr int kQuickSearchTopVip = 15;

}  // namespace

QD_NodeQuickSearch* QD_NodeQuickSearch::create(int kind)
{
    auto* node = new QD_NodeQuickSearch();
    if (!node->init(kind)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

QD_NodeQuickSearch::~QD_NodeQuickSearch()
{
    // The reply handler is registered only while a request is open, but the node can go away
    // before the answer comes, so it is removed here in any case.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kExploreReply, this);
    if (m_pFindTimelines) {
        // The callback is cleared before the release because another holder may keep the animation
        // manager alive beyond this node.
        m_pFindTimelines->setAnimationCompletedCallback(nullptr, nullptr);
        m_pFindTimelines->release();
    }
    clearCallback();
    releaseMember(now_play_level_text);
    releaseMember(m_pSearchCount);
    releaseMember(m_pSearchRecover);
}

bool QD_NodeQuickSearch::init(int kind)
{
    if (!QD_LayerWindow::init()) return false;
    setTag(kTag);
    m_nType = kind;
    // Only the explore kind loads layouts, and it needs both of them. For other kinds init still
    // succeeds with both nodes null, which onResetWnd allows for.
    if (kind == kExploreKind) {
        m_pFindNode = readLayout(kFindLayout, this, &m_pFindTimelines);
        m_pBuyNode = readLayout(kBuyLayout, this);
        if (!m_pFindNode || !m_pBuyNode) return false;
        addChild(m_pFindNode);
        addChild(m_pBuyNode);
    }
    onResetWnd();
    return true;
}

bool QD_NodeQuickSearch::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance to bind a name; only what it declines, and only for
    // this node as target, is matched against the three labels.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "now_play_level_text", node, now_play_level_text) ||
           bindMember(name, "m_pSearchCount", node, m_pSearchCount) ||
           bindMember(name, "m_pSearchRecover", node, m_pSearchRecover);
}

engine::CallFuncOSelector QD_NodeQuickSearch::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onActivityClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_NodeQuickSearch::onActivityClicked);
    return nullptr;
}

void QD_NodeQuickSearch::onExit()
{
    QD_LayerWindow::onExit();
    if (m_pFindTimelines) m_pFindTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    // Dropping the retained target here breaks the reference cycle that would arise if the target
    // holds this node. After leaving the stage the callback is gone and has to be set again.
    clearCallback();
}

void QD_NodeQuickSearch::tick(float dt)
{
    QD_LayerWindow::tick(dt);
    // The attempts are read again on each tick, so the two layouts swap without anyone having to
    // report a purchase or a used attempt.
    onResetWnd();
}

void QD_NodeQuickSearch::onResetWnd()
{
    const bool hasTimes = QD_RoleData::getInstance()->getDiscoveryTimes() > 0;
    if (m_pBuyNode) m_pBuyNode->setVisible(!hasTimes);
    if (m_pFindNode) m_pFindNode->setVisible(hasTimes);
}

void QD_NodeQuickSearch::clearCallback()
{
    if (m_pCallbackTarget) m_pCallbackTarget->release();
    m_pCallbackTarget = nullptr;
    m_pCallback = nullptr;
}

void QD_NodeQuickSearch::setClickSearchCallBack(engine::CCObject* target, engine::CallFuncOSelector selector)
{
    // The new target is retained before the old one is released. When the same object is set
    // again, the reverse order could destroy it in between.
    if (target) target->retain();
    clearCallback();
    m_pCallbackTarget = target;
    m_pCallback = selector;
}

void QD_NodeQuickSearch::onActivityClicked(engine::CCObject*)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The tutorial step is completed before the request, because cs_explore_one pauses the
    // tutorial until the reply.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    QD_RoleData* role = QD_RoleData::getInstance();
    if (role->getDiscoveryTimes() > 0) {
        cs_explore_one();
        if (m_pFindTimelines) {
            m_lastFindTimeline = "pao";
            m_pFindTimelines->runAnimationsForSequenceNamed("pao");
        }
        // The callback may release its target's last hold on this node's
        // window; keep both alive through the call.
        retain();
        if (m_pCallbackTarget && m_pCallback) {
            // The callback can clear or replace m_pCallbackTarget, so the target is kept in a
            // local with its own reference and released through that.
            engine::CCObject* target = m_pCallbackTarget;
            target->retain();
            (target->*m_pCallback)(this);
            target->release();
        }
        release();
        return;
    }
    // A true result ends the click here; the purchase prompts below are reached only when it
    // returns false.
    if (JN_RechargeSystem::getInstance()->showRechargeWndByType(kBuyTimes_Discovery,
                                                               NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd()))
        return;
    const int price = role->getNeedGoldByTime(kBuyTimes_Discovery);
    const int limit = role->getNowBuyLimit(kBuyTimes_Discovery);
    QD_Message* message = QD_Message::sharedQD_Message();
    // With a limit of 5, four purchases leave 5 - 4 = 1 and the offer below announces the 5th;
    // after five the difference is 0 and the limit message appears instead.
    if (limit - role->getDiscoveryBuyTimes() < 1) {
        // Level 16 and up gets a plain notice; level 15 and below is offered a recharge, whose
        // confirm button calls onGoCharge on the role.
        if (role->getVipLevel() > kQuickSearchTopVip) {
            message->showMessage("今日的探险次数已经达到上限");
        } else {
            message->showMessage("购买次数达到上限",
                                 "训练师，您的探险次数不足了，并且今日的探险次数回复的次数已经使用完毕，充值成为更高级的"
                                 "VIP，可以立马增加回复次数",
                                 "充值", "取消", role, static_cast<engine::CallFuncOSelector>(&QD_RoleData::onGoCharge),
                                 nullptr);
        }
        return;
    }
    engine::CCString* text = engine::CCString::createWithFormat(
        "训练师，您是否需要花费 %d 钻石，购买 %d 次探险次数?\n这是今日的第%d次购买，当前VIP等级每日购买的次数上限是%d次",
        price, role->getDiscoveryRecoveryTimes(), role->getDiscoveryBuyTimes() + 1, limit);
    message->showMessage("购买探险次数", text->getCString(), "确定", "取消", role,
                         static_cast<engine::CallFuncOSelector>(&QD_RoleData::goBuyDiscoveryTimes), nullptr);
}

void QD_NodeQuickSearch::cs_explore_one()
{
    QD_TutorialManager::getInstance()->setIsPause(true);
    QD_RoleData* role = QD_RoleData::getInstance();
    // These values must be taken before sending, since the reply handler needs the state from
    // before the exploration to compare with.
    m_nPreActive = QD_ExplorerManager::getInstance()->getExplorerArray()->count();
    m_nPreLevel = role->getLevel();
    m_nPreDis = role->getDiscoveryTimes();
    m_nPreEnergy = role->getEnergy();
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    // Registration precedes the send, so the handler is in place when the reply arrives.
    SocketClient::getInstance()->registerResponseObject(
        kExploreReply, static_cast<engine::NodeDataSelector>(&QD_NodeQuickSearch::onServerMsgRecv), this);
    playermsg::send(kExploreRequest, kExploreReply);
}

void QD_NodeQuickSearch::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    if (messageId == kExploreReply) sc_explore_one(body);
}

void QD_NodeQuickSearch::sc_explore_one(SerBuffer* body)
{
    // Unregistering and resuming the tutorial come before any early return, so a refused
    // exploration does not leave the tutorial paused.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kExploreReply, this);
    QD_TutorialManager::getInstance()->setIsPause(false);
    QD_ExplorerManager* manager = QD_ExplorerManager::getInstance();
    // The manager has to parse the body first: the reward fields further down are read from the
    // same buffer after it.
    const int result = manager->sc_explore_one(body);
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (result != 1 && result != 6) return;
    JN_AdventureWnd* window = nullptr;
    // The window is found by climbing the parents, so it may sit any number of levels up. A node
    // that has been detached finds none, and no reward layer is shown.
    for (engine::CCNode* up = getParent(); up && !window; up = up->getParent())
        window = dynamic_cast<JN_AdventureWnd*>(up);
    if (!window) return;
    QD_LayerAdventureReward* reward = QD_LayerAdventureReward::create();
    if (!reward) return;
    playermsg::WireReader in(body);
    // The reads below follow the wire order: three 32-bit values, then one byte for the crit.
    // Swapping two of them would mix up the amounts.
    uint32_t roleExp = 0, gerExp = 0, coins = 0;
    uint8_t crit = 0;
    // Fields the body does not supply show as 0 (the crit line hidden).
    in.u32(roleExp);
    in.u32(gerExp);
    in.u32(coins);
    in.u8(crit);
    reward->setRoleExp(static_cast<int>(roleExp));
    reward->setGerExp(static_cast<int>(gerExp));
    reward->setConin(static_cast<int>(coins));
    reward->setCrit(crit);
    // Any change in the number of explorer records counts: 2 before and 3 after gives true, 2 and
    // 2 gives false.
    reward->setHasNext(m_nPreActive != manager->getExplorerArray()->count());
    reward->setIsUpdate(m_nPreLevel, m_nPreDis, m_nPreEnergy);
    window->pushLayer(reward, false);
}
