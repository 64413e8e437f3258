// The 3v3 match's interface against the fake game server: the registry's
// function 206 and its entrance, the loading request, the requests' bodies
// and waiting indicator, every reply's reading (standing, teams, pages,
// refusals), the fight result and the replays that push the chained battle,
// bodies cut at every field, and the picture configuration.

#include "features/team3/JN_3v3MatchInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "TeamMatchKit.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_MessageBox3.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/LogCapture.h"
#include "model/team3/JN_1v3Record.h"
#include "model/team3/JN_3v3GainResult.h"
#include "model/team3/JN_3v3MatchConfig.h"
#include "model/team3/JN_3v3MatchData.h"
#include "model/team3/JN_3v3MatchMember2.h"
#include "model/team3/JN_3v3RankMember.h"
#include "model/team3/JN_3v3Record.h"
#include "model/team3/JN_Data3v3File.h"
#include "features/team3/JN_GroupPvpFightScene.h"
#include "features/team3/JN_Node3v3Entry.h"

namespace {

using mainscenetest::deliver;
using teammatchtest::Body;
using teammatchtest::ByteVector;
using teammatchtest::Member;

// The list must be non-null and hold match members: the cast is unchecked. List order is kept in
// the result, so comparing with a literal vector checks both who is in a team and where each one
// stands.
std::vector<std::string> names(engine::CCArray* list)
{
    std::vector<std::string> out;
    for (unsigned int i = 0; i < list->count(); ++i)
        out.push_back(static_cast<JN_3v3MatchMember*>(list->objectAtIndex(i))->getRoleName());
    return out;
}

// Adds a single probe to the kit's fixture. The tests use it both to find a chain that should have
// been pushed and, by expecting null, to show that a reply pushed nothing.
class TeamMatchInterfaceTest : public teammatchtest::TeamMatchTest {
protected:
    /// The chained battle pushed above the test's scene, or null.
    JN_GroupPvpFightScene* pushedChain()
    {
        // A pushed scene becomes the running one only when the director steps, so without this
        // frame the lookup would still see the old scene.
        frame();
        engine::CCScene* running = director()->getRunningScene();
        if (!running || running == scene || !running->getChildren()) return nullptr;
        // Only the first child is looked at. The dynamic cast turns a pushed scene of another kind
        // into null instead of a wrongly typed pointer.
        return dynamic_cast<JN_GroupPvpFightScene*>(static_cast<engine::CCNode*>(running->getChildren()->objectAtIndex(0)));
    }
};

TEST_F(TeamMatchInterfaceTest, TheRegistryHoldsTheRealInterfaceWithItsRepliesEntranceAndLoadingRequest)
{
    JN_3v3MatchInterface* tm = match();
    ASSERT_NE(nullptr, tm);
    EXPECT_EQ(206, tm->getFunctionType());
    EXPECT_TRUE(tm->allowShow());
    EXPECT_FALSE(tm->getIsOpen());
    EXPECT_EQ(1, tm->getStatusValue());
    // Whole sequences are compared, so a reply id that is added, dropped or moved fails here.
    // 13532 has to stay first although it is the highest number.
    EXPECT_EQ((std::vector<int>{13532, 13502, 13504, 13521, 13506, 13508, 13511, 13514, 13517, 13520, 13522, 13524,
                                13526}),
              std::vector<int>(std::begin(JN_3v3MatchInterface::kReplies), std::end(JN_3v3MatchInterface::kReplies)));
    auto* entrance = dynamic_cast<JN_Node3v3Entry*>(tm->createEntryDialog());
    ASSERT_NE(nullptr, entrance);
    EXPECT_EQ(206, entrance->getType());

    // The request is started through the registry and not by calling the interface, which also
    // shows that the registry passes the loading event on to function 206.
    JN_FunctionManager::getInstance()->onLoadingScene();
    EXPECT_FALSE(waitingShown()) << "the status request runs without the waiting indicator";
    const std::vector<uint16_t> sent = sentSoFar();
    // Only 13531 is counted, because loading may make other functions send requests of their own;
    // exactly one status request has to be among them.
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), 13531));
    EXPECT_EQ(ByteVector{}, sentBody(13531));
}

TEST_F(TeamMatchInterfaceTest, EveryOtherRequestShowsTheWaitingIndicatorAndAnyReplyRemovesIt)
{
    JN_3v3MatchInterface* tm = match();
    // Each row ties a call to the id and the exact bytes it must send. A replay request writes a
    // 16-bit count and then 64-bit ids, so two ids give 2, 7 and the long id, while an empty list
    // still sends its count as two zero bytes.
    struct Case {
        std::function<void()> send;
        uint16_t id;
        ByteVector body;
    } cases[] = {
            {[&] { tm->cs_team_pk_info(); }, 13501, {}},
            {[&] { tm->cs_team_refresh(1); }, 13505, {1}},
            {[&] { tm->cs_team_refresh(2); }, 13505, {2}},
            {[&] { tm->cs_team_fight(); }, 13507, {}},
            {[&] { tm->cs_team_rank(); }, 13510, {}},
            {[&] { tm->cs_team_record(); }, 13513, {}},
            {[&] { tm->cs_team_self_record(); }, 13516, {}},
            {[&] { tm->cs_team_move(1, 3); }, 13519, {1, 3}},
            {[&] { tm->cs_team_fight_replay({7, 0x0102030405060708ULL}); }, 13523,
             Body().u16(2).u64(7).u64(0x0102030405060708ULL).bytes},
            {[&] { tm->cs_team_self_fight_replay({}); }, 13525, {0, 0}},
    };
    std::vector<uint16_t> ids;
    for (const Case& c : cases) {
        c.send();
        EXPECT_TRUE(waitingShown()) << c.id;
        // 13521 is delivered after each request whichever id was sent, so the indicator's removal
        // cannot depend on a matching answer. Its value 4 is also what the status check at the end
        // of the test expects.
        deliver(tm, 13521, Body().u16(4).bytes);
        EXPECT_FALSE(waitingShown()) << "a reply of the family removes it, " << c.id;
        ids.push_back(c.id);
    }
    EXPECT_EQ(ids, sentSoFar());
    size_t next = 0;
    for (const auto& frame : server.received()) {
        // Frames with id 1 are not among the requests under test and are skipped without advancing
        // the row. The bound on the row index keeps extra frames from reading past the table; a
        // missing request is caught by the id comparison before this loop.
        if (frame.id == 1 || next >= std::size(cases)) continue;
        EXPECT_EQ(cases[next].body, frame.body) << cases[next].id;
        ++next;
    }
    EXPECT_EQ(4, tm->getStatusValue()) << "13521 is stored";
}

TEST_F(TeamMatchInterfaceTest, TheOpenAndClosedStandingsReadTheirFieldsInTheirOwnOrder)
{
    JN_3v3MatchInterface* tm = match();
    teammatchtest::Open open;
    // This lies above 2147483647, so a reading through a signed 32-bit value would not give the
    // same number back.
    open.own[0].power = 3000000000ULL;
    open.closeAt = 1003661;
    deliver(tm, 13502, teammatchtest::openBody(open));
    // The pointer is fetched once and used again after later replies, so the test relies on the
    // interface updating this same data object in place.
    JN_3v3MatchData* data = tm->getMatchData();
    EXPECT_TRUE(tm->getIsOpen());
    EXPECT_EQ(9000u, data->getSelfFightPower());
    EXPECT_EQ(12u, data->getSelfRank());
    EXPECT_EQ(340u, data->getSelfScore());
    EXPECT_EQ(2, data->getRefreshSelf());
    EXPECT_EQ(1, data->getRefreshOther());
    EXPECT_EQ(1003661u, data->getColosTime());
    EXPECT_EQ((std::vector<std::string>{"Own1", "Own2", "Own3"}), names(tm->getSelfTeamList()));
    EXPECT_EQ((std::vector<std::string>{"Foe1", "Foe2", "Foe3"}), names(tm->getOtherTeamList()));
    auto* first = static_cast<JN_3v3MatchMember*>(tm->getSelfTeamList()->objectAtIndex(0));
    EXPECT_EQ(100u, first->getRoleID());
    EXPECT_EQ(3000000000ULL, first->getFightPower());
    EXPECT_TRUE(first->getIsMale());
    EXPECT_EQ(40, first->getLevel());
    EXPECT_FALSE(first->getIsDead());

    // An own count of 0 keeps the own team; the rest is read.
    teammatchtest::Open again;
    again.own.clear();
    // The opposing team follows the own team in the body. Finding Rival1 to Rival3 shows that an
    // own count of 0 does not end the reading.
    again.other = teammatchtest::three("Rival", 500);
    again.rank = 7;
    deliver(tm, 13502, teammatchtest::openBody(again));
    EXPECT_EQ((std::vector<std::string>{"Own1", "Own2", "Own3"}), names(tm->getSelfTeamList()));
    EXPECT_EQ((std::vector<std::string>{"Rival1", "Rival2", "Rival3"}), names(tm->getOtherTeamList()));
    EXPECT_EQ(7u, data->getSelfRank());

    // Closed: score before rank; its members go to the opposing list.
    Body closed;
    // Score and rank have different values, 77 and 5, so reading them in the open standing's order
    // would swap them and fail both checks below.
    closed.u64(1).u32(77).u32(5).u32(1090000);
    teammatchtest::team(closed, teammatchtest::three("Top", 900));
    deliver(tm, 13504, closed.bytes);
    EXPECT_FALSE(tm->getIsOpen());
    EXPECT_EQ(77u, data->getSelfScore());
    EXPECT_EQ(5u, data->getSelfRank());
    EXPECT_EQ(1090000u, data->getNextTimeTamp());
    EXPECT_EQ((std::vector<std::string>{"Top1", "Top2", "Top3"}), names(tm->getOtherTeamList()));

    deliver(tm, 13532, {1});
    EXPECT_TRUE(tm->getIsOpen());
    // The empty body is sent while the match is open, so a missing byte taken as 0 would show up
    // as a closed match.
    deliver(tm, 13532, {});
    EXPECT_TRUE(tm->getIsOpen()) << "an empty 13532 changes nothing";
    deliver(tm, 13532, {0});
    EXPECT_FALSE(tm->getIsOpen());
}

TEST_F(TeamMatchInterfaceTest, StandingsCutAtEveryFieldKeepWhatWasNotReadAndNeverBuildFromMissingBytes)
{
    JN_3v3MatchInterface* tm = match();
    teammatchtest::Open open;
    open.closeAt = 1003661;
    const ByteVector whole = teammatchtest::openBody(open);
    // Field ends: power 8, rank 12, score 16, refreshes 17 and 18; the closing time last.
    for (size_t cut : {size_t(0), size_t(7), size_t(8), size_t(12), size_t(16), size_t(17), size_t(18), size_t(20),
                       size_t(30), whole.size() - 4, whole.size() - 1}) {
        // The same interface serves all the cuts, so rank and closing time are cleared each time;
        // otherwise a value stored by a longer body could pass for one read from this cut.
        tm->getMatchData()->setSelfRank(0);
        tm->getMatchData()->setColosTime(0);
        deliver(tm, 13502, ByteVector(whole.begin(), whole.begin() + cut));
        // The rank fills bytes 8 to 11. A cut at 8 leaves it at 0, and a cut at 12 is the shortest
        // one here that contains it whole.
        EXPECT_EQ(cut >= 12 ? 12u : 0u, tm->getMatchData()->getSelfRank()) << cut;
        // The closing time is the last four bytes. The two longest cuts carry none and three of
        // them, and neither may store a partly read number.
        EXPECT_EQ(0u, tm->getMatchData()->getColosTime()) << cut;
        EXPECT_LE(tm->getSelfTeamList()->count(), 3u) << cut;
    }
    // Counts of 4 and 65535 over short bodies build only the whole members.
    for (uint16_t count : {uint16_t(4), uint16_t(65535)}) {
        Body b;
        // This is the open standing by hand: power, rank, score, the two refresh counts and the
        // announced number of own members. Just one member follows, so one must be in the list
        // whether 4 or 65535 was announced.
        b.u64(1).u32(2).u32(3).u8(0).u8(0).u16(count);
        teammatchtest::member(b, Member());
        deliver(tm, 13502, b.bytes);
        EXPECT_EQ(1u, tm->getSelfTeamList()->count()) << count;
    }
    // Seven members are all kept.
    teammatchtest::Open seven;
    // The added members are default ones. The match is three against three, but the reader does
    // not cap a team at three.
    seven.own.resize(7);
    deliver(tm, 13502, teammatchtest::openBody(seven));
    EXPECT_EQ(7u, tm->getSelfTeamList()->count());
}

TEST_F(TeamMatchInterfaceTest, ARefreshReplacesItsTeamAndSpendsAFreeRefreshUnlessNoneIsLeft)
{
    JN_3v3MatchInterface* tm = match();
    teammatchtest::Open open;
    // One free own refresh lets the two deliveries below cover both sides of the rule: the first
    // takes the count from 1 to 0, the second finds 0 and must leave it there.
    open.refreshSelf = 1;
    open.refreshOther = 0;
    deliver(tm, 13502, teammatchtest::openBody(open));

    Body own;
    // The first byte picks the team, 1 for the own and 2 for the opposing one. The second is the
    // result, where 0 means the team that follows is taken over.
    own.u8(1).u8(0);
    teammatchtest::team(own, teammatchtest::three("Fresh", 700));
    deliver(tm, 13506, own.bytes);
    EXPECT_EQ((std::vector<std::string>{"Fresh1", "Fresh2", "Fresh3"}), names(tm->getSelfTeamList()));
    EXPECT_EQ(0, tm->getMatchData()->getRefreshSelf());
    deliver(tm, 13506, own.bytes);
    EXPECT_EQ(0, tm->getMatchData()->getRefreshSelf()) << "the paid refresh leaves 0 at 0";

    Body other;
    other.u8(2).u8(0);
    teammatchtest::team(other, teammatchtest::three("Bold", 800));
    deliver(tm, 13506, other.bytes);
    EXPECT_EQ((std::vector<std::string>{"Bold1", "Bold2", "Bold3"}), names(tm->getOtherTeamList()));

    const struct {
        uint8_t result;
        const char* toast;
    } refusals[] = {{1, "钻石不足"}, {2, "活动已结束"}};
    for (const auto& r : refusals) {
        // The previous toast has to go first, or a refusal that showed nothing could pass on the
        // text of the one before.
        dropToast();
        Body refused;
        refused.u8(1).u8(r.result);
        // A full team is sent along with the refusal to prove that the result byte decides: its
        // names must not reach the own list.
        teammatchtest::team(refused, teammatchtest::three("Never", 900));
        deliver(tm, 13506, refused.bytes);
        EXPECT_EQ(r.toast, shownToast());
        EXPECT_EQ((std::vector<std::string>{"Fresh1", "Fresh2", "Fresh3"}), names(tm->getSelfTeamList()));
    }
}

TEST_F(TeamMatchInterfaceTest, PagesKeepTheLadderReversedAndTheReportsWithTheirNamesAndFights)
{
    JN_3v3MatchInterface* tm = match();
    Body rank;
    rank.u32(4).u16(3);
    for (uint32_t r = 1; r <= 3; ++r) {
        Member m;
        m.name = "Row" + std::to_string(r);
        // Each ladder row is a member followed by score and rank, here 100 and 1, then 200 and 2,
        // then 300 and 3. The last row sent must come first in the list, so index 0 holds Row3
        // with 300 and 3.
        teammatchtest::member(rank, m).u32(100 * r).u32(r);
    }
    deliver(tm, 13511, rank.bytes);
    EXPECT_EQ(4u, tm->getMatchData()->getSelfRank());
    ASSERT_EQ(3u, tm->getRankList()->count());
    auto* top = static_cast<JN_3v3RankMember*>(tm->getRankList()->objectAtIndex(0));
    EXPECT_EQ("Row3", top->getRoleName());
    EXPECT_EQ(3u, top->getRank());
    EXPECT_EQ(300u, top->getScore());

    Body own;
    // After the row count come time, win flag, experience, coins and score. The three rewards
    // differ, 12, 300 and 5, so a swapped pair is noticed.
    own.u16(1).u32(999000).u8(1).u32(12).u32(300).u32(5);
    // Each name list has its own count and ends up as one comma-joined string; the fight ids stay
    // separate numbers, in the order sent.
    own.u16(3).str("a").str("b").str("c").u16(2).str("x").str("y").u16(2).u64(11).u64(12);
    deliver(tm, 13517, own.bytes);
    ASSERT_EQ(1u, tm->getSelfRecordList()->count());
    auto* record = static_cast<JN_3v3Record*>(tm->getSelfRecordList()->objectAtIndex(0));
    EXPECT_EQ(999000u, record->getTime());
    EXPECT_TRUE(record->getIsWin());
    EXPECT_EQ(12u, record->getAddExp());
    EXPECT_EQ(300u, record->getAddCoin());
    EXPECT_EQ(5u, record->getAddScore());
    EXPECT_EQ("a,b,c", record->getSelfNameList());
    EXPECT_EQ("x,y", record->getOtherNameList());
    EXPECT_EQ((std::vector<uint64_t>{11, 12}), record->FightIDList);

    Body god;
    // This report puts the win flag before the time, the reverse of the own report, and carries
    // two single names without a count.
    god.u16(1).u8(0).u32(998000).str("Winner").str("God").u16(1).u64(77);
    deliver(tm, 13514, god.bytes);
    ASSERT_EQ(1u, tm->getRecordList()->count());
    auto* report = static_cast<JN_1v3Record*>(tm->getRecordList()->objectAtIndex(0));
    EXPECT_FALSE(report->getIsWin());
    EXPECT_EQ(998000u, report->getTime());
    EXPECT_EQ("Winner", report->getWinName());
    EXPECT_EQ("God", report->getGodName());
    EXPECT_EQ(std::vector<uint64_t>{77}, report->FightIDList);

    // Cut bodies and large counts: whole rows only, never a crash.
    for (size_t cut = 0; cut < own.bytes.size(); ++cut) deliver(tm, 13517, ByteVector(own.bytes.begin(), own.bytes.begin() + cut));
    for (size_t cut = 0; cut < god.bytes.size(); ++cut) deliver(tm, 13514, ByteVector(god.bytes.begin(), god.bytes.begin() + cut));
    for (size_t cut = 0; cut < rank.bytes.size(); ++cut) deliver(tm, 13511, ByteVector(rank.bytes.begin(), rank.bytes.begin() + cut));
    // The body announces 65535 rows but has one byte after the count. The list holds one row
    // afterwards, so the announced number does not set its size.
    deliver(tm, 13514, Body().u16(65535).u8(1).bytes);
    EXPECT_EQ(1u, tm->getRecordList()->count());
}

TEST_F(TeamMatchInterfaceTest, FightRefusalsToastTheirReasonAndOthersShowNothing)
{
    JN_3v3MatchInterface* tm = match();
    const struct {
        ByteVector body;
        const char* toast;
    } cases[] = {{{1}, "未开放此功能"}, {{2}, "数据异常"}, {{3}, "体力不足"}, {{4}, "活动已关闭"},
                 {{0}, ""},           {{5}, ""},         {{}, ""}};
    for (const auto& c : cases) {
        // Several rows expect no toast at all. Without this, the body with 0 would still find the
        // text shown for 4.
        dropToast();
        deliver(tm, 13522, c.body);
        EXPECT_EQ(c.toast, shownToast());
    }
}

TEST_F(TeamMatchInterfaceTest, AFightResultUpdatesTheStandingAndPushesTheChainWithTheOpposingTeamOnTop)
{
    JN_3v3MatchInterface* tm = match();
    teammatchtest::Open open;
    // The standing comes first so that the lists hold Own and Foe names, which the result must
    // then replace with New and Next.
    deliver(tm, 13502, teammatchtest::openBody(open));
    teammatchtest::Result result;
    result.top[2].dead = 1;
    deliver(tm, 13508, teammatchtest::resultBody(result));
    JN_3v3MatchData* data = tm->getMatchData();
    EXPECT_EQ(9u, data->getSelfRank());
    EXPECT_EQ(345u, data->getSelfScore());
    EXPECT_EQ(1, data->getRefreshSelf());
    EXPECT_EQ(0, data->getRefreshOther());
    // The result carries two pairs of teams. The next ones go into the lists, while the chain
    // shows the pair that fought, which is why Foe1 and Own1 are expected on the stage below.
    EXPECT_EQ((std::vector<std::string>{"New1", "New2", "New3"}), names(tm->getSelfTeamList()));
    EXPECT_EQ((std::vector<std::string>{"Next1", "Next2", "Next3"}), names(tm->getOtherTeamList()));

    JN_GroupPvpFightScene* chain = pushedChain();
    ASSERT_NE(nullptr, chain);
    EXPECT_EQ(3u, chain->getFightCount());
    ASSERT_NE(nullptr, chain->getTopMember());
    EXPECT_EQ("Foe1", chain->getTopMember()->getRoleName());
    EXPECT_EQ("Own1", chain->getBottomMember()->getRoleName());
}

TEST_F(TeamMatchInterfaceTest, AFightRecordCutInTheMiddleEndsTheReadingWithOneLogLineAndNoScene)
{
    JN_3v3MatchInterface* tm = match();
    teammatchtest::Open open;
    deliver(tm, 13502, teammatchtest::openBody(open));
    teammatchtest::Result result;
    ByteVector body = teammatchtest::resultBody(result);
    // Cut inside the second fight record.
    Body head;
    // The start of the result is rebuilt only to measure it, so zeros will do: what counts is that
    // the field widths match, 23 bytes before the two teams.
    head.u8(1).u32(0).u32(0).u32(0).u32(0).u32(0).u8(0).u8(0);
    teammatchtest::team(head, result.top, true);
    teammatchtest::team(head, result.bottom, true);
    const size_t fightsAt = head.bytes.size();
    const size_t oneFight = teammatchtest::fightBody(1).size();
    testsupport::LogCapture log;
    // The cut falls after the two-byte fight count, one whole record and half of the next. The
    // reader therefore has a good record in hand when it fails, and must still push no scene.
    deliver(tm, 13508, ByteVector(body.begin(), body.begin() + fightsAt + 2 + oneFight + oneFight / 2));
    EXPECT_EQ(nullptr, pushedChain());
    EXPECT_TRUE(log.contains("13508")) << "one line names the message";
    EXPECT_EQ(9u, tm->getMatchData()->getSelfRank()) << "the standing read before stays applied";
    // The next teams come after the fights in the body, so a reading that ends in the fights has
    // to leave the lists from the open standing alone.
    EXPECT_EQ((std::vector<std::string>{"Own1", "Own2", "Own3"}), names(tm->getSelfTeamList()))
            << "the teams after the fights are not read";

    // Every cut of the whole body: no crash, nothing freed twice.
    for (size_t cut = 0; cut < body.size(); cut += 7) {
        deliver(tm, 13508, ByteVector(body.begin(), body.begin() + cut));
        frame();
        // A long enough cut may still push a chain. Scenes are popped until the test's own runs
        // again, with a frame after each pop because the change takes effect only then; otherwise
        // chains would pile up from cut to cut.
        while (director()->getRunningScene() != scene) {
            director()->popScene();
            frame();
        }
    }
}

TEST_F(TeamMatchInterfaceTest, AReplayPlaysItsFightsWithoutAnOutcomeAndAMissingReportIsToasted)
{
    JN_3v3MatchInterface* tm = match();
    // Both replay replies share one layout and one set of result codes: 1 brings a report, 2
    // toasts that it does not exist, and 3 shows nothing.
    for (uint16_t id : {uint16_t(13524), uint16_t(13526)}) {
        dropToast();
        deliver(tm, id, {2});
        EXPECT_EQ("查询的战报不存在", shownToast()) << id;
        dropToast();
        deliver(tm, id, {3});
        EXPECT_EQ("", shownToast());
        EXPECT_EQ(nullptr, pushedChain());

        Body found;
        found.u8(1);
        // In a replay the fights come before the two teams, the other way round from the fight
        // result, where the fighting teams are read first.
        teammatchtest::fights(found, {1, 1});
        teammatchtest::team(found, teammatchtest::three("Up", 10), true);
        teammatchtest::team(found, teammatchtest::three("Down", 20), true);
        deliver(tm, id, found.bytes);
        JN_GroupPvpFightScene* chain = pushedChain();
        ASSERT_NE(nullptr, chain) << id;
        EXPECT_EQ(2u, chain->getFightCount());
        EXPECT_EQ("Up1", chain->getTopMember()->getRoleName());
        // The chain has to be gone before the second id runs, since that pass first expects that
        // no chain is on the stage.
        director()->popScene();
        frame();
    }
}

TEST_F(TeamMatchInterfaceTest, TheConfigurationKeepsRowsInFileOrderAndAMissingFileLeavesItEmpty)
{
    JN_3v3MatchConfig* sample = match()->getConfig();
    EXPECT_EQ(4u, sample->getPileumList()->count()) << "medals 1 to 3 and the own-row mark 11";
    EXPECT_EQ(3u, sample->getBackgroundList()->count());
    EXPECT_EQ(3u, sample->getOrderList()->count());

    // The text must be in place before init reads it. It covers the odd rows: one without a
    // number, which counts as 1, a repeated 2, one without a file, which gets an empty name, no
    // backgrounds at all, and a second root element whose resource must not replace p.plist.
    table("3v3Match.xml",
          "<Match3v3 Pileumrecourse=\"p.plist\" Backgroundrecourse=\"b.plist\" Ordersrecourse=\"o.plist\">"
          "<Pileums><Pileum Number=\"2\" File=\"two.png\"/><Pileum File=\"one.png\"/><Pileum Number=\"2\" File=\"again.png\"/>"
          "<Pileum Number=\"11\"/></Pileums>"
          "<Orders><Order Number=\"1\" File=\"o1.png\"/></Orders></Match3v3>"
          "<Match3v3 Pileumrecourse=\"second.plist\"/>");
    // The test owns this object through new and gives it back with release; the rows belong to its
    // lists and are not to be used after that.
    auto* config = new JN_3v3MatchConfig();
    ASSERT_TRUE(config->init(JN_3v3MatchInterface::kConfigFile));
    EXPECT_EQ("p.plist", config->getPileumResource());
    EXPECT_EQ("b.plist", config->getBackgroundResource());
    EXPECT_EQ("o.plist", config->getOrderResource());
    ASSERT_EQ(4u, config->getPileumList()->count());
    std::vector<std::pair<unsigned int, std::string>> rows;
    for (unsigned int i = 0; i < 4; ++i) {
        auto* row = static_cast<JN_Data3v3File*>(config->getPileumList()->objectAtIndex(i));
        rows.emplace_back(row->getNum(), row->getFileName());
    }
    EXPECT_EQ((std::vector<std::pair<unsigned int, std::string>>{{2, "two.png"}, {1, "one.png"}, {2, "again.png"}, {11, ""}}),
              rows);
    // Two rows carry the number 2, and the one earlier in the file wins, so two.png is found and
    // again.png is not.
    EXPECT_EQ("two.png", JN_3v3MatchConfig::firstNumbered(config->getPileumList(), 2)->getFileName());
    // An unknown number gives null, so callers have to check the row before they ask for its file
    // name.
    EXPECT_EQ(nullptr, JN_3v3MatchConfig::firstNumbered(config->getPileumList(), 0));
    EXPECT_EQ(0u, config->getBackgroundList()->count());
    EXPECT_EQ(1u, config->getOrderList()->count());
    config->release();

    // An empty text and a foreign root both make init fail. The lists must exist even then,
    // because their counts are read straight after the failure.
    for (const char* xml : {"", "<Other/>"}) {
        table("3v3Match.xml", xml);
        auto* empty = new JN_3v3MatchConfig();
        EXPECT_FALSE(empty->init(JN_3v3MatchInterface::kConfigFile)) << xml;
        EXPECT_EQ("", empty->getPileumResource());
        EXPECT_EQ(0u, empty->getPileumList()->count() + empty->getOrderList()->count());
        empty->release();
    }
    // A path with no file behind it also ends in a plain false, and the object still has to be
    // released by its owner.
    auto* missing = new JN_3v3MatchConfig();
    EXPECT_FALSE(missing->init("xml/no_such_3v3.xml"));
    missing->release();
}

}  // namespace
