// The PVP hub's actions the sample world's veteran takes: treasure robbing's
// targets for a treasure, the king tournament's and the championship's
// sign-ups, and the emperor bracket's fights of one match and their replay.

#include "DevServer.h"

#include "DevServerTestKit.h"
#include "GameService.h"
#include "SystemClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace devserverpvpactions {

using devtest::Reply;
using devtest::take;

// Starts a server on the sample world for each test and logs a client in as the veteran, so every
// test begins from the same counts and no rob or sign-up carries over to the next.
class PvpActions : public ::testing::Test {
protected:
    void SetUp() override
    {
        devserver::World world;
        std::vector<std::string> errors;
        ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
        server = std::make_unique<devserver::DevServer>(std::move(world), devtest::testSalts(),
                                                        [](const std::string&) {});
        std::string error;
        ASSERT_TRUE(server->start(error)) << error;
        // The port is asked for only after start() has succeeded; the login needs both the running
        // server and the connected client, so it comes last.
        client = std::make_unique<devtest::GameClient>(server->gamePort());
        ASSERT_TRUE(client->connected());
        devtest::login(*server, *client, "veteran", "seasoned40");
    }
    Reply call(uint16_t id, uint16_t replyId, const std::function<void(SerBuffer&)>& write = nullptr)
    {
        // Frames that arrive before the reply are dropped, so a test that checks pushes calls
        // devtest::exchange itself. When nothing arrives the caller gets a default Reply.
        std::vector<Reply> frames = devtest::exchange(*client, id, replyId, write);
        return frames.empty() ? Reply() : std::move(frames.back());
    }

    // Declared before the client, so it is destroyed after it: the connection closes while the
    // server still exists.
    std::unique_ptr<devserver::DevServer> server;
    std::unique_ptr<devtest::GameClient> client;
};

TEST_F(PvpActions, RobbingATreasureListsThePlayersHoldingItsPiecesAndAnUnknownTreasureIsRefused)
{
    Reply r = call(10920, 10921, [](SerBuffer& b) { b.WriteUINT16(1); });
    ASSERT_EQ(1u, take<uint8_t>(r));
    ASSERT_EQ(2u, take<uint16_t>(r));
    // One record: role id, male, level, name, title, power, extra, piece.
    EXPECT_EQ(20012u, take<uint32_t>(r));
    EXPECT_EQ(0u, take<uint8_t>(r));
    EXPECT_EQ(48u, take<uint16_t>(r));
    EXPECT_EQ("墨川", devtest::readString(r.buffer));
    EXPECT_EQ(1u, take<uint8_t>(r));
    EXPECT_EQ(54000u, take<uint64_t>(r));
    take<uint32_t>(r);
    EXPECT_EQ(4202u, take<uint16_t>(r)) << "a piece of treasure 1";
    // Matches only if the first record was read to its exact end, so it also checks the layout
    // listed above.
    EXPECT_EQ(20013u, take<uint32_t>(r));

    Reply unknown = call(10920, 10921, [](SerBuffer& b) { b.WriteUINT16(99); });
    EXPECT_EQ(4u, take<uint8_t>(unknown)) << "失败-未知原因";
}

TEST_F(PvpActions, ARobTakesOneRobAndAWonFightPutsThePieceInTheBagAndPaysItsBadges)
{
    // The veteran has 12 robs and 9000 badges; the sample replay is a win.
    std::vector<Reply> frames = devtest::exchange(*client, 10915, 10916, [](SerBuffer& b) {
        b.WriteUINT32(20012);
        b.WriteUINT16(4202);
    });
    ASSERT_FALSE(frames.empty());
    int robs = -1, pieces = 0;
    uint32_t badges = 0;
    for (Reply& frame : frames) {
        // The pushes come ahead of the 10916 reply, the two counts with their new value first: 12
        // robs less 1 are 11, and 9000 badges plus 20 are 9020.
        if (frame.id == 10117) robs = take<uint8_t>(frame);
        if (frame.id == 10110) badges = take<uint32_t>(frame);
        if (frame.id == 10613) {
            ASSERT_EQ(1u, take<uint16_t>(frame)) << "one new record";
            take<uint64_t>(frame);
            pieces += take<uint16_t>(frame) == 4202 ? 1 : 0;
        }
    }
    EXPECT_EQ(11, robs) << "one rob taken, and pushed";
    EXPECT_EQ(9020u, badges) << "a won rob pays 20 badges";
    EXPECT_EQ(1, pieces) << "the piece goes into the bag";
    Reply& reply = frames.back();
    ASSERT_EQ(10916u, reply.id);
    take<uint32_t>(reply);
    ASSERT_EQ(1u, take<uint8_t>(reply));
    ASSERT_GE(reply.buffer.remaining(), 2u);
    // The reply ends with the piece taken.
    const size_t rest = reply.buffer.remaining();
    // The fight between the result and the piece is not parsed here, so all the rest is read and
    // only the last two bytes count: 16 and 106, high byte first, are 16 * 256 + 106 = 4202.
    std::vector<uint8_t> tail(rest);
    for (size_t i = 0; i < rest; ++i) tail[i] = take<uint8_t>(reply);
    EXPECT_EQ(4202u, static_cast<unsigned>(tail[rest - 2] << 8 | tail[rest - 1]));

    // The robs left are the role's: the next target list still comes, and the
    // next rob counts down from 11.
    std::vector<Reply> again = devtest::exchange(*client, 10915, 10916, [](SerBuffer& b) {
        b.WriteUINT32(20013);
        b.WriteUINT16(4204);
    });
    int robsAgain = -1;
    for (Reply& frame : again)
        if (frame.id == 10117) robsAgain = take<uint8_t>(frame);
    EXPECT_EQ(10, robsAgain);
}

TEST_F(PvpActions, ARobFieldsTheLineupAgainstTheTargetsTeamAndIsFiledAsTheNewestRobberyReport)
{
    std::vector<Reply> frames = devtest::exchange(*client, 10915, 10916, [](SerBuffer& b) {
        b.WriteUINT32(20012);
        b.WriteUINT16(4202);
    });
    ASSERT_FALSE(frames.empty());
    Reply& reply = frames.back();
    ASSERT_EQ(10916u, reply.id);
    EXPECT_EQ(20012u, take<uint32_t>(reply));
    ASSERT_EQ(1u, take<uint8_t>(reply));
    take<uint16_t>(reply);
    const devtest::FightBody fight = devtest::readFightBody(reply);
    size_t own = 0, theirs = 0;
    // A seat's sign tells the side: above 0 is the robber's lineup, the rest the target's team.
    for (const devtest::FightSeat& seat : fight.seats) (seat.position > 0 ? own : theirs) += 1;
    EXPECT_EQ(4u, own) << "the veteran's four standing generals";
    EXPECT_EQ(5u, theirs) << "墨川's own team of five";

    // This frame follows the reply, and exchange() stops at the reply, so it has to be received on
    // its own before the next call.
    Reply unread;
    ASSERT_TRUE(client->receive(unread));
    ASSERT_EQ(11531u, unread.id) << "the unread count follows the rob";
    EXPECT_EQ(5u, take<uint8_t>(unread));
    Reply reports = call(11501, 11502, [](SerBuffer& b) {
        b.WriteUINT8(5);
        b.WriteUINT64(0);
    });
    EXPECT_EQ(5u, take<uint8_t>(reports));
    take<uint8_t>(reports);
    ASSERT_GE(take<uint16_t>(reports), 1u);
    // Only the first row is read: the rob just made must head the list, ahead of older reports.
    take<uint64_t>(reports);
    EXPECT_EQ(0u, take<uint8_t>(reports)) << "\"你从%s手中抢到了%s\"";
    EXPECT_EQ("墨川", devtest::readString(reports.buffer));
    EXPECT_EQ(20012u, take<uint32_t>(reports));
    take<uint32_t>(reports);
    EXPECT_EQ(4202u, take<uint16_t>(reports)) << "the piece robbed";
}

TEST_F(PvpActions, ARobsPushTellsWhenTheNextRobComesBackAndALaterRobKeepsThatSecond)
{
    // Returns the second the 10117 push carries after its count of robs, or 0 when no such push
    // came, which the first check below then fails.
    auto robPush = [this](uint32_t roleId, uint16_t piece) {
        std::vector<Reply> frames = devtest::exchange(*client, 10915, 10916, [&](SerBuffer& b) {
            b.WriteUINT32(roleId);
            b.WriteUINT16(piece);
        });
        for (Reply& frame : frames)
            if (frame.id == 10117) {
                take<uint8_t>(frame);
                return take<uint32_t>(frame);
            }
        return uint32_t{0};
    };
    // The clock is read before the request and again after the push, so the bounds hold even when
    // the second turns over in between.
    const uint32_t before = devserver::systemNow();
    const uint32_t due = robPush(20012, 4202);
    EXPECT_GT(due, before) << "a countdown, not 00:00";
    EXPECT_LE(due, devserver::systemNow() + devserver::kPlunderRecoverySeconds);
    // The second rob must not start the interval anew; that would put off the rob that is already
    // on its way.
    EXPECT_EQ(due, robPush(20013, 4204)) << "the rob already coming back keeps its second";
}

TEST(PlunderRecovery, RobsComeBackOneAnIntervalUpToTheCapAndAFullCountHasNoneDue)
{
    constexpr uint32_t kStep = devserver::kPlunderRecoverySeconds;
    struct Case {
        const char* name;
        uint8_t robs;
        uint32_t due;
        uint32_t now;
        uint8_t robsAfter;
        uint32_t dueAfter;
        bool grew;
    };
    // In the third row one rob comes at 1000 and one at 1000 + kStep, so 11 becomes 13 and the
    // next is due at 1000 + 2 * kStep. In the fourth the count stops at 15 after one gain though
    // more intervals have passed, and 0 marks that none is due. A count above the limit, 16, is
    // kept and only its due time cleared, which does not count as growth.
    const Case cases[] = {
            {"not yet due", 11, 1000, 999, 11, 1000, false},
            {"due now", 11, 1000, 1000, 12, 1000 + kStep, true},
            {"two intervals late", 11, 1000, 1000 + kStep, 13, 1000 + 2 * kStep, true},
            {"the last one fills the count", 14, 1000, 1000 + 5 * kStep, 15, 0, true},
            {"filled by a purchase", 16, 1000, 999, 16, 0, false},
            {"none due yet", 11, 0, 5000, 11, 0, false},
    };
    for (const Case& c : cases) {
        devserver::Role role;
        role.plunder = c.robs;
        role.plunderDue = c.due;
        EXPECT_EQ(c.grew, devserver::regainPlunders(role, c.now)) << c.name;
        EXPECT_EQ(c.robsAfter, role.plunder) << c.name;
        EXPECT_EQ(c.dueAfter, role.plunderDue) << c.name;
    }
    devserver::Role full;
    full.plunder = devserver::kPlundersMax;
    EXPECT_EQ(0u, devserver::plunderDue(full, 100));
    // Asking starts the countdown when none runs and stores it in the role, which is why the
    // second call with a later time gives the same answer.
    devserver::Role robbed;
    robbed.plunder = 3;
    EXPECT_EQ(100 + kStep, devserver::plunderDue(robbed, 100));
    EXPECT_EQ(100 + kStep, devserver::plunderDue(robbed, 400)) << "kept until it comes back";
}

TEST_F(PvpActions, AWonRobTakesThePieceFromTheTargetWhoIsNoLongerListedNorRobbedOfItAgain)
{
    // Hands back all frames, because the refusal below is shown by the 10117 push that is missing
    // from them.
    auto rob = [this](uint32_t roleId, uint16_t piece) {
        return devtest::exchange(*client, 10915, 10916, [&](SerBuffer& b) {
            b.WriteUINT32(roleId);
            b.WriteUINT16(piece);
        });
    };
    // Reads each record to its end although only the role id is kept; a field left out would shift
    // the ids after it. A result other than 1 gives an empty list.
    auto listedFor = [this](uint16_t composeId) {
        Reply r = call(10920, 10921, [&](SerBuffer& b) { b.WriteUINT16(composeId); });
        std::vector<uint32_t> holders;
        if (take<uint8_t>(r) != 1) return holders;
        const uint16_t n = take<uint16_t>(r);
        for (uint16_t i = 0; i < n; ++i) {
            holders.push_back(take<uint32_t>(r));
            take<uint8_t>(r);
            take<uint16_t>(r);
            devtest::readString(r.buffer);
            take<uint8_t>(r);
            take<uint64_t>(r);
            take<uint32_t>(r);
            take<uint16_t>(r);
        }
        return holders;
    };
    ASSERT_EQ((std::vector<uint32_t>{20012, 20013}), listedFor(1));
    ASSERT_FALSE(rob(20012, 4202).empty());  // the sample replay is a win
    EXPECT_EQ((std::vector<uint32_t>{20013}), listedFor(1)) << "墨川 lost the piece the rob took";
    EXPECT_EQ((std::vector<uint32_t>{20014}), listedFor(2)) << "other treasures' holders stay";

    // Robbing the same piece again is refused without taking a rob.
    std::vector<Reply> again = rob(20012, 4202);
    ASSERT_FALSE(again.empty());
    for (const Reply& frame : again) EXPECT_NE(10117u, frame.id) << "no rob taken";
    Reply& refused = again.back();
    ASSERT_EQ(10916u, refused.id);
    EXPECT_EQ(20012u, take<uint32_t>(refused));
    EXPECT_EQ(3u, take<uint8_t>(refused)) << "the piece is no longer held";
}

TEST_F(PvpActions, TheKingTournamentsSignUpIsTakenWhileOpenAndLaterStatesSayJoined)
{
    // 12102: u32 begin, u8 state, u8 round, u16 score, u32 period, string
    // champion, u16 last rank, u8 buffer level, u8 joined (1) or not (2).
    Reply fresh = call(12101, 12102);
    take<uint32_t>(fresh);
    EXPECT_EQ(1u, take<uint8_t>(fresh)) << "the sample's sign-up is open";
    take<uint8_t>(fresh);
    take<uint16_t>(fresh);
    take<uint32_t>(fresh);
    devtest::readString(fresh.buffer);
    take<uint16_t>(fresh);
    take<uint8_t>(fresh);
    EXPECT_EQ(2u, take<uint8_t>(fresh)) << "not joined yet";

    Reply signUp = call(12110, 12111);
    EXPECT_EQ(1u, take<uint8_t>(signUp)) << "报名成功";

    // Asked again rather than read from the sign-up's answer, to show that the server kept the
    // sign-up: the flag goes from 2 to 1.
    Reply after = call(12101, 12102);
    take<uint32_t>(after);
    take<uint8_t>(after);
    take<uint8_t>(after);
    take<uint16_t>(after);
    take<uint32_t>(after);
    devtest::readString(after.buffer);
    take<uint16_t>(after);
    take<uint8_t>(after);
    EXPECT_EQ(1u, take<uint8_t>(after)) << "joined";
}

TEST_F(PvpActions, TheChampionshipsSignUpIsTakenOnceAndTheStateSaysSigned)
{
    // Success is 0 here, unlike the king tournament's sign-up, which answers 1.
    Reply first = call(12910, 12911);
    EXPECT_EQ(0u, take<uint8_t>(first)) << "signed";
    Reply again = call(12910, 12911);
    EXPECT_EQ(4u, take<uint8_t>(again)) << "已经报名";
    // The flag stands after a byte, a 32-bit and a 16-bit field, so 7 bytes are read first.
    Reply state = call(12920, 12921, [](SerBuffer& b) { b.WriteUINT8(0); });
    take<uint8_t>(state);
    take<uint32_t>(state);
    take<uint16_t>(state);
    EXPECT_EQ(1u, take<uint8_t>(state)) << "IsSign";
}

TEST_F(PvpActions, TheKingTournamentsLastPeriodHasItsRanksAndFightsWhichReplayAsListed)
{
    // The page names 岚峰 the last champion and the veteran's last result 32.
    Reply ranks = call(12160, 12161, [](SerBuffer& b) {
        // 1 asks for the last period; the request at the end of this test sends 2 for the current
        // one.
        b.WriteUINT8(1);
        b.WriteUINT16(0);
        b.WriteUINT8(64);
    });
    take<uint8_t>(ranks);
    const uint16_t rows = take<uint16_t>(ranks);
    ASSERT_EQ(32u, rows);
    std::vector<std::string> names;
    for (uint16_t i = 0; i < rows; ++i) {
        take<uint32_t>(ranks);
        // Each row holds a counted list of 16-bit values between the role id and the name; the
        // count decides how far to read, so the list cannot be skipped by a fixed width.
        for (uint16_t n = take<uint16_t>(ranks); n > 0; --n) take<uint16_t>(ranks);
        names.push_back(devtest::readString(ranks.buffer));
    }
    EXPECT_EQ("岚峰", names.front());
    EXPECT_EQ("石岳", names.back());

    Reply fights = call(12150, 12151, [](SerBuffer& b) {
        b.WriteUINT8(1);
        b.WriteUINT8(3);
        b.WriteUINT16(0);
        b.WriteUINT8(64);
    });
    const uint16_t count = take<uint16_t>(fights);
    ASSERT_EQ(7u, count) << "the quarter-finals, the semi-finals and the final";
    std::vector<std::pair<uint8_t, uint64_t>> listed;
    std::string finalWinner;
    for (uint16_t i = 0; i < count; ++i) {
        const std::string first = devtest::readString(fights.buffer);
        const std::string second = devtest::readString(fights.buffer);
        // The low 7 bits give the stage, 1 being the final, and the top bit is set when the
        // first-named player won: 0x81 is a final won by the first, 0x01 one won by the second.
        const uint8_t type = take<uint8_t>(fights);
        listed.emplace_back(type, take<uint64_t>(fights));
        if ((type & 0x7F) == 1) finalWinner = (type & 0x80) ? first : second;
    }
    EXPECT_EQ("岚峰", finalWinner) << "the champion the page names";
    EXPECT_EQ(1, listed.front().first & 0x7F) << "the final first, as the report list reads the stages";
    for (const auto& [type, id] : listed) {
        // id is copied into a capture of its own because a structured binding cannot be captured
        // by name before C++20. The replay's result must agree with the top bit of the listed
        // type.
        Reply replay = call(12140, 12141, [id = id](SerBuffer& b) { b.WriteUINT64(id); });
        EXPECT_EQ((type & 0x80) ? 1 : 0, devtest::readFightBody(replay).result) << "replay " << id;
    }
    // This period has fought nothing yet.
    Reply current = call(12160, 12161, [](SerBuffer& b) {
        b.WriteUINT8(2);
        b.WriteUINT16(0);
        b.WriteUINT8(64);
    });
    take<uint8_t>(current);
    EXPECT_EQ(0u, take<uint16_t>(current));
}

TEST_F(PvpActions, AFinishedMatchOfTheEmperorBracketListsItsGamesWhichReplay)
{
    // Match 1: the bracket's first two players; 岚峰 went on.
    Reply r = call(12807, 12808, [](SerBuffer& b) { b.WriteUINT8(1); });
    ASSERT_EQ(3u, take<uint16_t>(r));
    std::vector<uint8_t> wins;
    uint64_t replayId = 0;
    for (int game = 0; game < 3; ++game) {
        EXPECT_EQ("岚峰", devtest::readString(r.buffer));
        EXPECT_EQ("林溪", devtest::readString(r.buffer));
        wins.push_back(take<uint8_t>(r));
        // Ends up as the third game's id, from which the ids of all three are built below.
        replayId = take<uint64_t>(r);
    }
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 1}), wins) << "the winner takes two of three";

    // The final: the two who reached it.
    Reply final = call(12807, 12808, [](SerBuffer& b) { b.WriteUINT8(7); });
    ASSERT_EQ(3u, take<uint16_t>(final));
    EXPECT_EQ("岚峰", devtest::readString(final.buffer));
    EXPECT_EQ("若澜", devtest::readString(final.buffer));

    // A position outside the bracket has no fights ("本轮尚未结束").
    Reply none = call(12807, 12808, [](SerBuffer& b) { b.WriteUINT8(9); });
    // The final is match 7, so 9 lies past the bracket; the answer is an empty list and not
    // silence.
    EXPECT_EQ(0u, take<uint16_t>(none));

    // A game replays as a fight record between the two, won as its row says.
    Reply replay = call(12817, 12818, [replayId](SerBuffer& b) { b.WriteUINT64(replayId); });
    EXPECT_GT(replay.buffer.remaining(), 16u);
    std::vector<uint8_t> replayed;
    for (uint64_t game = 1; game <= 3; ++game) {
        // The low byte of a replay id is the game's number within its match. Clearing it and
        // putting in 1, 2 and 3 gives the ids of the three games in order, so the results can be
        // compared with wins.
        const uint64_t id = (replayId & ~uint64_t{0xFF}) | game;
        Reply fight = call(12817, 12818, [id](SerBuffer& b) { b.WriteUINT64(id); });
        const devtest::FightBody body = devtest::readFightBody(fight);
        size_t first = 0;
        for (const devtest::FightSeat& seat : body.seats) first += seat.position > 0 ? 1 : 0;
        EXPECT_EQ(6u, first) << "岚峰's team of six, game " << game;
        replayed.push_back(body.result);
    }
    EXPECT_EQ(wins, replayed);
}

}  // namespace devserverpvpactions
