// The perfect race's interface against the fake game server: the registry's
// function 205, its requests' bodies, the replies that keep the shared
// state (the info, the bracket, the group lists, the decided matches, the
// own record), the group status by step, and the road into the race.

#include "features/race/JN_PerfectRaceInterface.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "RaceKit.h"
#include "features/race/JN_LayerPerfectRaceApply.h"
#include "features/race/JN_LayerPerfectRaceMain.h"
#include "features/race/JN_LayerPerfectRaceRule.h"
#include "features/race/JN_PerfectRaceEntrance.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Audio.h"
#include "shell/main/QD_SceneMain.h"

namespace {

using racetest::Body;
using racetest::ByteVector;
using racetest::deliver;
using racetest::Info;

/// An interface that counts the windows its navigation asks for; the record
/// windows come with their own issue, so the tests watch the road to them.
class WatchedRace : public JN_PerfectRaceInterface {
public:
    // Every override notes its call and hands back null, so the tests see which window was asked
    // for and with which argument, while no window is built.
    QD_LayerWindow* createGroupPlayerDialog(int group) override { return note("players", group); }
    QD_LayerWindow* createGroupRecordDialogByGroupID(int group) override { return note("history", group); }
    QD_LayerWindow* createFinalRecordDialog(JN_RaceRecord* record) override
    {
        // The pointer is kept as it came, without a retain. The tests compare it with the
        // interface's cached record while that record is still held, and never read through it
        // later.
        finalRecords.push_back(record);
        // A real record is noted as "final:1" and a null one as "final:0", so the text alone shows
        // whether the window was given a match.
        return note("final", record ? 1 : 0);
    }
    QD_LayerWindow* createFinalLivingDialog() override { return note("final-live", 0); }
    QD_LayerWindow* createGroupLivingDialog() override { return note("group-live", 0); }
    QD_LayerWindow* createSelfRaceRecordDialog() override { return note("self", 0); }

    // Entries read "what:argument", such as "players:3", in the order of the calls, so one vector
    // comparison checks windows, arguments and order together.
    QD_LayerWindow* note(const char* what, int arg)
    {
        asked.push_back(std::string(what) + ":" + std::to_string(arg));
        return nullptr;
    }
    std::vector<std::string> asked;
    std::vector<JN_RaceRecord*> finalRecords;
};

// Takes the place of the audio engine and keeps the path of each effect, so a test can name the
// voice that was played.
class RecordingVoices : public roletest::SilentAudio {
public:
    unsigned int playEffect(const char* path, bool) override
    {
        // A std::string must not be built from a null pointer, so a null path is kept as an empty
        // entry and still counts as a call.
        played.push_back(path ? path : "");
        return 1;
    }
    std::vector<std::string> played;
};

class PerfectRaceInterface : public racetest::RaceTest {};

TEST_F(PerfectRaceInterface, TheRegistryHoldsTheRaceWithItsBannerAndLoadingRequests)
{
    JN_PerfectRaceInterface* r = race();
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(205, r->getFunctionType());
    EXPECT_EQ(1, r->getCanEnter());
    // The comparison is by order as well as content: moving an id within kReplies fails here just
    // as a missing or an added one does.
    EXPECT_EQ((std::vector<int>{13413, 13409, 13418, 13419, 13420, 13422, 13424, 13426, 13428}),
              std::vector<int>(std::begin(JN_PerfectRaceInterface::kReplies),
                               std::end(JN_PerfectRaceInterface::kReplies)));
    auto* banner = dynamic_cast<JN_PerfectRaceEntrance*>(r->createEntryDialog());
    ASSERT_NE(nullptr, banner);
    EXPECT_EQ(205, banner->getType());
    // A banner needs its interface; without one create gives null instead of a banner that leads
    // nowhere.
    EXPECT_EQ(nullptr, JN_PerfectRaceEntrance::create(nullptr));

    // Loading the scene sends two requests, 13421 first and 13412 after it, both with empty
    // bodies.
    r->onLoadingScene();
    EXPECT_EQ((std::vector<uint16_t>{13421, 13412}), sentSoFar());
    EXPECT_EQ(ByteVector{}, sentBody(13421));
    EXPECT_EQ(ByteVector{}, sentBody(13412));
}

TEST_F(PerfectRaceInterface, RequestsCarryTheirBodies)
{
    JN_PerfectRaceInterface* r = race();
    // The four arguments go out in the order given: two single bytes, 0 and 3, then 20 and 20 as
    // 16-bit numbers.
    r->cs_race_history(0, 3, 20, 20);
    r->cs_race_replay(0x0102030405060708ull);
    r->cs_race_fight_list(5);
    r->cs_race_pos_history(11);
    r->cs_race_guess(4242, 300);
    // The requests without arguments share one signature, so a loop over member pointers sends
    // them. The order of this list is the order of the last eight ids expected below, from 13410
    // for the sign-up to 13425 for the automatic sign-off.
    for (auto send : {&JN_PerfectRaceInterface::cs_race_sign, &JN_PerfectRaceInterface::cs_race_info,
                      &JN_PerfectRaceInterface::cs_race_self_record, &JN_PerfectRaceInterface::cs_race_guess_info,
                      &JN_PerfectRaceInterface::cs_race_enter, &JN_PerfectRaceInterface::cs_race_leave,
                      &JN_PerfectRaceInterface::cs_race_auto_sign, &JN_PerfectRaceInterface::cs_race_auto_unsign})
        (r->*send)();
    EXPECT_EQ((std::vector<uint16_t>{13404, 13406, 13408, 13417, 13431, 13410, 13412, 13427, 13429, 13414, 13415,
                                     13423, 13425}),
              sentSoFar());
    EXPECT_EQ(Body().u8(0).u8(3).u16(20).u16(20).bytes, sentBody(13404));
    EXPECT_EQ(Body().u64(0x0102030405060708ull).bytes, sentBody(13406));
    EXPECT_EQ(Body().u8(5).bytes, sentBody(13408));
    EXPECT_EQ(Body().u8(11).bytes, sentBody(13417));
    // The arguments are swapped on the wire: the call passes 4242 and then 300, while the body
    // starts with 300. Both are 32-bit numbers, so a reversed order would keep the length and show
    // only in this comparison.
    EXPECT_EQ(Body().u32(300).u32(4242).bytes, sentBody(13431)) << "the coin goes first";
    for (uint16_t id : {13410, 13412, 13421, 13427, 13429, 13414, 13415, 13423, 13425})
        EXPECT_EQ(ByteVector{}, sentBody(id)) << id;
}

TEST_F(PerfectRaceInterface, TheInfoReadsTheStateAndDropsTheWaitingIndicator)
{
    JN_PerfectRaceInterface* r = race();
    // The indicator is raised by hand because no request was made here; the info has to take it
    // down whoever put it up.
    QD_Message::sharedQD_Message()->showMessage("", 15);
    ASSERT_TRUE(waitingShown());
    Info info;
    info.step = 20;
    info.end = 1003600;
    info.session = 9;
    info.sign = 1;
    // The twelve finalists stand at positions 1 to 12 and the one at position 12 has role id 112,
    // so the queries below can tell a right entry from a neighbour, and position 13 has to give
    // null.
    info.players = racetest::finalists(12);
    info.king = "旧王";
    info.group = 4;
    info.autoSign = 1;
    deliver(r, 13413, racetest::infoBody(info));
    EXPECT_FALSE(waitingShown());
    EXPECT_EQ(20, r->getStep());
    EXPECT_EQ(1003600u, r->getTimeStap());
    EXPECT_EQ(9, r->getSessionId());
    EXPECT_TRUE(r->getIsSign());
    EXPECT_EQ(12u, r->getFinalPlayers()->count());
    EXPECT_EQ("旧王", r->getKingName());
    EXPECT_EQ(4, r->getGroupId());
    EXPECT_EQ(1, r->getAutoSign());
    ASSERT_NE(nullptr, r->queryFinalPlayerByPos(12));
    EXPECT_EQ(112u, r->queryFinalPlayerByPos(12)->getRoleId());
    EXPECT_EQ(nullptr, r->queryFinalPlayerByPos(13));

    // The same info with an empty list follows. The finalists are replaced by each info and not
    // added to, so the count falls from 12 to 0.
    info.players.clear();
    deliver(r, 13413, racetest::infoBody(info));
    EXPECT_EQ(0u, r->getFinalPlayers()->count()) << "zero positions empty the finalists";
}

TEST_F(PerfectRaceInterface, InfosCutAtEveryFieldNeverReadPastTheBody)
{
    JN_PerfectRaceInterface* r = race();
    Info info;
    info.players = racetest::finalists(3);
    info.king = "旧王";
    const ByteVector whole = racetest::infoBody(info);
    // Each prefix of the body is delivered in turn, from no bytes up to one byte short of the
    // whole. The interface is not reset in between, so a cut list that was added to the earlier
    // one would pass three entries and fail.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        deliver(r, 13413, ByteVector(whole.begin(), whole.begin() + cut));
        EXPECT_LE(r->getFinalPlayers()->count(), 3u) << cut;
    }
    // A count of 65535 over three positions keeps just those three.
    ByteVector big = Body().u8(5).u32(0).u16(7).u8(0).u16(65535).bytes;
    // The positions follow straight after the count and the body ends with the third. The reader
    // therefore has to stop where the bytes run out, since trusting the count would take it 65532
    // entries too far.
    for (const racetest::Pos& p : info.players) {
        Body b;
        racetest::pos(b, p);
        big.insert(big.end(), b.bytes.begin(), b.bytes.end());
    }
    deliver(r, 13413, big);
    EXPECT_EQ(3u, r->getFinalPlayers()->count());
    // Steps 24 and 255 are kept as the server sent them, with no window.
    for (int step : {24, 255}) {
        // Both roads that bring a step are tried, the info first and then the status push. 255 is
        // the highest value the single byte can hold. The status text falls back to "未知状态" for
        // both numbers.
        info.step = step;
        deliver(r, 13413, racetest::infoBody(info));
        EXPECT_EQ(step, r->getStep());
        deliver(r, 13420, Body().u8(step).u32(5).bytes);
        EXPECT_EQ(getStatusString(step), "未知状态");
    }
}

TEST_F(PerfectRaceInterface, StatusPushesReloadTheBracketAfterEachFinalRound)
{
    JN_PerfectRaceInterface* r = race();
    // Each push carries 1000100 plus its step as the time, so the last one leaves step 23 and
    // 1000123. The 0 between 19 and 20 shows that a push is taken as sent, without a demand that
    // steps rise.
    for (int step : {18, 19, 0, 20, 21, 22, 23}) deliver(r, 13420, Body().u8(step).u32(1000100 + step).bytes);
    EXPECT_EQ(23, r->getStep());
    EXPECT_EQ(1000123u, r->getTimeStap());
    EXPECT_EQ((std::vector<uint16_t>{13412, 13412, 13412}), sentSoFar()) << "after steps 0, 20 and 22 only";
}

TEST_F(PerfectRaceInterface, GroupListsAreKeptForGroupsOneToEightOnly)
{
    JN_PerfectRaceInterface* r = race();
    // Writes one fighter the way the 13409 body lists them. The id is the one value that differs
    // between fighters; the rest is fixed filler of the right widths.
    auto fighter = [](Body& b, uint32_t id) { b.u32(id).str("F").u64(100).u16(30).u8(1).u8(0).u32(0); };
    Body list;
    list.u8(3).u16(2);
    fighter(list, 1);
    fighter(list, 2);
    deliver(r, 13409, list.bytes);
    ASSERT_NE(nullptr, r->queryFightPlayerListByGroupId(3));
    EXPECT_EQ(2u, r->queryFightPlayerListByGroupId(3)->count());
    // 0 and 9 lie just outside the range and 255 is the highest byte. Each comes with one fighter,
    // so a list stored under a wrong group would show up as a count of 1 in the loop below.
    for (int group : {0, 9, 255}) {
        Body other;
        other.u8(group).u16(1);
        fighter(other, 7);
        deliver(r, 13409, other.bytes);
    }
    // A group that was never delivered may answer with null or with an empty list, and both count
    // as 0 here. Group 3 alone has its two fighters.
    for (int group = 1; group <= 8; ++group)
        EXPECT_EQ(group == 3 ? 2u : 0u, r->queryFightPlayerListByGroupId(group)
                                                ? r->queryFightPlayerListByGroupId(group)->count()
                                                : 0u);
    EXPECT_EQ(nullptr, r->queryFightPlayerListByGroupId(0));
    EXPECT_EQ(nullptr, r->queryFightPlayerListByGroupId(9));
    // A count of 65535 over one fighter keeps that one.
    Body big;
    big.u8(3).u16(65535);
    fighter(big, 9);
    deliver(r, 13409, big.bytes);
    // The new answer replaces the group's list: the earlier fighters 1 and 2 are gone and one
    // remains, where adding would have given three.
    EXPECT_EQ(1u, r->queryFightPlayerListByGroupId(3)->count());
}

TEST_F(PerfectRaceInterface, DecidedMatchesAreCachedAndANewEditionForgetsThem)
{
    // Made with new, so the test owns this reference and gives it back with release at the end.
    // Replies are delivered straight to this object and not to the fixture's interface.
    auto* r = new WatchedRace();
    // 8 and 16 are the neighbours of the accepted range, so a limit that is off by one on either
    // side would send a request here.
    r->onFinalRecordClicked(8);
    r->onFinalRecordClicked(16);
    EXPECT_TRUE(sentSoFar().empty()) << "positions outside 9-15 are ignored";

    // Nothing is cached for position 9 yet, so the click remembers the position and shows the
    // waiting indicator. The window has to wait for the 13418 answer, which carries the position
    // and then the match.
    r->onFinalRecordClicked(9);
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ(9u, r->getPendingPos());
    racetest::Match first;
    Body answer;
    answer.u8(9);
    racetest::match(answer, first);
    deliver(r, 13418, answer.bytes);
    EXPECT_FALSE(waitingShown());
    ASSERT_EQ((std::vector<std::string>{"final:1"}), r->asked);
    JN_RaceRecordWithPos* cached = r->queryFinalRecordByPos(9);
    ASSERT_NE(nullptr, cached);
    EXPECT_EQ(9u, cached->getPos());
    EXPECT_EQ("P", cached->getAtkName());

    // A second answer for the cached position keeps the cached record.
    racetest::Match other;
    other.atk = "R";
    Body again;
    again.u8(9);
    racetest::match(again, other);
    deliver(r, 13418, again.bytes);
    // The pointer is compared, not just the name: windows may already have been handed this
    // record, so a second answer must neither replace the object nor write "R" over its attacker.
    EXPECT_EQ(cached, r->queryFinalRecordByPos(9));
    EXPECT_EQ("P", cached->getAtkName());
    ASSERT_EQ(2u, r->finalRecords.size());
    EXPECT_EQ(cached, r->finalRecords[1]) << "the pending window opens with the cached record";

    // A cached position opens at once, without a request.
    const size_t sent = sentSoFar().size();
    r->onFinalRecordClicked(9);
    // Two answers have opened two windows so far, and this click adds the third.
    EXPECT_EQ(3u, r->asked.size());
    EXPECT_EQ(sent, sentSoFar().size());

    // The same edition keeps it; a new one empties the cache and the groups.
    Info info;
    info.session = 7;
    // The cached match outlives the first info of session 7 as well as the repeated one; the later
    // change from 7 to 8 is what clears it.
    deliver(r, 13413, racetest::infoBody(info));
    deliver(r, 13413, racetest::infoBody(info));
    EXPECT_NE(nullptr, r->queryFinalRecordByPos(9));
    deliver(r, 13409, Body().u8(2).u16(0).bytes);
    info.session = 8;
    deliver(r, 13413, racetest::infoBody(info));
    EXPECT_EQ(nullptr, r->queryFinalRecordByPos(9));
    // The count is read without a null test, so after the change of edition group 2 must still
    // answer with a list, though an empty one.
    EXPECT_EQ(0u, r->queryFightPlayerListByGroupId(2)->count());
    r->release();
}

TEST_F(PerfectRaceInterface, PushesAnswersAndTheOwnRecordKeepTheRestCurrent)
{
    JN_PerfectRaceInterface* r = race();
    Body first;
    racetest::Pos champ{555, "冠军", 1, 0, 0, 15};
    deliver(r, 13419, racetest::pos(first, champ).bytes);
    ASSERT_NE(nullptr, r->queryFinalPlayerByPos(15));
    Body positionTwo;
    // The same role now has two entries, at positions 15 and 2. A position push adds an entry for
    // a new position and leaves the role's other entry alone, which is why the count is 2 further
    // down.
    racetest::Pos two{555, "冠军", 1, 0, 0, 2};
    deliver(r, 13419, racetest::pos(positionTwo, two).bytes);
    // The second argument is the highest position to look at. With 8 the entry at 15 is passed
    // over and the one at 2 is found.
    EXPECT_EQ(2, r->queryFinalPlayerByRoleID(555, 8)->getPos()) << "only entries of positions 1 to 8";
    EXPECT_EQ(nullptr, r->queryFinalPlayerByRoleID(556, 15));
    // Four bytes hold the role id and nothing more, so no entry may come of it.
    deliver(r, 13419, Body().u32(1).bytes);
    EXPECT_EQ(2u, r->getFinalPlayers()->count()) << "a cut position is dropped";

    deliver(r, 13422, Body().u8(0).bytes);
    EXPECT_EQ(0, r->getCanEnter());
    // The byte in 13424 is a result, with 0 for success: 3 leaves the automatic sign-up at 0, and
    // 0 turns it on. 13426 works the same way in the other direction, so its 1 changes nothing and
    // its 0 turns it off.
    deliver(r, 13424, Body().u8(3).bytes);
    EXPECT_EQ(0, r->getAutoSign());
    deliver(r, 13424, Body().u8(0).bytes);
    EXPECT_EQ(1, r->getAutoSign());
    deliver(r, 13426, Body().u8(1).bytes);
    EXPECT_EQ(1, r->getAutoSign());
    deliver(r, 13426, Body().u8(0).bytes);
    EXPECT_EQ(0, r->getAutoSign());

    Body own;
    own.u16(2);
    racetest::match(own, racetest::Match());
    racetest::match(own, racetest::Match());
    deliver(r, 13428, own.bytes);
    EXPECT_EQ(2u, r->getSelfRecords()->count());
    Body cut;
    // One whole match and a single byte of a second one follow the count of 65535. The list ends
    // at 1, so it also replaced the two records of the answer before.
    cut.u16(65535);
    racetest::match(cut, racetest::Match());
    cut.u8(1);
    deliver(r, 13428, cut.bytes);
    EXPECT_EQ(1u, r->getSelfRecords()->count()) << "no record made of missing bytes";
}

TEST_F(PerfectRaceInterface, GroupStatusFollowsTheStep)
{
    auto* r = new WatchedRace();
    // Sets the step by a push and then asks for the group's status, so each check goes through the
    // same state the game uses.
    auto statusAt = [&](int step, int group) {
        deliver(r, 13420, Body().u8(step).u32(0).bytes);
        return r->getGroupRaceStatus(group);
    };
    for (int step = 0; step <= 23; ++step) {
        // For group 3 the steps 0 and 1 give 4, 2 to 6 give 1, 7 gives 2 and 8 to 23 give 3.
        // Number 9 changes later: at step 12 group 3 is already at 3 while 9 is still at 1, and it
        // reaches 3 at step 18 without passing through 2. 0 and 10 lie outside and stay at 4.
        const int expected = step <= 1 ? 4 : step <= 6 ? 1 : step == 7 ? 2 : 3;
        EXPECT_EQ(expected, statusAt(step, 3)) << step;
        EXPECT_EQ(4, statusAt(step, 0)) << step;
        EXPECT_EQ(4, statusAt(step, 10)) << step;
        EXPECT_EQ(step <= 1 ? 4 : step <= 17 ? 1 : 3, statusAt(step, 9)) << step;
    }
    r->release();
}

TEST_F(PerfectRaceInterface, TheGatesStopTheEntranceWithTheirToasts)
{
    JN_PerfectRaceInterface* r = race();
    // The level is looked at before the race's own state, and 20 is the lowest that may enter.
    QD_RoleData::getInstance()->setLevel(5);
    r->onEntryClicked(nullptr);
    EXPECT_EQ("20级以上才能参加", shownToast());
    // The first toast is cleared so that the text read next can come from the second gate alone.
    dropToast();
    // Level 40 passes the first gate, which leaves the closed entrance, set by the 0 in 13422, as
    // the reason for the stop.
    QD_RoleData::getInstance()->setLevel(40);
    deliver(r, 13422, Body().u8(0).bytes);
    r->onEntryClicked(nullptr);
    EXPECT_EQ("彩曜大赛还未开始报名", shownToast());
    EXPECT_FALSE(waitingShown());
    EXPECT_TRUE(sentSoFar().empty());
}

TEST_F(PerfectRaceInterface, TheBannerOpensTheWindowOfTheStepWhenTheInfoArrives)
{
    RecordingVoices voices;
    // The audio object keeps a pointer to this local engine, so it must be given another before
    // the test returns.
    QD_Audio::getInstance()->setEngine(&voices);
    QD_Audio::getInstance()->setEffectsoundOpen(true);
    QD_SceneMain* main = runMainScene();
    ASSERT_NE(nullptr, main);
    JN_PerfectRaceInterface* r = race();
    auto* banner = dynamic_cast<JN_PerfectRaceEntrance*>(r->createEntryDialog());
    ASSERT_NE(nullptr, banner);
    scene->addChild(banner);

    // The click only asks for the info and shows the indicator; which window to open depends on
    // the step, and that is known when 13413 arrives.
    r->onEntryClicked(banner);
    EXPECT_TRUE(waitingShown());
    EXPECT_EQ((std::vector<uint16_t>{13412}), sentSoFar());
    EXPECT_EQ(nullptr, dynamic_cast<JN_LayerPerfectRaceApply*>(main->getSubLayer()));
    Info info;
    info.step = 1;
    deliver(r, 13413, racetest::infoBody(info));
    EXPECT_FALSE(waitingShown());
    ASSERT_NE(nullptr, dynamic_cast<JN_LayerPerfectRaceApply*>(main->getSubLayer()));
    EXPECT_EQ((std::vector<std::string>{"sounds/voice_race.wav"}), voices.played);
    EXPECT_TRUE(r->getOpenRaceMainOrRaceApply());

    // While a race window lives every info builds a fresh one for the step.
    QD_LayerWindow* signUp = main->getSubLayer();
    // The step moves from 1 to 2, so the window must change its type from the sign-up to the main
    // one. The old pointer is kept for comparison and not read, since the window behind it may be
    // gone after the frame.
    info.step = 2;
    deliver(r, 13413, racetest::infoBody(info));
    frame();
    EXPECT_NE(signUp, main->getSubLayer());
    ASSERT_NE(nullptr, dynamic_cast<JN_LayerPerfectRaceMain*>(main->getSubLayer()));
    QD_LayerWindow* mainWindow = main->getSubLayer();
    deliver(r, 13413, racetest::infoBody(info));
    frame();
    EXPECT_NE(mainWindow, main->getSubLayer());
    EXPECT_NE(nullptr, dynamic_cast<JN_LayerPerfectRaceMain*>(main->getSubLayer()));

    // The rule window's back button goes straight back, with no request.
    const size_t sent = sentSoFar().size();
    r->onRuleClicked(nullptr);
    frame();
    auto* rule = dynamic_cast<JN_LayerPerfectRaceRule*>(main->getSubLayer());
    ASSERT_NE(nullptr, rule);
    // Closing the rule window has to bring the main window back from the state already held; the
    // number of requests stays as it was before the rule window opened.
    rule->onCloseClick(nullptr);
    frame();
    EXPECT_NE(nullptr, dynamic_cast<JN_LayerPerfectRaceMain*>(main->getSubLayer()));
    EXPECT_EQ(sent, sentSoFar().size());
    EXPECT_EQ(0u, r->getEntryMode());
    scene->removeAllChildrenWithCleanup(true);
    frame();
    QD_Audio::getInstance()->setEffectsoundOpen(false);
    // Being static, this engine outlives the test, so the audio object is not left with a pointer
    // to the local one.
    static roletest::SilentAudio silent;
    QD_Audio::getInstance()->setEngine(&silent);
}

TEST_F(PerfectRaceInterface, ElsewhereTheInfoOnlyRefreshesAndTheNavigationAsksForItsWindows)
{
    // No main scene is started in this test, so the entrance takes its other road: entry mode 1,
    // and an info that updates the state without opening a race window.
    auto* r = new WatchedRace();
    r->onEntryClicked(nullptr);
    EXPECT_EQ(1u, r->getEntryMode());
    EXPECT_FALSE(r->getOpenNewWnd());
    deliver(r, 13413, racetest::infoBody(Info()));
    EXPECT_FALSE(r->getOpenRaceMainOrRaceApply());

    // The first two calls pass their group on as it is, while the group record button names none
    // and falls back to group 1.
    r->onOpenGroup(3);
    r->goGroupRecordLayer(4);
    r->onGroupRecordClicked(nullptr);
    deliver(r, 13420, Body().u8(11).u32(0).bytes);
    r->goLiving(nullptr);
    // goLiving at step 11 led to the group's feed. At 0, 18, 19 and 23 the live button leads to
    // the final's feed instead, which gives the four equal entries at the end of the list.
    for (int step : {0, 18, 19, 23}) {
        deliver(r, 13420, Body().u8(step).u32(0).bytes);
        r->onLiveingClicked(nullptr);
    }
    EXPECT_EQ((std::vector<std::string>{"players:3", "history:4", "history:1", "group-live:0", "final-live:0",
                                        "final-live:0", "final-live:0", "final-live:0"}),
              r->asked);
    r->onPreRecordClicked(nullptr);
    EXPECT_EQ("本功能暂时未开放", shownToast());
    r->release();
}

}  // namespace
