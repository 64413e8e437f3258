/*
 * Shows the 3v3 match window, one of four pages at a time: the two teams with a countdown, or a
 * scrolling list of ladder rows or reports, drawn from records the interface holds. Tabs and
 * replies end in onResetWnd, which rebuilds the current page. When the match is open, a timeline
 * plays with the cells inside their slots; after it the own cells become siblings of the slots and
 * can be dragged. A drop swaps two cells on screen, then sends the move, and the accepted reply
 * swaps the list. setDataSource must succeed and init must bind the layout before the first
 * redraw.
 */
#include "features/team3/JN_3v3MatchMain.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "CCDirector.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "actions/CCMoveTo.h"
#include "actions/CCCallFunc.h"
#include "actions/CCSequence.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/QD_RoleData.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDispatcher.h"
#include "model/team3/JN_1v3Record.h"
#include "model/team3/JN_3v3MatchData.h"
#include "features/team3/JN_3v3MatchInterface.h"
#include "model/team3/JN_3v3MatchMember.h"
#include "features/team3/JN_3v3MatchTeamMemberUnit.h"
#include "model/team3/JN_3v3RankMember.h"
#include "features/team3/JN_3v3RankUnit.h"
#include "model/team3/JN_3v3Record.h"
#include "features/team3/JN_3v3ReportUnit.h"
#include "features/team3/JN_3v3RoleIconUnit.h"
#include "features/team3/JN_Layer3v3MatchRule.h"
#include "features/worldking/detail/TableCells.h"
#include "ui/widgets/NodeText.h"

using engine::extension::CCTableView;
using engine::extension::CCTableViewCell;

namespace {

// Only the move reply has its buffer read by this window. The others serve as signals to redraw
// from the interface's records or, for the new status, to send a request.
constexpr uint16_t kMatchPkOpen = 13502;
constexpr uint16_t kMatchPkClose = 13504;
constexpr uint16_t kMatchRefreshReply = 13506;
constexpr uint16_t kMatchFightResult = 13508;
constexpr uint16_t kMatchRankReply = 13511;
constexpr uint16_t kMatchRecordReply = 13514;
constexpr uint16_t kMatchSelfRecordReply = 13517;
constexpr uint16_t kMatchMoveReply = 13520;
constexpr uint16_t kMatchNewStatusReply = 13532;

/// The tag of an own slot is its position + 10, of an opposing cell its position + 3.
constexpr int kSlotTagBase = 10;
constexpr int kOtherCellTagBase = 3;
/// More diamonds than this pay for a refresh.
constexpr int kRefreshDiamonds = 9;
// In seconds, matching the one-second resolution of the remaining time shown.
constexpr float kCountdownInterval = 1.0f;

// An unbound label is skipped, so a layout without it still works.
void setMatchNumber(engine::CCLabelTTF* label, unsigned long long value)
{
    if (label) label->setString(std::to_string(value).c_str());
}

}  // namespace

// The constructor and the destructor both walk this array, so an id added here is registered and
// unregistered together. The size is fixed and must match the declaration in the class.
const int JN_3v3MatchMain::kReplies[9] = {kMatchNewStatusReply, kMatchPkOpen,          kMatchPkClose,
                                          kMatchRefreshReply,   kMatchFightResult,     kMatchRankReply,
                                          kMatchRecordReply,    kMatchSelfRecordReply, kMatchMoveReply};

// Registration happens here and not in init, so the destructor's unregistering has a counterpart
// even when init fails.
JN_3v3MatchMain::JN_3v3MatchMain()
{
    m_bShowRoleInfoPanel = true;
    for (int id : kReplies)
        SocketClient::getInstance()->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_3v3MatchMain::onServerMsgRecv), this);
}

// Drops the registrations first, then each reference the window took for layout nodes, cells,
// table and animation manager. A member newly bound in onAssignCCBMemberVariable needs its release
// here too.
JN_3v3MatchMain::~JN_3v3MatchMain()
{
    // The client can be gone before the window when the program shuts down, and is then left
    // alone.
    if (SocketClient::isAlive())
        for (int id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // The manager may have other holders and outlive this window, so its callback must not keep
    // pointing here.
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    releaseMember(m_pAnimationManager);
    releaseMember(m_pTable);
    for (JN_3v3MatchTeamMemberUnit*& cell : m_pSelfCells) releaseMember(cell);
    releaseMember(m_pTTFSelfRank);
    releaseMember(m_pTTFSelfScore);
    for (int i = 0; i < 4; ++i) releaseMember(m_pBTPage[i]);
    for (int i = 0; i < 3; ++i) {
        releaseMember(m_pNodeSelfMember[i]);
        releaseMember(m_pNodeOtherMember[i]);
        releaseMember(m_pNodeNumber[i]);
    }
    releaseMember(m_pNodeShowOpen);
    releaseMember(m_pTTFSelfPower);
    releaseMember(m_pTTFOtherPower);
    releaseMember(m_pNodeFreeSelfRefresh);
    releaseMember(m_pNodePaidSelfRefresh);
    releaseMember(m_pTTFPaidSelf);
    releaseMember(m_pNodeFreeOtherRefresh);
    releaseMember(m_pNodePaidOtherRefresh);
    releaseMember(m_pTTFPaidOther);
    releaseMember(m_pNodeShowClose);
    releaseMember(m_pTTFNextTime);
    releaseMember(m_pNodeList);
    releaseMember(m_pNodeOpenTime);
    releaseMember(m_pNodeCloseTime);
    releaseMember(m_pTTFCloseTime);
}

// A source of another type leaves m_pInterface null and answers false. Handlers that use the
// interface test it for null, so in that state they do nothing.
bool JN_3v3MatchMain::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    m_pInterface = dynamic_cast<JN_3v3MatchInterface*>(source);
    if (!m_pInterface) return false;
    holdDataSource(m_pInterface);
    return true;
}

// Reads the layout, which fills the bound members through the resolver methods at the end, then
// prepares what onResetWnd fills later. No page is drawn yet.
bool JN_3v3MatchMain::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this, &m_pAnimationManager);
    if (!root) return false;
    addChild(root);
    if (m_pNodeList) {
        // The node is adjusted before the table is made, because the table takes its view size
        // from it.
        NSGameHelper::adjustScrollNode(m_pNodeList);
        m_pTable = CCTableView::create(this, m_pNodeList->getContentSize());
        m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
        m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
        // The table gets no parent here. onResetWnd attaches it for list pages and detaches it on
        // each redraw, so this reference is what keeps it alive in between.
        m_pTable->retain();
    }
    for (engine::CCMenuItemImage* page : m_pBTPage)
        if (page) page->setIsScale(false);
    // Both states stay hidden until onResetWnd knows whether the match is open.
    for (engine::CCNode* node : {m_pNodeShowOpen, m_pNodeShowClose, m_pNodeCloseTime, m_pNodeOpenTime})
        nodetext::show(node, false);
    // Touches stay registered; drags wait for the opening timeline and for a
    // move's end through the window's own flags (registering again would put
    // the window behind handlers of its priority that came after it).
    setTouchEnabled(true);
    return true;
}

// Scheduled calls pause while the window is off the stage, so the label can hold an old time.
// Refreshing here corrects it at once instead of up to a second later.
void JN_3v3MatchMain::onEnter()
{
    JN_FunctionMainWnd::onEnter();
    if (m_bCountdownRunning) updateCountdown(0);
}

// A timeline still running must not call back into a window that has left the stage.
void JN_3v3MatchMain::onExit()
{
    JN_FunctionMainWnd::onExit();
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
}

// The last argument leaves touches unswallowed, so a touch that starts a drag still reaches
// handlers behind this one, such as a tap on a cell.
void JN_3v3MatchMain::registerWithTouchDispatcher()
{
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

// ---- Pages ---------------------------------------------------------------

void JN_3v3MatchMain::onResetWnd()
{
    // The single redraw path: it updates tabs, rank and score, clears the previous page and builds
    // the one in m_ePage. It reads the interface's current records and sends nothing, so it can be
    // repeated at will.
    if (!m_pInterface) return;
    // The page value doubles as the index of its tab. The tab of the current page is disabled, the
    // other three can be clicked.
    for (int i = 0; i < 4; ++i)
        if (m_pBTPage[i]) m_pBTPage[i]->setEnabled(i != m_ePage);
    JN_3v3MatchData* data = m_pInterface->getMatchData();
    setMatchNumber(m_pTTFSelfRank, data->getSelfRank());
    setMatchNumber(m_pTTFSelfScore, data->getSelfScore());
    nodetext::show(m_pNodeShowOpen, false);
    nodetext::show(m_pNodeShowClose, false);
    if (m_pNodeList) {
        m_pNodeList->setVisible(true);
        // This detaches the table from the previous list page; without it the addChild below would
        // add a node that already has a parent.
        m_pNodeList->removeAllChildrenWithCleanup(true);
    }
    const bool open = m_pInterface->getIsOpen();
    nodetext::show(m_pNodeCloseTime, open);
    nodetext::show(m_pNodeOpenTime, !open);
    // The teams page returns early as it has no table. The list pages only set the cell size,
    // which must be known before reloadData asks for it.
    switch (m_ePage) {
        case k3v3TeamsPage:
            if (open) showOpen();
            else showClosed();
            return;
        case k3v3LadderPage: m_cellSize = JN_3v3RankUnit::getSize(); break;
        case k3v3OwnReportsPage:
        case k3v3GodReportsPage: m_cellSize = JN_3v3ReportUnit::getSize(); break;
    }
    if (m_pTable && m_pNodeList) {
        m_pNodeList->addChild(m_pTable);
        m_pTable->reloadData();
    }
}

// Fills both teams for an open match and starts the timeline. Drags are off from here until
// onOpenTimelineEnded has moved the own cells out of their slots.
void JN_3v3MatchMain::showOpen()
{
    m_bDragReady = false;
    nodetext::show(m_pNodeShowOpen, true);
    JN_3v3MatchData* data = m_pInterface->getMatchData();
    // For each side exactly one of the two buttons shows: with 2 refreshes left the free one, with
    // 0 the paid one.
    nodetext::show(m_pNodeFreeSelfRefresh, data->getRefreshSelf() > 0);
    nodetext::show(m_pNodePaidSelfRefresh, data->getRefreshSelf() == 0);
    nodetext::show(m_pNodeFreeOtherRefresh, data->getRefreshOther() > 0);
    nodetext::show(m_pNodePaidOtherRefresh, data->getRefreshOther() == 0);

    // After an earlier timeline the own cells hang under the slots' parent, so clearing the slots
    // below would miss them and old cells would stay under the new ones.
    for (JN_3v3MatchTeamMemberUnit*& cell : m_pSelfCells) {
        if (cell) cell->removeFromParentAndCleanup(true);
        releaseMember(cell);
    }
    // Both sides go through the same loop. They differ in list, slots, power label, the factory
    // used and the tags given.
    const struct {
        engine::CCArray* members;
        engine::CCNode* const* slots;
        engine::CCLabelTTF* power;
        bool own;
    } sides[] = {{m_pInterface->getSelfTeamList(), m_pNodeSelfMember, m_pTTFSelfPower, true},
                 {m_pInterface->getOtherTeamList(), m_pNodeOtherMember, m_pTTFOtherPower, false}};
    for (const auto& side : sides) {
        unsigned long long total = 0;
        for (int i = 0; i < 3; ++i) {
            engine::CCNode* slot = side.slots[i];
            if (!slot) continue;
            // Removes cells still inside the slot: the opposing ones, and own ones whose timeline
            // never ended.
            slot->removeAllChildrenWithCleanup(true);
            // Own slots and own cells later share a parent. With slots at 10 to 12 and cells at 0
            // to 2, a lookup by cell tag cannot return a slot.
            if (side.own) slot->setTag(i + kSlotTagBase);
            // A list shorter than three leaves the remaining slots empty.
            auto* member = static_cast<unsigned int>(i) < side.members->count()
                                   ? dynamic_cast<JN_3v3MatchMember*>(side.members->objectAtIndex(i))
                                   : nullptr;
            if (!member) continue;
            // Added before the cell is made, so the total stays right even if a cell cannot be
            // created. Powers of 1200 and 900 with an empty third place show 2100.
            total += member->getFightPower();
            JN_3v3MatchTeamMemberUnit* cell = side.own ? m_pInterface->createTeamMemberUnit(member, i + 1, true)
                                                       : m_pInterface->createOtherTeamMemberUnit(member, i + 1, true);
            if (!cell) continue;
            const engine::CCSize size = slot->getContentSize();
            cell->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
            // Own cells get tags 0 to 2, by which onOpenTimelineEnded finds them; opposing cells
            // get 3 to 5.
            slot->addChild(cell, 0, side.own ? i : i + kOtherCellTagBase);
        }
        setMatchNumber(side.power, total);
    }
    // A negative id means the layout has no such timeline. The ending step then runs directly,
    // because no callback would come and drags would stay off.
    if (m_pAnimationManager && m_pAnimationManager->getSequenceId("Default Timeline") >= 0) {
        m_pAnimationManager->setAnimationCompletedCallback(
                this, static_cast<engine::CallFuncSelector>(&JN_3v3MatchMain::onOpenTimelineEnded));
        m_pAnimationManager->runAnimationsForSequenceNamed("Default Timeline");
    } else {
        onOpenTimelineEnded();
    }
    restartCountdown();
}

// Moves each own cell from its slot to the slot's parent, so it can be dragged across the whole
// row, then enables drags. Opposing cells stay in their slots.
void JN_3v3MatchMain::onOpenTimelineEnded()
{
    // Cleared first, so a later animation of the same manager does not run this step again.
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    engine::CCArray* members = m_pInterface ? m_pInterface->getSelfTeamList() : nullptr;
    for (int i = 0; members && i < 3 && static_cast<unsigned int>(i) < members->count(); ++i) {
        engine::CCNode* slot = m_pNodeSelfMember[i];
        if (!slot || !slot->getParent()) continue;
        auto* cell = dynamic_cast<JN_3v3MatchTeamMemberUnit*>(slot->getChildByTag(i));
        if (cell) {
            // Removal drops the slot's reference, so the cell is retained first. Removing without
            // cleanup keeps its running actions and schedules.
            cell->retain();
            // The cell was not in its slot, so a new one is made from the member. It is
            // autoreleased and needs the same retain, leaving one reference to hand over on either
            // path.
            cell->removeFromParentAndCleanup(false);
        } else if (auto* member = dynamic_cast<JN_3v3MatchMember*>(members->objectAtIndex(i))) {
            cell = m_pInterface->createTeamMemberUnit(member, i + 1, true);
            if (!cell) continue;
            cell->retain();
        } else {
            continue;
        }
        // A cell kept from an earlier pass would otherwise stay on screen under the new one and
        // leak its reference.
        if (m_pSelfCells[i]) m_pSelfCells[i]->removeFromParentAndCleanup(true);
        releaseMember(m_pSelfCells[i]);
        m_pSelfCells[i] = cell;  // the reference taken above
        // The cell is now a sibling of the slot, so the slot's own position is already in the
        // right coordinate space.
        cell->setPosition(slot->getPosition());
        slot->getParent()->addChild(cell, 0, i);
    }
    m_bDragReady = true;
}

// While the match is closed, the interface's opposing list holds the members to show here, at most
// three. The countdown then runs towards the next opening.
void JN_3v3MatchMain::showClosed()
{
    nodetext::show(m_pNodeShowClose, true);
    engine::CCArray* members = m_pInterface->getOtherTeamList();
    for (int i = 0; i < 3; ++i) {
        engine::CCNode* slot = m_pNodeNumber[i];
        if (!slot) continue;
        slot->removeAllChildrenWithCleanup(true);
        auto* member = static_cast<unsigned int>(i) < members->count()
                               ? dynamic_cast<JN_3v3MatchMember*>(members->objectAtIndex(i))
                               : nullptr;
        if (!member) continue;
        if (JN_3v3RoleIconUnit* icon = m_pInterface->createRoleIconUnit(kShowModelName, member, false, 1))
            slot->addChild(icon);
    }
    restartCountdown();
}

// Replaces any running countdown, so repeated redraws do not stack timers. It clears every
// scheduled selector of the window, so another timer added to this class would be stopped here
// too.
void JN_3v3MatchMain::restartCountdown()
{
    unscheduleAllSelectors();
    schedule(static_cast<engine::ScheduleSelector>(&JN_3v3MatchMain::updateCountdown), kCountdownInterval);
    // Set before the direct call, since updateCountdown clears it again when the target has
    // already passed. The direct call fills the label without waiting a second.
    m_bCountdownRunning = true;
    updateCountdown(0);
}

// Counts in server time, so the device clock has no influence. With the server at 1000 and the
// target at 1090 the label gets 90 seconds; at 1090 the timer stops and the last text stays.
void JN_3v3MatchMain::updateCountdown(float)
{
    if (!m_pInterface) return;
    const long long now = SocketClient::getInstance()->getServerTime();
    const bool open = m_pInterface->getIsOpen();
    JN_3v3MatchData* data = m_pInterface->getMatchData();
    // An open match counts down to its closing, a closed one to the next opening. The label below
    // is chosen by the same flag.
    const long long target = open ? data->getColosTime() : data->getNextTimeTamp();
    // A clock that steps past the target second stops the countdown as the
    // exact second does, instead of running on below zero.
    if (target <= now) {
        unscheduleAllSelectors();
        m_bCountdownRunning = false;
        return;
    }
    engine::CCLabelTTF* label = open ? m_pTTFCloseTime : m_pTTFNextTime;
    if (label) label->setString(NSGameHelper::convertDeltaTime2String(target - now).c_str());
}

// The teams need no request: they are drawn from the records at hand.
void JN_3v3MatchMain::onPage1Clicked(engine::CCObject*)
{
    if (m_ePage == k3v3TeamsPage) return;
    m_ePage = k3v3TeamsPage;
    onResetWnd();
}

void JN_3v3MatchMain::onPage2Clicked(engine::CCObject*) { openListPage(k3v3LadderPage); }

void JN_3v3MatchMain::onPage3Clicked(engine::CCObject*) { openListPage(k3v3OwnReportsPage); }

void JN_3v3MatchMain::onPage4Clicked(engine::CCObject*) { openListPage(k3v3GodReportsPage); }

// Switches to a list page, either from the records at hand or by asking the server. After a
// request the old page stays visible until the reply arrives and onMsgDeliver redraws.
void JN_3v3MatchMain::openListPage(E3v3Page page)
{
    if (m_ePage == page || !m_pInterface) return;
    // Set before the request, because the reply redraws only if its page is the current one.
    m_ePage = page;
    // The teams page has no stamp, so page values 1 to 3 use entries 0 to 2.
    unsigned int& stamp = m_nPageStamp[page - 1];
    const unsigned int now = SocketClient::getInstance()->getServerTime();
    // A list asked for within kPageFreshSeconds is shown again without a request. The subtraction
    // is unsigned: if the clock falls behind the stamp, the difference wraps to a huge value and
    // the list is requested anew.
    if (now - stamp <= kPageFreshSeconds) {
        onResetWnd();
        return;
    }
    // The time of the request counts, not that of the reply.
    stamp = now;
    if (page == k3v3LadderPage) m_pInterface->cs_team_rank();
    else if (page == k3v3OwnReportsPage) m_pInterface->cs_team_self_record();
    else m_pInterface->cs_team_record();
}

// ---- Table ---------------------------------------------------------------

engine::CCSize JN_3v3MatchMain::cellSizeForTable(CCTableView*) { return m_cellSize; }

// Must agree with tableCellAtIndex on which list belongs to which page. The teams page has no
// rows.
unsigned int JN_3v3MatchMain::numberOfCellsInTableView(CCTableView*)
{
    if (!m_pInterface) return 0;
    switch (m_ePage) {
        case k3v3LadderPage: return m_pInterface->getRankList()->count();
        case k3v3OwnReportsPage: return m_pInterface->getSelfRecordList()->count();
        case k3v3GodReportsPage: return m_pInterface->getRecordList()->count();
        default: return 0;
    }
}

// Always answers a cell. A row without a record, or whose unit cannot be made, comes back empty
// rather than null.
CCTableViewCell* JN_3v3MatchMain::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    CCTableViewCell* cell = worldkingui::emptyCell(table);
    if (!m_pInterface) return cell;
    engine::CCNode* content = nullptr;
    if (m_ePage == k3v3LadderPage) {
        engine::CCArray* rows = m_pInterface->getRankList();
        // The ladder is read front to back, as its list is already stored in reverse of the wire
        // order.
        auto* row = idx < rows->count() ? dynamic_cast<JN_3v3RankMember*>(rows->objectAtIndex(idx)) : nullptr;
        if (row) {
            JN_3v3RankUnit* unit = m_pInterface->createRankUnit(row);
            if (unit) unit->setTag(static_cast<int>(row->getRoleID()));
            content = unit;
        }
    } else if (m_ePage == k3v3OwnReportsPage) {
        engine::CCArray* list = m_pInterface->getSelfRecordList();
        const unsigned int n = list->count();
        // Reports are kept in wire order and shown last first: of 5 records, row 0 shows index 4
        // and row 4 shows index 0. Testing idx first keeps the unsigned subtraction from wrapping.
        auto* record = idx < n ? dynamic_cast<JN_3v3Record*>(list->objectAtIndex(n - 1 - idx)) : nullptr;
        if (record) content = m_pInterface->creatrSelfReportUnit(record);
    } else if (m_ePage == k3v3GodReportsPage) {
        engine::CCArray* list = m_pInterface->getRecordList();
        const unsigned int n = list->count();
        auto* record = idx < n ? dynamic_cast<JN_1v3Record*>(list->objectAtIndex(n - 1 - idx)) : nullptr;
        if (record) content = m_pInterface->creatr1v3ReportUnit(record);
    }
    if (content) {
        // The unit is centred using the size set in onResetWnd, the same one the table uses for
        // its rows.
        content->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(content);
    }
    return cell;
}

// ---- Buttons -------------------------------------------------------------

void JN_3v3MatchMain::onClosedClicked(engine::CCObject* sender)
{
    if (JN_FunctionManager::hasInstance()) JN_FunctionManager::getInstance()->goFunction(402, sender);
}

void JN_3v3MatchMain::onRuleClicked(engine::CCObject*, unsigned int)
{
    if (!m_pInterface) return;
    // Added to this window at z-order 10, above children with a lower one.
    if (JN_Layer3v3MatchRule* rule = m_pInterface->creatr3v3MatchRule()) addChild(rule, 10);
}

void JN_3v3MatchMain::onFreeSelfRefreshClicked(engine::CCObject*, unsigned int)
{
    if (m_pInterface) m_pInterface->cs_team_refresh(1);
}

void JN_3v3MatchMain::onFreeOtherRefreshCilcked(engine::CCObject*, unsigned int)
{
    if (m_pInterface) m_pInterface->cs_team_refresh(2);
}

// Sends the same request as the free button; nothing in it marks the refresh as paid, and no
// diamonds are deducted here. Only the balance is tested first.
void JN_3v3MatchMain::onPaidSelfRefreshClicked(engine::CCObject*, unsigned int)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    // Both balances count together: 4 and 6 make 10 and pass, a total of 9 asks to recharge. The
    // cast widens the sum so two large balances cannot overflow.
    if (static_cast<long long>(role->getGold()) + role->getGoldBoune() > kRefreshDiamonds) {
        if (m_pInterface) m_pInterface->cs_team_refresh(1);
    } else {
        askForDiamonds();
    }
}

// The opposing side's counterpart, with the same balance test but side 2 in the request.
void JN_3v3MatchMain::onPaidOtherRefreshCilcked(engine::CCObject*, unsigned int)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    if (static_cast<long long>(role->getGold()) + role->getGoldBoune() > kRefreshDiamonds) {
        if (m_pInterface) m_pInterface->cs_team_refresh(2);
    } else {
        askForDiamonds();
    }
}

void JN_3v3MatchMain::askForDiamonds()
{
    QD_Message::sharedQD_Message()->showMessage(
            "提示", "钻石不足，是否充值？", "充值", "取消", this,
            static_cast<engine::CallFuncOSelector>(&JN_3v3MatchMain::onGoCharge),
            static_cast<engine::CallFuncOSelector>(&JN_3v3MatchMain::onCancel));
}

void JN_3v3MatchMain::onGoCharge(engine::CCObject*) { QD_RoleData::getInstance()->goCharge(); }

void JN_3v3MatchMain::onBuyEnergy(engine::CCObject* sender) { QD_RoleData::getInstance()->goBuyEnergy(sender); }

// Any energy left starts the fight request. With none, the player is offered a purchase, told that
// today's limit is reached, or invited to recharge, depending on purchases left and VIP level.
void JN_3v3MatchMain::onFightClicked(engine::CCObject*, unsigned int)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    if (role->getEnergy() != 0) {
        if (m_pInterface) m_pInterface->cs_team_fight();
        return;
    }
    const int price = role->getNeedGold();
    // With a limit of 5 and 3 purchases made, 2 are left and the purchase is offered. At 5 of 5
    // the VIP level decides between the last two messages.
    const int left = role->getNowBuyLimit(kBuyTimes_Energy) - role->getEnergyBuyTimes();
    if (left >= 1) {
        char text[256];
        // In UTF-8 the text with two full-length numbers stays well below the buffer size;
        // snprintf would cut a longer one instead of writing past the end.
        std::snprintf(text, sizeof text,
                      "训练师，您的体力不足了，您可以消耗%d钻石，来补充10点体力,您今天还可以购买 %d次。", price, left);
        QD_Message::sharedQD_Message()->showMessage(
                "提示", text, "确定", "取消", this, static_cast<engine::CallFuncOSelector>(&JN_3v3MatchMain::onBuyEnergy),
                static_cast<engine::CallFuncOSelector>(&JN_3v3MatchMain::onCancel));
    } else if (role->getVipLevel() > 15) {
        // From VIP level 16 on there is no invitation to recharge, just the notice.
        QD_Message::toast("今日的购买体力次数已经达到上限");
    } else {
        QD_Message::sharedQD_Message()->showMessage(
                "提示",
                "训练师，您的体力不足了，并且今日的体力回复的次数已经使用完毕，充值成为更高级的VIP，可以立马增加回复次数",
                "充值", "取消", this, static_cast<engine::CallFuncOSelector>(&JN_3v3MatchMain::onGoCharge),
                static_cast<engine::CallFuncOSelector>(&JN_3v3MatchMain::onCancel));
    }
}

// ---- Reordering by drag --------------------------------------------------

int JN_3v3MatchMain::slotAt(engine::CCTouch* touch) const
{
    // Tests the touch in each slot's own space, edges included, and answers the position 0 to 2,
    // or -1 outside all slots. The position comes from the tag showOpen set: 12 gives 2.
    for (int i = 0; i < 3; ++i) {
        engine::CCNode* slot = m_pNodeSelfMember[i];
        if (!slot) continue;
        const engine::CCPoint at = slot->convertTouchToNodeSpace(touch);
        const engine::CCSize size = slot->getContentSize();
        if (at.x >= 0 && at.y >= 0 && at.x <= size.width && at.y <= size.height) return slot->getTag() - kSlotTagBase;
    }
    return -1;
}

// Finds an own cell by its current position among the slots' siblings. A tag of -1 means no drag
// and gives null, which lets the touch handlers pass their source unchecked.
JN_3v3MatchTeamMemberUnit* JN_3v3MatchMain::selfCellWithTag(int tag) const
{
    engine::CCNode* parent = m_pNodeSelfMember[0] ? m_pNodeSelfMember[0]->getParent() : nullptr;
    if (!parent || tag < 0) return nullptr;
    return dynamic_cast<JN_3v3MatchTeamMemberUnit*>(parent->getChildByTag(tag));
}

// Claims the touch only on the teams page, with the timeline over, no swap under way and an own
// cell under the finger. Returning false means no move or end follows for this touch.
bool JN_3v3MatchMain::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*)
{
    if (m_ePage != k3v3TeamsPage || !m_bDragReady || m_bMoving) return false;
    m_nDragSource = -1;
    const int source = slotAt(touch);
    if (source < 0 || source > 2) return false;
    JN_3v3MatchTeamMemberUnit* cell = selfCellWithTag(source);
    if (!cell) return false;
    m_nDragSource = source;
    // Raised above the other cells, which sit at z-order 0, so the dragged one is not hidden while
    // crossing them. ccTouchEnded puts it back.
    cell->getParent()->reorderChild(cell, 2);
    cell->getParent()->sortAllChildren();
    return true;
}

void JN_3v3MatchMain::ccTouchMoved(engine::CCTouch* touch, engine::CCEvent*)
{
    JN_3v3MatchTeamMemberUnit* cell = selfCellWithTag(m_nDragSource);
    // Converted through the parent, since the cell's position is relative to it.
    if (cell) cell->setPosition(cell->getParent()->convertTouchToNodeSpace(touch));
}

void JN_3v3MatchMain::ccTouchEnded(engine::CCTouch* touch, engine::CCEvent*)
{
    JN_3v3MatchTeamMemberUnit* cell = selfCellWithTag(m_nDragSource);
    if (!cell) return;
    cell->getParent()->reorderChild(cell, 0);
    cell->getParent()->sortAllChildren();
    const int target = slotAt(touch);
    // No swap happens when the finger is outside the slots, over the starting slot, or over a slot
    // without a cell.
    JN_3v3MatchTeamMemberUnit* other = target >= 0 && target != m_nDragSource ? selfCellWithTag(target) : nullptr;
    if (!other) {
        // Glides back home. Clearing both positions marks that no move is pending, so a stray move
        // reply is ignored.
        cell->runAction(engine::CCMoveTo::create(kMoveSeconds, m_pNodeSelfMember[m_nDragSource]->getPosition()));
        m_nDragSource = -1;
        m_nDragTarget = -1;
        return;
    }
    m_nDragTarget = target;
    // Both cells move for the same time, so one callback at the end of this sequence is enough for
    // the pair.
    other->runAction(engine::CCSequence::create(
            engine::CCMoveTo::create(kMoveSeconds, m_pNodeSelfMember[m_nDragSource]->getPosition()),
            engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&JN_3v3MatchMain::onMoveCompleted)),
            nullptr));
    cell->runAction(engine::CCMoveTo::create(kMoveSeconds, m_pNodeSelfMember[target]->getPosition()));
    // Both pointers are already held, so the moment when two cells share a tag does no harm.
    // Dragging 0 onto 2 gives the dragged cell tag 2 and order 3, the other tag 0 and order 1.
    cell->setTag(target);
    cell->setOrder(target + 1);
    other->setTag(m_nDragSource);
    other->setOrder(m_nDragSource + 1);
    // Keeps the array index equal to the cell's tag, as onOpenTimelineEnded stores it.
    std::swap(m_pSelfCells[m_nDragSource], m_pSelfCells[target]);
    // Blocks new drags until onMoveCompleted, which still needs the two positions.
    m_bMoving = true;
}

// Sends the move once the cells have arrived. The protocol counts from 1, so a drag from 0 to 2
// sends 1 and 3. The positions stay set because the reply needs them to swap the list.
void JN_3v3MatchMain::onMoveCompleted()
{
    if (m_pInterface && m_nDragSource >= 0 && m_nDragTarget >= 0)
        m_pInterface->cs_team_move(static_cast<unsigned char>(m_nDragSource + 1),
                                   static_cast<unsigned char>(m_nDragTarget + 1));
    m_bMoving = false;
}

// ---- Replies -------------------------------------------------------------

void JN_3v3MatchMain::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    // List and refresh replies redraw only if their page is showing; otherwise the records wait in
    // the interface until the page is opened.
    switch (messageId) {
        case kMatchPkOpen:
        case kMatchPkClose:
            // Opening or closing changes the whole mode, so the window returns to the teams page
            // from any list.
            m_ePage = k3v3TeamsPage;
            onResetWnd();
            break;
        case kMatchRefreshReply:
            if (m_ePage == k3v3TeamsPage) onResetWnd();
            break;
        // Redraws any page, since onResetWnd also rewrites the rank and score shown beside all of
        // them.
        case kMatchFightResult: onResetWnd(); break;
        case kMatchRankReply:
            if (m_ePage == k3v3LadderPage) onResetWnd();
            break;
        case kMatchSelfRecordReply:
            if (m_ePage == k3v3OwnReportsPage) onResetWnd();
            break;
        case kMatchRecordReply:
            if (m_ePage == k3v3GodReportsPage) onResetWnd();
            break;
        case kMatchNewStatusReply:
            // Only sends a request; the redraw is left to the replies handled above.
            if (m_pInterface) m_pInterface->cs_team_pk_info();
            break;
        case kMatchMoveReply: {
            uint8_t result = 0;
            if (!buffer || !buffer->ReadUINT8(&result)) break;
            if (m_nDragSource < 0 || m_nDragTarget < 0) break;  // no move waits for it
            // Accepted: the cells were swapped at the drop, and now the interface's list follows
            // so the next redraw keeps the new order. Clearing the positions ends the pending
            // move.
            if (result == 0) {
                if (m_pInterface) {
                    engine::CCArray* team = m_pInterface->getSelfTeamList();
                    const unsigned int a = static_cast<unsigned int>(m_nDragSource);
                    const unsigned int b = static_cast<unsigned int>(m_nDragTarget);
                    // Both indexes are checked, because the list may have become shorter since the
                    // drop.
                    if (a < team->count() && b < team->count()) team->exchangeObjectAtIndex(a, b);
                }
                m_nDragSource = -1;
                m_nDragTarget = -1;
            } else if (result == 1) {
                QD_Message::toast("参数错误");
            } else if (result == 2) {
                QD_Message::toast("不可移动");
            }
            break;
        }
        default: break;
    }
}

// ---- Layout --------------------------------------------------------------

bool JN_3v3MatchMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base window takes its own names first; a name unknown to both answers false. The strings
    // are a contract with the layout: a node renamed there leaves its member null, which is why
    // uses of these members test for null.
    if (JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    char expected[32];
    for (int i = 0; i < 4; ++i) {
        // Tabs are numbered from 1 in the layout, while the member and number nodes below count
        // from 0, like their arrays.
        std::snprintf(expected, sizeof expected, "m_pBTPage%d", i + 1);
        if (bindMember(name, expected, node, m_pBTPage[i])) return true;
    }
    for (int i = 0; i < 3; ++i) {
        std::snprintf(expected, sizeof expected, "m_pNodeSelfMember%d", i);
        if (bindMember(name, expected, node, m_pNodeSelfMember[i])) return true;
        std::snprintf(expected, sizeof expected, "m_pNodeOtherMember%d", i);
        if (bindMember(name, expected, node, m_pNodeOtherMember[i])) return true;
        std::snprintf(expected, sizeof expected, "m_pNodeNumber%d", i);
        if (bindMember(name, expected, node, m_pNodeNumber[i])) return true;
    }
    return bindMember(name, "m_pTTFSelfRank", node, m_pTTFSelfRank)
           || bindMember(name, "m_pTTFSelfScore", node, m_pTTFSelfScore)
           || bindMember(name, "m_pNodeShowOpen", node, m_pNodeShowOpen)
           || bindMember(name, "m_pTTFSelfPower", node, m_pTTFSelfPower)
           || bindMember(name, "m_pTTFOtherPower", node, m_pTTFOtherPower)
           || bindMember(name, "m_pNodeFreeSelfRefresh", node, m_pNodeFreeSelfRefresh)
           || bindMember(name, "m_pNodePaidSelfRefresh", node, m_pNodePaidSelfRefresh)
           || bindMember(name, "m_pTTFPaidSelf", node, m_pTTFPaidSelf)
           || bindMember(name, "m_pNodeFreeOtherRefresh", node, m_pNodeFreeOtherRefresh)
           || bindMember(name, "m_pNodePaidOtherRefresh", node, m_pNodePaidOtherRefresh)
           || bindMember(name, "m_pTTFPaidOther", node, m_pTTFPaidOther)
           || bindMember(name, "m_pNodeShowClose", node, m_pNodeShowClose)
           || bindMember(name, "m_pTTFNextTime", node, m_pTTFNextTime)
           || bindMember(name, "m_pNodeList", node, m_pNodeList)
           || bindMember(name, "m_pNodeOpenTime", node, m_pNodeOpenTime)
           || bindMember(name, "m_pNodeCloseTime", node, m_pNodeCloseTime)
           || bindMember(name, "m_pTTFCloseTime", node, m_pTTFCloseTime);
}

// Connects the layout's menu items to handlers by name. Controls have handlers with a second
// parameter and go through the other resolver, so a handler listed in the wrong one is not found.
engine::CallFuncOSelector JN_3v3MatchMain::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    const struct {
        const char* name;
        engine::CallFuncOSelector selector;
    } handlers[] = {
            {"onClosedClicked", static_cast<engine::CallFuncOSelector>(&JN_3v3MatchMain::onClosedClicked)},
            {"onPage1Clicked", static_cast<engine::CallFuncOSelector>(&JN_3v3MatchMain::onPage1Clicked)},
            {"onPage2Clicked", static_cast<engine::CallFuncOSelector>(&JN_3v3MatchMain::onPage2Clicked)},
            {"onPage3Clicked", static_cast<engine::CallFuncOSelector>(&JN_3v3MatchMain::onPage3Clicked)},
            {"onPage4Clicked", static_cast<engine::CallFuncOSelector>(&JN_3v3MatchMain::onPage4Clicked)},
    };
    for (const auto& h : handlers)
        if (std::strcmp(name, h.name) == 0) return h.selector;
    return nullptr;
}

// As for menu items, but for controls. The names must match the layout letter for letter,
// including the spelling "Cilcked".
engine::ControlSelector JN_3v3MatchMain::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    const struct {
        const char* name;
        engine::ControlSelector selector;
    } handlers[] = {
            {"onRuleClicked", static_cast<engine::ControlSelector>(&JN_3v3MatchMain::onRuleClicked)},
            {"onFreeSelfRefreshClicked", static_cast<engine::ControlSelector>(&JN_3v3MatchMain::onFreeSelfRefreshClicked)},
            {"onPaidSelfRefreshClicked", static_cast<engine::ControlSelector>(&JN_3v3MatchMain::onPaidSelfRefreshClicked)},
            {"onFightClicked", static_cast<engine::ControlSelector>(&JN_3v3MatchMain::onFightClicked)},
            {"onFreeOtherRefreshCilcked", static_cast<engine::ControlSelector>(&JN_3v3MatchMain::onFreeOtherRefreshCilcked)},
            {"onPaidOtherRefreshCilcked", static_cast<engine::ControlSelector>(&JN_3v3MatchMain::onPaidOtherRefreshCilcked)},
    };
    for (const auto& h : handlers)
        if (std::strcmp(name, h.name) == 0) return h.selector;
    return nullptr;
}
