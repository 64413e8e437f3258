/*
 * Collects the matches the server pushes during the race and lists them, in one window for the
 * groups and a derived one for the final. A push travels through onMsgDeliver to the virtual
 * sc_race_new_fight, which appends to m_pEntries, a mix of match records and text lines;
 * onResetWnd then reloads the table from it. The group feed trims its list and refreshes on each
 * accepted push, while the final's feed splits a match into its fights and leaves the refreshing
 * to a timer. Entering and leaving the scene is reported through the interface, and the last
 * announced round is shared by the group windows.
 */
#include "features/race/JN_LayerGroupRecordLive.h"

#include <cstring>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "features/race/detail/RaceMessages.h"
#include "features/race/detail/RaceRows.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "ui/widgets/EmptyListNote.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"

namespace {

constexpr int kNewFightPush = 13401;
// The info and the step push move the race on: the step text follows them.
constexpr int kGroupLiveReplies[] = {kNewFightPush, JN_RaceRecordDelegate::kReplayReply, racemsg::kInfoReply,
                                     racemsg::kNewStatusPush};
// Highest group id the group feed accepts; a match of group 9 is dropped.
constexpr int kGroupLiveGroups = 8;

// Lives outside the window, so one reopened in the same round does not repeat the heading. It
// starts at 0, so the first match with another step gets a heading.
int g_lastAnnouncedStep = 0;

// The string comes back autoreleased; the array it is added to retains it.
engine::CCString* text(const std::string& line) { return engine::CCString::create(line); }

}  // namespace

int JN_LayerGroupRecordLive::lastAnnouncedStep() { return g_lastAnnouncedStep; }

void JN_LayerGroupRecordLive::setLastAnnouncedStep(int step) { g_lastAnnouncedStep = step; }

JN_LayerGroupRecordLive::JN_LayerGroupRecordLive()
{
    // Created with new rather than through a factory, so the window owns one reference, which the
    // destructor gives back. The array has to exist before registering, as the handlers append to
    // it.
    m_pEntries = new engine::CCArray();
    m_pEntries->init();
    SocketClient* socket = SocketClient::getInstance();
    // Registration spans the object's whole life, not just its time on the scene, so messages
    // still arrive while another scene covers the window.
    for (int id : kGroupLiveReplies)
        socket->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_LayerGroupRecordLive::onServerMsgRecv), this);
}

JN_LayerGroupRecordLive::~JN_LayerGroupRecordLive()
{
    // The handlers use m_pEntries, so they are detached before it is released.
    if (SocketClient::isAlive())
        for (int id : kGroupLiveReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pEntries->release();
    if (m_pTable) m_pTable->release();
    releaseMember(m_pNodeContainer);
    releaseMember(m_pLabelGroup);
}

bool JN_LayerGroupRecordLive::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // Unlike the group's player list, init does not insist on an interface: without one the step
    // text and the enter and leave messages are skipped.
    m_pInterface = dynamic_cast<JN_PerfectRaceInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerGroupRecordLive::init()
{
    if (!QD_LayerWindow::init()) return false;
    // The race's windows sit under the role header.
    m_bShowRoleInfoPanel = true;
    if (!racerows::buildList(this, this, kLayout, "ccbfiles/obj_racebattle_rp1.ccbi", m_pNodeContainer, m_pTable,
                             m_rowSize))
        return false;
    // Added after the list is built, because the note hangs on the container.
    m_pEmptyNote = emptylistnote::add(m_pNodeContainer, kEmptyNote);
    onResetWnd();
    return true;
}

void JN_LayerGroupRecordLive::onEnter()
{
    JN_FunctionMainWnd::onEnter();
    if (m_pInterface) m_pInterface->cs_race_enter();
}

void JN_LayerGroupRecordLive::onExit()
{
    JN_FunctionMainWnd::onExit();
    if (m_pInterface) m_pInterface->cs_race_leave();
}

void JN_LayerGroupRecordLive::onResetWnd()
{
    if (m_pTable) {
        m_pTable->reloadData();
        // Set after the reload, which lays the content out anew. The origin is the bottom left, so
        // a zero offset brings the bottom rows into view; false skips the scroll animation.
        m_pTable->setContentOffset(engine::CCPoint(0, 0), false);
    }
    // Asks for the table's row count instead of the number of entries, so the note also shows when
    // a missing row size hides the entries.
    emptylistnote::show(m_pEmptyNote, m_pTable ? numberOfCellsInTableView(m_pTable) : 0, nullptr);
    showStep();
}

void JN_LayerGroupRecordLive::showStep()
{
    if (m_pLabelGroup && m_pInterface) m_pLabelGroup->setString(getStatusString(m_pInterface->getStep()).c_str());
}

bool JN_LayerGroupRecordLive::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "node_container", node, m_pNodeContainer) ||
           bindMember(name, "label_group", node, m_pLabelGroup);
}

engine::CallFuncOSelector JN_LayerGroupRecordLive::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerGroupRecordLive::onCloseClicked);
    return nullptr;
}

void JN_LayerGroupRecordLive::onCloseClicked(engine::CCObject*)
{
    if (m_pInterface) m_pInterface->onEntryClicked(this);
}

void JN_LayerGroupRecordLive::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    if (!buffer) return;
    // The call is virtual, so the final's window gets its own handling of the same push.
    if (messageId == kNewFightPush) sc_race_new_fight(buffer);
    else if (messageId == kReplayReply) sc_race_replay(buffer);
    // The interface, registered first, has read the new step.
    else if (messageId == racemsg::kInfoReply || messageId == racemsg::kNewStatusPush) showStep();
}

engine::CCSize JN_LayerGroupRecordLive::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

unsigned int JN_LayerGroupRecordLive::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    // Without a row size nothing is listed, so no row divides by a zero height.
    return m_rowSize.height > 0 ? m_pEntries->count() : 0;
}

engine::extension::CCTableViewCell* JN_LayerGroupRecordLive::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                              unsigned int idx)
{
    const unsigned int count = m_pEntries->count();
    // Turns the order round: with 10 entries, row 0 draws entry 9 and row 9 draws entry 0. The
    // bounds test comes first because the subtraction is unsigned and would wrap; a row past the
    // end passes null on.
    engine::CCObject* entry = idx < count ? m_pEntries->objectAtIndex(count - 1 - idx) : nullptr;
    const float width = m_pNodeContainer ? m_pNodeContainer->getContentSize().width : m_rowSize.width;
    return racerows::rowCell(table, entry, width, m_rowSize.height);
}

void JN_LayerGroupRecordLive::sc_race_new_fight(SerBuffer* buffer)
{
    auto* record = new JN_RaceRecord();
    // The group id is looked at only after a successful read. This function holds one reference to
    // the record, given back on both paths; an accepted record lives on through the array.
    if (!record->read(buffer) || record->getGroupId() > kGroupLiveGroups) {
        record->release();
        return;
    }
    const int step = record->getStep();
    // The heading goes in ahead of its match: after a last step of 0, matches of steps 3, 3 and 2
    // give heading, match, match, heading, match.
    if (step != g_lastAnnouncedStep) {
        g_lastAnnouncedStep = step;
        m_pEntries->addObject(text(racerows::roundHeading(step)));
    }
    m_pEntries->addObject(record);
    // Step 1 decides the group, so a line naming the winner follows the match. The attacker's name
    // is taken when winFlag(0) is set, otherwise the defender's.
    if (step == 1) {
        const std::string& winner = record->winFlag(0) ? record->getAtkName() : record->getDefName();
        m_pEntries->addObject(text("恭喜" + winner + "在第" + std::to_string(record->getGroupId()) +
                                   "组出线，进入决赛阶段"));
    }
    record->release();
    // New entries are appended, so index 0 is the oldest. One entry goes per push, and it may be a
    // heading or a winner's line as well as a match.
    if (m_pEntries->count() > kMaxEntries) m_pEntries->removeObjectAtIndex(0);
    onResetWnd();
}

// ---- The final's feed --------------------------------------------------------

engine::extension::CCTableViewCell* JN_LayerFinalRecordLive::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                              unsigned int idx)
{
    // Rows follow the array's order here: row 0 draws entry 0, where the group feed starts from
    // the last entry.
    engine::CCObject* entry = idx < m_pEntries->count() ? m_pEntries->objectAtIndex(idx) : nullptr;
    const float width = m_pNodeContainer ? m_pNodeContainer->getContentSize().width : m_rowSize.width;
    return racerows::rowCell(table, entry, width, m_rowSize.height);
}

void JN_LayerFinalRecordLive::sc_race_new_fight(SerBuffer* buffer)
{
    auto* record = new JN_RaceRecord();
    const bool read = record->read(buffer);
    // The count before and after tells whether the match brought any fights; a failed read leaves
    // it unchanged as well and ends the same way.
    const unsigned int before = m_pEntries->count();
    if (read) record->resolvRaceRecord(&m_pEntries);
    record->release();
    // A match without fights has no winner to name.
    if (m_pEntries->count() == before) return;
    // The cast relies on resolvRaceRecord leaving a JN_RaceRoundRecord at the end. The array keeps
    // it alive after the match record is released.
    auto* last = static_cast<JN_RaceRoundRecord*>(m_pEntries->lastObject());
    // The last fight's score decides: 2 to 1 names the attacker, while 1 to 2 and an even score
    // name the defender.
    const std::string& winner = last->getAtkScore() > last->getDefScore() ? last->getAtkName() : last->getDefName();
    // The round comes from the race's current step in the interface, not from the pushed match.
    const std::string round = m_pInterface ? getMatchRound(m_pInterface->getStep()) : "";
    m_pEntries->addObject(text("恭喜" + winner + "在" + round + "中胜出"));
    // Scheduling a selector that is already running only updates its interval, so a push during
    // the refreshes does not start a second timer.
    schedule(static_cast<engine::ScheduleSelector>(&JN_LayerFinalRecordLive::tickRuningSchedule), kRefreshSeconds);
}

void JN_LayerFinalRecordLive::tickRuningSchedule(float)
{
    // The tick count is not reset between matches; it catches up with the list. A first push
    // adding 4 entries gets 4 refreshes and the fifth tick stops the timer; 4 more entries restart
    // it for ticks 5 to 8.
    if (m_nTickCount >= m_pEntries->count()) {
        unschedule(static_cast<engine::ScheduleSelector>(&JN_LayerFinalRecordLive::tickRuningSchedule));
        return;
    }
    ++m_nTickCount;
    onResetWnd();
}
