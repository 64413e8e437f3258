/*
 * Runs the treasure tab, which swaps a compose page and a report page in one container and shows
 * the rob count with its recovery countdown. A tap on a treasure slot arrives in
 * onControlButtonClicked, which sends a compose request, asks the server for players to rob, or
 * offers to buy rob counts. Replies come back through onServerMsgRecv, which refreshes the count
 * or the kept slot, or opens the reward pop-up or the target panel. The tab is the current
 * treasure delegate while it lives, and its destructor must undo the socket registrations made in
 * the constructor and by listenForTargets.
 */
#include "features/arena/QD_TreasureRobTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "features/arena/QD_LayerComposeScrollView.h"
#include "features/arena/QD_NodeTreasureUint.h"
#include "features/arena/QD_TreasureRobEnemyPanel.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/base/NSGameHelper.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/mail/QD_MailData.h"
#include "features/mail/QD_MailList.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCCommon.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace {

constexpr float kRobTableTickSeconds = 1.0f;
constexpr float kTargetWaitSeconds = 15.0f;
// Highest number the unread badge shows; 150 unread reports appear as 99.
constexpr int kRobTableBadgeMax = 99;
/// The purchase kind of rob count.
constexpr int kBuyKind = 4;
/// VIP levels above this have no higher level to charge for.
constexpr int kRobTableTopVipLevel = 15;
/// What the composed treasure's pop-up shares.
constexpr uint16_t kComposeShareType = 10005;
/// Replies the tab hears while it lives: the purchase, the rob count push,
/// the rob fight and the collected treasure.
constexpr uint16_t kRobTableBuyReply = 10106;
constexpr uint16_t kRobCountPush = 10117;
// The constructor and the destructor both walk this array, so an id added here is registered and
// unregistered together. The target list reply is left out because listenForTargets turns it on
// and off by itself.
constexpr uint16_t kRobTableConstructionReplies[] = {kRobTableBuyReply, kRobCountPush,
                                                     QD_TreasureScrambleManager::kFightReply,
                                                     QD_TreasureScrambleManager::kCollectReply};

// Returns the frame an image node shows, retained for the caller, who has to release it. Null when
// the image is missing or is not a sprite.
engine::CCSpriteFrame* robTableFrame(engine::CCNode* image)
{
    auto* sprite = dynamic_cast<engine::CCSprite*>(image);
    engine::CCSpriteFrame* frame = sprite ? sprite->displayFrame() : nullptr;
    if (frame) frame->retain();
    return frame;
}

// Swaps the picture of the item's normal image and leaves its selected image alone. That is how a
// tab button looks selected while it is not being pressed. A missing item, frame or sprite is
// passed over.
void showFrame(engine::CCMenuItemImage* item, engine::CCSpriteFrame* frame)
{
    if (!item || !frame) return;
    if (auto* sprite = dynamic_cast<engine::CCSprite*>(item->getNormalImage())) sprite->setDisplayFrame(frame);
}

}  // namespace

QD_TreasureRobTable* QD_TreasureRobTable::create() { return createWithInit<QD_TreasureRobTable>(); }

// Null when there is no current delegate or when it is of another class.
QD_TreasureRobTable* QD_TreasureRobTable::getCurrentInstance()
{
    return dynamic_cast<QD_TreasureRobTable*>(QD_TreasureDelegate::current());
}

const char* QD_TreasureRobTable::targetFailureText(uint8_t code)
{
    return QD_TreasureScrambleManager::targetFailureText(code);
}

// Registration happens in the constructor, before init, so a tab whose init fails is also
// registered and relies on the destructor to take it off.
QD_TreasureRobTable::QD_TreasureRobTable()
{
    QD_TreasureDelegate::setCurrent(this);
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_TreasureRobTable::onServerMsgRecv);
    for (uint16_t id : kRobTableConstructionReplies) socket->registerResponseObject(id, handler, this);
}

QD_TreasureRobTable::~QD_TreasureRobTable()
{
    // A newer tab may already have made itself current; clearing without this check would wipe out
    // that tab's entry.
    if (QD_TreasureDelegate::current() == this) QD_TreasureDelegate::setCurrent(nullptr);
    // The socket may be gone before the tab at shutdown. While it is alive, each registration must
    // be removed, or a later reply would be delivered to a destroyed object.
    if (SocketClient::isAlive()) {
        SocketClient* socket = SocketClient::getInstance();
        for (uint16_t id : kRobTableConstructionReplies) socket->unregisterResponseObject(id, this);
        if (m_bListeningForTargets)
            socket->unregisterResponseObject(QD_TreasureScrambleManager::kTargetByComposeReply, this);
    }
    releaseMember(m_pMailNum);
    releaseMember(m_pRobMail);
    releaseMember(m_pTreasureRob);
    releaseMember(m_pRestCount);
    releaseMember(m_pContainer);
    releaseMember(m_pNodeMailNum);
    releaseMember(m_pRobCount);
    releaseMember(m_pRecovery);
    releaseMember(m_pMailSelected);
    releaseMember(m_pMailNormal);
    releaseMember(m_pRobSelected);
    releaseMember(m_pRobNormal);
    releaseMember(m_pKeptSlot);
}

// The order matters: the layout fills the members, then the button frames are captured, then the
// first page is built. The first timeTick is called by hand so that the countdown has a text at
// once instead of after one second.
bool QD_TreasureRobTable::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    if (m_pRobMail) {
        // Both frames are taken before onResetWnd can run, because showFrame overwrites the normal
        // image. Captured later, the "normal" frame could be the selected one.
        m_pMailSelected = robTableFrame(m_pRobMail->getSelectedImage());
        m_pMailNormal = robTableFrame(m_pRobMail->getNormalImage());
        m_pRobMail->setIsScale(false);
    }
    if (m_pTreasureRob) {
        m_pRobSelected = robTableFrame(m_pTreasureRob->getSelectedImage());
        m_pRobNormal = robTableFrame(m_pTreasureRob->getNormalImage());
        m_pTreasureRob->setIsScale(false);
    }
    OnClickRob(nullptr);
    dirty();
    timeTick(0);
    schedule(static_cast<engine::ScheduleSelector>(&QD_TreasureRobTable::timeTick), kRobTableTickSeconds);
    return true;
}

// Redraws on each entry, so the count and the unread badge catch up with changes made while the
// tab was off the stage.
void QD_TreasureRobTable::onEnter()
{
    QD_LayerWindow::onEnter();
    onResetWnd();
}

bool QD_TreasureRobTable::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "MailNum", node, m_pMailNum) || bindMember(name, "RobMail", node, m_pRobMail) ||
           bindMember(name, "TreasureRob", node, m_pTreasureRob) || bindMember(name, "rest_count", node, m_pRestCount) ||
           bindMember(name, "m_pContainer", node, m_pContainer) ||
           bindMember(name, "m_pNodeMailNum", node, m_pNodeMailNum) ||
           bindMember(name, "treasurerobovertimes", node, m_pRobCount) ||
           bindMember(name, "m_pRecovery", node, m_pRecovery);
}

// The names come from the layout's menu items. A name not listed here, or one asked for another
// target, resolves to null.
engine::CallFuncOSelector QD_TreasureRobTable::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "OnClickRob") == 0) return static_cast<engine::CallFuncOSelector>(&QD_TreasureRobTable::OnClickRob);
    if (std::strcmp(name, "OnClickMail") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_TreasureRobTable::OnClickMail);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_TreasureRobTable::onCloseClick);
    return nullptr;
}

void QD_TreasureRobTable::onCloseClick(engine::CCObject* sender)
{
    // The band's close leaves the PVP pages for the world menu, as the arena's does.
    JN_FunctionManager::getInstance()->goFunction(402, sender);
}

// Tapping the tab that is already open does nothing, which keeps the page and its state. Otherwise
// the old page is destroyed and a new one built; if that fails, the container stays empty but the
// sub-page still counts as open.
void QD_TreasureRobTable::OnClickRob(engine::CCObject*)
{
    if (m_nSubPage == kComposePage) return;
    m_nSubPage = kComposePage;
    QD_LayerComposeScrollView* scroller = QD_LayerComposeScrollView::create();
    if (m_pContainer) {
        m_pContainer->removeAllChildrenWithCleanup(true);
        if (scroller) m_pContainer->addChild(scroller);
    }
    dirty();
}

void QD_TreasureRobTable::OnClickMail(engine::CCObject*)
{
    // Asked for before the early return, so tapping the report tab again fetches the list anew
    // without rebuilding the page.
    QD_MailData::getInstance()->cs_hist_get_list(kmMailsTreasureReports);
    if (m_nSubPage == kReportPage) return;
    m_nSubPage = kReportPage;
    if (m_pContainer) {
        m_pContainer->removeAllChildrenWithCleanup(true);
        // The list is told which mail kind to show before it is added, and its layout is moved to
        // the container's origin.
        if (QD_MailList* list = QD_MailList::create()) {
            list->setCurrentTable(kmMailsTreasureReports);
            if (engine::CCNode* frame = list->getLayout()) frame->setPosition(engine::CCPointZero);
            m_pContainer->addChild(list);
        }
    }
    dirty();
}

// Brings the two buttons, the badge and the count in line with the current state. Exactly one
// button gets its selected frame, the one of the open page. The badge number is written only when
// there are unread reports, since its node is hidden otherwise.
void QD_TreasureRobTable::onResetWnd()
{
    const bool compose = m_nSubPage == kComposePage;
    showFrame(m_pTreasureRob, compose ? m_pRobSelected : m_pRobNormal);
    showFrame(m_pRobMail, compose ? m_pMailNormal : m_pMailSelected);

    const int unread = QD_MailData::getInstance()->queryMailUnRead(kmMailsTreasureReports);
    if (m_pNodeMailNum) m_pNodeMailNum->setVisible(unread > 0);
    if (unread > 0 && m_pMailNum) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", std::min(unread, kRobTableBadgeMax));
        m_pMailNum->setString(text);
    }
    refreshRobCount();
}

void QD_TreasureRobTable::refreshRobCount()
{
    if (!m_pRobCount) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(role->getPlunderTimes()),
                  static_cast<int>(role->getPlunderTimesMax()));
    m_pRobCount->setString(text);
}

// Runs once a second. With the next recovery at 1000 and the server clock at 940, it shows 60
// seconds; at 1005 the difference is -5, so the count is redrawn and the time shown as 0. A full
// count skips the calculation and shows 0 too.
void QD_TreasureRobTable::timeTick(float)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    long long left = 0;
    if (role->getPlunderTimes() < role->getPlunderTimesMax()) {
        // Both times are widened to a signed type before subtracting, so a recovery time already
        // passed gives a negative number rather than a huge one.
        left = static_cast<long long>(role->getNextPlundercvTime()) -
               static_cast<long long>(SocketClient::getInstance()->getServerTime());
        if (left < 0) {
            refreshRobCount();
            left = 0;
        }
    }
    if (!m_pRecovery) return;
    m_pRecovery->setString(("下一点恢复：" + NSGameHelper::formatTimeStringMS_colon(left)).c_str());
}

// Redraws the slot tapped last. The tab retains that slot, so this works even after the compose
// page holding it was removed from the container.
void QD_TreasureRobTable::updateComposeItem()
{
    if (m_pKeptSlot) m_pKeptSlot->onResetWnd();
}

// Decides what a tap on a treasure does. A complete set is composed without looking at the rob
// count; an incomplete one leads to the target list if a rob count is left, and to the purchase
// offer if none is.
void QD_TreasureRobTable::onControlButtonClicked(QD_NodeTreasureUint* slot)
{
    if (!slot) return;
    // Retained before the old one is released: when the same slot is tapped twice, releasing first
    // could destroy the very slot being stored.
    slot->retain();
    releaseMember(m_pKeptSlot);
    m_pKeptSlot = slot;

    const unsigned short id = slot->getComposeID();
    if (slot->getIsCollectedComplate()) {
        // The compose request carries one byte; a wider id would compose
        // another treasure.
        if (id > 0xFF) {
            engine::CCLog("[Error]:treasure %u cannot be composed: its id does not fit the request", id);
            return;
        }
        // The id is at most 255 here, so the cast loses nothing; without the check above, 257
        // would go out as 1.
        QD_TreasureScrambleManager::getInstance()->cs_plunder_begin(static_cast<unsigned char>(id));
        return;
    }
    if (QD_RoleData::getInstance()->getPlunderTimes() != 0) {
        QD_Message::sharedQD_Message()->showMessage("", kTargetWaitSeconds);
        // Listening starts before the request is sent, so the reply cannot arrive unheard.
        listenForTargets(true);
        cs_plunder_get_target_by_compose(id, false);
        return;
    }
    offerRobCount();
}

// Offers a purchase while the day's limit allows one. With a limit of 5 and 2 bought, 3 remain and
// the text speaks of purchase number 3. With 5 bought, nothing remains: VIP 15 and below are
// pointed to charging, and VIP 16 and up just learn that the limit is reached.
void QD_TreasureRobTable::offerRobCount()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    QD_Message* messages = QD_Message::sharedQD_Message();
    const int price = role->getNeedGoldByTime(kBuyKind);
    const int limit = role->getNowBuyLimit(kBuyKind);
    const int bought = role->getPlunderBuyTimes();
    if (limit - bought < 1) {
        if (role->getVipLevel() > kRobTableTopVipLevel) {
            messages->showMessage("今日的夺宝次数已经达到上限");
            return;
        }
        messages->showMessage("购买次数达到上限",
                              "训练师，您的夺宝次数不足了，并且今日的夺宝次数回复的次数已经使用完毕，充值成为更高级的"
                              "VIP，可以立马增加回复次数",
                              "充值", "取消", role, static_cast<engine::CallFuncOSelector>(&QD_RoleData::onGoCharge),
                              nullptr);
        return;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "训练师，您是否需要花费 %d 钻石，购买 %d 次夺宝次数?\n这是今日的第%d次购买，当前VIP等级每日购买的"
                  "次数上限是%d次",
                  price, static_cast<int>(role->getPlunderRecoveryTimes()), bought + 1, limit);
    // The confirm button calls the role data object directly, so the purchase does not pass
    // through this tab; its reply comes back as kRobTableBuyReply and refreshes the count.
    messages->showMessage("购买夺宝次数", text, "确定", "取消", role,
                          static_cast<engine::CallFuncOSelector>(&QD_RoleData::goBuyPlunderTimes), nullptr);
}

// Switches the target list reply on or off. The flag makes repeated calls harmless, so the tab is
// registered at most once, and it tells the destructor whether there is something to remove. With
// the socket gone, neither the registration nor the flag changes.
void QD_TreasureRobTable::listenForTargets(bool on)
{
    if (on == m_bListeningForTargets || !SocketClient::isAlive()) return;
    SocketClient* socket = SocketClient::getInstance();
    if (on)
        socket->registerResponseObject(QD_TreasureScrambleManager::kTargetByComposeReply,
                                       static_cast<engine::NodeDataSelector>(&QD_TreasureRobTable::onServerMsgRecv),
                                       this);
    else
        socket->unregisterResponseObject(QD_TreasureScrambleManager::kTargetByComposeReply, this);
    m_bListeningForTargets = on;
}

void QD_TreasureRobTable::cs_plunder_get_target_by_compose(unsigned short composeId, bool refresh)
{
    QD_Message::sharedQD_Message()->showMessage("", kTargetWaitSeconds);
    // A refresh ignores composeId and asks for the treasure of the last non-refresh request, so
    // its caller need not know the id.
    if (!refresh) m_nAskedComposeId = composeId;
    // A local copy, so the writer captures the plain number and does not depend on the tab.
    const unsigned short asked = m_nAskedComposeId;
    playermsg::send(QD_TreasureScrambleManager::kTargetByComposeRequest,
                    QD_TreasureScrambleManager::kTargetByComposeReply,
                    [asked](SerBuffer& out) { out.WriteUINT16(asked); });
}

// Opens the target panel on result 1; other codes show their failure text if they have one, and
// otherwise end silently. A reply too short to hold the result still closes the wait message.
void QD_TreasureRobTable::sc_plunder_get_target_by_compose(SerBuffer* buffer)
{
    // One reply ends the listening. A refresh does not turn it on again, so its reply will not
    // push a second panel on top of the first.
    listenForTargets(false);
    // Cleared before the result is handled, since clearing afterwards would also remove the
    // failure text shown below.
    QD_Message::sharedQD_Message()->removeALLMessage();
    uint8_t result = 0;
    if (!playermsg::WireReader(buffer).u8(result)) return;
    if (result == 1) {
        // The manager heard this reply first and holds the new list.
        QD_TreasureRobEnemyPanel* panel = QD_TreasureRobEnemyPanel::create();
        if (!panel) {
            engine::CCLog("[Error]:the rob target panel cannot be built; the tab stays");
            return;
        }
        // The panel does not own its delegate, so this tab must outlive it or be taken off it. The
        // delegate is set before the first redraw.
        panel->setDelegate(this);
        panel->onResetWnd();
        pushLayer(panel, true);
        return;
    }
    if (const char* toast = targetFailureText(result)) QD_Message::sharedQD_Message()->showMessage(toast);
}

// Shared handler for the replies registered in the constructor and for the target list. openReply
// yields the message id to switch on, and an id not listed is ignored.
void QD_TreasureRobTable::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    switch (playermsg::openReply(data)) {
    case kRobTableBuyReply:
    case kRobCountPush: refreshRobCount(); break;
    // The fight may have changed the pieces held, so the slot it was started from is drawn again.
    case QD_TreasureScrambleManager::kFightReply: updateComposeItem(); break;
    case QD_TreasureScrambleManager::kCollectReply: {
        // The treasure id comes before the result on the wire, so it must be read first even
        // though the result decides. If either read runs out of data, the reply is treated as a
        // failure.
        playermsg::WireReader in(data);
        uint8_t id = 0, result = 0;
        in.u8(id);
        const bool read = in.u8(result);
        // The wait message goes away on failure as well; otherwise it would stay up after a
        // refused compose.
        QD_Message::sharedQD_Message()->removeALLMessage();
        if (!read || result != 1) break;
        updateComposeItem();
        const sComposeInformation* entry = QD_TreasureScrambleManager::getInstance()->queryComposeInformation(id);
        // The pop-up takes a 16-bit item id. An unknown treasure or a wider product id skips the
        // pop-up, but the slot has already been redrawn by then.
        if (!entry || entry->productItemId > 0xFFFF) break;
        if (QD_LayerRewardOne* reward =
                    QD_LayerRewardOne::create(1, static_cast<uint16_t>(entry->productItemId), 1, 0)) {
            reward->setShareType(kComposeShareType);
            pushLayer(reward, true);
        }
        break;
    }
    case QD_TreasureScrambleManager::kTargetByComposeReply: sc_plunder_get_target_by_compose(data); break;
    default: break;
    }
}
