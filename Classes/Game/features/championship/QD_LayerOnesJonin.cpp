/*
 * Runs the window for the stages before the finals: sign-up, the wait, the preliminary round and
 * its entrants or live fights. Server replies enter through onServerMsgRecv, which either marks
 * the window for a redraw, changes the rows or hands over to a rebuilt hub. onResetWnd turns the
 * state in QD_OnesData into texts and starts the countdown, which asks for a new state when the
 * stage runs out. The live list and the final entrant list share one row array and one table,
 * which moves between two holder nodes; onResetLive brings the table up to date after the rows
 * change.
 */
#include "features/championship/QD_LayerOnesJonin.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/arena/QD_KingData.h"
#include "features/championship/QD_LayerOnesHelp.h"
#include "features/championship/QD_LayerOnesRankList.h"
#include "features/championship/QD_NodeOnesRpUnit.h"
#include "model/championship/QD_OnesData.h"
#include "features/emperor/detail/EmperorTables.h"
#include "features/championship/detail/OnesUi.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCCommon.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "ui/widgets/NodeText.h"

// Holds the number the next window will get, so a window is the newest while LayerId equals its
// own number plus one. With windows 0 and 1 made, LayerId is 2: window 1 passes that test and
// window 0 does not.
int QD_LayerOnesJonin::LayerId = 0;

namespace {

// One table serves both registering and unregistering, so an id added here is covered in the
// constructor and the destructor alike. It also needs a case in onServerMsgRecv, or the reply
// falls to the default and is ignored.
constexpr uint16_t kOnesJoinReplyIds[] = {QD_OnesData::kInfoReply, QD_OnesData::kNewFightPush, QD_OnesData::kSignReply,
                                          QD_OnesData::kViewListReply, QD_OnesData::kEntrantsPush};

struct OnesJoinControl {
    const char* name;
    engine::ControlSelector selector;
};

// Maps the selector names written in the layout to handlers. A new control button needs a row
// here, since onResolveCCBCCControlSelector looks nowhere else.
const OnesJoinControl kOnesJoinControls[] = {
        {"onJoinClick", static_cast<engine::ControlSelector>(&QD_LayerOnesJonin::onJoinClick)},
        {"onLastSkyClick", static_cast<engine::ControlSelector>(&QD_LayerOnesJonin::onLastSkyClick)},
        {"onLastEarthClick", static_cast<engine::ControlSelector>(&QD_LayerOnesJonin::onLastEarthClick)},
        {"onDetailClick", static_cast<engine::ControlSelector>(&QD_LayerOnesJonin::onDetailClick)},
        {"onReportClick", static_cast<engine::ControlSelector>(&QD_LayerOnesJonin::onReportClick)},
        {"onEarthClick", static_cast<engine::ControlSelector>(&QD_LayerOnesJonin::onEarthClick)}};

// The pattern must hold a single %d. The result is cut to 95 bytes plus the terminator, so a
// longer pattern needs a bigger buffer.
std::string formatJoinText(const char* pattern, int value)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

/// The count and names of one list of a 12907 push, absent names kept
/// empty; stops at a cut.
std::vector<std::string> readRawNames(playermsg::WireReader& in)
{
    std::vector<std::string> names;
    uint16_t count = 0;
    // A count that cannot be read gives an empty list, which the caller treats like a list without
    // names.
    if (!in.u16(count)) return names;
    for (uint16_t i = 0; i < count; ++i) {
        std::string name;
        if (!in.text(name)) break;
        names.push_back(std::move(name));
    }
    return names;
}

// A null list gives no names, because the loop condition tests the pointer before the count. The
// entries must be CCString objects, as the cast is not checked.
std::vector<std::string> namesOf(engine::CCArray* list)
{
    std::vector<std::string> names;
    for (unsigned int i = 0; list && i < list->count(); ++i)
        names.emplace_back(static_cast<engine::CCString*>(list->objectAtIndex(i))->getCString());
    return names;
}

}  // namespace

QD_LayerOnesJonin* QD_LayerOnesJonin::create() { return createWithInit<QD_LayerOnesJonin>(); }

// Handlers are registered for the window's whole life, not just while it is on stage, so a reply
// can arrive while another scene runs; m_bRebuildOnEnter exists for that case. The row array
// starts with the one reference that the destructor or newTable gives back.
QD_LayerOnesJonin::QD_LayerOnesJonin() : m_nLayerId(LayerId++)
{
    m_pRows = new engine::CCArray();
    m_pRows->init();
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_LayerOnesJonin::onServerMsgRecv);
    for (uint16_t id : kOnesJoinReplyIds) socket->registerResponseObject(id, handler, this);
}

QD_LayerOnesJonin::~QD_LayerOnesJonin()
{
    // Only the newest window that showed the preliminary round leaves.
    if (LayerId == m_nLayerId + 1 && m_bLeaveOnClose && SocketClient::isAlive() && QD_OnesData::hasInstance())
        QD_OnesData::getInstance()->cs_cross_leave();
    // These are the members bound in onAssignCCBMemberVariable; one added there needs its release
    // here. m_pTable is missing on purpose: its holder node owns it.
    releaseMember(m_pOnesTitle);
    releaseMember(m_pTimeTick);
    releaseMember(m_pLabelDes);
    releaseMember(m_pNodeSign);
    releaseMember(m_pLabelSignLimit);
    releaseMember(m_pNodeNow);
    releaseMember(m_pNodeLast);
    releaseMember(m_pNodeGoing);
    releaseMember(m_pNodeLive);
    releaseMember(m_pButton);
    releaseMember(m_pNodeOver);
    m_pRows->release();
    if (SocketClient::isAlive())
        for (uint16_t id : kOnesJoinReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
}

bool QD_LayerOnesJonin::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // The holders must start hidden. setUpLive and showList take a visible m_pNodeGoing to mean
    // that the live list is already built, and would return without making a table.
    nodetext::show(m_pNodeNow, false);
    nodetext::show(m_pNodeGoing, false);
    nodetext::show(m_pNodeLive, false);
    nodetext::show(m_pNodeOver, false);
    onResetWnd();
    return true;
}

// Picks the texts by status: 1 counts down to sign-up, 2 is sign-up open, 3 waits for the
// preliminary round and 4 is that round running. The sign-up button shows just for status 2 with a
// sign flag of 0. It may run again for every new state, so it sets the texts anew and does not
// rely on earlier ones.
void QD_LayerOnesJonin::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    QD_OnesData* ones = QD_OnesData::getInstance();
    nodetext::setText(m_pOnesTitle, formatJoinText("第%d届 联盟大赛预选赛", ones->getSessionID()));
    nodetext::show(m_pNodeSign, true);
    const uint8_t status = ones->getStatus();
    const bool signedUp = ones->getIsSign() == 1;
    bool syncCheck = true;
    if (status == 2 && ones->getIsSign() == 0) {
        nodetext::show(m_pButton, true);
        nodetext::setText(m_pLabelSignLimit,
                formatJoinText("%d级以上训练师可报名参加", QD_RoleData::getInstance()->getRoleOnesSignLimit()));
        nodetext::setText(m_pLabelDes, "报名剩余时间");
        syncCheck = false;
    } else {
        nodetext::setText(m_pLabelDes, "报名剩余时间");
        nodetext::show(m_pButton, false);
        if (status == 1) {
            nodetext::setText(m_pLabelDes, "距离报名开始时间还剩");
        } else if (status == 3) {
            nodetext::setText(m_pLabelDes, "距离预选赛开始还剩");
            if (signedUp) nodetext::setText(m_pLabelSignLimit, "已报名");
        } else if (status == 4) {
            nodetext::setText(m_pLabelDes, "预选赛进行中");
            nodetext::setText(m_pTimeTick, " ");
            // Remembered for the destructor, which sends the leave request for a window that has
            // reached this stage.
            m_bLeaveOnClose = true;
            if (signedUp) nodetext::setText(m_pLabelSignLimit, "  ");
            // With the preliminary round over the entrants are listed, and the countdown now runs
            // to the start of the finals.
            if (ones->getIsPreOver() == 1) {
                nodetext::setText(m_pLabelSignLimit, "  ");
                showList();
                nodetext::setText(m_pLabelDes, "正赛开始倒计时:");
            }
            if (ones->getIsAllServerOK() == 0) nodetext::setText(m_pLabelDes, "等待其他服务器结果");
            syncCheck = false;
        } else if (signedUp) {
            nodetext::setText(m_pLabelSignLimit, "已报名");
        }
    }
    // Status 4 and an open sign-up clear syncCheck and so skip this text; the other stages let it
    // replace their own caption while servers are still missing.
    if (syncCheck && ones->getIsAllServerOK() == 0) nodetext::setText(m_pLabelDes, "正在同步其他服务器");
    nodetext::show(m_pNodeLast, true);
    // Scheduled before the first run, so a stage already over asks once.
    schedule(static_cast<engine::ScheduleSelector>(&QD_LayerOnesJonin::timeTick), kTickSeconds);
    // Called directly so that the time shows at once and not after the first interval. Scheduling
    // a selector that is already scheduled just updates its interval, so repeated resets do not
    // add ticks.
    timeTick(0);
}

// Shows the time left of the stage. Above 86399 seconds it shows days as s / 86400 + 1, so 90000
// seconds read as 2 days, while 86399 still shows as a clock time.
void QD_LayerOnesJonin::timeTick(float)
{
    QD_OnesData* ones = QD_OnesData::getInstance();
    if (ones->getLeftSeconds() == 0) {
        nodetext::setText(m_pTimeTick, " ");
        return;
    }
    // Despite its name, getLeftSeconds is a point on the server's clock, with 0 for none; the time
    // left is its distance from the server time. Both sides are widened to signed 64 bits so that
    // a moment already passed comes out negative.
    int64_t s = static_cast<int64_t>(ones->getLeftSeconds()) -
                static_cast<int64_t>(SocketClient::getInstance()->getServerTime());
    // The stage has run out: ask for the new state and stop ticking, or the request would go out
    // again on the next tick. onResetWnd starts the ticks again.
    if (s <= 0) {
        onesui::showWaiting(QD_OnesData::kWaitSeconds);
        ones->cs_cross_info(0);
        unschedule(static_cast<engine::ScheduleSelector>(&QD_LayerOnesJonin::timeTick));
        s = 0;
    }
    if (ones->getIsAllServerOK() == 0) {
        nodetext::setText(m_pTimeTick, " ");
        nodetext::setText(m_pLabelDes, "正在同步其他服务器");
        return;
    }
    // While the round runs without a result there is no time to show, and the blank set by
    // onResetWnd stays.
    if (ones->getStatus() == 4 && ones->getIsPreOver() == 0) return;
    // Whole days counted up above a day, else the clock.
    nodetext::setText(m_pTimeTick,
                    s > 86399 ? std::to_string(s / 86400 + 1) + "天" : NSGameHelper::formatTimeStringHMS_colon(s));
}

void QD_LayerOnesJonin::onEnter()
{
    QD_LayerWindow::onEnter();
    // A state of the finals came while a replay ran over the main scene.
    if (m_bRebuildOnEnter)
        schedule(static_cast<engine::ScheduleSelector>(&QD_LayerOnesJonin::rebuildOnEnter), 0.0f, 0, 0.0f);
}

void QD_LayerOnesJonin::rebuildOnEnter(float)
{
    if (!m_bRebuildOnEnter) return;
    // The rebuild may drop the last other reference to this window, and the flag is written after
    // it. autorelease gives the extra reference back later, so the object also outlives the return
    // to the scheduler. A failed rebuild leaves the flag set for the next onEnter.
    retain();
    if (onesui::rebuildHub()) m_bRebuildOnEnter = false;
    autorelease();
}

void QD_LayerOnesJonin::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    switch (playermsg::openReply(data)) {
    case QD_OnesData::kInfoReply: {
        onesui::removePopups();
        const uint8_t status = QD_OnesData::getInstance()->getStatus();
        // States 1 to 4 belong to this window and just need a redraw. A higher one belongs to
        // another window, so the hub is rebuilt, and 0 means the event has not opened.
        if (status >= 1 && status <= 4) {
            dirty();
        } else if (status != 0) {
            // The hub replaces this window; it stays alive to the end of the call.
            retain();
            m_bRebuildOnEnter = !onesui::rebuildHub();
            autorelease();
        } else {
            onesui::toast("活动尚未开启");
        }
        break;
    }
    case QD_OnesData::kNewFightPush: sc_cross_new_fight(data); break;
    case QD_OnesData::kEntrantsPush: sc_cross_fight_list(data); break;
    case QD_OnesData::kSignReply:
        // The button stays until the data confirms the sign-up, so after a refused request the
        // player can try again.
        if (QD_OnesData::getInstance()->getIsSign() == 1) {
            nodetext::show(m_pButton, false);
            nodetext::setText(m_pLabelSignLimit, "已报名");
        }
        break;
    case QD_OnesData::kViewListReply: sc_cross_view_list(data); break;
    default: break;
    }
}

// Starts an empty table in the holder, with a fresh row array and a row count of 0, which makes
// onResetLive treat the next fill as the first. A table that went away with its holder's children
// must have been cleared from m_pTable by the caller, since it is used here. Without a holder the
// rows are still collected, but not shown.
void QD_LayerOnesJonin::newTable(engine::CCNode* holder)
{
    if (m_pTable) m_pTable->removeFromParentAndCleanup(true);
    m_pTable = nullptr;
    m_pRows->release();
    m_pRows = new engine::CCArray();
    m_pRows->init();
    m_nRowCount = 0;
    // A row without an entry is made just to measure it. This comes before the table is created,
    // because the window is the table's data source and must have its rows and row size ready.
    if (QD_NodeOnesRpUnit* measure = QD_NodeOnesRpUnit::create(nullptr)) m_rowSize = measure->getUnitSize();
    if (!holder) return;
    m_pTable = engine::extension::CCTableView::create(this, holder->getContentSize());
    if (!m_pTable) return;
    m_pTable->setSwaller(false);
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    m_pTable->setDelegate(this);
    holder->addChild(m_pTable);
}

// Switches to the live list once; while m_pNodeGoing is visible, further calls return at once and
// keep the table and its rows.
void QD_LayerOnesJonin::setUpLive()
{
    if (m_pNodeGoing && m_pNodeGoing->isVisible()) return;
    nodetext::show(m_pNodeLive, true);
    // One holder shows the rows: the entrants' gives way to the live list.
    nodetext::show(m_pNodeOver, false);
    // The holder owns the table, so removing the children destroys it. The pointer is cleared
    // first, or newTable would call into a destroyed table.
    if (m_pTable && m_pTable->getParent() == m_pNodeOver) m_pTable = nullptr;
    if (m_pNodeOver) m_pNodeOver->removeAllChildrenWithCleanup(true);
    if (m_pTable && m_pTable->getParent() == m_pNodeGoing) m_pTable = nullptr;
    if (m_pNodeGoing) m_pNodeGoing->removeAllChildrenWithCleanup(true);
    nodetext::show(m_pNodeGoing, true);
    newTable(m_pNodeGoing);
}

void QD_LayerOnesJonin::sc_cross_new_fight(SerBuffer* buffer)
{
    // The record is read before the view is switched, so a message cut short leaves the window as
    // it was.
    QD_OnesRec* fight = QD_OnesRec::create(buffer);
    if (!fight) {
        engine::CCLog("[Error]:championship live fight 12901 cut short; not listed");
        return;
    }
    setUpLive();
    // Announced live: its row plays the reveal once.
    fight->setIsNew(true);
    QD_OnesRec::addDescribe(m_pRows, fight);
    onResetLive();
}

// Adds the header, then one row for two names, and a last row for an odd name. Five names give
// four rows: the header, names 0 and 1, names 2 and 3, and name 4 alone. An empty list gives the
// header alone. Empty names appear as dashes so the pairs keep their places.
void QD_LayerOnesJonin::addNames(const char* header, const std::vector<std::string>& names)
{
    m_pRows->addObject(QD_KingFightUnitDescrible::create(QD_KingFightUnitDescrible::kStageHeader, header));
    const std::string blanks(7, ' ');
    // Written as i + 1 < size because size - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < names.size(); i += 2) {
        const std::string first = names[i].empty() ? "-----" : names[i];
        const std::string second = names[i + 1].empty() ? "------" : names[i + 1];
        m_pRows->addObject(
                QD_KingFightUnitDescrible::create(QD_KingFightUnitDescrible::kStageHeader, first + blanks + second));
    }
    if (names.size() % 2 == 1)
        m_pRows->addObject(QD_KingFightUnitDescrible::create(QD_KingFightUnitDescrible::kStageHeader,
                                                             names.back().empty() ? "-----" : names.back()));
}

void QD_LayerOnesJonin::sc_cross_fight_list(SerBuffer* buffer)
{
    setUpLive();
    // The live table may already hold fights, as setUpLive leaves an existing one alone; the
    // entrants replace them.
    m_pRows->removeAllObjects();
    playermsg::WireReader in(buffer);
    // Both lists come from one reader, so the sky list has to be read before the earth list.
    const std::vector<std::string> sky = readRawNames(in);
    const std::vector<std::string> earth = readRawNames(in);
    if (!in.ok()) engine::CCLog("[Error]:championship entrants 12907 cut short; the names read are listed");
    addNames(kSkyHeader, sky);
    addNames(kEarthHeader, earth);
    onResetLive();
}

void QD_LayerOnesJonin::showList()
{
    // A window showing the live list keeps it.
    if (m_pNodeGoing && m_pNodeGoing->isVisible()) return;
    // The first call moves to the entrant holder and builds the table; later calls find the holder
    // visible and just refill the rows.
    if (m_pNodeOver && !m_pNodeOver->isVisible()) {
        nodetext::show(m_pNodeOver, true);
        // Cleared before both holders are emptied, since the table hangs in one of them and goes
        // with its children.
        m_pTable = nullptr;
        if (m_pNodeGoing) m_pNodeGoing->removeAllChildrenWithCleanup(true);
        m_pNodeOver->removeAllChildrenWithCleanup(true);
        newTable(m_pNodeOver);
    }
    m_pRows->removeAllObjects();
    QD_OnesData* ones = QD_OnesData::getInstance();
    addNames(kSkyHeader, namesOf(ones->getListSKy()));
    addNames(kEarthHeader, namesOf(ones->getListEarth()));
    onResetLive();
}

// Reloads the table without losing the reader's place. An offset of 0 is the bottom of the list,
// and a negative one tells how much lies hidden below the view. A list that was at the bottom, or
// had fitted the view before, goes to the bottom so that the newest row shows.
void QD_LayerOnesJonin::onResetLive()
{
    const unsigned int before = m_nRowCount;
    m_nRowCount = m_pRows->count();
    if (!m_pTable) return;
    // The offset is read before the reload, which may move the list.
    const engine::CCPoint offset = m_pTable->getContentOffset();
    const float viewHeight = m_pTable->getViewSize().height;
    const float rowHeight = m_rowSize.height;
    m_pTable->reloadData();
    if (before == 0 || viewHeight > m_nRowCount * rowHeight) return;
    if (viewHeight > before * rowHeight || offset.y == 0)
        m_pTable->setContentOffset(engine::CCPoint(offset.x, 0), false);
    else
        m_pTable->setContentOffset(engine::CCPoint(offset.x, offset.y - rowHeight), false);
}

engine::extension::CCTableViewCell* QD_LayerOnesJonin::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                       unsigned int idx)
{
    // An index past the end gives no entry and so a null row, which is passed on to cellWithRow.
    engine::CCObject* entry = idx < m_pRows->count() ? m_pRows->objectAtIndex(idx) : nullptr;
    QD_NodeOnesRpUnit* row = entry ? QD_NodeOnesRpUnit::create(entry) : nullptr;
    if (row) row->setIsPre(true);
    return emperorui::cellWithRow(table, row, m_rowSize);
}

void QD_LayerOnesJonin::sc_cross_view_list(SerBuffer* buffer)
{
    onesui::removePopups();
    playermsg::WireReader in(buffer);
    uint8_t kind = 0;
    uint16_t count = 0;
    // The result can go unchecked: if this byte is missing, the count after it cannot be read
    // either, and the message is dropped there.
    in.u8(kind);
    if (!in.u16(count)) {
        engine::CCLog("[Error]:championship entrant list 12925 cut short; dropped");
        return;
    }
    if (count == 0) {
        onesui::toast("还没有榜单信息");
        return;
    }
    engine::CCArray* names = engine::CCArray::create();
    for (uint16_t i = 0; i < count; ++i) {
        std::string name;
        uint16_t server = 0;
        in.text(name);
        // The server number closes an entry. When it is missing, the unfinished entry is left out
        // and the names read so far are still listed.
        if (!in.u16(server)) {
            engine::CCLog("[Error]:championship entrant list 12925 cut after %u names", names->count());
            break;
        }
        if (!name.empty()) names->addObject(engine::CCString::create(onesui::withServer(name, server)));
    }
    // A message cut before its first usable name shows nothing, while a complete one opens the
    // window even if its names were all empty.
    if (names->count() == 0 && !in.ok()) return;
    QD_LayerOnesRankList* list = QD_LayerOnesRankList::create(names, kind);
    if (!list) {
        engine::CCLog("[Error]:championship entrant list cannot be shown; dropped");
        return;
    }
    pushLayer(list, true);
}

// The waiting indicator goes up before the request; sc_cross_view_list takes it down when the
// answer comes, and uses the kind sent back in it for the list window.
void QD_LayerOnesJonin::askList(uint8_t kind)
{
    onesui::showWaiting(QD_OnesData::kWaitSeconds);
    QD_OnesData::getInstance()->cs_cross_view_list(kind);
}

void QD_LayerOnesJonin::onJoinClick(engine::CCObject*, unsigned int)
{
    onesui::showWaiting(QD_OnesData::kWaitSeconds);
    QD_OnesData::getInstance()->cs_cross_sign();
}

void QD_LayerOnesJonin::onLastSkyClick(engine::CCObject*, unsigned int) { askList(0); }

void QD_LayerOnesJonin::onLastEarthClick(engine::CCObject*, unsigned int) { askList(1); }

// Asks for kind 3, unlike onLastEarthClick, which asks for kind 1.
void QD_LayerOnesJonin::onEarthClick(engine::CCObject*, unsigned int) { askList(3); }

void QD_LayerOnesJonin::onDetailClick(engine::CCObject*, unsigned int)
{
    if (QD_LayerOnesHelp* help = QD_LayerOnesHelp::create()) pushLayer(help, true);
}

bool QD_LayerOnesJonin::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    // The chain stops at the first name that matches. The strings must equal the names in the
    // layout file; a member whose name does not match stays unbound.
    return bindMember(name, "m_pOnesTitle", node, m_pOnesTitle) || bindMember(name, "m_pTimeTick", node, m_pTimeTick)
           || bindMember(name, "m_pLabelDes", node, m_pLabelDes) || bindMember(name, "m_pNodeSign", node, m_pNodeSign)
           || bindMember(name, "m_pLabelSignLimit", node, m_pLabelSignLimit)
           || bindMember(name, "m_pNodeNow", node, m_pNodeNow) || bindMember(name, "m_pNodeLast", node, m_pNodeLast)
           || bindMember(name, "m_pNodeGoing", node, m_pNodeGoing)
           || bindMember(name, "m_pNodeLive", node, m_pNodeLive) || bindMember(name, "m_pButton", node, m_pButton)
           || bindMember(name, "m_pNodeOver", node, m_pNodeOver);
}

engine::CallFuncOSelector QD_LayerOnesJonin::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                           const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerOnesJonin::onCloseClick);
    return nullptr;
}

void QD_LayerOnesJonin::onCloseClick(engine::CCObject* sender)
{
    // The leave request is not sent from here but from the destructor, so it also goes out when
    // the window is closed in another way.
    onesui::leaveForWorldMenu(sender);
}

engine::ControlSelector QD_LayerOnesJonin::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    for (const OnesJoinControl& entry : kOnesJoinControls)
        if (std::strcmp(name, entry.name) == 0) return entry.selector;
    return nullptr;
}
