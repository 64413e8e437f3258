/*
 * Drives the king event and the emperor and cross-server tournaments of the development server
 * through a logged-in client, and checks how their world data is parsed. Each fixture splices its
 * own JSON section into the sample world and starts a game on it. The tests then send requests and
 * read the frames field by field in wire order, so a read left out or swapped shifts all that
 * follow in that frame. Requests that must stay unanswered are followed by one that is answered,
 * and the frames in between are searched. The plain tests parse world text without logging in.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devtest::Reply;

class DevServerKing : public devtest::LoggedInGame {
protected:
    DevServerKing()
        : LoggedInGame(devtest::worldWith(R"(  "king": { "begin_in": 90, "state": 3, "round": 2, "score": 14,
    "last_period": 6, "champion": "Ash", "last_rank": 4, "buffer_level": 3, "joined": true, "current_rank": 9 })")) {}
};

TEST_F(DevServerKing, TheBarriersRequestGetsTheStateAndItsQuitAnEmptyAnswerOfItsOwnId)
{
    // The reads follow the layout of the reply, and the empty remainder at the end proves that no
    // field was added. The begin time is sent as a point in time, so begin_in's 90 is only its
    // lower bound.
    Reply r = call(12101, 12102);
    EXPECT_GT(u32(r), 90u) << "the begin time counts from the request";
    EXPECT_EQ(3, u8(r));
    EXPECT_EQ(2, u8(r));
    EXPECT_EQ(14, u16(r));
    EXPECT_EQ(6u, u32(r));
    EXPECT_EQ("Ash", devtest::readString(r.buffer));
    EXPECT_EQ(4, u16(r));
    EXPECT_EQ(3, u8(r));
    EXPECT_EQ(1, u8(r)) << "joined";
    EXPECT_EQ(9, u16(r));
    EXPECT_EQ(0u, r.buffer.remaining());

    // 12106 names itself as the reply: an empty one, so a client waiting for
    // its replies is not left waiting.
    Reply quit = call(12106, 12106);
    EXPECT_EQ(12106, quit.id);
    EXPECT_EQ(0u, quit.buffer.remaining());
}

TEST_F(DevServerKing, AnEncouragementIsPaidInCoinsOrDiamondsAndRefusedWhenTheRoleHasTooLittle)
{
    // Ivo has 5000 coins and 300 + 20 diamonds; the data's level is 3.
    std::vector<Reply> frames = exchange(12120, 12121, [](SerBuffer& out) { out.WriteUINT8(1); });
    ASSERT_EQ(2u, frames.size());
    ASSERT_EQ(10109, frames[0].id);
    // Kind 1 costs the whole purse of 5000, which is what makes the same request fail right after
    // it. The level goes from the data's 3 to 4.
    EXPECT_EQ(0u, u32(frames[0])) << "5000 coins taken";
    EXPECT_EQ(1, u8(frames[1]));
    EXPECT_EQ(1, u8(frames[1])) << "the kind";
    EXPECT_EQ(4, u8(frames[1])) << "the new level";

    Reply poor = call(12120, 12121, [](SerBuffer& out) { out.WriteUINT8(1); });
    EXPECT_EQ(3, u8(poor)) << "too few coins";
    // A refusal is the code alone; the kind and the level follow only a success.
    EXPECT_EQ(0u, poor.buffer.remaining());

    frames = exchange(12120, 12121, [](SerBuffer& out) { out.WriteUINT8(2); });
    // Diamonds are kept as two balances and both are pushed, even the one left untouched: 300 - 20
    // = 280 bought ones, and the other 20 stay. The reply comes third.
    ASSERT_EQ(3u, frames.size());
    ASSERT_EQ(10111, frames[0].id);
    EXPECT_EQ(280u, u32(frames[0])) << "20 diamonds, bought ones first";
    ASSERT_EQ(10112, frames[1].id);
    EXPECT_EQ(20u, u32(frames[1]));
    EXPECT_EQ(1, u8(frames[2]));
    EXPECT_EQ(2, u8(frames[2]));
    EXPECT_EQ(5, u8(frames[2])) << "the level the refusal left alone, plus one";

    // An unknown kind gets the same code as an empty purse, so the client cannot tell the two
    // apart by it.
    Reply other = call(12120, 12121, [](SerBuffer& out) { out.WriteUINT8(7); });
    EXPECT_EQ(3, u8(other)) << "a kind with no price";
}

class DevServerTournaments : public devtest::LoggedInGame {
protected:
    // Gives only the opening time and no emperor section, so the tests on this fixture see a
    // server without an edition.
    DevServerTournaments() : LoggedInGame(devtest::worldWith(R"(  "tournaments": { "emperor_opens_in": 600 })")) {}
};

TEST_F(DevServerTournaments, TheEmperorsOpeningAndAChampionshipNotOpenAnswerTheBarrier)
{
    Reply open = call(12801, 12802);
    uint64_t first = 0;
    ASSERT_TRUE(open.buffer.ReadUINT64(&first));
    EXPECT_GT(first, 600u) << "counted from the server's start";
    EXPECT_EQ(0u, open.buffer.remaining());

    // The emperor page's leave names itself as the reply, like the king's.
    Reply quit = call(12809, 12809);
    EXPECT_EQ(12809, quit.id);
    EXPECT_EQ(0u, quit.buffer.remaining());

    // A championship that is not open still sends its full layout, with zeros, empty strings and
    // empty lists, so each field has to be read here before the remainder can be checked.
    Reply cross = call(12920, 12921, [](SerBuffer& out) { out.WriteUINT8(0); });
    EXPECT_EQ(0, u8(cross)) << "status: not open";
    EXPECT_EQ(0u, u32(cross));
    EXPECT_EQ(0, u16(cross));
    EXPECT_EQ(0, u8(cross));
    EXPECT_EQ(0, u16(cross)) << "no fights";
    EXPECT_EQ("", devtest::readString(cross.buffer));
    EXPECT_EQ(0u, u32(cross));
    EXPECT_EQ(0u, u32(cross));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(0, u8(cross));
    EXPECT_EQ(0, u16(cross));
    EXPECT_EQ(0, u16(cross));
    EXPECT_EQ(0u, cross.buffer.remaining());

    // A list byte other than 0 or 1, or none, is not answered.
    for (int bad : {2, -1}) {
        // Silence cannot be waited for, so a request that is answered goes out behind the bad one.
        // A 12921 among the frames gathered up to its reply would be the answer to the bad one.
        // With -1 the body stays empty.
        client->send(12920, [bad](SerBuffer& out) {
            if (bad >= 0) out.WriteUINT8(static_cast<uint8_t>(bad));
        });
        std::vector<Reply> frames = exchange(12801, 12802);
        int states = 0;
        for (const Reply& frame : frames) states += frame.id == 12921 ? 1 : 0;
        EXPECT_EQ(0, states) << bad;
    }
}

TEST_F(DevServerTournaments, WithoutAnEditionTheEmperorStateSaysNotOpenAndTheLogInTellsNone)
{
    std::vector<Reply> frames = exchange(12801, 12802);
    for (const Reply& frame : frames) EXPECT_NE(12804, frame.id);
    // Not open is told by the single byte 2. The bracket follows only when that byte is 1, as
    // expectEdition reads it.
    Reply state = call(12803, 12804);
    EXPECT_EQ(2, u8(state)) << "not open";
    EXPECT_EQ(0u, state.buffer.remaining());
}

class DevServerEmperor : public devtest::LoggedInGame {
protected:
    DevServerEmperor()
        : LoggedInGame(devtest::worldWith(R"(  "tournaments": { "emperor": { "session": 3, "round": 4, "lround": 2,
    "next_in": 5000, "champion": 72, "players": [
      { "role_id": 71, "name": "Ash", "title": 2, "reached": 1, "male": 1 },
      { "role_id": 72, "name": "Bay", "title": 1, "reached": 4, "male": 0 } ] } })")) {}

    /// Reads a 12804 of the edition above, up to its next game time.
    static uint64_t expectEdition(Reply& r) {
        EXPECT_EQ(1, u8(r)) << "open";
        EXPECT_EQ(3, u8(r)) << "session";
        EXPECT_EQ(4, u8(r)) << "round";
        EXPECT_EQ(2, u8(r)) << "game";
        EXPECT_EQ(0, u16(r)) << "no betting";
        EXPECT_EQ(0u, u32(r));
        EXPECT_EQ(0u, u32(r));
        EXPECT_EQ(72u, u32(r)) << "champion";
        EXPECT_EQ(2, u16(r));
        // Same players in the same order as in the fixture's data, behind the 16-bit count of 2
        // read above.
        const struct {
            uint32_t roleId;
            const char* name;
            int title, reached, male;
        } players[] = {{71, "Ash", 2, 1, 1}, {72, "Bay", 1, 4, 0}};
        for (const auto& p : players) {
            EXPECT_EQ(p.roleId, u32(r));
            EXPECT_EQ(p.name, devtest::readString(r.buffer));
            EXPECT_EQ(p.title, u8(r));
            EXPECT_EQ(p.reached, u8(r));
            EXPECT_EQ(p.male, u8(r));
        }
        uint64_t next = 0;
        EXPECT_TRUE(r.buffer.ReadUINT64(&next));
        EXPECT_EQ(0u, r.buffer.remaining());
        return next;
    }
};

TEST_F(DevServerEmperor, TheStateCarriesTheBracketAndIsToldAtLogInAfterTheOpeningTime)
{
    // The client asks for the state only when its countdown runs out: the
    // log-in's opening time brings it unasked.
    client->send(12801);
    Reply open;
    ASSERT_TRUE(client->receive(open));
    EXPECT_EQ(12802, open.id);
    Reply told;
    ASSERT_TRUE(client->receive(told));
    ASSERT_EQ(12804, told.id);
    const uint64_t toldNext = expectEdition(told);

    Reply asked = call(12803, 12804);
    const uint64_t askedNext = expectEdition(asked);
    EXPECT_GT(askedNext, 5000u) << "the next game counts from the request";
    // Both times are the moment of the answer plus 5000, so the later answer may not name an
    // earlier time. The 60 leaves room for a slow run. The values are unsigned, so a reversed
    // order would wrap to a huge difference.
    EXPECT_GE(askedNext, toldNext);
    EXPECT_LE(askedNext - toldNext, 60u);

    // A body where none belongs is not answered.
    client->send(12803, [](SerBuffer& out) { out.WriteUINT8(1); });
    std::vector<Reply> frames = exchange(12809, 12809);
    for (const Reply& frame : frames) EXPECT_NE(12804, frame.id);
}

/// A whole bracket of eight in round `round` with `champion` (0: none yet):
/// 81 beats 82, 83, then 85 in the final; 85 beats 86 and 87.
std::string emperorBracket(int round, int champion) {
    // The players stand in bracket order, so neighbours meet first: 81 with 82, 83 with 84 and so
    // on. A first-stage loser gives no "reached", a semi-final loser has 2 and a finalist 3. Only
    // 81 depends on the arguments: it gets 4 when it is the champion, so the data agrees with
    // itself in both uses.
    return devtest::worldWith(R"(  "tournaments": { "emperor": { "round": )" + std::to_string(round) +
                              R"(, "champion": )" + std::to_string(champion) + R"(, "players": [
      { "role_id": 81, "name": "Ash", "reached": )" + std::to_string(champion == 81 ? 4 : 3) + R"( },
      { "role_id": 82, "name": "Bay" }, { "role_id": 83, "name": "Cor", "reached": 2 }, { "role_id": 84, "name": "Dun" },
      { "role_id": 85, "name": "Elm", "reached": 3 }, { "role_id": 86, "name": "Fen" },
      { "role_id": 87, "name": "Gil", "reached": 2 }, { "role_id": 88, "name": "Hal" } ] } })");
}

class DevServerEmperorGuess : public devtest::LoggedInGame {
protected:
    explicit DevServerEmperorGuess(const std::string& world) : LoggedInGame(world) {}
    /// 12814's result for a guess of `stake` on `roleId` in the match at `position`.
    int bet(uint8_t position, uint32_t roleId) {
        // The byte between position and role is fixed at 1 here. The tests read a result of 1 as
        // taken and 2 as refused. Eight players make seven matches: 1 to 4 the first stage, 5 and
        // 6 the semi-finals, 7 the final.
        Reply r = call(12813, 12814, [&](SerBuffer& b) {
            b.WriteUINT8(position);
            b.WriteUINT8(1);
            b.WriteUINT32(roleId);
        });
        return u8(r);
    }
    /// The guesses 12811 lists: the name guessed on and whether it was right.
    std::vector<std::pair<std::string, int>> guesses() {
        Reply r = call(12810, 12811);
        EXPECT_EQ(1, u8(r));
        std::vector<std::pair<std::string, int>> out;
        // Every field of an entry has to be read, also the two strings and the number not wanted,
        // or the next entry would start in the wrong place.
        for (uint16_t n = u16(r); n > 0; --n) {
            devtest::readString(r.buffer);
            devtest::readString(r.buffer);
            const std::string on = devtest::readString(r.buffer);
            u32(r);
            out.emplace_back(on, u8(r));
        }
        return out;
    }
};

class DevServerEmperorFinalPlayed : public DevServerEmperorGuess {
protected:
    // Round 3 without a champion: the finalists 81 and 85 are known, and their match is still
    // open.
    DevServerEmperorFinalPlayed() : DevServerEmperorGuess(emperorBracket(3, 0)) {}
};

class DevServerEmperorOver : public DevServerEmperorGuess {
protected:
    // Round 4 with 81 as champion: no match is left to decide.
    DevServerEmperorOver() : DevServerEmperorGuess(emperorBracket(4, 81)) {}
};

// A guess goes on a match still to be decided; one decided already (its
// stage over, or the final with its champion known) takes none.
TEST_F(DevServerEmperorFinalPlayed, TheFinalBeingPlayedTakesAGuessAndADecidedMatchNone) {
    EXPECT_EQ(2, bet(1, 81)) << "the first stage is over";
    EXPECT_EQ(1, bet(7, 85));
    // Only the accepted guess is listed. Elm is role 85, and the 0 stands while the final has no
    // winner to be right about.
    EXPECT_EQ(guesses(), (std::vector<std::pair<std::string, int>>{{"Elm", 0}}));
}

TEST_F(DevServerEmperorOver, AFinalWhoseChampionIsKnownTakesNoGuess) {
    EXPECT_EQ(2, bet(7, 81)) << "the champion is known";
    // Match 5 is the semi-final 81 won against 83, so it was over before the final. Neither
    // refusal may leave an entry in the list.
    EXPECT_EQ(2, bet(5, 81));
    EXPECT_TRUE(guesses().empty());
}

TEST(DevServerEmperorData, ABracketThatDoesNotHoldTogetherIsRefused)
{
    // In order: a round above 4, a round below 1, a champion who is not among the players, an
    // empty name, a "reached" above 4, a player without a role id, no player list, an unknown key,
    // and nine players where the bracket holds eight.
    const char* bad[] = {
        R"("tournaments": { "emperor": { "round": 5, "players": [] } })",
        R"("tournaments": { "emperor": { "round": 0, "players": [] } })",
        R"("tournaments": { "emperor": { "champion": 9, "players": [ { "role_id": 8, "name": "Ash" } ] } })",
        R"("tournaments": { "emperor": { "players": [ { "role_id": 8, "name": "" } ] } })",
        R"("tournaments": { "emperor": { "players": [ { "role_id": 8, "name": "Ash", "reached": 5 } ] } })",
        R"("tournaments": { "emperor": { "players": [ { "name": "Ash" } ] } })",
        R"("tournaments": { "emperor": { "round": 1 } })",
        R"("tournaments": { "emperor": { "players": [], "bets": 1 } })",
        R"("tournaments": { "emperor": { "players": [ {"role_id": 1, "name": "A"}, {"role_id": 2, "name": "B"},
           {"role_id": 3, "name": "C"}, {"role_id": 4, "name": "D"}, {"role_id": 5, "name": "E"},
           {"role_id": 6, "name": "F"}, {"role_id": 7, "name": "G"}, {"role_id": 8, "name": "H"},
           {"role_id": 9, "name": "I"} ] } })",
    };
    for (const char* members : bad) {
        // World and error list are made anew for each case, so an error left by an earlier one
        // cannot pass for this one's.
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "w.json", world, errors)) << members;
        EXPECT_FALSE(errors.empty()) << members;
    }
    devserver::World world;
    std::vector<std::string> errors;
    // The counterpart to the list above: one player with an id and a name is enough, and round and
    // champion may be left out. Nothing in the text sets "open"; it follows from the section being
    // there.
    ASSERT_TRUE(devserver::parseWorld(
        devtest::worldWith(R"("tournaments": { "emperor": { "players": [ { "role_id": 8, "name": "Ash" } ] } })"),
        "w.json", world, errors));
    EXPECT_TRUE(world.tournaments.emperor.open);
    EXPECT_FALSE(devtest::world().tournaments.emperor.open) << "not open without the data";
}

TEST(DevServerKingData, UnknownKeysAndWideFieldsAreRefused)
{
    EXPECT_EQ(1, devtest::world().king.state) << "sign-up open without the section";
    // In order: 256, one more than a byte holds; a number where true or false belongs; a key the
    // section does not know; and a number where the champion's name belongs.
    const char* bad[] = {
        R"("king": { "state": 256 })",
        R"("king": { "joined": 1 })",
        R"("king": { "period": 1 })",
        R"("king": { "champion": 7 })",
    };
    for (const char* members : bad) {
        devserver::World world;
        std::vector<std::string> errors;
        EXPECT_FALSE(devserver::parseWorld(devtest::worldWith(members), "w.json", world, errors)) << members;
        EXPECT_FALSE(errors.empty()) << members;
    }
}

}  // namespace
