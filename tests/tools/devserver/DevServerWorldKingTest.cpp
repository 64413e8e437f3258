/*
 * Plays the World King battlefield of the development server as a logged-in role and reads the
 * answers field by field. Each fixture builds a world text and hands it to LoggedInGame; a test
 * then sends numbered requests through call, exchange or client->send and consumes the reply in
 * wire order with take, readString or a moved m_nReadPos. Sign-up, ladder places, coins and record
 * lines carry over from one request to the next within a test, so the order of the calls matters
 * as much as their bodies. Two plain tests at the middle parse world data without any connection.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using devtest::Reply;
using devtest::take;

/// The test world with a World King event whose sign-up needs `level` and
/// `vip` and stays open `signEndsIn` seconds; two fighters on its ladder.
std::string worldKingWorld(int level, int vip, int signEndsIn, bool ivoSigned = false) {
    // Ladder order is rank order: Kest stands at 1, Lune at 2, and the logged-in role comes after
    // them at 3. Lune leaves out title, head, server, hp and generals, so her row also exercises
    // the defaults. The spent attempts are written together with the signed account because the
    // parser refuses "attempts" when nobody is signed up.
    return devtest::worldWith(R"(  "worldking": { "open": true, "ends_in": 7200, "group": 4, "sign_vip": )" +
                              std::to_string(vip) + R"(, "sign_level": )" + std::to_string(level) +
                              R"(, "sign_ends_in": )" + std::to_string(signEndsIn) + R"(,
    "attempts_total": 10, "attempt_price": 12, "reset_price": 30,)" +
                              (ivoSigned ? R"( "signed": [ "ivo" ], "attempts": 3,)" : "") + R"(
    "ladder": [ { "role_id": 901, "name": "Kest", "male": 1, "level": 50, "title": 2, "power": 9000, "head": 0,
                  "server": 2, "hp": 90, "generals": [ [10, 48, 6], [11, 47, 5] ] },
                { "role_id": 902, "name": "Lune", "male": 0, "level": 45, "power": 7000 } ] })");
}

// Nobody is signed up here, and the sign-up asks level 10 and no VIP for another hour. The
// logged-in role Ivo meets that need, while the level 30 of DevServerWorldKingNeeds is too high
// for him, so his level lies between the two.
class DevServerWorldKing : public devtest::LoggedInGame {
protected:
    DevServerWorldKing() : LoggedInGame(worldKingWorld(10, 0, 3600)) {}
};

/// The same battlefield with the role signed up from the start, three of its
/// ten attempts left.
class DevServerWorldKingSigned : public devtest::LoggedInGame {
protected:
    DevServerWorldKingSigned() : LoggedInGame(worldKingWorld(10, 0, 3600, true)) {}
};

TEST_F(DevServerWorldKing, TheEventIsOpenAndTheEntranceAsksASignUpFirst) {
    // The last check of remaining() matters as much as the value: it fails when the server appends
    // a field that the reader does not expect.
    Reply open = call(13642, 13643);
    EXPECT_EQ(1, take<uint8_t>(open));
    EXPECT_EQ(0u, open.buffer.remaining());

    // One request has two possible answers: 13601 brings 13603 with the sign-up terms while the
    // role is not signed up, and 13602 with the battlefield once it is. Naming the expected id in
    // call therefore already checks the sign-up state.
    Reply sign = call(13601, 13603);
    EXPECT_EQ(0, take<uint8_t>(sign));    // VIP
    EXPECT_EQ(10, take<uint16_t>(sign));  // level
    EXPECT_EQ(0, take<uint8_t>(sign));    // not signed up
    // The data gives 3600 seconds from now, but the wire carries a point in time. The seconds sent
    // through unchanged would be exactly 3600 and fail this comparison.
    EXPECT_GT(take<uint32_t>(sign), 3600u);
    EXPECT_EQ(0u, sign.buffer.remaining());
}

TEST_F(DevServerWorldKingSigned, TheBattlefieldIsFollowedByTheNextFreeAttemptsTimeWhileAttemptsAreShort) {
    uint32_t due = 0;
    // The first round stores the restore time and the second compares with it, so a countdown that
    // started afresh on each entry would show up as soon as the clock had moved on.
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        call(13601, 13602);
        Reply push;
        // The push is a frame of its own behind the 13602 answer, so call does not return it and
        // it has to be received separately.
        ASSERT_TRUE(client->receive(push));
        ASSERT_EQ(13629, push.id);
        EXPECT_EQ(3, take<uint8_t>(push)) << "the attempts left";
        const uint32_t restore = take<uint32_t>(push);
        EXPECT_GT(restore, 1000u) << "a time to come, not the zero a player reads as due";
        if (entry == 1) {
            EXPECT_EQ(due, restore) << "the same attempt is still due";
        }
        due = restore;
        EXPECT_EQ(0u, push.buffer.remaining());
    }
}

TEST_F(DevServerWorldKing, SigningUpIsKeptAndTheNextEntryShowsTheBattlefield) {
    Reply signedUp = call(13621, 13622);
    EXPECT_EQ(0, take<uint8_t>(signedUp));
    // The second sign-up must be recognised from the state the first one left behind: the same
    // request changes its answer from 0 to 4.
    Reply again = call(13621, 13622);
    EXPECT_EQ(4, take<uint8_t>(again)) << "already signed up";

    Reply r = call(13601, 13602);
    EXPECT_EQ(1, take<uint8_t>(r));  // open
    // The end time depends on the clock, so it is read to move past its four bytes and not
    // compared.
    take<uint32_t>(r);               // end
    EXPECT_EQ(4, take<uint8_t>(r));  // group
    EXPECT_EQ(1, take<uint8_t>(r));  // signed
    EXPECT_EQ(10, take<uint8_t>(r)) << "a fresh sign-up has every attempt";
    // The rows are the two fighters of the data and the signed-up role. This is an ASSERT because
    // the reads below would run into wrong bytes with another number of rows.
    ASSERT_EQ(3, take<uint16_t>(r));
    EXPECT_EQ(901u, take<uint32_t>(r));
    EXPECT_EQ(9000u, take<uint64_t>(r));
    // Eight bytes of the row between power and name are passed over. A wrong width here would
    // shift the name and every check after it.
    r.buffer.m_nReadPos += 1 + 1 + 4 + 2;
    EXPECT_EQ("Kest", devtest::readString(r.buffer));
    EXPECT_EQ(1u, take<uint32_t>(r));   // rank
    EXPECT_EQ(2, take<uint16_t>(r));    // server
    EXPECT_EQ(90, take<uint8_t>(r));    // hp
    EXPECT_EQ(0u, take<uint32_t>(r));   // attackable
    // Lune's row is passed over up to her name: role id 4, power 8, then the same eight bytes as
    // in Kest's row.
    r.buffer.m_nReadPos += 4 + 8 + 1 + 1 + 4 + 2;
    EXPECT_EQ("Lune", devtest::readString(r.buffer));
    // The tail of a row is rank 4, server 2, hp 1 and attackable 4, eleven bytes in all, which
    // leads straight to the next row's role id.
    r.buffer.m_nReadPos += 4 + 2 + 1 + 4;
    EXPECT_EQ(11u, take<uint32_t>(r)) << "the role at the foot of the ladder";
    // The role id has just been taken, so sixteen bytes remain before the name: eight of power and
    // the eight that Kest's row skipped too.
    r.buffer.m_nReadPos += 8 + 1 + 1 + 4 + 2;
    EXPECT_EQ("Ivo", devtest::readString(r.buffer));
    EXPECT_EQ(3u, take<uint32_t>(r));
    r.buffer.m_nReadPos += 2 + 1 + 4;
    // No reset has been made since the sign-up, so its time is zero. The prices that follow differ
    // in width: two bytes for the reset, one for an attempt.
    EXPECT_EQ(0u, take<uint32_t>(r));   // reset time
    EXPECT_EQ(30, take<uint16_t>(r));   // reset price
    EXPECT_EQ(10, take<uint8_t>(r));    // attempts total
    EXPECT_EQ(12, take<uint8_t>(r));    // attempt price
    EXPECT_EQ(0u, r.buffer.remaining());
}

/// A battlefield on which another account fought from the start: three
/// attempts left and a record of its own.
class DevServerWorldKingLateSignUp : public devtest::LoggedInGame {
protected:
    static std::string world() {
        std::string text = worldKingWorld(10, 0, 3600);
        const std::string ladder = R"("ladder": [)";
        // The extra members go in just before the ladder key, so each must end in a comma. The
        // searched text has to match worldKingWorld exactly: find would otherwise return npos, and
        // insert throws on a position past the end.
        text.insert(text.find(ladder), R"("signed": [ "liora" ], "attempts": 3,
    "own_records": [ { "attack": 1, "won": 0, "enemy": "Kest", "rank": 3, "replay_id": 51, "age": 600 } ],
    )");
        return text;
    }
    DevServerWorldKingLateSignUp() : LoggedInGame(world()) {}
};

TEST_F(DevServerWorldKingLateSignUp, ARoleSigningUpLaterHasEveryAttemptAndNoFightOfItsOwn) {
    // The account signed up in the data is liora, while Ivo is the one logged in. He therefore
    // starts as a newcomer on a battlefield whose attempts and records belong to somebody else.
    Reply signedUp = call(13621, 13622);
    ASSERT_EQ(0, take<uint8_t>(signedUp));
    Reply r = call(13601, 13602);
    // Open flag, end time and group come first, six bytes, before the signed flag.
    r.buffer.m_nReadPos += 1 + 4 + 1;
    EXPECT_EQ(1, take<uint8_t>(r));  // signed
    EXPECT_EQ(10, take<uint8_t>(r)) << "the signed accounts' three attempts are not this role's";
    // The two bytes are the number of lines to pass over and the most lines to return. An empty
    // list is still answered, with a count of zero.
    Reply own = call(13623, 13624, [](SerBuffer& b) { b.WriteUINT8(0); b.WriteUINT8(20); });
    EXPECT_EQ(0, take<uint16_t>(own)) << "no fight from before the sign-up";
    EXPECT_EQ(0u, own.buffer.remaining());
}

TEST_F(DevServerWorldKingSigned, AttemptsAreBoughtAndTeamsViewedButMalformedRequestsGoUnanswered) {
    // These five go out with send, which waits for no answer. Frames arrive in order, so an answer
    // to one of them would come ahead of the purchase's answer that call expects below.
    client->send(13640, nullptr);                                       // no count
    client->send(13640, [](SerBuffer& b) { b.WriteUINT8(0); });         // no attempts
    client->send(13637, [](SerBuffer& b) { b.WriteUINT16(1); });        // a cut role id
    client->send(13637, [](SerBuffer& b) { b.WriteUINT32(777); });      // off the ladder
    client->send(13601, [](SerBuffer& b) { b.WriteUINT8(1); });         // a body where none belongs
    // Three attempts were left in the data and five are bought, so the answer carries 8. The
    // bought ones are added to the rest, and the sum may stay below the total of ten.
    Reply bought = call(13640, 13641, [](SerBuffer& b) { b.WriteUINT8(5); });
    EXPECT_EQ(0, take<uint8_t>(bought));
    EXPECT_EQ(8, take<uint8_t>(bought));

    // The answer holds two teams, the role's own first and the requested fighter's second, each
    // with id, name, level, power and a counted list of generals.
    Reply teams = call(13637, 13638, [](SerBuffer& b) { b.WriteUINT32(901); });
    EXPECT_EQ(11u, take<uint32_t>(teams));
    EXPECT_EQ("Ivo", devtest::readString(teams.buffer));
    teams.buffer.m_nReadPos += 2 + 8;
    const uint16_t own = take<uint16_t>(teams);
    // Each general takes six bytes, three numbers of two bytes. The own team is passed over by its
    // count because its size is not what this test is about.
    teams.buffer.m_nReadPos += own * 6u;
    EXPECT_EQ(901u, take<uint32_t>(teams));
    EXPECT_EQ("Kest", devtest::readString(teams.buffer));
    EXPECT_EQ(50, take<uint16_t>(teams));
    EXPECT_EQ(9000u, take<uint64_t>(teams));
    ASSERT_EQ(2, take<uint16_t>(teams));
    // The wire order is the reverse of the data's: Kest's first general is written as [10, 48, 6],
    // type, level and rank, and arrives as 6, 48, 10.
    EXPECT_EQ(6, take<uint16_t>(teams));   // rank
    EXPECT_EQ(48, take<uint16_t>(teams));  // level
    EXPECT_EQ(10, take<uint16_t>(teams));  // type
    // The second general is passed over whole; nothing may follow it.
    teams.buffer.m_nReadPos += 6;
    EXPECT_EQ(0u, teams.buffer.remaining());
}

class DevServerWorldKingNeeds : public devtest::LoggedInGame {
protected:
    // GoogleTest builds a fixture without arguments, which the defaults allow. The derived
    // fixtures pass other values so that a single need is missed at a time.
    explicit DevServerWorldKingNeeds(int level = 30, int vip = 0, int ends = 3600)
        : LoggedInGame(worldKingWorld(level, vip, ends)) {}
};

TEST_F(DevServerWorldKingNeeds, ALevelBelowTheNeedIsRefused) {
    Reply r = call(13621, 13622);
    EXPECT_EQ(1, take<uint8_t>(r));
    // Expecting 13603, the sign-up terms, proves that the refusal left no sign-up behind; a
    // signed-up role would get 13602.
    call(13601, 13603);  // still not signed up
}

class DevServerWorldKingVip : public DevServerWorldKingNeeds {
protected:
    // Level 10 is within the role's reach, as the first fixture shows, so the VIP level of 3 is
    // the need that fails and the code is 2 rather than 1.
    DevServerWorldKingVip() : DevServerWorldKingNeeds(10, 3) {}
};

TEST_F(DevServerWorldKingVip, AVipLevelBelowTheNeedIsRefused) {
    Reply r = call(13621, 13622);
    EXPECT_EQ(2, take<uint8_t>(r));
}

class DevServerWorldKingClosed : public DevServerWorldKingNeeds {
protected:
    // Level and VIP are both met and the time left is zero, which singles out code 3.
    DevServerWorldKingClosed() : DevServerWorldKingNeeds(10, 0, 0) {}
};

TEST_F(DevServerWorldKingClosed, AClosedSignUpIsRefused) {
    Reply r = call(13621, 13622);
    EXPECT_EQ(3, take<uint8_t>(r));
}

TEST(DevServerWorldKingData, ItsDataIsCheckedKeyByKey) {
    // The world the other tests use must parse first; otherwise the refusals below could come from
    // a fault in the common text and not from the member under test.
    devserver::World world = devtest::world(worldKingWorld(10, 0, 3600));
    ASSERT_EQ(2u, world.worldking.ladder.size());
    EXPECT_EQ(2u, world.worldking.ladder[0].generals.size());
    EXPECT_EQ(12, world.worldking.attemptPrice);

    // Each text holds one fault: an unknown key, an account that does not exist, a price out of
    // range, a role id used twice, hp above 100, a general with two numbers instead of three, a
    // fighter without a role id, and a number where a boolean belongs.
    const char* bad[] = {
            R"("worldking": { "colour": 1 })",
            R"("worldking": { "signed": [ "nobody" ] })",
            R"("worldking": { "attempt_price": 200 })",
            R"("worldking": { "ladder": [ { "role_id": 1, "name": "a" }, { "role_id": 1, "name": "b" } ] })",
            R"("worldking": { "ladder": [ { "role_id": 1, "name": "a", "hp": 101 } ] })",
            R"("worldking": { "ladder": [ { "role_id": 1, "name": "a", "generals": [ [1, 2] ] } ] })",
            R"("worldking": { "ladder": [ { "name": "a" } ] })",
            R"("worldking": { "open": 1 })",
            // Attempts spent and own fights with nobody signed up to have them.
            R"("worldking": { "attempts": 5, "attempts_total": 10 })",
            R"("worldking": { "own_records": [ { "attack": 1, "won": 0, "enemy": "a", "rank": 4, "replay_id": 1 } ] })",
    };
    for (const char* members : bad) {
        // World and error list are new for each text, so an error left by an earlier one cannot
        // satisfy the check.
        devserver::World w;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "world.json", w, errors)) << members;
        EXPECT_FALSE(errors.empty()) << members;
    }
}

TEST(DevServerWorldKingData, TheShippedWorldLetsTheVeteranSignUp) {
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors[0]);
    const devserver::WorldKing& k = world.worldking;
    EXPECT_FALSE(k.ladder.empty());
    for (const devserver::Account& a : world.accounts) {
        if (a.name != "veteran") continue;
        // An account may have no role, so this stops the test before the role is dereferenced.
        ASSERT_TRUE(a.role);
        EXPECT_GE(a.role->level, k.signLevel);
        EXPECT_GE(a.role->vip, k.signVip);
    }
    EXPECT_GT(k.signEndsIn, 0u);
}

}  // namespace

namespace {

TEST_F(DevServerWorldKing, AttacksAreRefusedWithTheirCodesAndCutBodiesGoUnanswered) {
    client->send(13619, [](SerBuffer& b) { b.WriteUINT32(901); });  // no rank
    // The target and its rank are right, yet the answer is 13: a missing sign-up is reported
    // before anything about the target.
    const struct {
        uint32_t roleId;
        uint16_t rank;
        int code;
    } refusals[] = {{901, 1, 13}};
    for (const auto& r : refusals) {
        Reply reply = call(13619, 13620, [&](SerBuffer& b) { b.WriteUINT32(r.roleId); b.WriteUINT16(r.rank); });
        EXPECT_EQ(r.code, take<uint8_t>(reply)) << "not signed up";
        EXPECT_EQ(0u, reply.buffer.remaining());
    }
    call(13621, 13622);
    // With the ladder Kest 1, Lune 2, Ivo 3, the codes are 6 for attacking oneself, 8 for a role
    // not on the ladder and 2 for Kest named at rank 2, where he does not stand. The last case
    // names him rightly and gets 12; the worlds below in which the same attack is fought carry a
    // recorded fight under "arena".
    const struct {
        uint32_t roleId;
        uint16_t rank;
        int code;
    } signedUp[] = {{11, 3, 6}, {777, 1, 8}, {901, 2, 2}, {901, 1, 12}};
    for (const auto& r : signedUp) {
        Reply reply = call(13619, 13620, [&](SerBuffer& b) { b.WriteUINT32(r.roleId); b.WriteUINT16(r.rank); });
        EXPECT_EQ(r.code, take<uint8_t>(reply)) << r.roleId << " at " << r.rank;
    }
}

TEST_F(DevServerWorldKing, TopFiveRankPagesGuessAndResetAnswerFromTheLadder) {
    Reply five = call(13604, 13605);
    EXPECT_EQ(3, take<uint16_t>(five)) << "two fighters and the player";
    EXPECT_EQ(901u, take<uint32_t>(five));

    client->send(13607, [](SerBuffer& b) { b.WriteUINT8(0); });  // no count
    // The first byte is an offset in rows and not a page number: starting at 1 with up to 10 rows
    // passes over Kest and returns Lune alone. A page 1 of ten rows would have been empty.
    Reply kills = call(13607, 13608, [](SerBuffer& b) { b.WriteUINT8(1); b.WriteUINT8(10); });
    ASSERT_EQ(1, take<uint16_t>(kills));
    EXPECT_EQ(902u, take<uint32_t>(kills));
    // An offset beyond the table is a well-formed request, so it is answered with an empty list,
    // unlike the cut body above.
    Reply past = call(13610, 13611, [](SerBuffer& b) { b.WriteUINT8(200); b.WriteUINT8(10); });
    EXPECT_EQ(0, take<uint16_t>(past));
    EXPECT_EQ(0u, past.buffer.remaining());

    Reply guess = call(13613, 13614);
    EXPECT_EQ(0u, take<uint32_t>(guess));
    // The side and the two counts of guesses are passed over; the list of stakes follows. It has
    // six entries although this world names none.
    guess.buffer.m_nReadPos += 1 + 4 + 4;
    EXPECT_EQ(6, take<uint16_t>(guess));

    Reply refused = call(13617, 13618);
    EXPECT_EQ(3, take<uint8_t>(refused)) << "not signed up";
    call(13621, 13622);
    Reply reset = call(13617, 13618);
    EXPECT_EQ(0, take<uint8_t>(reset));
    EXPECT_GT(take<uint32_t>(reset), 600u);
    EXPECT_EQ(3, take<uint16_t>(reset));
    client->send(13635, nullptr);
}

/// The battlefield with guess stakes, record lines and a recorded fight.
std::string worldKingRecordsWorld() {
    // The first three stakes belong to side 0 and the last three to side 1. The 6000 is there
    // because it exceeds the role's 5000 coins. Kest is the only fighter on the ladder, so Ivo
    // starts at rank 2, and the records name Lune without her having a place.
    return devtest::worldWith(R"(  "worldking": { "open": true, "sign_vip": 0, "sign_level": 1,
    "signed": [ "ivo" ],
    "ladder": [ { "role_id": 901, "name": "Kest", "level": 50, "power": 9000 } ],
    "guess_stakes": [10, 20, 6000, 40, 50, 60], "guess_odd": 2, "guess_even": 5,
    "own_records": [ { "attack": 0, "won": 1, "enemy": "Kest", "rank": 2, "replay_id": 51, "age": 90000 } ],
    "records": [ { "type": 0, "attacker": "Kest", "defender": "Lune", "streak": 3, "kills": 4, "replay_id": 61 },
                 { "type": 1, "attacker": "Lune", "defender": "Kest", "streak": 3, "kills": 1, "replay_id": 62 } ] },
  "arena": { "rank": 16, "players": [ { "role_id": 301, "name": "Odo", "rank": 17 } ],
    "fight": { "hex": "00 0F 00 2A 35  01  00 01  00 00  00 00  01  00 00" } })");
}

class DevServerWorldKingRecords : public devtest::LoggedInGame {
protected:
    DevServerWorldKingRecords() : LoggedInGame(worldKingRecordsWorld()) {}
};

TEST_F(DevServerWorldKingRecords, AGuessIsPlacedOnceOnAStakeOfItsSide) {
    client->send(13615, [](SerBuffer& b) { b.WriteUINT32(10); });                    // no side
    client->send(13615, [](SerBuffer& b) { b.WriteUINT32(10); b.WriteUINT8(2); });  // no such side
    // The order of the cases matters. 40 on side 0 and 10 on side 1 are stakes of the other side,
    // code 1; 6000 is a right stake the role cannot pay, code 2. After 20 is accepted, each
    // further guess gets 5, even 50 on side 1, which would otherwise be a right one.
    const struct {
        uint32_t stake;
        uint8_t side;
        int code;
    } guesses[] = {{40, 0, 1}, {10, 1, 1}, {6000, 0, 2}, {20, 0, 0}, {20, 0, 5}, {50, 1, 5}};
    for (const auto& g : guesses) {
        std::vector<Reply> frames =
            exchange(13615, 13616, [&](SerBuffer& b) { b.WriteUINT32(g.stake); b.WriteUINT8(g.side); });
        ASSERT_FALSE(frames.empty());
        Reply& r = frames.back();
        EXPECT_EQ(g.code, take<uint8_t>(r)) << g.stake << "/" << int(g.side);
        EXPECT_EQ(0u, r.buffer.remaining());
        if (g.code == 0) {
            ASSERT_EQ(2u, frames.size());
            EXPECT_EQ(10109, frames[0].id);
            EXPECT_EQ(4980u, take<uint32_t>(frames[0])) << "the stake leaves the 5000 coins";
        } else {
            EXPECT_EQ(1u, frames.size()) << "a refusal costs nothing";
        }
    }
    Reply info = call(13613, 13614);
    EXPECT_EQ(20u, take<uint32_t>(info));
    EXPECT_EQ(0, take<uint8_t>(info));
    // The data starts with 2 guesses on one side and 5 on the other. The accepted guess was on
    // side 0, so the first count becomes 3 and the second stays 5.
    EXPECT_EQ(3u, take<uint32_t>(info)) << "the own guess counted in";
    EXPECT_EQ(5u, take<uint32_t>(info));
    ASSERT_EQ(6, take<uint16_t>(info));
    EXPECT_EQ(10u, take<uint32_t>(info));
}

class DevServerWorldKingGuessOver : public devtest::LoggedInGame {
protected:
    DevServerWorldKingGuessOver()
        : LoggedInGame(devtest::worldWith(R"(  "worldking": { "open": true, "guess_ends_in": 0 })")) {}
};

TEST_F(DevServerWorldKingGuessOver, AGuessAfterItsTimeIsRefused) {
    // Zero seconds left means the time was over when the world started, and the late guess gets 4.
    Reply r = call(13615, 13616, [](SerBuffer& b) { b.WriteUINT32(1000); b.WriteUINT8(0); });
    EXPECT_EQ(4, take<uint8_t>(r));
    Reply info = call(13613, 13614);
    EXPECT_EQ(0u, take<uint32_t>(info)) << "no guess placed";
}

TEST_F(DevServerWorldKingRecords, EachFightPaysTheRoleTheReputationItsAnswerAnnounces) {
    // Ivo is already signed up in this world, so the request gets the answer for a repeated
    // sign-up and changes nothing.
    call(13621, 13622);
    // Ivo starts with 70 and takes rank 1 from Kest, then beats him again at rank 2.
    const struct {
        uint16_t rank;
        uint32_t reputation;
    } fights[] = {{1, 105}, {2, 140}};
    // Each win pays 35: 70 becomes 105, then 140. The first win swaps the places, so the second
    // attack must name Kest at rank 2, and the new rank stays 1 because beating someone lower
    // moves nobody.
    for (const auto& f : fights) {
        std::vector<Reply> frames =
                exchange(13619, 13620, [&](SerBuffer& b) { b.WriteUINT32(901); b.WriteUINT16(f.rank); });
        ASSERT_EQ(2u, frames.size()) << f.rank;
        // The reputation push precedes the answer and carries the new total, while the answer
        // carries the gain alone.
        EXPECT_EQ(10110, frames.front().id);
        EXPECT_EQ(f.reputation, take<uint32_t>(frames.front()));
        Reply& answer = frames.back();
        ASSERT_EQ(1, take<uint8_t>(answer));
        ASSERT_EQ(1, take<uint16_t>(answer));
        answer.buffer.m_nReadPos += 5;  // the empty fight
        EXPECT_EQ(1, take<uint16_t>(answer)) << "the new rank";
        EXPECT_EQ(35u, take<uint32_t>(answer)) << "the reputation announced";
        // Three pushes follow each fight in this order. They must be taken here, or the next
        // exchange would find them ahead of its own answer.
        for (uint16_t push : {13629, 13634, 13636}) {
            Reply after;
            ASSERT_TRUE(client->receive(after));
            EXPECT_EQ(push, after.id);
        }
    }
    // A refused attack pays nothing: the next frame is the refusal itself.
    std::vector<Reply> refused = exchange(13619, 13620, [](SerBuffer& b) { b.WriteUINT32(901); b.WriteUINT16(1); });
    ASSERT_FALSE(refused.empty());
    for (const Reply& r : refused) EXPECT_NE(10110, r.id);
    EXPECT_EQ(2, take<uint8_t>(refused.back())) << "Kest is at 2 now";
}

TEST_F(DevServerWorldKingRecords, RecordPagesListTheLinesAndTheirReplaysPlayTheRecordedFight) {
    // None of these four may be answered. The last one shows that own and global replays are
    // looked up apart: 51 exists, but as an own line, and 13632 asks for the global ones.
    client->send(13623, [](SerBuffer& b) { b.WriteUINT8(0); });                  // no count
    client->send(13630, [](SerBuffer& b) { b.WriteUINT32(51); });                // a cut id
    client->send(13630, [](SerBuffer& b) { b.WriteUINT64(999); });               // not recorded
    client->send(13632, [](SerBuffer& b) { b.WriteUINT64(51); });                // an own line's id
    Reply own = call(13623, 13624, [](SerBuffer& b) { b.WriteUINT8(0); b.WriteUINT8(20); });
    ASSERT_EQ(1, take<uint16_t>(own));
    EXPECT_EQ(0, take<uint8_t>(own));  // defended
    EXPECT_EQ(1, take<uint8_t>(own));  // won
    EXPECT_EQ("Kest", devtest::readString(own.buffer));
    EXPECT_EQ(2, take<uint16_t>(own));
    EXPECT_EQ(51u, take<uint64_t>(own));
    // The time of the fight is counted back from the clock, so it is read and not compared.
    take<uint32_t>(own);
    EXPECT_EQ(0u, own.buffer.remaining());

    Reply global = call(13625, 13626, [](SerBuffer& b) { b.WriteUINT8(0); b.WriteUINT8(20); });
    ASSERT_EQ(2, take<uint16_t>(global));
    // The data lists Lune's line last, and it comes first here, so the order is reversed on the
    // way out.
    EXPECT_EQ(1, take<uint8_t>(global)) << "newest first";
    EXPECT_EQ("Lune", devtest::readString(global.buffer));
    Reply past = call(13625, 13626, [](SerBuffer& b) { b.WriteUINT8(5); b.WriteUINT8(20); });
    EXPECT_EQ(0, take<uint16_t>(past));

    Reply replay = call(13630, 13631, [](SerBuffer& b) { b.WriteUINT64(51); });
    EXPECT_GT(replay.buffer.remaining(), 0u);
    Reply globalReplay = call(13632, 13633, [](SerBuffer& b) { b.WriteUINT64(62); });
    EXPECT_GT(globalReplay.buffer.remaining(), 0u);

    // A fight adds an own line whose replay is recorded too.
    call(13621, 13622);
    Reply fight = call(13619, 13620, [](SerBuffer& b) { b.WriteUINT32(901); b.WriteUINT16(1); });
    ASSERT_EQ(1, take<uint8_t>(fight));
    Reply after = call(13623, 13624, [](SerBuffer& b) { b.WriteUINT8(0); b.WriteUINT8(20); });
    ASSERT_EQ(2, take<uint16_t>(after));
    EXPECT_EQ(1, take<uint8_t>(after));  // attacked
    EXPECT_EQ(1, take<uint8_t>(after));  // won
    EXPECT_EQ("Kest", devtest::readString(after.buffer));
    EXPECT_EQ(1, take<uint16_t>(after)) << "the player took rank 1";
    // The server chose this id when the fight ended. It is taken from the line rather than
    // assumed, just as a client would do before asking for the replay.
    const uint64_t id = take<uint64_t>(after);
    Reply again = call(13630, 13631, [&](SerBuffer& b) { b.WriteUINT64(id); });
    EXPECT_GT(again.buffer.remaining(), 0u);
}

/// The battlefield of a role with a line-up, the target fielding a team of
/// three generals as the data gives it ([type, level, rank]).
class DevServerWorldKingLineup : public devtest::LoggedInGame {
protected:
    static std::string world() {
        std::string text = devtest::withIvoLineup(worldKingRecordsWorld());
        const std::string kest = R"("name": "Kest", "level": 50, "power": 9000)";
        const size_t at = text.find(kest);
        // Kest's generals are added right after his power, inside his ladder entry. If the wording
        // in worldKingRecordsWorld changes, nothing is inserted, and the count of five seats in
        // the test fails.
        if (at != std::string::npos)
            text.insert(at + kest.size(), R"(, "generals": [ [ 10, 50, 6 ], [ 11, 48, 5 ], [ 12, 45, 4 ] ])");
        return text;
    }
    DevServerWorldKingLineup() : LoggedInGame(world()) {}
};

TEST_F(DevServerWorldKingLineup, TheFightAndItsOwnReplayFieldTheLineupAgainstTheTargetsTeam) {
    call(13621, 13622);
    Reply fight = call(13619, 13620, [](SerBuffer& b) { b.WriteUINT32(901); b.WriteUINT16(1); });
    ASSERT_EQ(1, take<uint8_t>(fight));
    take<uint16_t>(fight);
    // The start of the fight body is kept because readFightBody moves the read position to its
    // end; the two positions then mark the bytes to compare with the replay.
    const size_t begin = fight.buffer.m_nReadPos;
    const devtest::FightBody body = devtest::readFightBody(fight);
    const std::vector<devtest::FightSeat>& seats = body.seats;
    // Two seats are Ivo's and come first; the other three are Kest's generals.
    ASSERT_EQ(5u, seats.size());
    devtest::expectIvoLineup(seats);
    // The target's seats have negative positions, counting down from -1. For i = 2 the seat holds
    // type 12 at position -3 with rank 4, as the inserted entry [12, 45, 4] says.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(10 + i, seats[2 + i].type) << i;
        EXPECT_EQ(-1 - i, seats[2 + i].position) << i;
        EXPECT_EQ(6 - i, seats[2 + i].rank) << i;
    }
    EXPECT_EQ(1, body.result) << "won as recorded";
    const std::vector<uint8_t> played(fight.buffer.m_vecData.begin() + static_cast<std::ptrdiff_t>(begin),
                                      fight.buffer.m_vecData.begin() + fight.buffer.m_nReadPos);

    Reply after = call(13623, 13624, [](SerBuffer& b) { b.WriteUINT8(0); b.WriteUINT8(20); });
    ASSERT_EQ(2, take<uint16_t>(after));
    // The newest line comes first, so its outcome, enemy and rank are passed over to reach the
    // replay id of the fight just made.
    take<uint8_t>(after);
    take<uint8_t>(after);
    devtest::readString(after.buffer);
    take<uint16_t>(after);
    const uint64_t id = take<uint64_t>(after);
    Reply replay = call(13630, 13631, [&](SerBuffer& b) { b.WriteUINT64(id); });
    const std::vector<uint8_t> replayed(replay.buffer.m_vecData.begin() + replay.buffer.m_nReadPos,
                                        replay.buffer.m_vecData.end());
    EXPECT_EQ(played, replayed) << "the own replay shows the fight as it was played";
}

TEST_F(DevServerWorldKingRecords, AWonFightCountsInTheKillAndStreakTablesAndBreaksTheLosersStreak) {
    struct Row {
        uint32_t roleId;
        uint32_t rank;
        uint16_t count;
        int inStreak;  // -1 in the kill table
    };
    // Reads either table in full. The rows are alike except for one more byte in the streak table
    // that tells whether the streak still runs; the check for remaining bytes catches a layout
    // mixed up between the two.
    auto table = [&](uint16_t ask, uint16_t answer) {
        Reply r = call(ask, answer, [](SerBuffer& b) { b.WriteUINT8(0); b.WriteUINT8(10); });
        std::vector<Row> rows(take<uint16_t>(r));
        for (Row& row : rows) {
            row.roleId = take<uint32_t>(r);
            r.buffer.m_nReadPos += 8 + 1 + 1 + 4 + 2;  // power, sex, title, head, level
            devtest::readString(r.buffer);
            row.rank = take<uint32_t>(r);
            take<uint16_t>(r);  // server
            row.count = take<uint16_t>(r);
            row.inStreak = answer == 13608 ? -1 : take<uint8_t>(r);
        }
        EXPECT_EQ(0u, r.buffer.remaining()) << answer;
        return rows;
    };
    call(13621, 13622);
    std::vector<Row> kills = table(13607, 13608);
    ASSERT_EQ(1u, kills.size()) << "no win yet: the data's fighter alone";
    EXPECT_EQ(901u, kills[0].roleId);
    std::vector<Row> streaks = table(13610, 13611);
    ASSERT_EQ(1u, streaks.size());
    EXPECT_EQ(1, streaks[0].inStreak) << "Kest's streak goes on";

    Reply fight = call(13619, 13620, [](SerBuffer& b) { b.WriteUINT32(901); b.WriteUINT16(1); });
    ASSERT_EQ(1, take<uint8_t>(fight));
    // Both tables are asked again because the earlier rows are copies. Kest keeps the first place
    // with 3 wins, and the player joins behind him with 1.
    kills = table(13607, 13608);
    ASSERT_EQ(2u, kills.size());
    EXPECT_EQ(901u, kills[0].roleId);
    EXPECT_EQ(3, kills[0].count);
    EXPECT_NE(901u, kills[1].roleId) << "the player";
    EXPECT_EQ(2u, kills[1].rank);
    EXPECT_EQ(1, kills[1].count) << "the win counts";
    streaks = table(13610, 13611);
    ASSERT_EQ(2u, streaks.size());
    EXPECT_EQ(901u, streaks[0].roleId);
    // The loss ends Kest's running streak but does not remove his row: he still leads the table by
    // the count he reached.
    EXPECT_EQ(0, streaks[0].inStreak) << "the loser's streak is broken";
    EXPECT_EQ(kills[1].roleId, streaks[1].roleId);
    EXPECT_EQ(1, streaks[1].count);
    EXPECT_EQ(1, streaks[1].inStreak);
}

}  // namespace
