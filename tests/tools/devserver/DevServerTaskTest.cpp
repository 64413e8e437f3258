/*
 * Checks the dev server's tasks and daily rewards: listing, accepting and handing in tasks,
 * progress from coins, levels, dungeons and generals, and collecting the login and title rewards.
 * Worlds are made by text replacement on a base JSON world, each layer adding tasks or tables to
 * the one before, and a fixture starts a logged-in game from the result. Statuses run from 1
 * (acceptable) through 2 (in progress) and 3 (ready) to 4 (handed in). Order on the wire matters:
 * a collected reward is pushed ahead of its reply, whereas task pushes may follow theirs, so tests
 * send a further request to gather them. The last tests check the parser's rule on targets and the
 * shipped world's login rewards.
 */
#include "DevServer.h"

#include "DevServerTestKit.h"
#include "support/TempDirs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using devtest::Reply;

/// The test world with Ivo's tasks: main 1 ready to hand in (pays 3000
/// coins, finishes achievement 30), daily 2 acceptable, achievement 30 in
/// progress at 4 of 5; and today's login reward (day 4) to collect, which pays
/// a general, coins, badges, diamonds and a bag item.
std::string taskWorld() {
    std::string text = devtest::kWorld;
    // The match runs on through the closing brackets, so that the replacement can add a tasks list
    // inside the same role before closing it again.
    const std::string daily = R"("daily": [ { "type": 1, "value": 2, "got": 1 } ] } },)";
    // The base world has to contain this exact text. If it does not, the check reports it and the
    // replace then throws, because npos lies beyond the end of the string.
    const size_t at = text.find(daily);
    EXPECT_NE(at, std::string::npos);
    text.replace(at, daily.size(), R"("daily": [ { "type": 1, "value": 2, "got": 1 }, { "type": 2, "value": 4, "got": 0, "pays": [ { "general": 12, "number": 1 },
          { "item": 20007, "number": 5000 }, { "item": 20006, "number": 30 }, { "item": 20008, "number": 40 },
          { "item": 20001, "number": 2 } ] } ],
        "tasks": [
          { "id": 1, "kind": 1, "status": 3, "value": 5, "pays": [ { "item": 20007, "number": 3000 } ], "finishes": [ 30 ] },
          { "id": 2, "kind": 2, "status": 1 },
          { "id": 30, "kind": 3, "status": 2, "value": 4, "target": 5, "pays": [ { "general": 12, "number": 1 } ] }
        ] } },)");
    return text;
}

class DevServerTasks : public devtest::LoggedInGame {
protected:
    DevServerTasks() : LoggedInGame(taskWorld()) {}

    // The body of 20105: the operation byte, 1 to accept and 2 to hand in, then the task id. The
    // values are copied into the writer, which runs later.
    static std::function<void(SerBuffer&)> operation(uint8_t op, uint32_t id) {
        return [=](SerBuffer& b) {
            b.WriteUINT8(op);
            b.WriteUINT32(id);
        };
    }
    /// The three lists of 20104 as {id, status, value} per list.
    std::vector<std::vector<std::vector<uint32_t>>> lists() {
        Reply r = call(20103, 20104);
        // The reply has three lists with no kind written ahead of them, so the position gives the
        // kind: index 0 holds main tasks, 1 daily ones and 2 achievements.
        std::vector<std::vector<std::vector<uint32_t>>> out(3);
        for (auto& list : out) {
            uint16_t n = 0;
            EXPECT_TRUE(r.buffer.ReadUINT16(&n));
            for (uint16_t i = 0; i < n; ++i) {
                uint32_t id = 0;
                uint8_t status = 0;
                uint32_t value = 0;
                // The && chain reads the fields from left to right and stops at the first that is
                // missing, which keeps the wire order.
                EXPECT_TRUE(r.buffer.ReadUINT32(&id) && r.buffer.ReadUINT8(&status) && r.buffer.ReadUINT32(&value));
                list.push_back({id, status, value});
            }
        }
        // Nothing may be left over, which shows that a record has no fields beyond these three.
        EXPECT_EQ(r.buffer.remaining(), 0u);
        return out;
    }
    // A refusal comes under its own id, 20107, where an accepted operation is answered with 20106.
    // The body is the code alone as far as it is read here.
    uint8_t refusal(const std::function<void(SerBuffer&)>& write) {
        Reply r = call(20105, 20107, write);
        uint8_t code = 0;
        EXPECT_TRUE(r.buffer.ReadUINT8(&code));
        return code;
    }
};

TEST_F(DevServerTasks, TheListsComeByKindWithStatusAndProgress) {
    const auto all = lists();
    EXPECT_EQ(all[0], (std::vector<std::vector<uint32_t>>{{1, 3, 5}}));
    // Task 2 has no value in the world and is listed with 0.
    EXPECT_EQ(all[1], (std::vector<std::vector<uint32_t>>{{2, 1, 0}}));
    EXPECT_EQ(all[2], (std::vector<std::vector<uint32_t>>{{30, 2, 4}}));
}

TEST_F(DevServerTasks, AHandInPaysFinishesItsAchievementAndIsKept) {
    const std::vector<Reply> frames = exchange(20105, 20106, operation(2, 1));
    // The reply is the first frame back, so exchange returns it alone. The coins and the two task
    // pushes come after it and are received one by one below.
    ASSERT_EQ(frames.size(), 1u) << "the reply first";
    Reply r = frames[0];
    uint8_t kind = 0, status = 0, valueKind = 0;
    uint32_t id = 0, value = 0;
    uint16_t count = 0;
    ASSERT_TRUE(r.buffer.ReadUINT8(&kind) && r.buffer.ReadUINT32(&id) && r.buffer.ReadUINT8(&status) &&
                r.buffer.ReadUINT16(&count) && r.buffer.ReadUINT8(&valueKind) && r.buffer.ReadUINT32(&value));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(status, 4);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(valueKind, 6) << "an item";
    // An item's pay is packed into 32 bits, the item id in the upper 16 and the number in the
    // lower 16. Here 20007 * 65536 + 3000 = 1311181752.
    EXPECT_EQ(value, (20007u << 16) | 3000u);
    // Then the coins it pays, on top of Ivo's 5000.
    Reply coins;
    ASSERT_TRUE(client->receive(coins));
    ASSERT_EQ(coins.id, 10109);
    // The push carries the new total and not the gain: 5000 + 3000.
    EXPECT_EQ(u32(coins), 8000u);
    // Then the task's own new record, so the badges that count tasks ready to hand in drop it.
    Reply own;
    ASSERT_TRUE(client->receive(own));
    ASSERT_EQ(own.id, 20108);
    // A task push is the kind, a count of changed tasks, an id, status and value for each, and a
    // second count that is 0 here.
    EXPECT_EQ(u8(own), 1);
    EXPECT_EQ(u16(own), 1);
    EXPECT_EQ(u32(own), 1u);
    EXPECT_EQ(u8(own), 4) << "handed in";
    EXPECT_EQ(u32(own), 5u);
    EXPECT_EQ(u16(own), 0);
    // Then the push of the achievement it finished.
    Reply push;
    ASSERT_TRUE(client->receive(push));
    EXPECT_EQ(push.id, 20108);
    uint8_t pushKind = 0, pushStatus = 0;
    uint16_t n = 0, m = 0;
    uint32_t pushId = 0, pushValue = 0;
    ASSERT_TRUE(push.buffer.ReadUINT8(&pushKind) && push.buffer.ReadUINT16(&n) && push.buffer.ReadUINT32(&pushId) &&
                push.buffer.ReadUINT8(&pushStatus) && push.buffer.ReadUINT32(&pushValue) && push.buffer.ReadUINT16(&m));
    EXPECT_EQ(pushKind, 3);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(pushId, 30u);
    EXPECT_EQ(pushStatus, 3);
    EXPECT_EQ(pushValue, 5u) << "a finished achievement has reached its target";
    EXPECT_EQ(m, 0);
    // The lists are asked for again to show that the server kept the changes and did not just push
    // them. The indexes are list, row and field, so all[2][0][1] is the status of achievement 30.
    const auto all = lists();
    EXPECT_EQ(all[0][0][1], 4u);
    EXPECT_EQ(all[2][0][1], 3u);
    EXPECT_EQ(all[2][0][2], 5u);
    // Handed in once only.
    EXPECT_EQ(refusal(operation(2, 1)), 4);
}

TEST_F(DevServerTasks, AcceptingMovesAnAcceptableTaskOnAndRefusalsCarryTheirCode) {
    Reply accepted = call(20105, 20106, operation(1, 2));
    uint8_t kind = 0, status = 0;
    uint32_t id = 0;
    // Starts at 9 so that the 0 expected below can only have come from the reply.
    uint16_t count = 9;
    ASSERT_TRUE(accepted.buffer.ReadUINT8(&kind) && accepted.buffer.ReadUINT32(&id) &&
                accepted.buffer.ReadUINT8(&status) && accepted.buffer.ReadUINT16(&count));
    EXPECT_EQ(status, 2);
    EXPECT_EQ(count, 0);
    // Task 1 is still ready to hand in here, so the refusal of operation 7 is due to the operation
    // and not to the task. Bodies that are cut short or empty get that same code.
    struct Case {
        std::function<void(SerBuffer&)> body;
        uint8_t code;
    } cases[] = {
        {operation(1, 99), 1},                                   // no such task
        {operation(2, 30), 4},                                   // not ready
        {operation(7, 1), 3},                                    // no such operation
        {[](SerBuffer& b) { b.WriteUINT8(2); }, 3},              // short
        {nullptr, 3},                                            // empty
    };
    for (const Case& c : cases) EXPECT_EQ(refusal(c.body), c.code);
}

TEST_F(DevServerTasks, TheLoginRewardIsCollectedOnceAndTheDayListFollows) {
    // Asks for one kind of daily reward: 1 is the arena title's and 2 the login's.
    const auto draw = [this](uint8_t kind) {
        return call(11005, 11006, [=](SerBuffer& b) { b.WriteUINT8(kind); });
    };
    Reply first = draw(2);
    uint8_t result = 0, type = 0, value = 0, got = 0;
    ASSERT_TRUE(first.buffer.ReadUINT8(&result) && first.buffer.ReadUINT8(&type) && first.buffer.ReadUINT8(&value) &&
                first.buffer.ReadUINT8(&got));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(got, 1);
    // Kind 2 was collected just above, and the world starts with kind 1 already collected, so both
    // get the same refusal.
    for (uint8_t kind : {uint8_t(2), uint8_t(1)}) {
        Reply again = draw(kind);
        ASSERT_TRUE(again.buffer.ReadUINT8(&result));
        EXPECT_EQ(result, 2) << int(kind);
    }
    Reply days = call(11001, 11002);
    uint16_t n = 0;
    ASSERT_TRUE(days.buffer.ReadUINT16(&n));
    ASSERT_EQ(n, 2);
    // Steps over the first entry, the title reward's type, value and got bytes, to reach the login
    // reward.
    days.buffer.SkipBYTE(3);
    ASSERT_TRUE(days.buffer.ReadUINT8(&type) && days.buffer.ReadUINT8(&value) && days.buffer.ReadUINT8(&got));
    EXPECT_EQ(got, 1) << "11002 reports the collected day";
}

TEST_F(DevServerTasks, TheCollectedLoginRewardIsTheRolesBeforeTheReply) {
    const std::vector<Reply> frames = exchange(11005, 11006, [](SerBuffer& b) { b.WriteUINT8(2); });
    std::vector<uint16_t> ids;
    for (const Reply& f : frames) ids.push_back(f.id);
    // The order is that of the pays in the world: general, coins, badges, diamonds, bag item, with
    // the reply last. As an assertion it also guards the fixed frame indexes used below.
    ASSERT_EQ(ids, (std::vector<uint16_t>{10406, 10109, 10110, 10111, 10613, 11006}));
    Reply general = frames[0];
    // The type stands behind an eight-byte field, which is read past.
    u64(general);
    EXPECT_EQ(u16(general), 12) << "the general's type";
    // The pushes carry totals. Coins go from 5000 to 10000; the 30 badges and 40 diamonds paid
    // bring those to 100 and 340, so Ivo had 70 and 300.
    struct Count {
        size_t frame;
        uint32_t value;
        const char* what;
    } const counts[] = {{1, 10000, "coins"}, {2, 100, "badges"}, {3, 340, "diamonds"}};
    for (const Count& c : counts) {
        Reply r = frames[c.frame];
        EXPECT_EQ(u32(r), c.value) << c.what;
    }
    Reply bag = frames[4];
    // One changed slot. Its record has eight bytes before the item and two between the item and
    // its count, which are passed over.
    ASSERT_EQ(u16(bag), 1);
    u64(bag);
    EXPECT_EQ(u16(bag), 20001) << "the item";
    bag.buffer.SkipBYTE(2);
    EXPECT_EQ(u16(bag), 2) << "its count";
    // Collected once: nothing more is paid.
    std::vector<Reply> again = exchange(11005, 11006, [](SerBuffer& b) { b.WriteUINT8(2); });
    // A single frame means that the reply came with no payment ahead of it.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(u8(again[0]), 2);
}

/// A logged-in game that reads the dev server's task pushes (20108).
class TaskPushesGame : public devtest::LoggedInGame {
public:
    using devtest::LoggedInGame::LoggedInGame;

protected:
    /// The task pushes among `frames` as {kind, id, status, value, ...} each.
    static std::vector<std::vector<uint32_t>> taskPushes(std::vector<Reply>& frames) {
        std::vector<std::vector<uint32_t>> out;
        // Reading moves each frame's buffer on, which is why the frames are not const and why a
        // frame can be decoded only once.
        for (Reply& r : frames) {
            if (r.id != 20108) continue;
            std::vector<uint32_t> push = {u8(r)};
            // The records are appended flat behind the kind, so a push about one task becomes four
            // numbers, such as {3, 3002, 3, 100000}. The count that ends the push is left unread.
            for (uint16_t n = u16(r); n > 0; --n) {
                push.push_back(u32(r));
                push.push_back(u8(r));
                push.push_back(u32(r));
            }
            out.push_back(push);
        }
        return out;
    }
};

/// taskWorld with the client's task table and Ivo's tasks of its conditions:
/// the day's 200000 coins (2002) and the 100000 coins of all time (3002) in
/// progress, the day's login (2003) and the levels 10 (1003) and 30 (3005) to accept, and
/// five daily tasks handed in (3004) at 4.
class DevServerTaskConditions : public TaskPushesGame {
protected:
    // The world text is needed to construct the base class, before this object exists, so
    // conditionWorld has to be static.
    DevServerTaskConditions() : TaskPushesGame(conditionWorld()) {}
    static std::string conditionWorld() {
        std::string text = taskWorld();
        const std::string tasks = R"("tasks": [)";
        const size_t at = text.find(tasks);
        EXPECT_NE(at, std::string::npos);
        // The new tasks go in at the head of the list and end with a comma, so the three tasks of
        // taskWorld stay valid behind them.
        text.replace(at, tasks.size(), R"("tasks": [ { "id": 2002, "kind": 2, "status": 2, "value": 0 },
          { "id": 3002, "kind": 3, "status": 2, "value": 99000 }, { "id": 2003, "kind": 2, "status": 1 },
          { "id": 1003, "kind": 1, "status": 1 }, { "id": 3005, "kind": 3, "status": 1 },
          { "id": 3004, "kind": 3, "status": 2, "value": 4 },)");
        const std::string world = DEVSERVER_WORLD;
        // Removes the brace that closes the whole document so that another top-level key can be
        // added; the text returned puts it back.
        text.erase(text.rfind('}'));
        // The tables are found relative to the shipped world's file: its name is cut off at the
        // last slash, so dir/world.json gives dir/../xml.
        return text + R"(, "task_tables": ")" + world.substr(0, world.rfind('/')) + "/../xml\"\n}";
    }
    static std::function<void(SerBuffer&)> operation(uint8_t op, uint32_t id) {
        return [=](SerBuffer& b) {
            b.WriteUINT8(op);
            b.WriteUINT32(id);
        };
    }
};

TEST_F(DevServerTaskConditions, CoinsGainedCountTowardsTheCoinTasks) {
    // The login reward pays 5000 coins: the day's coins move on, the coins of
    // all time reach their 100000.
    exchange(11005, 11006, [](SerBuffer& b) { b.WriteUINT8(2); });
    // The pushes follow the reply; the task list's reply comes after them.
    std::vector<Reply> frames = exchange(20103, 20104);
    // The frames of the first exchange were dropped, as they end with its reply. The pushes sent
    // after it wait in the connection and are picked up by this one.
    const auto pushes = taskPushes(frames);
    // The day's task goes from 0 to 5000 and stays in progress. The other would reach 99000 + 5000
    // = 104000 but is reported as 100000, so a value stops at its target. No other task may be
    // pushed.
    EXPECT_EQ(pushes, (std::vector<std::vector<uint32_t>>{{2, 2002, 2, 5000}, {3, 3002, 3, 100000}}));
}

TEST_F(DevServerTaskConditions, ATaskOfAStateTheRoleIsInIsReadyWhenAccepted) {
    struct Case {
        uint32_t id;
        uint8_t status;
        const char* why;
    } const cases[] = {
        {2003, 3, "the role is logged in today"},
        {1003, 3, "the role's level 12 reaches 10"},
        {3005, 2, "the role's level 12 is short of 30"},
    };
    // In this test the thousands of an id are its kind, so 2003 / 1000 gives 2 for a daily task.
    for (const Case& c : cases) {
        std::vector<Reply> frames = exchange(20105, 20106, operation(1, c.id));
        ASSERT_FALSE(frames.empty());
        Reply& reply = frames.back();
        EXPECT_EQ(u8(reply), c.id / 1000);
        EXPECT_EQ(u32(reply), c.id);
        EXPECT_EQ(u8(reply), c.status) << c.why;
    }
    // Handing the login task in counts one daily task handed in: 5 of 5.
    std::vector<Reply> frames = exchange(20105, 20106, operation(2, 2003));
    std::vector<Reply> after = exchange(20103, 20104);
    frames.insert(frames.end(), after.begin(), after.end());
    const auto pushes = taskPushes(frames);
    ASSERT_GE(pushes.size(), 2u);
    // Only the last two pushes are compared, since earlier accepts may have left others waiting.
    // The hand-in comes first and moves achievement 3004 from 4 to 5, its target, which makes it
    // ready.
    EXPECT_EQ(pushes[pushes.size() - 2], (std::vector<uint32_t>{2, 2003, 4, 1})) << "the hand-in";
    EXPECT_EQ(pushes.back(), (std::vector<uint32_t>{3, 3004, 3, 5}));
}

/// taskWorld with the client's task table, a campaign of one chapter (two
/// won dungeons) and Ivo's tasks on one thing in progress: clearing chapter 1
/// (1001) and holding a general of type 12 (3003), which Ivo has not.
class DevServerTaskSubjects : public TaskPushesGame {
protected:
    DevServerTaskSubjects() : TaskPushesGame(subjectWorld()) {}
    static std::string subjectWorld() {
        std::string text = taskWorld();
        const std::string tasks = R"("tasks": [)";
        const size_t at = text.find(tasks);
        EXPECT_NE(at, std::string::npos);
        // Both tasks start in progress at 0, so a push about either shows that the thing it asks
        // for has happened.
        text.replace(at, tasks.size(), R"("tasks": [ { "id": 1001, "kind": 1, "status": 2, "value": 0 },
          { "id": 3003, "kind": 3, "status": 2, "value": 0 },)");
        // A won fight: no fighters or actions, 10 coins and 40 role experience, score 3.
        const std::string win =
                "00 22 00 27 DF  01 00 00  00 00  00 00  01  00 01 00 00 00 0A 00 00 00 28 00 00 00 00 00 00 00 00 00 00  03";
        const std::string world = DEVSERVER_WORLD;
        text.erase(text.rfind('}'));
        // Besides the tables this adds a campaign with one chapter of two dungeons, both using the
        // same won fight. Five clears of a dungeon are allowed, which leaves room for the repeated
        // fight in the test.
        return text + R"(, "task_tables": ")" + world.substr(0, world.rfind('/')) + R"(/../xml",
  "campaign": { "types": [ 1 ], "fights": [ { "name": "win", "hex": ")" + win + R"(" } ],
    "chapters": [ { "id": 1, "dungeons": [ { "id": 1, "cost": 6, "max_times": 5 }, { "id": 2, "cost": 6, "max_times": 5 } ] } ],
    "levels": [ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3400, 3430, 9000 ] }
}
)";
    }
    std::vector<std::vector<uint32_t>> pushesAfter(uint16_t id, uint16_t replyId,
                                                   const std::function<void(SerBuffer&)>& write) {
        std::vector<Reply> frames = exchange(id, replyId, write);
        // The pushes that follow the reply come before the task list's reply.
        std::vector<Reply> after = exchange(20103, 20104);
        // Asking for the task list also empties the connection of waiting pushes, so one call's
        // pushes cannot be counted in the next.
        frames.insert(frames.end(), after.begin(), after.end());
        return taskPushes(frames);
    }
};

TEST_F(DevServerTaskSubjects, ClearingTheChaptersLastDungeonReadiesTheChapterTask) {
    // The body is a byte 1 followed by the 16-bit dungeon id.
    const auto fight = [](uint16_t dungeon) {
        return [=](SerBuffer& b) {
            b.WriteUINT8(1);
            b.WriteUINT16(dungeon);
        };
    };
    EXPECT_TRUE(pushesAfter(10206, 10207, fight(1)).empty()) << "the chapter's first dungeon clears nothing";
    // Dungeon 2 is the last of the chapter, so clearing it moves task 1001 from status 2 at 0 to
    // status 3 at 1.
    EXPECT_EQ(pushesAfter(10206, 10207, fight(2)), (std::vector<std::vector<uint32_t>>{{1, 1001, 3, 1}}));
    // The task is ready already, so winning again must not push it a second time.
    EXPECT_TRUE(pushesAfter(10206, 10207, fight(2)).empty()) << "a second clear changes nothing";
}

TEST_F(DevServerTaskSubjects, AGeneralOfTheNamedTypeReadiesTheTaskThatAsksForOne) {
    // Ivo holds a general of type 1001 only; the login reward pays one of type 12.
    EXPECT_TRUE(pushesAfter(20103, 20104, nullptr).empty());
    const auto pushes = pushesAfter(11005, 11006, [](SerBuffer& b) { b.WriteUINT8(2); });
    // The reward also pays coins and more, which may move other tasks, so the expected push is
    // looked for among the rest instead of being the whole result.
    EXPECT_NE(std::find(pushes.begin(), pushes.end(), std::vector<uint32_t>{3, 3003, 3, 1}), pushes.end());
}

/// Ivo's world with the arena title's reward not yet collected today.
class DevServerDailyDraws : public devtest::LoggedInGame {
protected:
    DevServerDailyDraws() : LoggedInGame(untakenTitleWorld()) {}
    static std::string untakenTitleWorld() {
        std::string text = taskWorld();
        // This is the entry taskWorld kept from the base world. Turning its got to 0 makes the
        // title's reward collectable beside the login's.
        const std::string taken = R"({ "type": 1, "value": 2, "got": 1 })";
        const size_t at = text.find(taken);
        EXPECT_NE(at, std::string::npos);
        text.replace(at, taken.size(), R"({ "type": 1, "value": 2, "got": 0 })");
        return text;
    }
};

TEST_F(DevServerDailyDraws, TheTitleAndLoginRewardsAreEachCollectedOnceAndOtherKindsRefused) {
    struct Case {
        uint8_t kind;
        uint8_t result;
        uint8_t value;
    };
    // The order matters: kinds 1 and 2 are each paid on their first request and refused on their
    // second. The value, the title's 2 or the login's day 4, is compared only where the result is
    // 1; the zeros are fillers. Kinds 3 and 0 do not exist and are refused like a reward already
    // collected.
    const Case cases[] = {{1, 1, 2}, {2, 1, 4}, {1, 2, 0}, {2, 2, 0}, {3, 2, 0}, {0, 2, 0}};
    for (const Case& c : cases) {
        Reply r = call(11005, 11006, [=](SerBuffer& b) { b.WriteUINT8(c.kind); });
        uint8_t result = 0, type = 0, value = 0, got = 0;
        ASSERT_TRUE(r.buffer.ReadUINT8(&result)) << int(c.kind);
        EXPECT_EQ(result, c.result) << int(c.kind);
        // The fields after the result are read for collected rewards only.
        if (c.result != 1) continue;
        ASSERT_TRUE(r.buffer.ReadUINT8(&type) && r.buffer.ReadUINT8(&value) && r.buffer.ReadUINT8(&got));
        EXPECT_EQ(type, c.kind);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(got, 1);
    }
    Reply empty = call(11005, 11006);
    uint8_t result = 0;
    ASSERT_TRUE(empty.buffer.ReadUINT8(&result));
    EXPECT_EQ(result, 2) << "a body without its kind";
}

TEST(DevServerTaskWorld, ATaskReadyOrHandedInShortOfItsTargetIsAFault) {
    const std::string world = taskWorld();
    // Ends with the comma because the task's pays follow it in the world; the replacements end the
    // same way to keep the JSON valid.
    const std::string ready = R"({ "id": 1, "kind": 1, "status": 3, "value": 5,)";
    // Ready (3) and handed in (4) both need a value that has reached the target: 5 of 6 and 0 of 1
    // are faults, 5 of 5 is good. A task in progress may be short, so 0 of 5 is good with status
    // 2.
    struct Case {
        const char* task;
        bool good;
    } cases[] = {
        {R"({ "id": 1, "kind": 1, "status": 3, "value": 5, "target": 6,)", false},
        {R"({ "id": 1, "kind": 1, "status": 4, "value": 0, "target": 1,)", false},
        {R"({ "id": 1, "kind": 1, "status": 3, "value": 5, "target": 5,)", true},
        {R"({ "id": 1, "kind": 1, "status": 2, "value": 0, "target": 5,)", true},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that one replacement does not carry over into the next.
        std::string text = world;
        const size_t at = text.find(ready);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, ready.size(), c.task);
        devserver::World parsed;
        std::vector<std::string> errors;
        EXPECT_EQ(c.good, devserver::parseWorld(text, "world.json", parsed, errors)) << c.task;
    }
}

/// The client's daily reward table beside the shipped world: what each day's
/// row pays, as {type, id, number} per value.
std::map<int, std::vector<std::vector<int>>> dailyRewardRows() {
    const std::string world = DEVSERVER_WORLD;
    const std::string text = testsupport::readFile(world.substr(0, world.rfind('/')) + "/../xml/item/reward_daily.xml");
    std::map<int, std::vector<std::vector<int>>> rows;
    // The lazy group stops at the first closing tag, so one match is one reward. A dot does not
    // match a line break in this syntax, so a reward has to stand on one line. The re delimiter is
    // needed because the pattern itself contains a bracket followed by a quote.
    const std::regex row(R"re(<reward id="(\d+)">(.*?)</reward>)re");
    const std::regex value(R"re(<values type="(\d+)" value="(\d+)" number="(\d+)"/>)re");
    for (auto r = std::sregex_iterator(text.begin(), text.end(), row); r != std::sregex_iterator(); ++r) {
        // Copied into a string that outlives the inner loop, since the regex iterator keeps
        // referring to the text it searches.
        const std::string values = (*r)[2];
        // Indexing creates the row, so a reward without values is still present, with an empty
        // list.
        auto& pays = rows[std::stoi((*r)[1])];
        for (auto v = std::sregex_iterator(values.begin(), values.end(), value); v != std::sregex_iterator(); ++v)
            pays.push_back({std::stoi((*v)[1]), std::stoi((*v)[2]), std::stoi((*v)[3])});
    }
    return rows;
}

/// Today's login reward pays what the daily window shows for its day, and a
/// new role has its first day to collect (an empty day list greys the
/// window's collect button with nothing to say why).
TEST(DevServerTaskWorld, TheShippedLoginRewardsPayTheirDaysRowAndANewRoleHasItsFirstDayToCollect) {
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors[0]);
    const auto rows = dailyRewardRows();
    ASSERT_FALSE(rows.empty());
    // The template for new roles is checked together with the accounts' roles. Accounts without a
    // role are passed over.
    std::vector<std::pair<std::string, const devserver::Role*>> roles{{"new_role", &world.newRole}};
    for (const devserver::Account& a : world.accounts)
        if (a.role) roles.emplace_back(a.name, &*a.role);
    int today = 0;
    for (const auto& [who, role] : roles) {
        for (const devserver::DailyState& d : role->daily) {
            // Type 2 is the login reward, whose value is the day and so the id of its row in the
            // table.
            if (d.type != 2) continue;
            ++today;
            SCOPED_TRACE(who + " day " + std::to_string(d.value));
            const auto row = rows.find(d.value);
            ASSERT_NE(row, rows.end());
            std::vector<std::vector<int>> pays;
            for (const devserver::TaskPay& p : d.pays) pays.push_back({p.type, p.id, p.number});
            // Vectors compare in order, so the pays have to be the same as the row's and also
            // stand in the same sequence.
            EXPECT_EQ(row->second, pays);
        }
    }
    // More than one login reward has to have been compared, so the new role alone is not enough.
    EXPECT_GT(today, 1);
    const auto first = std::find_if(world.newRole.daily.begin(), world.newRole.daily.end(),
                                    [](const devserver::DailyState& d) { return d.type == 2; });
    // Checked before the iterator is used, since a role with no login entry would leave it at the
    // end.
    ASSERT_NE(first, world.newRole.daily.end());
    EXPECT_EQ(1, first->value);
    EXPECT_EQ(0, first->got);
}

}  // namespace
