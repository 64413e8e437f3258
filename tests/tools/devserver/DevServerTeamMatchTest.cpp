/*
 * Drives a development server's team match through a logged-in game socket and checks the replies
 * field by field. Both fixtures build the same world text and differ only in whether the match is
 * open; gtest constructs a fresh fixture per test, so diamonds, energy and team order spent in one
 * test never reach the next. The replies are read with a moving position, so the reads have to
 * follow the wire order exactly, and a skipped field shifts everything after it. Requests that
 * should go unanswered are sent without waiting, and the next call then has to receive its own
 * reply.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devtest::Reply;
using devtest::take;

/// The test world with a 3v3 match (open or closed), two mates, six rivals, a
/// ladder of two, one 1V3 report and a recorded fight.
std::string teamMatchWorld(bool open) {
    // The text holds bare top-level members with no outer braces, because worldWith splices it in
    // before the closing brace of the base world. The "open" value is pasted in as a JSON literal,
    // hence the words true and false.
    return devtest::worldWith(std::string(R"(  "team_match": { "open": )") + (open ? "true" : "false") + R"(,
    "closes_in": 7200, "opens_in": 3600, "rank": 20, "score": 100, "free_refreshes": 1, "refresh_price": 100,
    "mates": [ { "role_id": 701, "name": "Mira", "level": 30, "power": 3000 },
               { "role_id": 702, "name": "Tov", "male": 1, "level": 31, "power": 3100 } ],
    "rivals": [ { "role_id": 801, "name": "R1", "power": 1 }, { "role_id": 802, "name": "R2", "power": 2 },
                { "role_id": 803, "name": "R3", "power": 3 }, { "role_id": 804, "name": "R4", "power": 4 },
                { "role_id": 805, "name": "R5", "power": 5 }, { "role_id": 806, "name": "R6", "power": 6 } ],
    "ladder": [ { "role_id": 901, "name": "Top", "level": 60, "power": 9000, "score": 900 },
                { "role_id": 902, "name": "Next", "level": 59, "power": 8000, "score": 800 } ],
    "reports": [ { "won": 1, "age": 60, "win_name": "Next", "god_name": "Top" } ] },
  "arena": { "rank": 16, "players": [ { "role_id": 301, "name": "Odo", "rank": 17 } ],
    "fight": { "hex": "00 0F 00 2A 35  01  00 01  00 00  00 00  01  00 00" } })");
}

/// Skips one member's fields and answers its name.
std::string memberName(Reply& r) {
    // The fixed fields before the name add up to 20 bytes. Their sizes must match the wire
    // exactly, or readString would take its length from the wrong bytes.
    r.buffer.m_nReadPos += 4 + 8 + 1 + 1 + 4 + 2;
    return devtest::readString(r.buffer);
}

// Reads a 16-bit count and then that many members, leaving the position after the last one, so two
// teams in one body are read by two calls in wire order. With withDead each member is followed by
// one more byte, which has to be consumed to reach the next member.
std::vector<std::string> team(Reply& r, bool withDead = false) {
    std::vector<std::string> names;
    const uint16_t count = take<uint16_t>(r);
    for (uint16_t i = 0; i < count; ++i) {
        names.push_back(memberName(r));
        if (withDead) take<uint8_t>(r);
    }
    return names;
}

// Logged in as Ivo while the match is open, so fights and refreshes are accepted.
class DevServerTeamMatch : public devtest::LoggedInGame {
protected:
    DevServerTeamMatch() : LoggedInGame(teamMatchWorld(true)) {}
};

// The same world with the match closed; only the "open" value differs.
class DevServerTeamMatchClosed : public devtest::LoggedInGame {
protected:
    DevServerTeamMatchClosed() : LoggedInGame(teamMatchWorld(false)) {}
};

TEST_F(DevServerTeamMatch, TheOpenMatchShowsTheRoleWithItsMatesAgainstThreeRivals) {
    Reply status = call(13531, 13532);
    EXPECT_EQ(1, take<uint8_t>(status));
    Reply open = call(13501, 13502);
    take<uint64_t>(open);
    EXPECT_EQ(20u, take<uint32_t>(open));
    EXPECT_EQ(100u, take<uint32_t>(open));
    // These two bytes are the free refreshes left, the own team's first and the opposing team's
    // second. Both start at the world's free_refreshes of 1.
    EXPECT_EQ(1, take<uint8_t>(open));
    EXPECT_EQ(1, take<uint8_t>(open));
    EXPECT_EQ((std::vector<std::string>{"Ivo", "Mira", "Tov"}), team(open));
    EXPECT_EQ((std::vector<std::string>{"R1", "R2", "R3"}), team(open));
    // The world gives 7200 as a span from now, while the reply must hold something larger, so
    // echoing the setting would fail. The exact value depends on the clock and is not compared.
    EXPECT_GT(take<uint32_t>(open), 7200u);
    EXPECT_EQ(0u, open.buffer.remaining());
}

TEST_F(DevServerTeamMatch, RefreshesSpendTheFreeOneThenDiamondsAndTheOrderIsKept) {
    // Neither of these two may be answered with 13506: the call below takes the first 13506 that
    // arrives and expects it to name team 2.
    client->send(13505, [](SerBuffer& b) { b.WriteUINT8(3); });  // no such team
    client->send(13505, nullptr);                                  // no team
    Reply other = call(13505, 13506, [](SerBuffer& b) { b.WriteUINT8(2); });
    EXPECT_EQ(2, take<uint8_t>(other));
    EXPECT_EQ(0, take<uint8_t>(other));
    EXPECT_EQ((std::vector<std::string>{"R4", "R5", "R6"}), team(other));

    // Swaps places 1 and 3 of the own team, so Ivo, Mira, Tov becomes Tov, Mira, Ivo, which the
    // reopened match confirms below.
    Reply moved = call(13519, 13520, [](SerBuffer& b) { b.WriteUINT8(1); b.WriteUINT8(3); });
    EXPECT_EQ(0, take<uint8_t>(moved));
    // The three refused orders are a place beyond the team of three, a place swapped with itself,
    // and a body that lacks its second byte.
    for (auto write : std::vector<std::function<void(SerBuffer&)>>{
                 [](SerBuffer& b) { b.WriteUINT8(1); b.WriteUINT8(4); },
                 [](SerBuffer& b) { b.WriteUINT8(2); b.WriteUINT8(2); },
                 [](SerBuffer& b) { b.WriteUINT8(1); }}) {
        Reply refused = call(13519, 13520, write);
        EXPECT_EQ(1, take<uint8_t>(refused)) << "parameter error";
    }
    Reply open = call(13501, 13502);
    // Jumps over the 64-bit field, the rank and the score to reach the two free refresh bytes.
    open.buffer.m_nReadPos += 8 + 4 + 4;
    EXPECT_EQ(1, take<uint8_t>(open));
    EXPECT_EQ(0, take<uint8_t>(open)) << "the opposing refresh was free";
    EXPECT_EQ((std::vector<std::string>{"Tov", "Mira", "Ivo"}), team(open));

    // The own team's free refresh, then paid ones from the role's 320 diamonds
    // (300 bought, 20 bonus): the bonus ones go first, and each payment
    // pushes both counts before the answer.
    int paid = 0;
    // Round 0 is free. Rounds 1 to 3 cost 100 each and take the total from 320 to 220, 120 and 20;
    // rounds 4 to 6 find only 20 left and are refused. In round 1 the 20 bonus diamonds go first
    // and the other 80 come from the 300 bought, leaving 220.
    for (int i = 0; i < 7; ++i) {
        std::vector<Reply> frames = exchange(13505, 13506, [](SerBuffer& b) { b.WriteUINT8(1); });
        ASSERT_FALSE(frames.empty());
        if (i == 1) {
            ASSERT_EQ(3u, frames.size());
            EXPECT_EQ(10111, frames[0].id);
            EXPECT_EQ(220u, take<uint32_t>(frames[0])) << "bought diamonds pay what the bonus ones do not";
            EXPECT_EQ(10112, frames[1].id);
            EXPECT_EQ(0u, take<uint32_t>(frames[1])) << "bonus diamonds first";
        }
        Reply& own = frames.back();
        EXPECT_EQ(1, take<uint8_t>(own));
        const uint8_t result = take<uint8_t>(own);
        if (i >= 1 && result == 0) ++paid;
        if (i == 6) {
            EXPECT_EQ(1, result) << "not enough diamonds";
        }
    }
    EXPECT_EQ(3, paid) << "320 diamonds pay three refreshes of 100";
}

TEST_F(DevServerTeamMatch, AFightSpendsItsEnergyAndPaysItsExperienceAndCoinsToTheRoleBeforeTheFightsPlay) {
    // Ivo starts with 88 energy, 3400 experience and 5000 coins; each fight
    // takes one energy and adds what its answer announces (12 and 300).
    for (uint32_t fight = 1; fight <= 2; ++fight) {
        // exchange keeps the pushed frames in front of the answer, so their order can be checked.
        // After the second fight they must read 86 energy, 3424 experience and 5600 coins.
        std::vector<Reply> frames = exchange(13507, 13508);
        ASSERT_EQ(4u, frames.size()) << fight;
        EXPECT_EQ(10114, frames[0].id);
        EXPECT_EQ(88u - fight, take<uint16_t>(frames[0]));
        EXPECT_EQ(10108, frames[1].id);
        EXPECT_EQ(3400u + 12 * fight, take<uint64_t>(frames[1]));
        EXPECT_EQ(10109, frames[2].id);
        EXPECT_EQ(5000u + 300 * fight, take<uint32_t>(frames[2]));
        Reply& answer = frames[3];
        EXPECT_EQ(1, take<uint8_t>(answer));
        EXPECT_EQ(300u, take<uint32_t>(answer));
        EXPECT_EQ(12u, take<uint32_t>(answer));
    }
    // A refusal changes nothing and pushes nothing.
    std::vector<Reply> refused = exchange(13507, 13522, [](SerBuffer& b) { b.WriteUINT8(1); });
    ASSERT_EQ(1u, refused.size());
}

TEST_F(DevServerTeamMatch, AFightPlaysThreeRecordedFightsAndIsListedAmongTheOwnReports) {
    Reply bad = call(13507, 13522, [](SerBuffer& b) { b.WriteUINT8(1); });
    EXPECT_EQ(2, take<uint8_t>(bad)) << "a body where none belongs is a data error";

    // This call drops the energy, experience and coin pushes and keeps only the 13508 answer.
    Reply fought = call(13507, 13508);
    EXPECT_EQ(1, take<uint8_t>(fought));
    EXPECT_EQ(300u, take<uint32_t>(fought));  // coins before experience
    EXPECT_EQ(12u, take<uint32_t>(fought));
    EXPECT_EQ(5u, take<uint32_t>(fought));
    EXPECT_EQ(20u, take<uint32_t>(fought));
    EXPECT_EQ(19u, take<uint32_t>(fought));
    take<uint8_t>(fought);
    take<uint8_t>(fought);
    EXPECT_EQ((std::vector<std::string>{"R1", "R2", "R3"}), team(fought, true)) << "the opposing team first";
    EXPECT_EQ((std::vector<std::string>{"Ivo", "Mira", "Tov"}), team(fought, true));
    EXPECT_EQ(3, take<uint16_t>(fought));

    Reply own = call(13516, 13517);
    ASSERT_EQ(1, take<uint16_t>(own));
    take<uint32_t>(own);
    EXPECT_EQ(1, take<uint8_t>(own));
    own.buffer.m_nReadPos += 12;
    ASSERT_EQ(3, take<uint16_t>(own));
    EXPECT_EQ("Ivo", devtest::readString(own.buffer));
    // Skips "Mira" and "Tov": a string is a 2-byte length followed by its characters, so 2 + 4 and
    // 2 + 3 bytes.
    own.buffer.m_nReadPos += 2 + 4 + 2 + 3;
    ASSERT_EQ(3, take<uint16_t>(own));
    EXPECT_EQ("R1", devtest::readString(own.buffer));
    // Skips "R2" and "R3", two lengths of 2 bytes and two characters each, to reach the list of
    // fight ids.
    own.buffer.m_nReadPos += 2 * 2 + 4;
    ASSERT_EQ(3, take<uint16_t>(own));
    const uint64_t firstFight = take<uint64_t>(own);

    // The count promises two ids but only one follows. The next call asks for a fight id taken
    // from the report above, so it must be answered with result 1.
    client->send(13525, [](SerBuffer& b) { b.WriteUINT16(2); b.WriteUINT64(1); });  // a cut list
    Reply replay = call(13525, 13526, [&](SerBuffer& b) { b.WriteUINT16(1); b.WriteUINT64(firstFight); });
    EXPECT_EQ(1, take<uint8_t>(replay));
    EXPECT_EQ(3, take<uint16_t>(replay));
    Reply missing = call(13523, 13524, [](SerBuffer& b) { b.WriteUINT16(0); });
    EXPECT_EQ(2, take<uint8_t>(missing));
}

TEST_F(DevServerTeamMatch, TheLadderReportsAndAnotherPlayersTeamAnswerFromTheData) {
    Reply ladder = call(13510, 13511);
    EXPECT_EQ(20u, take<uint32_t>(ladder));
    ASSERT_EQ(2, take<uint16_t>(ladder));
    EXPECT_EQ("Next", memberName(ladder)) << "the client reverses the rows: the last place goes first";
    EXPECT_EQ(800u, take<uint32_t>(ladder));
    // The row's place on the ladder: "Next" is second in the world's list although it is sent
    // first.
    EXPECT_EQ(2u, take<uint32_t>(ladder));
    EXPECT_EQ("Top", memberName(ladder));

    Reply reports = call(13513, 13514);
    ASSERT_EQ(1, take<uint16_t>(reports));
    EXPECT_EQ(1, take<uint8_t>(reports));
    take<uint32_t>(reports);
    EXPECT_EQ("Next", devtest::readString(reports.buffer));
    EXPECT_EQ("Top", devtest::readString(reports.buffer));
    EXPECT_EQ(3, take<uint16_t>(reports));

    client->send(13527, [](SerBuffer& b) { b.WriteUINT16(1); });  // a cut role id
    // 11 is the accid of the logged-in account in the base world, and the reply starts by
    // repeating the id asked for.
    Reply other = call(13527, 13528, [](SerBuffer& b) { b.WriteUINT32(11); });
    EXPECT_EQ(11u, take<uint32_t>(other));
}

TEST_F(DevServerTeamMatchClosed, TheClosedMatchShowsTheLadderTopAndRefusesFightsAndRefreshes) {
    Reply status = call(13531, 13532);
    EXPECT_EQ(0, take<uint8_t>(status));
    // The request is the one that opens the match, but a closed match answers it with 13504 and a
    // different layout.
    Reply closed = call(13501, 13504);
    take<uint64_t>(closed);
    EXPECT_EQ(100u, take<uint32_t>(closed)) << "points before rank";
    EXPECT_EQ(20u, take<uint32_t>(closed));
    EXPECT_GT(take<uint32_t>(closed), 3600u);
    // Here the ladder comes in its own order, first place first, unlike the reversed rows of
    // 13511.
    EXPECT_EQ((std::vector<std::string>{"Top", "Next"}), team(closed));
    Reply fight = call(13507, 13522);
    EXPECT_EQ(4, take<uint8_t>(fight));
    Reply refresh = call(13505, 13506, [](SerBuffer& b) { b.WriteUINT8(1); });
    EXPECT_EQ(1, take<uint8_t>(refresh));
    // Result 2 tells a closed match apart from result 1, which an open match gives when diamonds
    // run short.
    EXPECT_EQ(2, take<uint8_t>(refresh));
}

}  // namespace
