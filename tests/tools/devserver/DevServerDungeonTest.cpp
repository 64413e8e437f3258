/*
 * Checks a timed dungeon event end to end: world text goes in, and the replies of a logged-in game
 * come out and are read field by field. dungeonWorld builds the text, a fixture hands it to
 * LoggedInGame, and the tests send numbered requests with call or exchange. The u8, u16 and u32
 * readers move a reply's read position, so reads must follow the order of the fields in the
 * message. Run, courage and coins carry over from one request to the next within a test, so its
 * steps cannot be reordered. The DevServerDungeonWorld tests need no login and give their text
 * straight to parseWorld.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace devserverdungeontest {

using devtest::Reply;

std::string recordsDir() {
    // Cuts the file name off the world's path and steps to a sibling directory: "/a/b/w.json"
    // gives "/a/b/../records/". The closing slash stays because callers append a file name
    // directly.
    const std::string world = DEVSERVER_WORLD;
    return world.substr(0, world.rfind('/')) + "/../records/";
}

/// The client's stage table beside the sample world.
std::string stageTable() {
    const std::string world = DEVSERVER_WORLD;
    return world.substr(0, world.rfind('/')) + "/../xml/huarong_dungeon.xml";
}

/// A world whose dungeon is `members` is refused, with its errors told.
void expectRefused(const std::string& members) {
    devserver::World world;
    std::vector<std::string> errors;
    EXPECT_FALSE(devserver::parseWorld(devtest::worldWith("  " + members), "world.json", world, errors)) << members;
    // A refusal without a message fails too, since the return value alone would not tell a user
    // what to mend.
    EXPECT_FALSE(errors.empty()) << members;
}

/// An open dungeon (2 lives, star 3, two stages), a pass reward after stage 1;
/// `extra` members go in too.
std::string dungeonWorld(int64_t beginAfter = -10, uint32_t length = 0, const std::string& extra = "") {
    // beginAfter and length are seconds, the first counted from the server's start: -10 with
    // length 13 closes at second 3. The tests that play on use length 0, which sets no such end.
    // extra is spliced between two members, so text given there must end with its own comma.
    return devtest::worldWith(R"(  "dungeon": {
    "begin_after": )" + std::to_string(beginAfter) + R"(, "length": )" + std::to_string(length) + R"(, "lives": 2, "star": 3, "morale_per_win": 12, )" + extra + R"(
    "buff_cost": 5, "buff_step": 4,
    "stages": [ [30001, 30002, 30003], [30004, 30003, 30002] ],
    "ranks": { "3": [ { "name": "Nerra", "score": 14 }, { "name": "Tobin", "score": 11 } ] },
    "last_ranks": { "1": [ { "name": "Sable", "score": 6 } ] },
    "pass_reward_after": 1,
    "draw": [ { "type": 4, "type_id": 0, "num": 200 }, { "type": 2, "type_id": 20006, "num": 2 },
              { "type": 3, "type_id": 70000, "num": 50 } ],
    "fight": ")" + recordsDir() + R"(campaign_win3_10207.hex"
  })");
}

// The readers take the reply by reference, so each call continues where the last one stopped. A
// failed read is recorded but does not end the test, so later fields may then fail as well.
uint8_t u8(Reply& r) {
    uint8_t v = 0;
    EXPECT_TRUE(r.buffer.ReadUINT8(&v));
    return v;
}
uint16_t u16(Reply& r) {
    uint16_t v = 0;
    EXPECT_TRUE(r.buffer.ReadUINT16(&v));
    return v;
}
uint32_t u32(Reply& r) {
    uint32_t v = 0;
    EXPECT_TRUE(r.buffer.ReadUINT32(&v));
    return v;
}
/// The first byte of a reply: its result or code.
uint8_t codeOf(Reply r) { return u8(r); }
// v is captured by value because the returned function runs after this call has ended.
std::function<void(SerBuffer&)> u8Body(uint8_t v) {
    return [v](SerBuffer& b) { b.WriteUINT8(v); };
}

/// The fields of an 11305 in order.
struct RunState {
    // stage counts from 1 and is the one to fight next; ids are the three stages offered for it,
    // so a fight's choice n picks ids[n - 1]. reward turns 1 when a pass reward waits to be drawn.
    uint16_t stage, attack, hp;
    uint32_t morale;
    uint16_t ids[3];
    uint16_t reward;
    uint8_t lives, last;
};
// Consumes 20 bytes from the current position, so the reply must be unread and can be parsed only
// once. A wrong id is noted, but reading goes on.
RunState runOf(Reply& r) {
    EXPECT_EQ(11305, r.id);
    RunState s{};
    s.stage = u16(r);
    s.attack = u16(r);
    s.hp = u16(r);
    s.morale = u32(r);
    for (uint16_t& id : s.ids) id = u16(r);
    s.reward = u16(r);
    s.lives = u8(r);
    s.last = u8(r);
    return s;
}

class DevServerDungeon : public devtest::LoggedInGame {
protected:
    DevServerDungeon() : LoggedInGame(dungeonWorld()) {}
};

// Follows one run through both stages, so each block rests on the state left by the one before.
TEST_F(DevServerDungeon, ARunStartsFightsOnAndEarnsAPassRewardDrawnOnce) {
    Reply open = call(11360, 11361);
    EXPECT_EQ(0u, u32(open)) << "open";
    EXPECT_EQ(3, u8(open));
    Reply info = call(11301, 11302);
    EXPECT_EQ(2, u8(info));
    EXPECT_EQ(0, u16(info));
    EXPECT_EQ(3, u8(info));
    // The reward is due after stage 1 is won. The same code 1 comes back below once it has been
    // drawn.
    EXPECT_EQ(1, codeOf(call(11370, 11371))) << "no pass reward waits yet";

    Reply started = call(11304, 11305);
    RunState run = runOf(started);
    EXPECT_EQ(1, run.stage);
    EXPECT_EQ(30001, run.ids[0]);
    EXPECT_EQ(30003, run.ids[2]);
    EXPECT_EQ(2, run.lives);
    // A refused start is told by the reply's id as well: 11306 instead of 11305.
    EXPECT_EQ(3, codeOf(call(11304, 11306))) << "a run in progress";

    // The fight's reward shows five coin items: the role has them before the
    // fight comes.
    std::vector<Reply> frames = exchange(11331, 11305, u8Body(2));
    // A won fight sends three frames in a fixed order: the coin push, the fight, then the new run
    // state. The exchange waits for 11305 because it comes last. ASSERT guards the indexing that
    // follows.
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(10109, frames[0].id);
    EXPECT_EQ(5005u, u32(frames[0])) << "5000 coins and the reward's five";
    EXPECT_EQ(11332, frames[1].id);
    EXPECT_EQ(1, u8(frames[1]));
    run = runOf(frames[2]);
    // One win moves the run from stage 1 to 2 and adds morale_per_win, 12, to a courage of 0. The
    // ids now come from the second row of "stages".
    EXPECT_EQ(2, run.stage);
    EXPECT_EQ(12u, run.morale);
    EXPECT_EQ(30004, run.ids[0]);
    EXPECT_EQ(1, run.reward) << "stage 1 passed";
    EXPECT_EQ(1, run.last);
    // While a run is open, 11301 is answered with the run state 11305, not with the 11302 seen
    // before the start.
    EXPECT_EQ(11305, call(11301, 11305).id) << "the run continues";

    Reply draw = call(11370, 11371);
    EXPECT_EQ(0, u8(draw));
    ASSERT_EQ(3, u16(draw));
    // Columns are type, type_id, num and the closing byte of an entry, which is 1 on the first
    // entry alone. The entries come in the order of the world's "draw" list.
    const uint32_t expected[3][4] = {{4, 0, 200, 1}, {2, 20006, 2, 0}, {3, 70000, 50, 0}};
    for (const auto& entry : expected) {
        EXPECT_EQ(entry[0], u16(draw));
        EXPECT_EQ(entry[1], u32(draw));
        EXPECT_EQ(entry[2], u16(draw));
        EXPECT_EQ(entry[3], u8(draw));
    }
    EXPECT_EQ(1, codeOf(call(11370, 11371))) << "drawn already";
    frames = exchange(11331, 11305, u8Body(1));
    ASSERT_EQ(3u, frames.size());
    EXPECT_EQ(5010u, u32(frames[0])) << "five more coins";
    // Stage 2 is won as well, yet the reward field stays 0 because the day's reward was already
    // drawn.
    EXPECT_EQ(0, runOf(frames[2]).reward) << "one pass reward a day";
}

TEST_F(DevServerDungeon, BonusesCostCourageByStepAndMalformedRequestsGetTheirFailureCodes) {
    Reply noRun = call(11321, 11322, u8Body(1));
    EXPECT_EQ(4, u8(noRun)) << "no run";
    EXPECT_EQ(3, codeOf(call(11331, 11332, u8Body(1)))) << "no run to fight in";
    call(11304, 11305);
    exchange(11331, 11305, u8Body(1));  // 12 courage
    // Two steps at buff_cost 5 take 10 of the 12 courage and leave 2. They add 2 x buff_step 4 = 8
    // to the second of the two values, while the first stays 0.
    Reply bought = call(11321, 11322, u8Body(5));  // life, two steps of 5
    EXPECT_EQ(1, u8(bought));
    EXPECT_EQ(5, u8(bought));
    EXPECT_EQ(2u, u32(bought));
    EXPECT_EQ(0, u16(bought));
    EXPECT_EQ(8, u16(bought));
    EXPECT_EQ(2, codeOf(call(11321, 11322, u8Body(1)))) << "too little courage";

    struct Case {
        uint16_t id, reply;
        std::function<void(SerBuffer&)> body;
        uint8_t code;
    };
    // The run opened above is still going at stage 2, so these codes come from the body. That
    // matters for 11321, which also answers 4 when there is no run; a fight without a run would
    // answer 3. The refused values lie just outside the three choices and on both sides of the
    // bonuses: 0 and 4, 0 and 7.
    const Case cases[] = {
        {11321, 11322, nullptr, 4}, {11321, 11322, u8Body(7), 4}, {11321, 11322, u8Body(0), 4},
        {11331, 11332, nullptr, 5}, {11331, 11332, u8Body(4), 5}, {11331, 11332, u8Body(0), 5},
    };
    for (const Case& c : cases) {
        Reply r = call(c.id, c.reply, c.body);
        EXPECT_EQ(c.code, u8(r)) << c.id;
        // After the code is read the position must stand at the end, so any extra field in a
        // refusal fails here.
        EXPECT_EQ(r.buffer.m_nReadPos, r.buffer.m_vecData.size()) << "a refusal carries its code alone";
    }
}

TEST_F(DevServerDungeon, RankListsAnswerTheStarAskedOrTheDaysStarForAShortBody) {
    // 11313 reads the world's "ranks" and 11311 its "last_ranks"; both echo the star before the
    // list.
    Reply today = call(11313, 11314, u8Body(3));
    EXPECT_EQ(3, u8(today));
    ASSERT_EQ(2, u16(today));
    EXPECT_EQ("Nerra", devtest::readString(today.buffer));
    EXPECT_EQ(14, u16(today));
    u32(today);
    Reply yesterday = call(11311, 11312, u8Body(1));
    EXPECT_EQ(1, u8(yesterday));
    ASSERT_EQ(1, u16(yesterday));
    EXPECT_EQ("Sable", devtest::readString(yesterday.buffer));
    // A star without a list is no error: the star comes back with a count of 0.
    Reply none = call(11311, 11312, u8Body(9));
    EXPECT_EQ(9, u8(none));
    EXPECT_EQ(0, u16(none));
    // Without a star in the body the server falls back to the world's "star", 3, and so finds the
    // same two players as the first request.
    Reply shortBody = call(11313, 11314);
    EXPECT_EQ(3, u8(shortBody));
    EXPECT_EQ(2, u16(shortBody));
}

class DevServerDungeonLater : public devtest::LoggedInGame {
protected:
    // Opens an hour after the start, far beyond the length of a test.
    DevServerDungeonLater() : LoggedInGame(dungeonWorld(3600)) {}
};

TEST_F(DevServerDungeonLater, BeforeTheOpeningOnlyTheTimeIsTold) {
    Reply open = call(11360, 11361);
    const uint32_t begin = u32(open);
    EXPECT_GT(begin, 0u);
    // Before the opening 11301 is answered by 11303, which carries the same opening time as 11361.
    Reply info = call(11301, 11303);
    EXPECT_EQ(begin, u32(info));
    EXPECT_EQ(1, codeOf(call(11304, 11306))) << "not open";
    // The closed event is reported ahead of the missing run, which would have given 3.
    EXPECT_EQ(2, codeOf(call(11331, 11332, u8Body(1)))) << "not open";
}

/// A dungeon that closes three seconds after the server starts.
class DevServerDungeonEnd : public devtest::LoggedInGame {
protected:
    // The login, the start of the run and both wins must fit into these three seconds, since a
    // closed event refuses fights.
    DevServerDungeonEnd() : LoggedInGame(dungeonWorld(-10, 13)) {}
};

TEST_F(DevServerDungeonEnd, TheEventsEndTellsEachPlayerTheBestStageCountAndItsRankOnce) {
    call(10101, 10102);  // in the game: the pushes start
    Reply started = call(11304, 11305);
    EXPECT_EQ(1, runOf(started).stage);
    exchange(11331, 11305, u8Body(1));
    exchange(11331, 11305, u8Body(1));  // two stages won: best 2
    Reply push;
    // Other pushes may arrive before 11341 and are skipped. The bound of 40 keeps a steady stream
    // of them from holding the test forever, and a failed receive ends it at once.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(client->receive(push));
        if (push.id == 11341) break;
    }
    // The loop also ends when 40 frames held no 11341, so the id is checked again before the
    // fields are read.
    ASSERT_EQ(11341, push.id);
    EXPECT_EQ(2, u16(push)) << "the best stage count";
    // Nerra's 14 and Tobin's 11 both beat a best of 2, which leaves third place.
    EXPECT_EQ(3, u16(push)) << "behind the two listed players of star 3";
    EXPECT_EQ(0u, push.buffer.remaining());

    // Closed: the next opening is a day on, and nothing can be played.
    Reply info = call(11301, 11303);
    Reply open = call(11360, 11361);
    EXPECT_EQ(u32(info), u32(open));
    EXPECT_EQ(2, codeOf(call(11331, 11332, u8Body(1)))) << "the event is over";
    // exchange also returns pushes that came ahead of the awaited reply, so a second 11341 would
    // show up here.
    std::vector<Reply> more = exchange(11360, 11361);
    for (const Reply& r : more) EXPECT_NE(11341, r.id) << "told once";
}

TEST(DevServerDungeonWorld, MalformedDungeonDataIsRefusedWithItsPlace) {
    const std::string fight = recordsDir() + "campaign_win3_10207.hex";
    // Row by row: no stages, a stage row of two ids, star 5, a draw of type 1, a rank list for
    // star 7, a recording of another kind of fight, and no fight at all. From the third row on the
    // stage row is well formed, so it cannot be the cause of the refusal.
    const std::string bad[] = {
        R"("dungeon": { "star": 2, "fight": ")" + fight + R"(" })",
        R"("dungeon": { "stages": [ [1, 2] ], "fight": ")" + fight + R"(" })",
        R"("dungeon": { "stages": [ [1, 2, 3] ], "star": 5, "fight": ")" + fight + R"(" })",
        R"("dungeon": { "stages": [ [1, 2, 3] ], "draw": [ { "type": 1, "type_id": 2, "num": 3 } ], "fight": ")" +
            fight + R"(" })",
        R"("dungeon": { "stages": [ [1, 2, 3] ], "ranks": { "7": [] }, "fight": ")" + fight + R"(" })",
        R"("dungeon": { "stages": [ [1, 2, 3] ], "fight": ")" + recordsDir() + R"(raid_tower_11232.hex" })",
        R"("dungeon": { "stages": [ [1, 2, 3] ] })",
    };
    for (const std::string& members : bad) expectRefused(members);
    devserver::World world;
    std::vector<std::string> errors;
    // The counterpart to the refusals: the usual world must parse, or the cases above would prove
    // nothing. errors.front() is evaluated only when the assertion fails, so an empty list does no
    // harm on success.
    ASSERT_TRUE(devserver::parseWorld(dungeonWorld(), "world.json", world, errors)) << errors.front();
    EXPECT_TRUE(world.dungeon.present);
    EXPECT_EQ(2u, world.dungeon.stages.size());
    EXPECT_EQ(1, world.dungeon.fight.front()) << "the fight's result";
}

class DevServerDungeonTable : public devtest::LoggedInGame {
protected:
    // The member ends with a comma because dungeonWorld puts it in front of "buff_cost".
    DevServerDungeonTable() : LoggedInGame(dungeonWorld(-10, 0, "\"table\": \"" + stageTable() + "\",")) {}
};

TEST_F(DevServerDungeonTable, AWonFightPaysTheCourageOfTheChosenStage) {
    // The table's stages pay 30002: 6 and 30004: 10, not the flat 12.
    Reply started = call(11304, 11305);
    EXPECT_EQ(1, runOf(started).stage);
    std::vector<Reply> frames = exchange(11331, 11305, u8Body(2));
    ASSERT_FALSE(frames.empty());
    // The new state is the last frame, whatever pushes precede it. Choice 2 of [30001, 30002,
    // 30003] is 30002, worth 6.
    EXPECT_EQ(6u, runOf(frames.back()).morale) << "stage 1's second choice, 30002";
    frames = exchange(11331, 11305, u8Body(1));
    ASSERT_FALSE(frames.empty());
    // Courage adds up over the run: 6 + 10 = 16.
    EXPECT_EQ(16u, runOf(frames.back()).morale) << "then stage 2's first choice, 30004";
}

TEST_F(DevServerDungeonTable, AWonFightPaysTheCoinsOfTheChosenStageAsItsReward) {
    // The table's 30002 pays 1500 coins and 30004 pays 2400, not the
    // recorded fight's five.
    call(11304, 11305);
    // held is the running total after the fight: 5000 + 1500 = 6500, then 6500 + 2400 = 8900. The
    // rows must stay in this order, as the second is fought at stage 2.
    const struct {
        uint8_t choice;
        uint16_t coins;
        uint32_t held;
    } cases[] = {{2, 1500, 6500}, {1, 2400, 8900}};
    for (const auto& c : cases) {
        std::vector<Reply> frames = exchange(11331, 11305, u8Body(c.choice));
        ASSERT_EQ(3u, frames.size()) << int(c.choice);
        EXPECT_EQ(10109, frames[0].id);
        EXPECT_EQ(c.held, u32(frames[0])) << "the coins the reward shows reach the role";
        Reply& fight = frames[1];
        ASSERT_EQ(11332, fight.id);
        EXPECT_EQ(1, u8(fight));
        u16(fight);
        // Moves the read position past the fight itself to the reward record behind it.
        devtest::readFightBody(fight);
        EXPECT_EQ(1, u16(fight)) << "a reward";
        u32(fight);                   // coins, which the client shows as the courage
        EXPECT_EQ(0u, u32(fight));    // role experience
        EXPECT_EQ(0, u16(fight));     // general entries
        u32(fight);                   // reserved
        ASSERT_EQ(1, u16(fight)) << "one item";
        // The coins also appear as an item entry, with the amount in the field of the item's
        // count.
        EXPECT_EQ(20007, u16(fight)) << "coins";
        u16(fight);                   // level, rank
        EXPECT_EQ(c.coins, u16(fight)) << int(c.choice);
        EXPECT_EQ(0, u16(fight));     // generals
        EXPECT_EQ(0u, fight.buffer.remaining());
    }
}

/// The table's stages 30001 (boss kind 16 at 5) and 30002 (boss kind 15 at
/// 2) field their own monsters; 30004 has none listed.
constexpr const char* kFoes = R"("foes": {
      "30001": [ [51, 30, 2, 1], [52, 31, 3, 2], [16, 36, 4, 5] ],
      "30002": [ [15, 37, 4, 2] ] },)";

class DevServerDungeonFoes : public devtest::LoggedInGame {
protected:
    // The table member and kFoes both end with a comma, so they can be joined in front of the next
    // member. The line-up helper then works on the finished text.
    DevServerDungeonFoes()
        : LoggedInGame(devtest::withIvoLineup(dungeonWorld(-10, 0, "\"table\": \"" + stageTable() + "\", " + kFoes))) {}
};

TEST_F(DevServerDungeonFoes, AStagesFightFieldsItsOwnMonstersAtTheirPositions) {
    struct Case {
        uint8_t choice;
        std::vector<std::array<int, 3>> foes;  // type, position, rank
    };
    // A foe row in the world is type, a value not checked here, rank, position. [51, 30, 2, 1] is
    // thus expected as type 51, position -1, rank 2: the enemy side's positions are negative.
    const Case cases[] = {
        {1, {{51, -1, 2}, {52, -2, 3}, {16, -5, 4}}},  // stage 1's first choice, 30001
        {3, {{15, -2, 4}}},                              // stage 2's third choice, 30002
    };
    call(11304, 11305);
    for (const Case& c : cases) {
        std::vector<Reply> frames = exchange(11331, 11305, u8Body(c.choice));
        // The fight is looked up by id, so this test does not depend on how many pushes come
        // before it.
        const auto fight = std::find_if(frames.begin(), frames.end(), [](const Reply& r) { return r.id == 11332; });
        ASSERT_NE(frames.end(), fight) << int(c.choice);
        EXPECT_EQ(1, u8(*fight));
        u16(*fight);
        const devtest::FightBody body = devtest::readFightBody(*fight);
        devtest::expectIvoLineup(body.seats);
        // The first two seats are Ivo's line-up, so foe i sits at index 2 + i.
        ASSERT_EQ(2 + c.foes.size(), body.seats.size()) << int(c.choice);
        for (size_t i = 0; i < c.foes.size(); ++i) {
            EXPECT_EQ(c.foes[i][0], body.seats[2 + i].type) << int(c.choice) << " foe " << i;
            EXPECT_EQ(c.foes[i][1], body.seats[2 + i].position) << int(c.choice) << " foe " << i;
            EXPECT_EQ(c.foes[i][2], body.seats[2 + i].rank) << int(c.choice) << " foe " << i;
        }
        EXPECT_EQ(1, body.result) << "the stage is won as recorded";
    }
}

TEST(DevServerDungeonWorld, FoesThatContradictTheStageTableAreAFault) {
    const std::string fight = recordsDir() + "campaign_win3_10207.hex";
    // [16, 36, 4, 5] is the boss as the table has it, and the first five rows each depart from it
    // in one way. The sixth lists no foes for a stage, and the last uses a key that is no stage
    // id.
    const std::string cases[] = {
        R"("30001": [ [16, 36, 4, 4] ])",                   // not at the table's boss position 5
        R"("30001": [ [15, 36, 4, 5] ])",                   // not the pictured kind 16
        R"("30001": [ [16, 36, 4, 5], [51, 30, 2, 5] ])",   // two on one position
        R"("30001": [ [16, 36, 4, 7] ])",                   // no position 7
        R"("30001": [ [16, 36, 4] ])",                      // no position
        R"("30001": [])",
        R"("stage": [ [16, 36, 4, 5] ])",
    };
    for (const std::string& foes : cases)
        expectRefused(R"("dungeon": { "stages": [ [30001, 30002, 30003] ], "table": ")" + stageTable() +
                      R"(", "foes": { )" + foes + R"( }, "fight": ")" + fight + R"(" })");
}

TEST(DevServerDungeonWorld, AnOfferedStageMissingFromTheStageTableIsAFault) {
    const std::string fight = recordsDir() + "campaign_win3_10207.hex";
    // The first row offers 39999, which the table lacks; the second names a fight recording as its
    // table.
    const std::string cases[] = {
        R"("dungeon": { "stages": [ [30001, 30002, 39999] ], "table": ")" + stageTable() + R"(", "fight": ")" + fight + R"(" })",
        R"("dungeon": { "stages": [ [30001, 30002, 30003] ], "table": ")" + recordsDir() + R"(demo_10185.hex", "fight": ")" + fight + R"(" })",
    };
    for (const std::string& members : cases) expectRefused(members);
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::parseWorld(devtest::worldWith(R"(  "dungeon": { "stages": [ [30001, 30002, 30003] ], "table": ")" +
                                                         stageTable() + R"(", "fight": ")" + fight + R"(" })"),
                                      "world.json", world, errors))
        << errors.front();
    // Courage is kept by stage id. at() throws for an id that was not loaded, which fails the test
    // instead of quietly adding a zero.
    EXPECT_EQ(5u, world.dungeon.stageMorale.at(30001));
    EXPECT_EQ(8u, world.dungeon.stageMorale.at(30003));
}

}  // namespace devserverdungeontest
