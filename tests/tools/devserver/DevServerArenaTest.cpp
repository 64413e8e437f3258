/*
 * Checks the dev server's arena ladder: challenges, the pushes and reports they cause, stored
 * fights, and the ladder data itself. The fixtures play as Ivo against worlds built from
 * arenaWorld, the second with line-ups added so that a real fight is put together. A won challenge
 * answers with 10805 and then sends further frames unasked, so the tests must take those off the
 * connection in order before they count the frames of a later request. The data tests at the end
 * need no connection: they read the sample world or parse malformed ones and check the result
 * directly.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using devtest::Reply;

/// A won 10805 frame with an empty fight and new rank 0 (15 bytes).
constexpr const char* kFight = "00 0F 00 2A 35  01  00 01  00 00  00 00  01  00 00";
/// A 10810 frame with an empty fight (11 bytes).
constexpr const char* kReplay = "00 0B 00 2A 3A  01  00 00  00 00  01";

/// The test world's ladder: Ivo at 16 (14 challenges left), Tam at 12,
/// Odo at 17 and Pim at 3; two stored top-eight fights.
std::string arenaWorld() {
    // The first literal is wrapped in a std::string because two character pointers cannot be
    // joined with +. The pieces put kFight and kReplay between the quotes of their hex members, so
    // the frames are written down once.
    return devtest::worldWith(std::string(R"(  "arena": {
    "rank": 16,
    "players": [
      { "role_id": 301, "name": "Odo", "male": 1, "level": 20, "title": 1, "power": 900, "rank": 17, "head": 20000011 },
      { "role_id": 302, "name": "Tam", "male": 0, "level": 33, "title": 2, "power": 7000, "rank": 12 },
      { "role_id": 303, "name": "Pim", "rank": 3 }
    ],
    "fight": { "hex": ")") + kFight + R"(" },
    "replays": [
      { "id": 71, "first": "Tam", "second": "Pim", "first_number": 4, "second_number": 2, "age": 86400 },
      { "id": 72, "first": "Pim", "second": "Odo" }
    ],
    "replay": { "hex": ")" + kReplay + R"(" }
  })");
}

class DevServerArena : public devtest::LoggedInGame {
protected:
    DevServerArena() : LoggedInGame(arenaWorld()) {}

    static std::function<void(SerBuffer&)> target(uint32_t roleId, uint16_t rank) {
        return [=](SerBuffer& b) {
            b.WriteUINT32(roleId);
            b.WriteUINT16(rank);
        };
    }
    // Reads an unsigned field of 1, 2 or 4 bytes, and 8 for any other width, and widens it so that
    // one comparison type serves all fields. A body that is too short fails the test but does not
    // stop it.
    static uint64_t read(Reply& r, int width) {
        uint64_t v = 0;
        bool ok = false;
        switch (width) {
            case 1: { uint8_t x = 0; ok = r.buffer.ReadUINT8(&x); v = x; break; }
            case 2: { uint16_t x = 0; ok = r.buffer.ReadUINT16(&x); v = x; break; }
            case 4: { uint32_t x = 0; ok = r.buffer.ReadUINT32(&x); v = x; break; }
            default: ok = r.buffer.ReadUINT64(&v); break;
        }
        EXPECT_TRUE(ok);
        return v;
    }
    /// The list as {own rank, [rank, role id, name]...}.
    std::pair<uint64_t, std::vector<std::string>> list() {
        // The single bytes, the u64 power and the closing u32 of a row are read only to get past
        // them. Turning rank, id and name into one string lets a test compare the whole ladder,
        // order included, with a list of literals.
        Reply r = call(10801, 10802);
        const uint64_t own = read(r, 2);
        std::vector<std::string> rows;
        const uint64_t count = read(r, 2);
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t id = read(r, 4);
            read(r, 1);
            read(r, 1);
            read(r, 1);
            const std::string name = devtest::readString(r.buffer);
            read(r, 8);
            const uint64_t rank = read(r, 2);
            read(r, 4);
            rows.push_back(std::to_string(rank) + " " + std::to_string(id) + " " + name);
        }
        return {own, rows};
    }
};

TEST_F(DevServerArena, TheListHoldsTheDataBestRankFirstWithEveryField) {
    Reply r = call(10801, 10802);
    EXPECT_EQ(16u, read(r, 2));
    ASSERT_EQ(3u, read(r, 2));
    EXPECT_EQ(303u, read(r, 4));  // rank 3 first
    r.buffer.m_nReadPos += 3;
    EXPECT_EQ("Pim", devtest::readString(r.buffer));
    r.buffer.m_nReadPos += 8 + 2 + 4;
    EXPECT_EQ(302u, read(r, 4));
    EXPECT_EQ(0u, read(r, 1));
    EXPECT_EQ(33u, read(r, 1));
    EXPECT_EQ(2u, read(r, 1));
    EXPECT_EQ("Tam", devtest::readString(r.buffer));
    EXPECT_EQ(7000u, read(r, 8));
    EXPECT_EQ(12u, read(r, 2));
    EXPECT_EQ(0u, read(r, 4));
}

TEST_F(DevServerArena, AWonChallengeSwapsRanksSpendsAChallengeAndPushesTheCount) {
    std::vector<Reply> frames = exchange(10804, 10805, target(302, 12));
    ASSERT_FALSE(frames.empty());
    Reply& reply = frames.back();
    EXPECT_EQ(1u, read(reply, 1));
    EXPECT_EQ(1u, read(reply, 2));
    // The recorded frame holds the new rank 0, so the 12 read after the fight's five bytes shows
    // that the server fills in the rank for this challenge.
    reply.buffer.m_nReadPos += 5;  // the empty fight
    EXPECT_EQ(12u, read(reply, 2)) << "the new rank";
    Reply push;
    // The exchange ended at 10805, so what the server sends after it is still waiting. It has to
    // be taken here in the order sent, first the count, then the ladder, or the pushed 10802 would
    // pass for the answer to the list request below.
    ASSERT_TRUE(client->receive(push));
    EXPECT_EQ(10116, push.id);
    EXPECT_EQ(13u, read(push, 1));
    const uint64_t next = read(push, 4);
    EXPECT_GT(next, static_cast<uint64_t>(std::time(nullptr)));
    // The ladder follows unasked, so an open list shows the new ranks.
    Reply ladder;
    ASSERT_TRUE(client->receive(ladder));
    EXPECT_EQ(10802, ladder.id);
    EXPECT_EQ(12u, read(ladder, 2)) << "the own rank";

    const auto after = list();
    EXPECT_EQ(12u, after.first);
    // Ivo and Tam have traded places: Ivo went from 16 to 12 and Tam took 16. The own rank comes
    // only in the head of the list, so no row shows 12.
    EXPECT_EQ((std::vector<std::string>{"3 303 Pim", "16 302 Tam", "17 301 Odo"}), after.second);

    // Beating a worse-ranked player keeps the rank, and no ladder follows.
    std::vector<Reply> again = exchange(10804, 10805, target(301, 17));
    ASSERT_FALSE(again.empty());
    EXPECT_EQ(1u, read(again.back(), 1));
    Reply count;
    ASSERT_TRUE(client->receive(count));
    EXPECT_EQ(10116, count.id);
    std::vector<Reply> listed = exchange(10801, 10802);
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ(12u, read(listed.back(), 2));
    // This proves that no ladder was pushed. Had one been, the exchange before would have stopped
    // at it and left its real answer waiting, and that frame would arrive here ahead of 10807 and
    // make two.
    std::vector<Reply> top = exchange(10806, 10807);
    ASSERT_EQ(1u, top.size()) << "no second list was waiting";
    EXPECT_EQ(10807, top.back().id);
}

TEST_F(DevServerArena, AWinThatRaisesTheRankIsFiledAsTheNewestUnreadLadderReport) {
    // Ivo's mailbox holds no ladder report. Beating Odo (worse) files none;
    // beating Tam at 12 files "you challenged Tam and rose to 12".
    for (const auto& [roleId, rank] : std::vector<std::pair<uint32_t, uint16_t>>{{301, 17}, {302, 12}})
        exchange(10804, 10805, target(roleId, rank));
    std::vector<Reply> frames;
    // After the second challenge three frames are due: the count, the ladder and the unread count
    // 11531. The limit of three keeps the loop from waiting for a fourth, and the break ends it
    // early if 11531 comes sooner.
    for (Reply r; frames.size() < 3 && client->receive(r);) {
        frames.push_back(r);
        if (r.id == 11531) break;
    }
    ASSERT_FALSE(frames.empty());
    Reply& unread = frames.back();
    ASSERT_EQ(11531, unread.id) << "the unread count follows the ladder";
    EXPECT_EQ(4u, read(unread, 1));
    EXPECT_EQ(1u, read(unread, 2));

    Reply reports = call(11501, 11502, [](SerBuffer& b) {
        b.WriteUINT8(4);
        b.WriteUINT64(0);
    });
    EXPECT_EQ(4u, read(reports, 1));
    read(reports, 1);
    ASSERT_EQ(1u, read(reports, 2)) << "one report: the win that kept the rank files none";
    EXPECT_GT(read(reports, 8), 0u);
    EXPECT_EQ(0x90u, read(reports, 1)) << "an own challenge that rose";
    EXPECT_EQ("Tam", devtest::readString(reports.buffer));
    EXPECT_EQ(302u, read(reports, 4));
    const uint64_t filed = read(reports, 4);
    EXPECT_NEAR(static_cast<double>(std::time(nullptr)), static_cast<double>(filed), 5.0) << "filed now";
    EXPECT_EQ(12u, read(reports, 2)) << "the rank it rose to";
}

TEST_F(DevServerArena, EveryWonChallengePaysTheRoleTwentyReputationPushedBeforeTheFight) {
    // Ivo starts with 70; the stored count grows with each win.
    for (uint32_t expected : {90u, 110u}) {
        std::vector<Reply> frames = exchange(10804, 10805, target(301, 17));
        // Exactly two frames, the reputation and the reply. Odo stands below Ivo, so no ladder is
        // pushed, and the 10116 taken at the end of each round keeps the next round's count at
        // two.
        ASSERT_EQ(2u, frames.size()) << expected;
        EXPECT_EQ(10110, frames.front().id);
        EXPECT_EQ(expected, read(frames.front(), 4));
        EXPECT_EQ(0u, frames.front().buffer.remaining());
        EXPECT_EQ(1u, read(frames.back(), 1));
        Reply count;
        ASSERT_TRUE(client->receive(count));
        EXPECT_EQ(10116, count.id);
    }
    // A refused challenge pays nothing.
    std::vector<Reply> refused = exchange(10804, 10805, target(302, 11));
    ASSERT_EQ(1u, refused.size());
    EXPECT_EQ(2u, read(refused.back(), 1));
}

TEST_F(DevServerArena, UnknownPlayersMovedRanksAndShortBodiesAreRefused) {
    struct Case {
        const char* name;
        std::function<void(SerBuffer&)> body;
    };
    // A challenge names both the role and the rank the client saw. Tam stands at 12, so 11 is
    // refused as out of date, and an unknown role is refused even with 65535, the rank that finds
    // Tam in the counter-attack test. Result 2 comes alone, with no fight after it.
    const Case cases[] = {
            {"unknown role", target(999, 12)},
            {"unknown role at any rank", target(999, 65535)},
            {"rank moved", target(302, 11)},
            {"short body", [](SerBuffer& b) { b.WriteUINT32(302); }},
            {"empty body", nullptr},
    };
    for (const Case& c : cases) {
        Reply r = call(10804, 10805, c.body);
        EXPECT_EQ(10805, r.id) << c.name;
        EXPECT_EQ(2u, read(r, 1)) << c.name;
        EXPECT_EQ(0u, r.buffer.remaining()) << c.name;
    }
    EXPECT_EQ(16u, list().first);
}

TEST_F(DevServerArena, AMailReportsCounterAttackFindsThePlayerWhereverHeStands) {
    // The report does not know the rank: 65535 stands in for it.
    std::vector<Reply> frames = exchange(10804, 10805, target(302, 65535));
    Reply& reply = frames.back();
    EXPECT_EQ(1u, read(reply, 1));
    EXPECT_EQ(12u, list().first) << "Tam stood at 12";
}

TEST_F(DevServerArena, NoChallengesLeftIsResultThree) {
    for (int i = 0; i < 14; ++i) {
        // Odo at 17 is below Ivo at 16, so a win changes no rank and he stays a valid target for
        // all 14 rounds. Each round then leaves a single push to take.
        std::vector<Reply> frames = exchange(10804, 10805, target(301, 17));
        Reply push;
        ASSERT_TRUE(client->receive(push)) << i;
        ASSERT_EQ(10116, push.id);
    }
    Reply r = call(10804, 10805, target(301, 17));
    EXPECT_EQ(3u, read(r, 1));
    // No push follows a refusal: the next frame is the next request's reply.
    Reply next = call(10801, 10802);
    EXPECT_EQ(10802, next.id);
}

TEST_F(DevServerArena, TopEightRowsAndTheirReplays) {
    const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
    Reply r = call(10806, 10807);
    ASSERT_EQ(2u, read(r, 2));
    EXPECT_EQ("Tam", devtest::readString(r.buffer));
    EXPECT_EQ("Pim", devtest::readString(r.buffer));
    EXPECT_EQ(4u, read(r, 2));
    EXPECT_EQ(2u, read(r, 2));
    EXPECT_EQ(71u, read(r, 8));
    const uint64_t time = read(r, 4);
    // The row's time is the current time less the stored age of one day. The second of slack below
    // and five above allow for the clocks being read at different moments.
    EXPECT_GE(time + 1, before - 86400u);
    EXPECT_LE(time, before - 86400u + 5);

    Reply listed = call(10809, 10810, [](SerBuffer& b) { b.WriteUINT64(72); });
    EXPECT_EQ(1u, read(listed, 1));
    EXPECT_EQ(5u, listed.buffer.remaining()) << "the empty fight follows";
    // An id that is not stored, an id sent as four bytes instead of eight, and no body.
    for (const auto& body : std::vector<std::function<void(SerBuffer&)>>{
                 [](SerBuffer& b) { b.WriteUINT64(73); }, [](SerBuffer& b) { b.WriteUINT32(72); }, nullptr}) {
        Reply refused = call(10809, 10810, body);
        EXPECT_EQ(2u, read(refused, 1));
        EXPECT_EQ(0u, refused.buffer.remaining());
    }
}

/// Ivo with a line-up challenging Tam, who fields a team of two.
class DevServerArenaLineup : public devtest::LoggedInGame {
protected:
    // Adds Tam's team by finding his power and rank in the text, so this literal must match
    // arenaWorld to the space. Without a match the text stays as it is and Tam has no team. The
    // function is static because the base is built from its result, before this object exists.
    static std::string world() {
        std::string text = devtest::withIvoLineup(arenaWorld());
        const std::string tam = R"("power": 7000, "rank": 12)";
        const size_t at = text.find(tam);
        if (at != std::string::npos) text.insert(at + tam.size(), R"(, "generals": [ [13, 32, 5], [21, 30, 4] ])");
        return text;
    }
    DevServerArenaLineup() : LoggedInGame(world()) {}
};

TEST_F(DevServerArenaLineup, AChallengeFieldsTheLineupAgainstTheTargetsOwnTeam) {
    std::vector<Reply> frames = exchange(10804, 10805, [](SerBuffer& b) {
        b.WriteUINT32(302);
        b.WriteUINT16(12);
    });
    ASSERT_FALSE(frames.empty());
    Reply& reply = frames.back();
    uint8_t result = 0;
    uint16_t flag = 0;
    ASSERT_TRUE(reply.buffer.ReadUINT8(&result) && reply.buffer.ReadUINT16(&flag));
    ASSERT_EQ(1, result);
    const devtest::FightBody body = devtest::readFightBody(reply);
    devtest::expectIvoLineup(body.seats);
    ASSERT_EQ(4u, body.seats.size());
    // Each row is type, position and rank. The data writes a general as type, level, rank, so [13,
    // 32, 5] becomes type 13 with rank 5. Tam's two follow Ivo's two in the seats, and the
    // opposing side's positions are negative.
    const int expected[2][3] = {{13, -1, 5}, {21, -2, 4}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(expected[i][0], body.seats[2 + i].type) << i;
        EXPECT_EQ(expected[i][1], body.seats[2 + i].position) << i;
        EXPECT_EQ(expected[i][2], body.seats[2 + i].rank) << i;
    }
    EXPECT_EQ(1, body.result) << "won as recorded";
}

TEST_F(DevServerArenaLineup, TheReportOfAWonChallengeReplaysTheFightPlayed) {
    const auto rest = [](Reply& r, size_t keep) {
        std::vector<uint8_t> bytes;
        // Collects the bytes not yet read, except the last keep of them. The remaining count is
        // tested before the read, so a byte to be kept is never consumed.
        for (uint8_t b = 0; r.buffer.remaining() > keep && r.buffer.ReadUINT8(&b);) bytes.push_back(b);
        return bytes;
    };
    std::vector<Reply> frames = exchange(10804, 10805, [](SerBuffer& b) {
        b.WriteUINT32(302);
        b.WriteUINT16(12);
    });
    ASSERT_FALSE(frames.empty());
    Reply& won = frames.back();
    uint8_t result = 0;
    uint16_t flag = 0;
    ASSERT_TRUE(won.buffer.ReadUINT8(&result) && won.buffer.ReadUINT16(&flag));
    ASSERT_EQ(1, result);
    const std::vector<uint8_t> played = rest(won, 2);  // the new rank ends the reply
    ASSERT_FALSE(played.empty());

    Reply reports = call(11501, 11502, [](SerBuffer& b) {
        b.WriteUINT8(4);
        b.WriteUINT64(0);
    });
    uint8_t table = 0, more = 0;
    uint16_t count = 0;
    uint64_t uid = 0;
    ASSERT_TRUE(reports.buffer.ReadUINT8(&table) && reports.buffer.ReadUINT8(&more) &&
                reports.buffer.ReadUINT16(&count) && reports.buffer.ReadUINT64(&uid));
    ASSERT_EQ(1u, count) << "the win over Tam";
    // A report's fight is asked for by its uid and table, so the uid must come from the list
    // above. After the result and the fight count the reply should hold the same bytes as the
    // challenge did, which a fight worked out afresh or the recorded empty one would not promise.
    Reply replay = call(11520, 11521, [uid](SerBuffer& b) {
        b.WriteUINT64(uid);
        b.WriteUINT8(4);
    });
    uint16_t fights = 0;
    ASSERT_TRUE(replay.buffer.ReadUINT8(&result) && replay.buffer.ReadUINT16(&fights));
    ASSERT_EQ(1, result) << "the report replays";
    EXPECT_EQ(played, rest(replay, 0)) << "the fight played, Ivo's line-up against Tam's team";
}

TEST_F(DevServerArenaLineup, ComparingALadderPlayerShowsTheTeamHeFieldsAndItsDetails) {
    // {id, name, level, power, count, {rank, level, type}}: the power the ladder lists.
    Reply lineup = call(10419, 10420, [](SerBuffer& b) {
        b.WriteUINT32(302);
        b.WriteUINT16(1);
    });
    uint32_t id = 0;
    uint16_t level = 0, count = 0;
    uint64_t power = 0;
    ASSERT_TRUE(lineup.buffer.ReadUINT32(&id));
    EXPECT_EQ(302u, id);
    EXPECT_EQ("Tam", devtest::readString(lineup.buffer));
    ASSERT_TRUE(lineup.buffer.ReadUINT16(&level) && lineup.buffer.ReadUINT64(&power) && lineup.buffer.ReadUINT16(&count));
    EXPECT_EQ(33, level);
    EXPECT_EQ(7000u, power);
    ASSERT_EQ(2, count);
    // The reply turns the data's order round: [13, 32, 5] is type, level, rank there, and rank 5,
    // level 32, type 13 here.
    const uint16_t expected[2][3] = {{5, 32, 13}, {4, 30, 21}};
    for (const auto& g : expected)
        for (uint16_t field : g) {
            uint16_t value = 0;
            ASSERT_TRUE(lineup.buffer.ReadUINT16(&value));
            EXPECT_EQ(field, value);
        }
    // The details: both generals standing, grown as the role's own would be.
    Reply detail = call(10442, 10443, [](SerBuffer& b) { b.WriteUINT32(302); });
    ASSERT_TRUE(detail.buffer.ReadUINT32(&id));
    EXPECT_EQ("Tam", devtest::readString(detail.buffer));
    ASSERT_TRUE(detail.buffer.ReadUINT16(&level) && detail.buffer.ReadUINT64(&power) && detail.buffer.ReadUINT16(&count));
    EXPECT_EQ(2, count);
}

TEST(DevServerArenaData, TheSampleWorldsLadderIsWellFormed) {
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(16, world.arena.rank);
    int topTen = 0;
    int around = 0;
    for (const devserver::ArenaPlayer& p : world.arena.players) {
        topTen += p.rank <= 10;
        around += p.rank > 10;
    }
    EXPECT_EQ(10, topTen);
    EXPECT_EQ(12, around);
    EXPECT_EQ(10u, world.arena.replays.size());
    EXPECT_FALSE(world.arena.fight.empty());
    EXPECT_FALSE(world.arena.replay.empty());
}

TEST(DevServerArenaData, TheSampleWorldsTopEightAndLadderReportsLeadToItsLadder) {
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    std::map<std::string, uint16_t> rankOf;
    for (const devserver::ArenaPlayer& p : world.arena.players) rankOf[p.name] = p.rank;

    // Every rank above the role's and the twenty below it is held: at any rank
    // the role reaches by winning, the ranks it may challenge are listed.
    std::set<uint16_t> held;
    // insert reports false for a rank already in the set, so this fails when two players share
    // one. The loop after it ends before the role's own rank: at 16 it wants 1 to 15 held, and 16
    // itself must be free.
    for (const devserver::ArenaPlayer& p : world.arena.players) EXPECT_TRUE(held.insert(p.rank).second) << p.rank;
    for (uint16_t rank = 1; rank < world.arena.rank; ++rank) EXPECT_EQ(1u, held.count(rank)) << rank;
    EXPECT_EQ(0u, held.count(world.arena.rank));

    // Undone newest first, each top-eight fight finds its winner at the rank it
    // took and the loser at the winner's old one, among the ladder's top eight.
    std::map<std::string, uint16_t> state = rankOf;
    for (const devserver::ArenaReplay& r : world.arena.replays) {
        ASSERT_EQ(1u, rankOf.count(r.first)) << r.first;
        ASSERT_EQ(1u, rankOf.count(r.second)) << r.second;
        EXPECT_EQ(r.firstNumber, state[r.first]) << r.id << ": " << r.first << " took it";
        EXPECT_EQ(r.secondNumber, state[r.second]) << r.id << ": " << r.second << " fell to it";
        EXPECT_LT(r.firstNumber, r.secondNumber) << r.id;
        EXPECT_LE(r.secondNumber, 8) << r.id;
        // Swapping takes the fight back. If a winner stands at 4 and the loser at 7, the winner
        // had come from 7, so the swap gives the ladder as it was before this fight, which is the
        // state the next older one must agree with. Going through the list from oldest to newest
        // would compare with the wrong state.
        std::swap(state[r.first], state[r.second]);
    }

    // The role's ladder reports, oldest first: a defence keeps the rank above
    // the challenger's, a rise or a fall swaps with the opponent, and the last
    // one leaves the role at the data's rank.
    std::vector<devserver::MailReport> reports;
    for (const devserver::Mailbox& box : world.mail.boxes)
        for (const devserver::MailReport& r : box.reports)
            if (r.table == 4 && box.account == "veteran") reports.push_back(r);
    ASSERT_FALSE(reports.empty());
    std::sort(reports.begin(), reports.end(),
              [](const devserver::MailReport& a, const devserver::MailReport& b) { return a.ago > b.ago; });
    // 0 means that no report has been seen, so the oldest one has no earlier rank to be compared
    // with and only sets the starting point.
    uint16_t own = 0;
    for (const devserver::MailReport& r : reports) {
        ASSERT_EQ(1u, rankOf.count(r.name)) << r.name << " is on the ladder";
        // In a defence the value is the rank the role kept, so it must equal the rank carried over
        // from the report before, and the beaten challenger must stand at a larger number.
        if (r.flags == 16) {
            EXPECT_TRUE(own == 0 || own == r.value) << r.name;
            EXPECT_GT(rankOf[r.name], r.value) << r.name << " stays below after losing";
        } else {
            ASSERT_TRUE(r.flags == 0x90 || r.flags == 0xD0) << int(r.flags);
            if (own != 0) {
                // A rise from 20 to 16, for example, needs the opponent to stand at 20 now and the
                // flags to be 0x90. With 0xD0 the value must be the larger number instead. The
                // comparison of two booleans checks both directions in one line.
                EXPECT_EQ(own, rankOf[r.name]) << r.name << " took the role's old rank";
                EXPECT_EQ(r.flags == 0x90, r.value < own) << r.name << ": a rise goes up, a fall down";
            }
        }
        own = r.value;
    }
    EXPECT_EQ(world.arena.rank, own);
}

TEST(DevServerArenaData, MalformedLaddersAreRefused) {
    // The first gives no own rank. The second puts a player on the role's own rank 5, which must
    // stay free. The third differs from kFight in two bytes only, so a frame of the right length
    // is not enough. The fourth names both a hex and a file for one fight.
    const std::string bad[] = {
            R"("arena": { "players": [], "fight": { "hex": "00" } })",
            R"("arena": { "rank": 5, "players": [ { "role_id": 1, "name": "A", "rank": 5 } ], "fight": { "hex": "00 0F 00 2A 35 01 00 01 00 00 00 00 01 00 00" } })",
            R"("arena": { "rank": 5, "players": [], "fight": { "hex": "00 0F 00 27 DF 01 00 01 00 00 00 00 01 00 00" } })",
            R"("arena": { "rank": 5, "players": [], "fight": { "hex": "00 0F" , "file": "x" } })",
    };
    for (const std::string& members : bad) {
        // The world and the error list are new for each case, so an error left by an earlier one
        // cannot satisfy the check that this one was explained.
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "world.json", world, errors)) << members;
        EXPECT_FALSE(errors.empty());
    }
}

}  // namespace
