// The perfect race's record windows against the fake game server: the live
// feeds of a group and of the final, their fight rows and the live room, the
// group history with its pages, the final history, the group's players and
// the own record, and the replay road from their rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "RaceKit.h"
#include "features/race/JN_LayerGroupHistoryRecord.h"
#include "features/race/JN_LayerGroupPlayerList.h"
#include "features/race/JN_LayerGroupRecordLive.h"
#include "features/race/JN_LayerSelfRaceRecord.h"
#include "features/race/JN_NodeFinalRecordLive.h"
#include "features/race/JN_NodeGroupRecordLive.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ListDrag.h"

namespace perfectracerecordwindowstest {

using racetest::Body;
using racetest::ByteVector;
using racetest::deliver;
using racetest::Info;
using racetest::Match;

/// One pushed or listed match of `step` (round) and `group`, atk "A<tag>" and def "D<tag>".
Match match(int step, int group, const std::string& tag, std::vector<int> flags = {1})
{
    Match m;
    m.atk = "A" + tag;
    m.def = "D" + tag;
    m.step = step;
    m.group = group;
    m.flags = flags;
    // The replays a Match starts with are dropped, so that there is one id for each flag. Fight 0
    // gets 1000, fight 1 gets 1001, and so on, which lets a test tell from the id which fight was
    // replayed.
    m.replays.clear();
    for (size_t i = 0; i < flags.size(); ++i) m.replays.push_back(1000 + i);
    return m;
}

// The bare match without a header, which is how the live push 13401 carries it.
ByteVector bytes(const Match& m)
{
    Body b;
    return racetest::match(b, m).bytes;
}

/// The entries as text: a heading or line as it reads, a match "match:<atk>",
/// a fight "fight:<atk>".
std::vector<std::string> read(engine::CCArray* entries)
{
    std::vector<std::string> out;
    for (unsigned int i = 0; i < entries->count(); ++i) {
        engine::CCObject* e = entries->objectAtIndex(i);
        // An entry of an unexpected type reads as "?" and is not left out, so it shows up in the
        // comparison at its own place.
        if (auto* s = dynamic_cast<engine::CCString*>(e)) out.push_back(s->getCString());
        else if (auto* r = dynamic_cast<JN_RaceRecord*>(e)) out.push_back("match:" + r->getAtkName());
        else if (auto* f = dynamic_cast<JN_RaceRoundRecord*>(e)) out.push_back("fight:" + f->getAtkName());
        else out.push_back("?");
    }
    return out;
}

std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }

/// A final feed that counts its refreshes.
class CountingFinalLive : public JN_LayerFinalRecordLive {
public:
    // The base still redraws the list; the count is taken on top, so the feed behaves as the plain
    // one does.
    void onResetWnd() override
    {
        ++refreshes;
        JN_LayerFinalRecordLive::onResetWnd();
    }
    int refreshes = 0;
};

class PerfectRaceRecordWindows : public racetest::RaceTest {
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        // The last announced step is shared by all group feeds and outlives a window. Left over
        // from an earlier test, it would swallow the first heading of a feed that starts at the
        // same step.
        JN_LayerGroupRecordLive::setLastAnnouncedStep(0);
    }
    void TearDown() override
    {
        // The windows go first, while the fixture is still whole, because a live window sends its
        // leave request when it is taken away. The frame after it lets the removal finish before
        // the base is torn down.
        scene->removeAllChildrenWithCleanup(true);
        frame();
        RaceTest::TearDown();
    }
    template <typename Window>
    Window* shown(QD_LayerWindow* window)
    {
        // A window of another type gives null and is not put into the scene, so the ASSERT after
        // the call reports it. A window of the right type is held by the scene from here on.
        auto* typed = dynamic_cast<Window*>(window);
        if (typed) scene->addChild(typed);
        return typed;
    }
    // Moves the race's interface to a step. The windows do not get this push, so a test that needs
    // them to see it has to deliver it to them as well.
    void step(int s) { deliver(race(), 13420, Body().u8(s).u32(0).bytes); }
};

// ---- Live feeds -----------------------------------------------------------

TEST_F(PerfectRaceRecordWindows, TheGroupFeedHeadsEachNewRoundAndKeepsTheNewestAtTheBottom)
{
    step(9);
    auto* w = shown<JN_LayerGroupRecordLive>(race()->createGroupLivingDialog());
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(getStatusString(9), text(w->getGroupLabel()));
    // The heading belongs to the match's own step, where step s stands for 2 to the power s
    // players: 9 gives 512 into 256 and 8 gives 256 into 128. The second match of step 9 adds no
    // heading, so three matches make five entries.
    deliver(w, 13401, bytes(match(9, 4, "1")));
    deliver(w, 13401, bytes(match(9, 4, "2")));
    deliver(w, 13401, bytes(match(8, 4, "3")));
    EXPECT_EQ((std::vector<std::string>{"---------512进256---------", "match:A1", "match:A2",
                                        "---------256进128---------", "match:A3"}),
              read(w->getEntries()));
    // Row 0 (the lowest) is the newest entry.
    engine::extension::CCTableViewCell* row = w->tableCellAtIndex(w->getTable(), 0);
    ASSERT_EQ(1u, row->getChildrenCount());
    EXPECT_NE(nullptr, dynamic_cast<JN_NodeGroupRecordLive*>(row->getChildren()->objectAtIndex(0)));

    // The step of 7 would call for a new heading, so an unchanged count of 5 shows that such a
    // match is dropped before its heading is written.
    for (int group : {9, 255}) deliver(w, 13401, bytes(match(7, group, "x")));
    EXPECT_EQ(5u, w->getEntries()->count()) << "groups above 8 change nothing";

    // A window opened again goes on from the step the last one announced.
    auto* again = shown<JN_LayerGroupRecordLive>(race()->createGroupLivingDialog());
    ASSERT_NE(nullptr, again);
    // Step 8 was the last one the first window announced, and that is remembered outside the
    // window. The new feed therefore starts with the match itself.
    deliver(again, 13401, bytes(match(8, 4, "4")));
    EXPECT_EQ((std::vector<std::string>{"match:A4"}), read(again->getEntries()));
}

TEST_F(PerfectRaceRecordWindows, TheGroupsFinalCongratulatesItsWinnerAndTheFeedKeepsTen)
{
    auto* w = shown<JN_LayerGroupRecordLive>(race()->createGroupLivingDialog());
    ASSERT_NE(nullptr, w);
    // Step 1 is the group's own final. The attacking side changes with each fight: A wins fight 0
    // by the flag 1, and D attacks in fight 1 and loses by the flag 0, so A is ahead 2 to 0 and is
    // congratulated.
    deliver(w, 13401, bytes(match(1, 3, "W", {1, 0})));
    EXPECT_EQ((std::vector<std::string>{"----------2进1-----------", "match:AW", "恭喜AW在第3组出线，进入决赛阶段"}),
              read(w->getEntries()));
    // Here the single flag 0 means A lost, so D is named. Step 1 has been announced already, so
    // this adds a match and a congratulation but no heading, which makes five entries in all.
    deliver(w, 13401, bytes(match(1, 3, "L", {0})));
    EXPECT_EQ("恭喜DL在第3组出线，进入决赛阶段", read(w->getEntries()).back());
    while (w->getEntries()->count() < 10) deliver(w, 13401, bytes(match(2, 3, "f")));
    ASSERT_EQ(10u, w->getEntries()->count());
    // The feed makes room once for each match and not for each entry: 10 less 1, plus the heading
    // for step 3 and the match, gives 11.
    deliver(w, 13401, bytes(match(3, 3, "g")));
    EXPECT_EQ(11u, w->getEntries()->count()) << "one entry dropped for a heading and a match";
}

TEST_F(PerfectRaceRecordWindows, ANewMatchBringsTheFeedBackToItsNewestRowAtTheBottom)
{
    auto* w = shown<JN_LayerGroupRecordLive>(race()->createGroupLivingDialog());
    ASSERT_NE(nullptr, w);
    engine::extension::CCTableView* table = w->getTable();
    ASSERT_NE(nullptr, table);
    const float row = w->cellSizeForTable(table).height;
    ASSERT_GT(row, 0);
    // The first match brings its heading along and the next seven add one entry each, which makes
    // nine. That stays below the ten at which the feed starts to drop entries.
    for (int i = 0; w->getEntries()->count() < 9; ++i) deliver(w, 13401, bytes(match(5, 3, std::to_string(i))));
    ASSERT_GT(9 * row, table->getViewSize().height) << "more rows than the view shows";

    // The player scrolls up to the oldest rows; the newest is out of view.
    table->setContentOffset(table->minContainerOffset(), false);
    // The table holds cells for the rows in view and no others, so a null cell proves that the
    // newest row is off the screen.
    ASSERT_EQ(nullptr, table->cellAtIndex(0));

    // The next match scrolls back: row 0, the newest, sits whole at the
    // bottom of the view, and the oldest entry is out of it.
    deliver(w, 13401, bytes(match(5, 3, "new")));
    EXPECT_EQ("match:Anew", read(w->getEntries()).back());
    engine::extension::CCTableViewCell* newest = table->cellAtIndex(0);
    ASSERT_NE(nullptr, newest);
    // The cell's position is relative to the container, and the container's offset is relative to
    // the view, so their sum is where the row's lower edge stands in the view. Between 0 and one
    // row height it is the lowest row, and not cut off below.
    const float bottom = newest->getPositionY() + table->getContentOffset().y;
    EXPECT_GE(bottom, 0.0f);
    EXPECT_LT(bottom, row) << "the lowest row of the view";
    EXPECT_LE(bottom + row, table->getViewSize().height);
    // Rows count upwards from the newest, so the last index is the oldest entry.
    EXPECT_EQ(nullptr, table->cellAtIndex(w->getEntries()->count() - 1)) << "the oldest scrolled out";
}

TEST_F(PerfectRaceRecordWindows, TheFinalFeedListsEveryFightAndRefreshesOncePerEntry)
{
    step(21);
    // Built by hand because the interface would create the plain feed. The data source is set
    // before init, as init may already need it, and autorelease gives the test's reference away so
    // that the scene is the one to keep the window.
    auto* w = new CountingFinalLive();
    ASSERT_TRUE(w->setDataSource(race()));
    ASSERT_TRUE(w->init());
    w->autorelease();
    scene->addChild(w);
    frame();
    // Redraws made while the window was set up are wiped out, so the counts below belong to the
    // pushed matches alone.
    w->refreshes = 0;
    // P wins fight 0, Q fights 1 and 2: the last fight's scores are 1 (P
    // attacking) and 2 (Q), so Q, its defender, is named.
    Match m = match(3, 0, "P", {1, 1, 0});
    // All four entries are in the list at once: three fights, with the attackers changing from A
    // to D and back to A, and the congratulation. Their display is what comes step by step.
    deliver(w, 13401, bytes(m));
    EXPECT_EQ((std::vector<std::string>{"fight:AP", "fight:DP", "fight:AP", "恭喜DP在半决赛中胜出"}),
              read(w->getEntries()));
    engine::extension::CCTableViewCell* row = w->tableCellAtIndex(w->getTable(), 0);
    ASSERT_EQ(1u, row->getChildrenCount());
    EXPECT_NE(nullptr, dynamic_cast<JN_NodeFinalRecordLive*>(row->getChildren()->objectAtIndex(0)))
            << "row 0 is entry 0, newest first";
    // One refresh comes every 1.5 s, so four entries need 6.0 s and 6.2 s covers them with a
    // little to spare. The next 3.1 s would hold two more if the timer went on.
    frames(6.2);
    EXPECT_EQ(4, w->refreshes);
    frames(3.1);
    EXPECT_EQ(4, w->refreshes) << "the timer stopped";
    // The round's name comes from the race's step and not from the match. Both matches carry 3,
    // yet step 21 gives "半决赛" and the waiting step 20 gives no name at all. The flags 1, 0, 1 make
    // A the winner of all three fights, since D attacks and loses in the second.
    step(20);
    deliver(w, 13401, bytes(match(3, 0, "R", {1, 0, 1})));
    EXPECT_EQ("恭喜AR在中胜出", read(w->getEntries()).back());
    frames(6.2);
    // Four more entries bring four more refreshes, so the timer starts again after it had stopped,
    // and the counts run on from 4 to 8.
    EXPECT_EQ(8, w->refreshes);
    EXPECT_EQ(8u, w->getTickCount());
    // A match without fights adds nothing.
    deliver(w, 13401, bytes(match(3, 0, "N", {})));
    // With no fights there is no winner to name either, so not even a congratulation is added.
    EXPECT_EQ(8u, w->getEntries()->count());
}

TEST_F(PerfectRaceRecordWindows, AFeedThatListsNothingSaysSoUntilItsFirstRowShows)
{
    // The group feed shows a match as it comes; the final feed only at its
    // next refresh, 1.5 s after the push: the note stays until then.
    step(19);
    auto* group = shown<JN_LayerGroupRecordLive>(race()->createGroupLivingDialog());
    auto* final = shown<JN_LayerFinalRecordLive>(race()->createFinalLivingDialog());
    ASSERT_NE(nullptr, group);
    ASSERT_NE(nullptr, final);
    // The final's feed is a kind of group feed, so one loop can check both; the cast gives the two
    // pointers the common type the list needs.
    for (JN_LayerGroupRecordLive* w : {group, static_cast<JN_LayerGroupRecordLive*>(final)}) {
        ASSERT_NE(nullptr, w->getEmptyNote());
        EXPECT_TRUE(w->getEmptyNote()->isVisible());
        EXPECT_EQ(std::string(JN_LayerGroupRecordLive::kEmptyNote), text(w->getEmptyNote()));
    }
    deliver(group, 13401, bytes(match(9, 3, "g")));
    EXPECT_FALSE(group->getEmptyNote()->isVisible());
    deliver(final, 13401, bytes(match(3, 0, "q", {1, 0})));
    // The two fights and the congratulation are already in the entries here. The note follows what
    // the table shows and not what the list holds.
    EXPECT_TRUE(final->getEmptyNote()->isVisible()) << "the list has not been shown again yet";
    // Just past the first refresh at 1.5 s.
    frames(1.6);
    EXPECT_FALSE(final->getEmptyNote()->isVisible());
}

TEST_F(PerfectRaceRecordWindows, TheFeedsStepTextFollowsTheRaceAlsoWhileAReplayPlays)
{
    // The quarter-finals' feed; a replay takes it off the screen while the
    // race moves to the semi-final's waiting step, by the step push or the
    // info. The interface reads each first, then the window, as the socket
    // hands them out in the order of registration.
    step(19);
    auto* w = shown<JN_LayerFinalRecordLive>(race()->createFinalLivingDialog());
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(getStatusString(19), text(w->getGroupLabel()));
    // The scene held the window, so without this reference the removal below could destroy it. A
    // cleanup of false takes it off the screen without stopping its timers, as a window that is to
    // come back needs.
    w->retain();
    w->removeFromParentAndCleanup(false);

    const ByteVector push = Body().u8(20).u32(0).bytes;
    deliver(race(), 13420, push);
    deliver(w, 13420, push);
    EXPECT_EQ(getStatusString(20), text(w->getGroupLabel())) << "the step push";

    // The second road to a new step: the whole info and not the short push, with 21 so that a text
    // left over from the push would be noticed.
    racetest::Info i;
    i.step = 21;
    deliver(race(), 13413, racetest::infoBody(i));
    deliver(w, 13413, racetest::infoBody(i));
    EXPECT_EQ(getStatusString(21), text(w->getGroupLabel())) << "the info";

    scene->addChild(w);
    // The window is back in the scene, which holds it again, so the extra reference can go.
    // Releasing before addChild could destroy it.
    w->release();
    EXPECT_EQ(getStatusString(21), text(w->getGroupLabel())) << "back from the replay";
}

TEST_F(PerfectRaceRecordWindows, FightCellsShowTheirWinners)
{
    auto* record = new JN_RaceRecord();
    SerBuffer won = racetest::bufferOf(bytes(match(2, 1, "X", {1})));
    record->read(&won);
    JN_NodeGroupRecordLive* cell = JN_NodeGroupRecordLive::create(record);
    ASSERT_NE(nullptr, cell);
    // The four marks work as two pairs: the winner's side shows its win mark, the other its lose
    // mark, and the opposite marks stay hidden.
    EXPECT_TRUE(cell->getAtkWin()->isVisible());
    EXPECT_TRUE(cell->getDefLose()->isVisible());
    EXPECT_FALSE(cell->getAtkLose()->isVisible());
    EXPECT_FALSE(cell->getDefWin()->isVisible());
    EXPECT_EQ("恭喜AX进入了下一轮", text(cell->getWinLabel()));
    SerBuffer lost = racetest::bufferOf(bytes(match(2, 1, "Y", {0})));
    // The cell was made from this very record, so the lost match is read into the same object and
    // the cell is redrawn by hand. That also shows that a redraw hides the marks of the earlier
    // result.
    record->read(&lost);
    cell->onResetWnd();
    EXPECT_FALSE(cell->getAtkWin()->isVisible());
    EXPECT_TRUE(cell->getAtkLose()->isVisible());
    EXPECT_TRUE(cell->getDefWin()->isVisible());
    EXPECT_EQ("恭喜DY进入了下一轮", text(cell->getWinLabel()));
    EXPECT_EQ(nullptr, JN_NodeGroupRecordLive::create(nullptr));

    // Two fights with the replay ids 5 and 6, both won by whoever attacks. As the sides change, A
    // wins the first and D the second.
    record->setFights({5, 6}, {true, true});
    engine::CCArray* rounds = engine::CCArray::create();
    record->resolvRaceRecord(&rounds);
    JN_NodeFinalRecordLive* first = JN_NodeFinalRecordLive::create(
            static_cast<JN_RaceRoundRecord*>(rounds->objectAtIndex(0)));
    JN_NodeFinalRecordLive* second = JN_NodeFinalRecordLive::create(
            static_cast<JN_RaceRoundRecord*>(rounds->objectAtIndex(1)));
    ASSERT_NE(nullptr, first);
    // The score is the one after this fight and not the match's end result: 1 to 0 here, although
    // the whole match ends 1 to 1.
    EXPECT_EQ("1", text(first->getAtkScore()));
    EXPECT_EQ("0", text(first->getDefScore()));
    EXPECT_EQ("恭喜AY获胜", text(first->getWinLabel()));
    EXPECT_EQ("恭喜DY获胜", text(second->getWinLabel())) << "the second fight's attacker is the def side";
    record->release();
}

TEST_F(PerfectRaceRecordWindows, TheLiveRoomFollowsTheWindowOnTheScreenAndRowsReplay)
{
    step(9);
    auto* w = shown<JN_LayerGroupRecordLive>(race()->createGroupLivingDialog());
    ASSERT_NE(nullptr, w);
    // Showing the window enters the live room with 13414, before any match has arrived.
    EXPECT_EQ((std::vector<uint16_t>{13414}), sentSoFar());
    deliver(w, 13401, bytes(match(9, 2, "R", {1, 0})));
    engine::extension::CCTableViewCell* row = w->tableCellAtIndex(w->getTable(), 0);
    auto* cell = dynamic_cast<JN_NodeGroupRecordLive*>(row->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, cell);
    // The row came from a direct call and not from the table's own drawing, so it is put under the
    // table by hand. The cell then has the window above it when it is clicked.
    w->getTable()->addChild(row);
    // Index 0 asks for the first fight, whose replay id is 1000, and in that fight A is the
    // attacker and so the first name.
    cell->onReplayClicked(nullptr, 0);
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ(1000u, w->getReplayId());
    EXPECT_EQ("AR", w->getFirstName());
    EXPECT_EQ("DR", w->getSecondName());
    // Taking the window away leaves the live room, so 13415 is the last request, after the
    // replay's 13406.
    w->removeFromParentAndCleanup(true);
    EXPECT_EQ((std::vector<uint16_t>{13414, 13406, 13415}), sentSoFar());
    EXPECT_EQ(Body().u64(1000).bytes, sentBody(13406));
}

// ---- Histories --------------------------------------------------------------

TEST_F(PerfectRaceRecordWindows, TheGroupHistoryReadsPagesNewestFirstUnderItsHeadings)
{
    // 0 and 9 are the neighbours of the valid groups 1 to 8 and give no window and send no
    // request, which the single 13404 further down confirms.
    EXPECT_EQ(nullptr, race()->createGroupRecordDialogByGroupID(0));
    EXPECT_EQ(nullptr, race()->createGroupRecordDialogByGroupID(9));
    auto* w = shown<JN_LayerGroupHistoryRecord>(race()->createGroupRecordDialogByGroupID(2));
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("第二组", text(w->getTitle()));
    EXPECT_EQ((std::vector<uint16_t>{13404}), sentSoFar());
    // The first page is asked for as soon as the window opens: group 2, starting at 0, with 20
    // matches to a page.
    EXPECT_EQ(Body().u8(0).u8(2).u16(0).u16(20).bytes, sentBody(13404));

    QD_Message::sharedQD_Message()->showMessage("", 15);
    Body page;
    page.u8(0).u8(2).u16(4);
    racetest::match(page, match(1, 2, "1", {0}));
    racetest::match(page, match(2, 2, "2"));
    racetest::match(page, match(2, 2, "3"));
    racetest::match(page, match(3, 2, "4"));
    deliver(w, 13405, page.bytes);
    EXPECT_FALSE(waitingShown());
    // Four matches become eight entries: a heading where each of the steps 1, 2 and 3 begins, and
    // on top the congratulation for the winner of the step 1 match, which is D because its one
    // flag is 0.
    EXPECT_EQ((std::vector<std::string>{"-----恭喜D1小组出线,进入决赛-----", "----------2进1-----------", "match:A1",
                                        "----------4进2-----------", "match:A2", "match:A3",
                                        "----------8进4-----------", "match:A4"}),
              read(w->getEntries()));
    // Matches are counted here and not entries. The next page starts at this number, so counting
    // the headings too would skip matches on the server.
    EXPECT_EQ(4u, w->getReceived());
    EXPECT_EQ(0, w->getPending());

    // A page rising from 3 straight to 5 heads nothing above the jump.
    Body jump;
    jump.u8(3).u8(2).u16(1);
    racetest::match(jump, match(5, 2, "5"));
    deliver(w, 13405, jump.bytes);
    // A heading is written when the step rises by one, as from 2 to 3 above. From 3 to 5 it does
    // not, so the match follows directly, and it still counts as received.
    EXPECT_EQ("match:A5", read(w->getEntries()).back());
    EXPECT_EQ(5u, w->getReceived());
}

TEST_F(PerfectRaceRecordWindows, AFingerScrollsTheGroupHistoryBelowItsFirstScreenful)
{
    auto* w = shown<JN_LayerGroupHistoryRecord>(race()->createGroupRecordDialogByGroupID(2));
    ASSERT_NE(nullptr, w);
    Body page;
    // Twelve matches make the list taller than the view, without which there would be nothing to
    // scroll.
    page.u8(0).u8(2).u16(12);
    for (int i = 0; i < 12; ++i) racetest::match(page, match(3, 2, std::to_string(i).c_str()));
    deliver(w, 13405, page.bytes);
    // Gives the window time to settle before the finger comes down.
    frames(0.5);
    engine::extension::CCTableView* table = w->getTable();
    ASSERT_NE(nullptr, table);
    ASSERT_GT(table->getContainer()->getContentSize().height, table->getViewSize().height) << "more rows than show";
    // Dragged up over the rows, past the window's touch shield.
    EXPECT_GT(testsupport::draggedUpBy(table, [this](float x1, float y1, float x2, float y2) { swipe(x1, y1, x2, y2); }),
              50);
}

TEST_F(PerfectRaceRecordWindows, TheGroupHistoryPagesFromItsTopAndSwitchesGroups)
{
    auto* w = shown<JN_LayerGroupHistoryRecord>(race()->createGroupRecordDialogByGroupID(3));
    ASSERT_NE(nullptr, w);
    // Builds one page of n matches for a group. They are all of step 3 and get no heading in this
    // test, so the number of entries equals the number of matches.
    auto page = [](int group, int n, const std::string& tag) {
        Body b;
        b.u8(3).u8(group).u16(n);
        for (int i = 0; i < n; ++i) racetest::match(b, match(3, group, tag + std::to_string(i)));
        return b.bytes;
    };
    deliver(w, 13405, page(3, 19, "a"));
    ASSERT_EQ(19u, w->getEntries()->count());
    // Every row is drawn, the last one included, which is the row that may ask for more. With 19
    // entries the first page was not full, so there is nothing further to fetch.
    for (unsigned int row = 0; row < 19; ++row) w->tableCellAtIndex(w->getTable(), row);
    EXPECT_EQ((std::vector<uint16_t>{13404}), sentSoFar()) << "19 entries never page";

    auto* four = engine::CCNode::create();
    // The window learns the group from the sender's tag, so a plain node with the tag 4 can stand
    // in for the button.
    four->setTag(4);
    w->onGroupClicked(four);
    deliver(w, 13405, page(4, 20, "b"));
    // Row 19 is the last of 20 and asks for the next page. It is drawn twice, as scrolling would
    // do, but while the first request is open no second one goes out: the three requests are the
    // opening, the switch to group 4 and this page.
    w->tableCellAtIndex(w->getTable(), 19);
    w->tableCellAtIndex(w->getTable(), 19);
    EXPECT_EQ((std::vector<uint16_t>{13404, 13404, 13404}), sentSoFar()) << "one request at a time";
    ByteVector lastAsked;
    // The last match wins, which leaves the body of the newest 13404.
    for (const auto& frame : server.received())
        if (frame.id == 13404) lastAsked = frame.body;
    EXPECT_EQ(Body().u8(0).u8(4).u16(20).u16(20).bytes, lastAsked) << "the next page starts at the received count";
    w->getTable()->setContentOffset(engine::CCPoint(0, -500), false);
    deliver(w, 13405, page(4, 2, "c"));
    // Two more rows make the content two row heights taller, and the offset is moved by the same
    // amount so that the rows in view do not jump. With rows 50 high it would go from -500 to
    // -600.
    EXPECT_FLOAT_EQ(-500 - 2 * w->getRowSize().height, w->getTable()->getContentOffset().y)
            << "the view stays where it was";
    EXPECT_EQ(22u, w->getReceived());
    EXPECT_EQ(0, w->getPending());

    // Another group while that page is open: the new group still pages, and
    // the old group's late answer changes nothing.
    Body late;
    late.u8(9).u8(4).u16(1);
    racetest::match(late, match(3, 4, "late"));
    // Row 21 is the last of 22. The page before brought only two matches, yet more is asked for,
    // because the total has reached a full page.
    w->tableCellAtIndex(w->getTable(), 21);
    ASSERT_EQ(1, w->getPending());
    auto* five = engine::CCNode::create();
    five->setTag(5);
    w->onGroupClicked(five);
    // The open request now belongs to group 5. If the one for group 4 had blocked it, the new
    // group would never get its first page.
    EXPECT_EQ(1, w->getPending());
    // The answer names group 4 while group 5 is shown, so it is dropped whole: no entries, no last
    // step, and the open request stays open.
    deliver(w, 13405, late.bytes);
    EXPECT_EQ(0u, w->getEntries()->count());
    EXPECT_EQ(0, w->getLastStep());
    Body fresh;
    fresh.u8(0).u8(5).u16(1);
    racetest::match(fresh, match(1, 5, "n"));
    deliver(w, 13405, fresh.bytes);
    EXPECT_EQ(0, w->getPending());
    // One match of step 1 gives three entries: the congratulation, the heading and the match
    // itself.
    EXPECT_EQ(3u, w->getEntries()->count());
    w->onPreRecordClicked(nullptr, 0);
    EXPECT_EQ("本功能暂时未开放", shownToast());
}

TEST_F(PerfectRaceRecordWindows, TheGroupHistoryShowsTheShownGroupsButtonChosen)
{
    auto* w = shown<JN_LayerGroupHistoryRecord>(race()->createGroupRecordDialogByGroupID(3));
    ASSERT_NE(nullptr, w);
    // Collects the groups whose button is disabled, as a chosen button cannot be tapped again. The
    // result should hold one number, and two would mean that the earlier choice was not undone.
    auto chosen = [w]() {
        std::vector<int> groups;
        for (int group = 1; group <= 8; ++group) {
            auto* button = dynamic_cast<engine::CCMenuItemSprite*>(w->getGroupButton(group));
            if (!button) {
                // Records the failure and goes on, so the other buttons are still checked and the
                // null one is not touched.
                ADD_FAILURE() << "group " << group << " has no button";
                continue;
            }
            const bool shownChosen = button->getDisabledImage() && button->getDisabledImage()->isVisible();
            // The state and the picture must agree: a disabled button shows its disabled image,
            // and an enabled one does not.
            EXPECT_EQ(!button->isEnabled(), shownChosen) << "group " << group;
            if (!button->isEnabled()) groups.push_back(group);
        }
        return groups;
    };
    EXPECT_EQ(std::vector<int>{3}, chosen()) << "the group the window opened with";
    // The button itself is the sender, as with a real tap, so this also checks that it carries the
    // right group.
    w->onGroupClicked(w->getGroupButton(6));
    EXPECT_EQ(6, w->getGroup());
    EXPECT_EQ(std::vector<int>{6}, chosen()) << "the tapped group's button";
}

TEST_F(PerfectRaceRecordWindows, TheFinalHistoryShowsTheWinnerFirstOverTheFights)
{
    EXPECT_EQ(nullptr, race()->createFinalRecordDialog(nullptr));
    auto* record = new JN_RaceRecord();
    // The defender wins 3 to 1: fights won by D are 1 (D attacking, flag set),
    // 2 (A attacking, flag clear), 3 (D attacking, flag set).
    SerBuffer body = racetest::bufferOf(bytes(match(3, 0, "M", {1, 1, 0, 1})));
    // The ASSERT matters, as a record that was not read would give a window without names, and the
    // checks below would fail for the wrong reason.
    ASSERT_TRUE(record->read(&body));
    auto* w = shown<JN_LayerFinalHistoryRecord>(race()->createFinalRecordDialog(record));
    // The test lets go of the record as soon as the window exists. The rows are built after this,
    // so the window has to keep what it needs by itself.
    record->release();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ("DM", text(w->getWinnerName()));
    EXPECT_EQ("3", text(w->getWinnerScore()));
    EXPECT_EQ("AM", text(w->getLoserName()));
    EXPECT_EQ("1", text(w->getLoserScore()));
    // Each fight has one row; this list has no heading and no congratulation.
    EXPECT_EQ(4u, w->numberOfCellsInTableView(w->getTable()));
    engine::extension::CCTableViewCell* row = w->tableCellAtIndex(w->getTable(), 0);
    EXPECT_NE(nullptr, dynamic_cast<JN_NodeFinalRecordLive*>(row->getChildren()->objectAtIndex(0)));

    auto* tie = new JN_RaceRecord();
    // With four flags of 1 each attacker wins: A takes fights 0 and 2, D takes 1 and 3, which
    // makes 2 to 2.
    SerBuffer tied = racetest::bufferOf(bytes(match(3, 0, "T", {1, 1, 1, 1})));
    ASSERT_TRUE(tie->read(&tied));
    auto* even = shown<JN_LayerFinalHistoryRecord>(race()->createFinalRecordDialog(tie));
    tie->release();
    ASSERT_NE(nullptr, even);
    EXPECT_EQ("AT", text(even->getWinnerName())) << "at 2 to 2 the attacker is the winner";
    EXPECT_EQ("2", text(even->getWinnerScore()));
}

TEST_F(PerfectRaceRecordWindows, TheFinalHistoryIsTitledWithItsMatchsRound)
{
    struct Case {
        int round;
        const char* title;
    };
    // 3, 2 and 1 have titles of their own, and the neighbours 4 and 0 fall back to the general
    // one. The race's step is not set here, so the title has to come from the match.
    const Case cases[] = {{3, "四强赛战报"}, {2, "半决赛战报"}, {1, "决赛战报"}, {4, "比赛战报"}, {0, "比赛战报"}};
    for (const Case& c : cases) {
        auto* record = new JN_RaceRecord();
        SerBuffer body = racetest::bufferOf(bytes(match(c.round, 0, "R", {1, 0})));
        ASSERT_TRUE(record->read(&body));
        auto* w = shown<JN_LayerFinalHistoryRecord>(race()->createFinalRecordDialog(record));
        record->release();
        ASSERT_NE(nullptr, w);
        EXPECT_EQ(c.title, text(w->getTitle())) << c.round;
    }
}

// ---- Group players and own record ---------------------------------------------

TEST_F(PerfectRaceRecordWindows, TheGroupPlayersShowAtOnceOrWhenTheAnswerHasBeenRead)
{
    // Builds the 13409 answer for a group with n fighters, whose ids count up from 50.
    auto fighters = [](int group, int n) {
        Body b;
        b.u8(group).u16(n);
        for (int i = 0; i < n; ++i) b.u32(50 + i).str("F" + std::to_string(i)).u64(1000).u16(30).u8(1).u8(0).u32(0);
        return b.bytes;
    };
    // Group 2 is already held by the interface when the window opens, so it can be filled at once,
    // with no request and no indicator.
    deliver(race(), 13409, fighters(2, 3));
    auto* held = shown<JN_LayerGroupPlayerList>(race()->createGroupPlayerDialog(2));
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(3u, held->numberOfCellsInTableView(held->getTable()));
    EXPECT_FALSE(held->isWaiting());
    EXPECT_TRUE(sentSoFar().empty());

    // Group 3 is not held yet, so the window asks for it and waits; its one request carries the
    // group number.
    auto* asked = shown<JN_LayerGroupPlayerList>(race()->createGroupPlayerDialog(3));
    ASSERT_NE(nullptr, asked);
    EXPECT_EQ("第3组", text(asked->getTitle()));
    EXPECT_TRUE(waitingShown());
    EXPECT_TRUE(asked->isWaiting());
    EXPECT_EQ((std::vector<uint16_t>{13408}), sentSoFar());
    EXPECT_EQ(Body().u8(3).bytes, sentBody(13408));
    // The interface gets the answer first and stores the list, then the window gets it and counts
    // its rows from there. The other way round the window would look for a list that is not there
    // yet.
    deliver(race(), 13409, fighters(3, 4));
    deliver(asked, 13409, fighters(3, 4));
    EXPECT_FALSE(waitingShown());
    EXPECT_FALSE(asked->isWaiting());
    EXPECT_EQ(4u, asked->numberOfCellsInTableView(asked->getTable()));

    // A window closed before the answer leaves no registration behind.
    auto* gone = shown<JN_LayerGroupPlayerList>(race()->createGroupPlayerDialog(4));
    ASSERT_NE(nullptr, gone);
    EXPECT_TRUE(gone->isWaiting());
    // Closed while it is still waiting, and followed by a frame, so that whatever still pointed to
    // the window would have a chance to run.
    gone->removeFromParentAndCleanup(true);
    frame();
}

TEST_F(PerfectRaceRecordWindows, TheOwnRecordHeadsEveryMatchAndKeepsAnEarlierListOnAnEmptyAnswer)
{
    auto* w = shown<JN_LayerSelfRaceRecord>(race()->createSelfRaceRecordDialog());
    ASSERT_NE(nullptr, w);
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ((std::vector<uint16_t>{13427}), sentSoFar());
    Body own;
    // Unlike in the feeds, each match has its own heading, even the second one of step 8. Step 0
    // has no text, so its heading is an empty entry that still takes a row: four matches make
    // eight entries.
    own.u16(4);
    for (int s : {9, 8, 8, 0}) racetest::match(own, match(s, 1, std::to_string(s)));
    // The interface has to read the records before the window does, since the window builds its
    // entries from the interface's list.
    deliver(race(), 13428, own.bytes);
    deliver(w, 13428, own.bytes);
    EXPECT_FALSE(waitingShown());
    EXPECT_EQ((std::vector<std::string>{"---------512进256---------", "match:A9", "---------256进128---------", "match:A8",
                                        "---------256进128---------", "match:A8", "", "match:A0"}),
              read(w->getEntries()));
    deliver(race(), 13428, Body().u16(0).bytes);
    deliver(w, 13428, Body().u16(0).bytes);
    EXPECT_EQ(8u, w->getEntries()->count()) << "an empty answer keeps the list";
    Body second;
    // An answer with at least one match replaces the list: two entries remain, and not ten.
    second.u16(1);
    racetest::match(second, match(2, 1, "n"));
    deliver(race(), 13428, second.bytes);
    deliver(w, 13428, second.bytes);
    EXPECT_EQ((std::vector<std::string>{"----------4进2-----------", "match:An"}), read(w->getEntries()));
    // Closing goes back without asking the server for anything, so the count taken here must not
    // change.
    const size_t sent = sentSoFar().size();
    w->onCloseClick(nullptr);
    EXPECT_EQ(sent, sentSoFar().size());
}

}  // namespace perfectracerecordwindowstest
