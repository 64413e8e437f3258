/*
 * Checks the dev server's activities twice over: through requests and replies as a client sees
 * them, and on an ActivityService built directly. The fixture's world comes from activityWorld,
 * and replies are read field by field, so the order of the reads states the layout and a skipped
 * read shifts the ones after it. Claims change the role's balances, bag and claim counts, which
 * later requests in the same test then see. The tests of the energy windows' hours fix the
 * service's clock, so their results do not depend on when they run.
 */
#include "ActivityService.h"
#include "BodyReader.h"
#include "SystemClock.h"
#include "WorldData.h"
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using devtest::Reply;

/// Ivo's world with an exchange of 1000 coins and 2 potions for 30 badges
/// (three times), recharge rewards of 50 diamonds at 50 yuan (Ivo has paid
/// 60) and of 90 at 100 yuan, an activity that has ended, and the noon window open now.
std::string activityWorld() {
    // The windows are set in seconds from the server's start: -600 with a length of 1800 opens
    // noon ten minutes before the start and closes it twenty minutes after, which leaves the tests
    // time to run inside it. Recharge needs count diamonds bought, ten to the yuan, so 500 stands
    // for 50 yuan.
    return devtest::worldWith(R"("activities": {
      "noon_after": -600, "evening_after": 3600, "window_length": 1800, "energy": 25,
      "list": [
        { "id": 7, "icon": "evt_a", "name": "兑换", "type": 1, "description": "说明",
          "entries": [ { "draw_id": 1, "text": "换", "max": 3, "reputation": 30,
                         "costs": [ { "kind": 1, "amount": 1000 }, { "kind": 6, "id": 20001, "number": 2 } ] } ] },
        { "id": 8, "icon": "evt_b", "name": "充值", "type": 2, "permanent": true,
          "entries": [ { "draw_id": 1, "text": "一", "max": 1, "need": 500, "gold": 50 },
                       { "draw_id": 2, "text": "二", "max": 1, "need": 1000, "gold": 90 } ] },
        { "id": 9, "icon": "evt_c", "name": "旧", "type": 2, "stop_after": -10 },
        { "id": 10, "icon": "evt_d", "name": "钻石换", "type": 5, "permanent": true,
          "entries": [ { "draw_id": 1, "text": "换", "max": -1, "coin": 5,
                         "costs": [ { "kind": 2, "amount": 310 } ] } ] }
      ] })");
}

class DevServerActivities : public devtest::LoggedInGame {
protected:
    DevServerActivities() : LoggedInGame(activityWorld()) {}

    static std::function<void(SerBuffer&)> ids(uint16_t id, uint16_t drawId) {
        // The ids are captured by value because the writer runs after this function has returned,
        // when references to its parameters would dangle.
        return [=](SerBuffer& b) {
            b.WriteUINT16(id);
            b.WriteUINT16(drawId);
        };
    }
    /// A u16 length and that many bytes.
    static std::string str(Reply& r) {
        std::string out;
        for (uint16_t n = u16(r); n > 0; --n) out.push_back(static_cast<char>(u8(r)));
        return out;
    }
    /// The frames a claim brings, by id in order.
    std::vector<uint16_t> claimIds(uint16_t id, uint16_t drawId, std::vector<Reply>& frames) {
        // Waits for 11940, the last frame of a claim that succeeds. The tests send a claim that
        // should be refused through call and wait for 11921 instead.
        frames = exchange(11920, 11940, ids(id, drawId));
        std::vector<uint16_t> out;
        for (const Reply& r : frames) out.push_back(r.id);
        return out;
    }
};

TEST_F(DevServerActivities, TheListHoldsTheOpenActivities) {
    Reply r = call(11901, 11902);
    // The data has four activities, but 9 stopped ten seconds before the start, so three are
    // listed. Only the head of the reply is read, up to the second id.
    ASSERT_EQ(u16(r), 3);
    EXPECT_EQ(u16(r), 7);
    EXPECT_EQ(str(r), "evt_a");
    EXPECT_EQ(str(r), "兑换");
    EXPECT_EQ(u16(r), 8);
}

TEST_F(DevServerActivities, TheDetailCarriesEntriesCostsAndTimes) {
    Reply r = call(11910, 11911, [](SerBuffer& b) { b.WriteUINT16(7); });
    EXPECT_EQ(u16(r), 7);
    EXPECT_EQ(u8(r), 1);
    EXPECT_EQ(str(r), "说明");
    EXPECT_EQ(u16(r), 1);
    EXPECT_EQ(u16(r), 1);
    EXPECT_EQ(str(r), "换");
    EXPECT_EQ(u16(r), 3) << "max";
    EXPECT_EQ(u16(r), 0) << "drawn";
    EXPECT_EQ(u16(r), 1) << "can";
    for (uint32_t want : {0u, 0u, 0u, 0u, 30u}) EXPECT_EQ(u32(r), want);
    EXPECT_EQ(u16(r), 0) << "items";
    EXPECT_EQ(u16(r), 0) << "generals";
    EXPECT_EQ(u16(r), 2) << "costs";
    // A cost's layout depends on its kind: coins are a kind byte and a u32 amount, while the item
    // cost is a kind byte, a u16 item id and a u16 number. A wrong width here would throw off the
    // times that follow.
    EXPECT_EQ(u8(r), 1);
    EXPECT_EQ(u32(r), 1000u);
    EXPECT_EQ(u8(r), 6);
    EXPECT_EQ(u16(r), 20001);
    EXPECT_EQ(u16(r), 2);
    const uint32_t start = u32(r), stop = u32(r);
    EXPECT_LT(start, stop);
    EXPECT_EQ(u32(r), 0u);
    EXPECT_EQ(u8(r), 0) << "not permanent";
    EXPECT_EQ(u8(r), 0);
    EXPECT_EQ(r.buffer.remaining(), 0u);

    // Unknown, ended or unreadable: the id 0 alone.
    for (auto write : std::vector<std::function<void(SerBuffer&)>>{[](SerBuffer& b) { b.WriteUINT16(9); },
                                                                   [](SerBuffer& b) { b.WriteUINT8(7); }, nullptr}) {
        Reply none = call(11910, 11911, write);
        EXPECT_EQ(u16(none), 0);
        EXPECT_EQ(none.buffer.remaining(), 0u);
    }
}

TEST_F(DevServerActivities, AnExchangeTakesItsCostsPaysAndStopsWhenTheCostsRunOut) {
    std::vector<Reply> frames;
    // The bag hears of the potions taken before the claim's result, so the
    // exchange rows count what is left when they redraw.
    ASSERT_EQ(claimIds(7, 1, frames), (std::vector<uint16_t>{10614, 10109, 10110, 11921, 11940}));
    EXPECT_EQ(u16(frames[0]), 1);
    EXPECT_EQ(u64(frames[0]), 701u);
    EXPECT_EQ(u16(frames[0]), 3) << "five potions less two";
    // These frames carry the new balance, not the change: 5000 coins less 1000, and 70 reputation
    // plus 30.
    EXPECT_EQ(u32(frames[1]), 4000u);
    EXPECT_EQ(u32(frames[2]), 100u);
    EXPECT_EQ(u8(frames[3]), 1);
    EXPECT_EQ(u16(frames[3]), 7);
    EXPECT_EQ(u16(frames[3]), 1);
    EXPECT_EQ(u16(frames[3]), 1) << "drawn";
    // Five potions pay twice: the third claim is refused.
    ASSERT_EQ(claimIds(7, 1, frames), (std::vector<uint16_t>{10614, 10109, 10110, 11921, 11940}));
    // One potion is left after two claims and an exchange needs two. The entry allows three draws
    // and 3000 coins remain, so the potions alone are what refuses this one.
    Reply refused = call(11920, 11921, ids(7, 1));
    EXPECT_EQ(u8(refused), 0);
    EXPECT_EQ(refused.buffer.remaining(), 0u);
}

TEST_F(DevServerActivities, ADiamondCostIsPaidFromTheWalletBoughtDiamondsFirst) {
    std::vector<Reply> frames;
    ASSERT_EQ(claimIds(10, 1, frames), (std::vector<uint16_t>{10111, 10112, 10109, 11921, 11940}));
    // The wallet holds 300 bought diamonds and 20 others. The price of 310 empties the first
    // balance and takes the remaining 10 from the second, which leaves 10. The reward adds 5 to
    // the 5000 coins.
    EXPECT_EQ(u32(frames[0]), 0u);
    EXPECT_EQ(u32(frames[1]), 10u);
    EXPECT_EQ(u32(frames[2]), 5005u);
    Reply refused = call(11920, 11921, ids(10, 1));
    EXPECT_EQ(u8(refused), 0) << "ten diamonds left";
}

TEST_F(DevServerActivities, ARewardPaysOnceAndRefusalsCarryZero) {
    std::vector<Reply> frames;
    ASSERT_EQ(claimIds(8, 1, frames), (std::vector<uint16_t>{10111, 11921, 11940}));
    EXPECT_EQ(u32(frames[0]), 350u);
    Reply push = frames[2];
    EXPECT_EQ(u16(push), 8);
    EXPECT_EQ(u16(push), 1);
    EXPECT_EQ(u16(push), 0) << "no claim left";
    // In order: a step already claimed, a step at 1000 that the role's 600 does not reach, an
    // ended activity, an entry that 7 does not have, a body without the draw id, and no body at
    // all. The same result 0 answers them, so the client is not told the reason.
    for (auto write : std::vector<std::function<void(SerBuffer&)>>{ids(8, 1), ids(8, 2), ids(9, 1), ids(7, 5),
                                                                   [](SerBuffer& b) { b.WriteUINT16(8); }, nullptr}) {
        Reply r = call(11920, 11921, write);
        EXPECT_EQ(u8(r), 0);
    }
    // The detail tells the claims made.
    Reply detail = call(11910, 11911, [](SerBuffer& b) { b.WriteUINT16(8); });
    u16(detail);
    u8(detail);
    str(detail);
    EXPECT_EQ(u16(detail), 2);
    EXPECT_EQ(u16(detail), 1);
    str(detail);
    EXPECT_EQ(u16(detail), 1);
    EXPECT_EQ(u16(detail), 1) << "drawn";
    EXPECT_EQ(u16(detail), 0) << "left";
}

TEST_F(DevServerActivities, ARechargeActivityCountsWhatTheRoleHasPaid) {
    Reply detail = call(11910, 11911, [](SerBuffer& b) { b.WriteUINT16(8); });
    EXPECT_EQ(u16(detail), 8);
    EXPECT_EQ(u8(detail), 2);
    str(detail);
    ASSERT_EQ(u16(detail), 2);
    std::vector<uint16_t> left;
    // Each entry is read to its end although only the claims left are kept, because the second
    // entry starts where the first one stops. The three zeros are the counts of items, generals
    // and costs, so no rows follow them.
    for (int entry = 0; entry < 2; ++entry) {
        u16(detail);
        str(detail);
        u16(detail);
        u16(detail);
        left.push_back(u16(detail));
        for (int i = 0; i < 5; ++i) u32(detail);
        EXPECT_EQ(u16(detail), 0);
        EXPECT_EQ(u16(detail), 0);
        EXPECT_EQ(u16(detail), 0);
    }
    EXPECT_EQ(left, (std::vector<uint16_t>{1, 0})) << "60 yuan reach the first step only";
    u32(detail);
    u32(detail);
    EXPECT_EQ(u32(detail), 600u) << "the role's 600 diamonds bought, 60 yuan";
}

TEST(DevServerRechargeActivity, APaymentPushesTheNewTotalAndOpensTheStepsItReaches) {
    devserver::World world;
    devserver::Activity a;
    a.id = 8;
    a.type = 2;
    a.permanent = true;
    a.typeValue = 1280;  // not the role's: ignored
    devserver::ActivityEntry first, second;
    first.drawId = 1;
    first.need = 500;
    second.drawId = 2;
    second.need = 1000;
    a.entries = {first, second};
    world.activities.list.push_back(a);
    devserver::ActivityService service(world, [](const std::string&) {});
    devserver::AccountEntry account;
    account.account.accid = 5;
    account.account.role.emplace();
    // Flattens the pushes into pairs that compare in one line. 11941 keeps its total, and a step's
    // 11940 becomes the draw id times 100 plus the claims left: 101 is step 1 with one claim open,
    // 200 is step 2 still closed. The account is captured by reference, so each call sees the
    // goldPay set just before it.
    const auto pushed = [&] {
        std::vector<std::pair<uint16_t, uint32_t>> out;
        for (const devserver::Broadcast& push : service.rechargePushes(account)) {
            devserver::BodyReader body(push.body);
            uint16_t id = 0, drawId = 0, left = 0;
            uint32_t value = 0;
            EXPECT_TRUE(body.u16(id));
            EXPECT_EQ(id, 8);
            if (push.id == 11941) {
                EXPECT_TRUE(body.u32(value));
                out.emplace_back(push.id, value);
            } else {
                EXPECT_TRUE(body.u16(drawId) && body.u16(left));
                out.emplace_back(push.id, drawId * 100u + left);
            }
        }
        return out;
    };
    using Pushes = std::vector<std::pair<uint16_t, uint32_t>>;
    EXPECT_EQ(pushed(), (Pushes{{11941, 0}, {11940, 100}, {11940, 200}})) << "a new role has paid nothing";
    account.account.role->goldPay = 600;
    EXPECT_EQ(pushed(), (Pushes{{11941, 600}, {11940, 101}, {11940, 200}}));
    account.account.role->goldPay = 1200;
    EXPECT_EQ(pushed(), (Pushes{{11941, 1200}, {11940, 101}, {11940, 201}}));
}

TEST_F(DevServerActivities, TheNoonWindowIsOpenAndPaysOnce) {
    Reply windows = call(11943, 11944);
    ASSERT_EQ(u16(windows), 2);
    const uint32_t noonStart = u32(windows), noonEnd = u32(windows);
    EXPECT_EQ(u8(windows), 25);
    EXPECT_EQ(u8(windows), 1);
    const uint32_t eveningStart = u32(windows);
    const auto now = static_cast<uint32_t>(std::time(nullptr));
    EXPECT_LE(noonStart, now);
    EXPECT_LT(now, noonEnd);
    EXPECT_EQ(noonEnd - noonStart, 1800u);
    EXPECT_GT(eveningStart, noonStart);

    std::vector<Reply> frames = exchange(10126, 10127);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].id, 10114);
    EXPECT_EQ(u16(frames[0]), 113);
    EXPECT_EQ(u8(frames[1]), 1);
    Reply again = call(10126, 10127);
    EXPECT_EQ(u8(again), 3);
    Reply after = call(11943, 11944);
    u16(after);
    u32(after);
    u32(after);
    u8(after);
    // The byte after the energy is the window's state: 1 while it can be claimed, 2 once it has
    // been.
    EXPECT_EQ(u8(after), 2) << "claimed";
}

/// The server clock at a local time of day on 16 December 2026.
uint32_t localTime(int hour, int minute) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 16;
    local.tm_hour = hour;
    local.tm_min = minute;
    // A negative tm_isdst makes mktime work out whether summer time applies, so the result matches
    // the wall-clock hour asked for in the time zone the test runs in.
    local.tm_isdst = -1;
    return static_cast<uint32_t>(std::mktime(&local));
}

TEST(DevServerEnergyWindows, TheEveningWindowOpensAfterTheNoonWindowWhateverTheStartsHour) {
    devserver::World world;
    world.activities.noonAfter = -600;
    world.activities.eveningAfter = 21600;
    world.activities.windowLength = 7200;
    struct Case {
        int hour, minute;
    };
    // Early, late enough for the evening to pass midnight, and just after midnight.
    for (const Case c : {Case{9, 0}, Case{22, 48}, Case{0, 5}}) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        const uint32_t started = localTime(c.hour, c.minute);
        devserver::ActivityService service(world, [](const std::string&) {}, [started] { return started; });
        // A start at 9:00 gives windows from 8:50 to 10:50 and from 15:00 to 17:00. With 22:48 the
        // noon window runs on to 0:38 and the evening one opens at 4:48 of the next day, so
        // neither may be cut or moved back at midnight.
        const auto noon = service.window(0, started);
        const auto evening = service.window(1, started);
        EXPECT_LE(noon.first, started) << "open when the server starts";
        EXPECT_LT(started, noon.second);
        EXPECT_EQ(noon.second - noon.first, 7200u);
        EXPECT_GE(evening.first, noon.second) << "the windows never overlap";
        EXPECT_EQ(evening.second - evening.first, 7200u);
        // At 0:05, ten minutes before the start is still the previous day. For that case only the
        // lengths and the order of the windows are held, not the exact distance.
        if (c.hour != 0) {
            EXPECT_EQ(evening.first, started + 21600u) << "the data's distance from the start";
        }
    }
}

/// The local hour and minute of a server time.
std::pair<int, int> hourMinute(uint32_t t) {
    const std::time_t time = t;
    std::tm local{};
    localtime_r(&time, &local);
    return {local.tm_hour, local.tm_min};
}

TEST(DevServerWorldClock, TheSampleWorldsDayPutsTheNoonWindowAtNoonWhateverTheWallClock) {
    devserver::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(DEVSERVER_WORLD, world, errors)) << (errors.empty() ? "" : errors.front());
    // clockStart counts seconds from midnight, and the hour and minute expected below are divided
    // out of it: 43800 would give 12 and 10.
    ASSERT_GE(world.clockStart, 0) << "the sample world names the hour its day starts at";
    // Started in the small hours, in the evening and just before midnight.
    for (const auto& [hour, minute] : std::vector<std::pair<int, int>>{{2, 10}, {19, 30}, {23, 59}}) {
        SCOPED_TRACE(std::to_string(hour) + ":" + std::to_string(minute));
        const uint32_t wall = localTime(hour, minute);
        const uint32_t started = static_cast<uint32_t>(wall + devserver::worldClockOffset(wall, world.clockStart));
        EXPECT_EQ(hourMinute(started), std::make_pair(world.clockStart / 3600, world.clockStart % 3600 / 60));
        devserver::ActivityService service(world, [](const std::string&) {}, [started] { return started; });
        const auto noon = service.window(0, started);
        const auto evening = service.window(1, started);
        EXPECT_EQ(hourMinute(noon.first), std::make_pair(12, 0)) << "中午 begins at noon";
        EXPECT_EQ(hourMinute(noon.second), std::make_pair(14, 0));
        EXPECT_EQ(hourMinute(evening.first), std::make_pair(15, 0)) << "下午 begins at three";
        EXPECT_EQ(hourMinute(evening.second), std::make_pair(17, 0)) << "and ends before the evening";
        EXPECT_LE(noon.first, started) << "the walks claim the noon energy at once";
        EXPECT_LT(started, noon.second);
    }
}

TEST(DevServerWorldClock, TheWorldClockRunsAtTheWallClocksPaceFromItsStart) {
    const int64_t wall = localTime(2, 10);
    // The offset is worked out once, for the start: from 02:10 to 12:10 is ten hours, or 36000
    // seconds. Added to a wall time one hour later it gives 13:10, so the world's clock moves on
    // instead of standing at its start.
    const int64_t offset = devserver::worldClockOffset(wall, 12 * 3600 + 10 * 60);
    EXPECT_EQ(offset, 10 * 3600) << "02:10 reads as 12:10 of the same day";
    EXPECT_EQ(hourMinute(static_cast<uint32_t>(wall + 3600 + offset)), std::make_pair(13, 10));
}

}  // namespace
