/*
 * Runs the panel of one timed encounter: it shows the time left, three ways to pay for finishing
 * early, and a give-up button. init takes a hold on the encounter's record, fills the labels and
 * starts a one-second tick, which sends the ordinary collect request when the time is up. Paying
 * or giving up sends a request of its own, and the three kinds of reply come back through
 * onServerMsgRecv. A successful collection, timed or paid, ends in collected, which stops the
 * tick, removes the encounter from the manager, leaves the container and shows the gain. A payment
 * kind runs from 1 to 3 and maps to index kind - 1 of the label, icon and m_bCanPay arrays.
 */
#include "features/campaign/QD_NodeFastCollect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/campaign/QD_ExplorerData.h"
#include "model/campaign/QD_ExplorerManager.h"
#include "features/campaign/QD_LayerMainCampaign.h"
#include "features/campaign/detail/ExplorePanels.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/ItemManager.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "ui/widgets/QD_NodeItem.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"

namespace {

// Each request is followed by its reply number, one higher: 10514 is answered by 10515. The
// replies are what onServerMsgRecv switches on.
constexpr uint16_t kCollect = 10514;
constexpr uint16_t kFastCollectReply = 10515;
constexpr uint16_t kForce = 10516;
constexpr uint16_t kForceReply = 10517;
constexpr uint16_t kFastCollectGiveup = 10510;
constexpr uint16_t kFastCollectGiveupReply = 10511;
constexpr uint8_t kLevy = 4;
constexpr uint8_t kTreasure = 5;
constexpr uint16_t kBadgeIcon = 20006;
constexpr uint16_t kDiamondIcon = 20008;
constexpr uint16_t kTreasureShareType = 10004;
// Passed with the texts shown while a request is under way; the reply handlers take them down with
// removeALLMessage.
constexpr float kFastCollectLongWait = 600.0f;

// The same code reads differently for the two replies. A paid collection has an extra failure, 4
// for too few resources, so "已领取过" is 5 for the timed reply but 6 for the paid one. Null means
// there is no text for the code, and the callers then show nothing.
const char* failureText(int result, bool force)
{
    switch (result) {
    case 2: return "时间未到";
    case 3: return "此探险已经关闭";
    case 4: return force ? "资源不足" : "未知原因";
    case 5: return force ? "未知原因" : "已领取过";
    case 6: return force ? "已领取过" : nullptr;
    default: return nullptr;
    }
}

// The format must hold exactly one %lld. Taking the value as long long widens narrower getter
// results before they reach snprintf, where a wrong width would be undefined behaviour. Text
// beyond 95 bytes is cut, and a label the layout did not bind is skipped.
void setCollectNumber(engine::CCLabelTTF* label, const char* format, long long value)
{
    if (!label) return;
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

// Both balances count as diamonds. The first is widened before the addition, so the sum is made in
// 64 bits.
int64_t fastCollectDiamonds()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    return static_cast<int64_t>(role->getGold()) + role->getGoldBoune();
}

}  // namespace

// When init fails, the release drops the only reference, so the destructor runs and undoes the
// registration made in the constructor.
QD_NodeFastCollect* QD_NodeFastCollect::create(int chapterId)
{
    auto* panel = new QD_NodeFastCollect();
    if (!panel->init(chapterId)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// The collect reply is registered here and not with the request, because init may already send
// that request when the encounter's time is over.
QD_NodeFastCollect::QD_NodeFastCollect()
{
    SocketClient::getInstance()->registerResponseObject(
        kFastCollectReply, static_cast<engine::NodeDataSelector>(&QD_NodeFastCollect::onServerMsgRecv), this);
}

// The give-up and paid replies are registered only when their requests go out, and the panel can
// close before an answer comes. Dropping all three here keeps the socket from calling a destroyed
// panel. The isAlive test avoids calling getInstance once the client is gone.
QD_NodeFastCollect::~QD_NodeFastCollect()
{
    if (SocketClient::isAlive()) {
        SocketClient* socket = SocketClient::getInstance();
        socket->unregisterResponseObject(kFastCollectReply, this);
        socket->unregisterResponseObject(kFastCollectGiveupReply, this);
        socket->unregisterResponseObject(kForceReply, this);
    }
    for (int i = 0; i < 3; ++i) {
        releaseMember(m_pItemType[i]);
        releaseMember(m_pCostType[i]);
        releaseMember(m_pOwnType[i]);
    }
    releaseMember(m_pTimeTick);
    releaseMember(m_pCoin);
    releaseMember(m_pBtGiveup);
    // Balances the retain in init; it is null when init failed before finding the record.
    if (m_pRecord) m_pRecord->release();
}

bool QD_NodeFastCollect::isLevy() const { return m_pRecord && m_pRecord->getType() == kLevy; }

bool QD_NodeFastCollect::init(int chapterId)
{
    m_nChapterID = chapterId;
    if (!QD_LayerWindow::init()) return false;
    QD_ExplorerData* record = QD_ExplorerManager::getInstance()->getExplorerDataByID(static_cast<uint16_t>(chapterId));
    if (!record) {
        QD_Message::sharedQD_Message()->showMessage("此探险已经删除", 3.0f);
        return false;
    }
    // Held so that a removal (10509) while the panel is open leaves nothing dangling.
    record->retain();
    m_pRecord = record;

    const uint8_t type = record->getType();
    QD_RoleData* role = QD_RoleData::getInstance();
    const uint16_t item = type == kLevy ? kLevyItem : kTreasureItem;
    // The order matches payment kinds 1 to 3: item, badges (reputation), diamonds. The same index
    // is used below for the icons, the labels and m_bCanPay.
    const int64_t held[3] = {static_cast<int64_t>(ItemManager::getInstance()->getItemEntityCount(item)),
                             role->getReputation(), fastCollectDiamonds()};
    // A record of any other type loads no layout and still gets the countdown below.
    if (type == kLevy || type == kTreasure) {
        engine::CCNode* root = loadResource(type == kLevy ? kLayoutLevy : kLayoutTreasure);
        if (!root) return false;
        addChild(root, 1);
        const uint16_t icons[3] = {item, kBadgeIcon, kDiamondIcon};
        for (int i = 0; i < 3; ++i)
            if (m_pItemType[i])
                if (QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned short>(icons[i])))
                    m_pItemType[i]->addChild(icon);
        setCollectNumber(m_pCostType[0], type == kLevy ? "使用感恩书：%lld" : "使用探宝令：%lld", record->getCostType1());
        setCollectNumber(m_pCostType[1], "使用徽章：%lld", record->getCostType2());
        setCollectNumber(m_pCostType[2], "使用钻石：%lld", record->getCostType3());
        for (int i = 0; i < 3; ++i) setCollectNumber(m_pOwnType[i], "拥有：%lld", held[i]);
        if (type == kLevy) setCollectNumber(m_pCoin, "金币：%lld", record->getCollectNum());
        if (m_pBtGiveup) m_pBtGiveup->setVisible(record->getChapterisgiveup() != 0);
        // Affordability is judged once, from the amounts held when the panel opens; forceCollect
        // later reads these flags and does not count again.
        m_bCanPay[0] = held[0] >= record->getCostType1();
    }
    m_bCanPay[1] = held[1] >= record->getCostType2();
    m_bCanPay[2] = held[2] >= record->getCostType3();
    // The flag must be set before the first tick, which returns at once without it. That direct
    // call fills the clock without a second's delay. If the time is already over it sends the
    // collect request and clears the flag, and the test below then keeps a timer from being
    // scheduled for nothing.
    m_bCounting = true;
    tickCollect(0);
    if (m_bCounting) schedule(static_cast<engine::ScheduleSelector>(&QD_NodeFastCollect::tickCollect), 1.0f);
    return true;
}

void QD_NodeFastCollect::tickCollect(float)
{
    if (!m_bCounting || !m_pRecord) return;
    // With an end time of 1000 and a server time of 940 this gives 60. At 1000 it gives 0, which
    // is below 1 and triggers the collection; a panel opened later gets a negative number and does
    // the same.
    int64_t secs = static_cast<int64_t>(m_pRecord->getCollectEndTime()) - explorepanel::serverTime();
    if (secs < 1) {
        // Stop first: exactly one automatic collect request per panel.
        m_bCounting = false;
        unschedule(static_cast<engine::ScheduleSelector>(&QD_NodeFastCollect::tickCollect));
        if (m_pBtGiveup) m_pBtGiveup->setVisible(false);
        cs_explore_collect(m_nChapterID);
        // A panel opened long after the end would otherwise hand a negative time to the clock
        // text.
        secs = 0;
    }
    if (m_pTimeTick) m_pTimeTick->setString(explorepanel::clockText(secs).c_str());
}

engine::CCLabelTTF* QD_NodeFastCollect::getCostLabel(int kind) const
{
    return kind >= 1 && kind <= 3 ? m_pCostType[kind - 1] : nullptr;
}
engine::CCLabelTTF* QD_NodeFastCollect::getOwnLabel(int kind) const
{
    return kind >= 1 && kind <= 3 ? m_pOwnType[kind - 1] : nullptr;
}
engine::CCNode* QD_NodeFastCollect::getItemNode(int kind) const
{
    return kind >= 1 && kind <= 3 ? m_pItemType[kind - 1] : nullptr;
}

bool QD_NodeFastCollect::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The layout carries no tutorial anchors: only the panel's own members bind.
    if (target != this) return false;
    // The chain stops at the first binder that accepts the name, and false tells the reader that
    // none of them did.
    return bindNumbered(name, "m_pItemType", node, m_pItemType) || bindNumbered(name, "m_pCostType", node, m_pCostType)
           || bindNumbered(name, "m_pOwnType", node, m_pOwnType) || bindMember(name, "m_pTimeTick", node, m_pTimeTick)
           || bindMember(name, "m_pCoin", node, m_pCoin) || bindMember(name, "m_pBtGiveup", node, m_pBtGiveup);
}

// The panel's buttons are controls, so their handlers are found in onResolveCCBCCControlSelector
// instead.
engine::CallFuncOSelector QD_NodeFastCollect::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector QD_NodeFastCollect::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    // strcmp below needs a non-null name.
    if (target != this || !name) return nullptr;
    struct Entry {
        const char* name;
        engine::ControlSelector selector;
    };
    static const Entry entries[] = {
        {"gameBack", static_cast<engine::ControlSelector>(&QD_NodeFastCollect::gameBack)},
        {"onUserType1Click", static_cast<engine::ControlSelector>(&QD_NodeFastCollect::onUserType1Click)},
        {"onUserType2Click", static_cast<engine::ControlSelector>(&QD_NodeFastCollect::onUserType2Click)},
        {"onUserType3Click", static_cast<engine::ControlSelector>(&QD_NodeFastCollect::onUserType3Click)},
        {"onGiveupClick", static_cast<engine::ControlSelector>(&QD_NodeFastCollect::onGiveupClick)},
    };
    for (const Entry& entry : entries)
        if (std::strcmp(name, entry.name) == 0) return entry.selector;
    return nullptr;
}

void QD_NodeFastCollect::leave() { explorepanel::leaveContainer(this); }

// Closing sends nothing and leaves the encounter in the manager, so it can be opened again.
void QD_NodeFastCollect::gameBack(engine::CCObject*, unsigned int) { leave(); }

// kind must be 1, 2 or 3, since it indexes m_bCanPay without a check; the three click handlers
// pass constants. Nothing is deducted here: the local amounts change only after the server has
// accepted, in sc_explore_force_collect.
void QD_NodeFastCollect::forceCollect(uint8_t kind)
{
    QD_Message* message = QD_Message::sharedQD_Message();
    const bool canPay = m_bCanPay[kind - 1];
    // The item is checked for payment first; badges and diamonds for the encounter first.
    if (kind == 1 && !canPay) {
        message->showMessage("资源不足");
        return;
    }
    if (!QD_ExplorerManager::getInstance()->getExplorerDataByID(static_cast<uint16_t>(m_nChapterID))) {
        message->showMessage("此探险已经删除");
        return;
    }
    if (!canPay) {
        message->showMessage("资源不足");
        return;
    }
    message->showMessage(isLevy() ? "强行征收中" : "快速探险中", kFastCollectLongWait);
    cs_explore_force_collect(m_nChapterID, kind);
}

void QD_NodeFastCollect::onUserType1Click(engine::CCObject*, unsigned int) { forceCollect(1); }

void QD_NodeFastCollect::onUserType2Click(engine::CCObject*, unsigned int) { forceCollect(2); }

void QD_NodeFastCollect::onUserType3Click(engine::CCObject*, unsigned int) { forceCollect(3); }

// Only asks for confirmation; the request itself goes out from onGiveUpGo. If the manager no
// longer has the encounter, the click just clears the open messages.
void QD_NodeFastCollect::onGiveupClick(engine::CCObject*, unsigned int)
{
    QD_Message* message = QD_Message::sharedQD_Message();
    message->removeALLMessage();
    if (!QD_ExplorerManager::getInstance()->getExplorerInAllDataByID(static_cast<uint16_t>(m_nChapterID))) return;
    message->showMessage("放弃探险", isLevy() ? "训练师，是否确定要放弃掉此次征收？" : "训练师，是否确定要放弃掉此次探宝？",
                         "确认", "取消", this, static_cast<engine::CallFuncOSelector>(&QD_NodeFastCollect::onGiveUpGo),
                         nullptr);
}

void QD_NodeFastCollect::onGiveUpGo(engine::CCObject*)
{
    QD_Message::sharedQD_Message()->showMessage("放弃章节", kFastCollectLongWait);
    // Registered before the request is sent, so the answer finds its handler; onServerMsgRecv
    // takes it off again when the reply arrives.
    SocketClient::getInstance()->registerResponseObject(
        kFastCollectGiveupReply, static_cast<engine::NodeDataSelector>(&QD_NodeFastCollect::onServerMsgRecv), this);
    const auto id = static_cast<uint16_t>(m_nChapterID);
    playermsg::send(kFastCollectGiveup, kFastCollectGiveupReply, [id](SerBuffer& data) { data.WriteUINT16(id); });
}

// Called by the tick when the time is up. The reply handler is already in place from the
// constructor.
void QD_NodeFastCollect::cs_explore_collect(int chapterId)
{
    QD_Message::sharedQD_Message()->showMessage(" ", kFastCollectLongWait);
    const auto id = static_cast<uint16_t>(chapterId);
    playermsg::send(kCollect, kFastCollectReply, [id](SerBuffer& data) { data.WriteUINT16(id); });
}

void QD_NodeFastCollect::cs_explore_force_collect(int chapterId, uint8_t kind)
{
    SocketClient::getInstance()->registerResponseObject(
        kForceReply, static_cast<engine::NodeDataSelector>(&QD_NodeFastCollect::onServerMsgRecv), this);
    const auto id = static_cast<uint16_t>(chapterId);
    // The server reads the fields in this order: the 16-bit chapter id, then the 8-bit payment
    // kind.
    playermsg::send(kForce, kForceReply, [id, kind](SerBuffer& data) {
        data.WriteUINT16(id);
        data.WriteUINT8(kind);
    });
}

// Common entry for the three replies; a response that openReply cannot open is ignored.
void QD_NodeFastCollect::onServerMsgRecv(engine::CCNode*, void* response)
{
    uint16_t id = 0;
    SerBuffer* data = explorepanel::openReply(response, &id);
    if (!data) return;
    // The handlers may take the panel off the stack; it stays alive until done.
    retain();
    switch (id) {
    case kFastCollectGiveupReply:
        SocketClient::getInstance()->unregisterResponseObject(kFastCollectGiveupReply, this);
        sc_explore_giveup_encounter(data);
        break;
    case kFastCollectReply: sc_explore_collect(data); break;
    case kForceReply:
        sc_explore_force_collect(data);
        // The retain above keeps this valid here even when the handler has made the panel leave
        // its container.
        if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kForceReply, this);
        break;
    default: break;
    }
    // This may destroy the panel, so no member may be touched after it.
    release();
}

// The chapter is compared before any message is removed, so a reply for another encounter leaves
// this panel's wait text standing. The status byte is read only to reach the outcome behind it.
void QD_NodeFastCollect::sc_explore_collect(SerBuffer* data)
{
    uint16_t chapter = 0;
    uint8_t status = 0;
    uint16_t outcome = 0;
    if (!data->ReadUINT16(&chapter) || !data->ReadUINT8(&status) || !data->ReadUINT16(&outcome)) return;
    // A collection of another encounter (the collect reward's) is not this panel's.
    if (chapter != static_cast<uint16_t>(m_nChapterID)) return;
    QD_Message* message = QD_Message::sharedQD_Message();
    message->removeALLMessage();
    // Only the low byte carries the result: an outcome of 0x0102 gives 2, "时间未到".
    const int result = outcome & 0xFF;
    if (result == 1) {
        collected(chapter);
    } else if (const char* text = failureText(result, false)) {
        message->showMessage("失败", text, "确定");
    }
}

// Applies the accepted price to the local data, then finishes like a timed collection. The wait
// text is removed first, so it goes away even if the reply is too short to read.
void QD_NodeFastCollect::sc_explore_force_collect(SerBuffer* data)
{
    QD_Message* message = QD_Message::sharedQD_Message();
    message->removeALLMessage();
    uint16_t chapter = 0;
    uint8_t kind = 0;
    uint8_t result = 0;
    if (!data->ReadUINT16(&chapter) || !data->ReadUINT8(&kind) || !data->ReadUINT8(&result)) return;
    if (result != 1) {
        if (const char* text = failureText(result, true)) message->showMessage("失败", text, "确定");
        return;
    }
    // The record supplies the price and the item type, so it has to be looked up before collected
    // removes it from the manager.
    QD_ExplorerData* record =
        QD_ExplorerManager::getInstance()->getExplorerInAllDataByID(static_cast<uint16_t>(m_nChapterID));
    if (!record) return;
    if (kind == 2) {
        QD_RoleData* role = QD_RoleData::getInstance();
        role->setReputation(role->getReputation() - record->getCostType2());
    } else if (kind == 1) {
        // The whole price goes, however many stacks and bytes it takes.
        ItemManager* items = ItemManager::getInstance();
        const uint16_t item = record->getType() == kLevy ? kLevyItem : kTreasureItem;
        int64_t left = record->getCostType1();
        // One removal takes a byte-sized amount, so a price of 300 asks for 255 and then 45. What
        // is subtracted is the real drop in the count, because a call may remove less than asked.
        // The loop ends early when nothing is left or a call removes nothing, which would
        // otherwise repeat forever.
        while (left > 0) {
            const unsigned int before = items->getItemEntityCount(item);
            if (before == 0) break;
            // The limit comes before the cast: 300 cast straight to a byte would become 44.
            items->removeItemByTypeID(item, static_cast<uint8_t>(std::min<int64_t>(left, 255)));
            const unsigned int after = items->getItemEntityCount(item);
            if (after >= before) break;
            left -= before - after;
        }
    }
    collected(static_cast<uint16_t>(m_nChapterID));
}

// Shared end of the timed and the paid collection. If the manager no longer lists the encounter,
// the record held since init still supplies the reward data.
void QD_NodeFastCollect::collected(uint16_t chapterId)
{
    QD_ExplorerManager* manager = QD_ExplorerManager::getInstance();
    QD_ExplorerData* record = manager->getExplorerInAllDataByID(chapterId);
    if (!record) record = m_pRecord;
    if (!record) return;
    // Stopped before the removal, so no tick can send another collect request for an encounter
    // that is done.
    m_bCounting = false;
    unschedule(static_cast<engine::ScheduleSelector>(&QD_NodeFastCollect::tickCollect));
    // Read what the pop-ups show before the record leaves the active list;
    // leaving it also cancels the encounter's reminders ("关卡即将关闭").
    const uint8_t type = record->getType();
    const uint8_t collectType = record->getCollectType();
    const uint16_t collectValue = record->getCollectValue();
    const int collectNum = record->getCollectNum();
    manager->removeExplorerByChapterId(record->getID());
    // A levy pays coins, so a line of text is enough; other types go on to the reward pop-up.
    if (type == kLevy) {
        char text[128];
        std::snprintf(text, sizeof text, "恭喜训练师，成功征收到金币：%d", collectNum);
        QD_Message::sharedQD_Message()->showMessage(text);
        leave();
        return;
    }
    // Looked up before leave, while the panel still sits under its container. The extra retain
    // keeps the container valid until the pop-up has been pushed.
    QD_LayerMainCampaign* container = explorepanel::containerOf(this);
    QD_LayerRewardOne* popup =
        QD_LayerRewardOne::create(collectType, collectValue, static_cast<uint32_t>(collectNum), 0);
    if (popup) popup->setShareType(kTreasureShareType);
    if (container) container->retain();
    leave();
    // Pushed after the panel left, so it shows over the exploration window.
    if (container) {
        if (popup) container->pushLayer(popup, false);
        container->release();
    }
}

// Only result 1 ends the encounter. After 2 or 3 the panel stays open and the countdown goes on,
// so the encounter can still be collected.
void QD_NodeFastCollect::sc_explore_giveup_encounter(SerBuffer* data)
{
    QD_Message* message = QD_Message::sharedQD_Message();
    message->removeALLMessage();
    uint8_t result = 0;
    if (!data->ReadUINT8(&result)) return;
    if (result == 3) {
        message->showMessage("放弃", "不能放弃", "确定");
    } else if (result == 2) {
        message->showMessage("放弃", "失败", "确定");
    } else if (result == 1) {
        // Without this stop, a tick could still ask to collect the encounter just given up.
        m_bCounting = false;
        unschedule(static_cast<engine::ScheduleSelector>(&QD_NodeFastCollect::tickCollect));
        QD_ExplorerManager::getInstance()->removeExplorerByChapterId(static_cast<uint16_t>(m_nChapterID));
        leave();
    }
}
