#include "ActivityService.h"
#include "DevServer.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

using devtest::Reply;

/// Ivo's world with an exchange of 1000 coins and 2 potions for 30 badges
/// (three times), a recharge reward of 50 diamonds with one claim left and
/// one with none, an activity that has ended, and the noon window open now.
std::string activityWorld() {
    return devtest::worldWith(R"("activities": {
      "noon_after": -600, "evening_after": 3600, "window_length": 1800, "energy": 25,
      "list": [
        { "id": 7, "icon": "evt_a", "name": "兑换", "type": 1, "description": "说明",
          "entries": [ { "draw_id": 1, "text": "换", "max": 3, "reputation": 30,
                         "costs": [ { "kind": 1, "amount": 1000 }, { "kind": 6, "id": 20001, "number": 2 } ] } ] },
        { "id": 8, "icon": "evt_b", "name": "充值", "type": 2, "permanent": true, "type_value": 128,
          "entries": [ { "draw_id": 1, "text": "一", "max": 1, "can": 1, "gold": 50 },
                       { "draw_id": 2, "text": "二", "max": 1, "can": 0, "gold": 90 } ] },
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
        frames = exchange(11920, 11940, ids(id, drawId));
        std::vector<uint16_t> out;
        for (const Reply& r : frames) out.push_back(r.id);
        return out;
    }
};

TEST_F(DevServerActivities, TheListHoldsTheOpenActivities) {
    Reply r = call(11901, 11902);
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
    ASSERT_EQ(claimIds(7, 1, frames), (std::vector<uint16_t>{10109, 10110, 11921, 11940}));
    EXPECT_EQ(u32(frames[0]), 4000u);
    EXPECT_EQ(u32(frames[1]), 100u);
    EXPECT_EQ(u8(frames[2]), 1);
    EXPECT_EQ(u16(frames[2]), 7);
    EXPECT_EQ(u16(frames[2]), 1);
    EXPECT_EQ(u16(frames[2]), 1) << "drawn";
    // Five potions pay twice: the third claim is refused.
    ASSERT_EQ(claimIds(7, 1, frames).back(), 11940);
    Reply refused = call(11920, 11921, ids(7, 1));
    EXPECT_EQ(u8(refused), 0);
    EXPECT_EQ(refused.buffer.remaining(), 0u);
}

TEST_F(DevServerActivities, ADiamondCostIsPaidFromTheWalletBoughtDiamondsFirst) {
    std::vector<Reply> frames;
    ASSERT_EQ(claimIds(10, 1, frames), (std::vector<uint16_t>{10111, 10112, 10109, 11921, 11940}));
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
        const auto noon = service.window(0, started);
        const auto evening = service.window(1, started);
        EXPECT_LE(noon.first, started) << "open when the server starts";
        EXPECT_LT(started, noon.second);
        EXPECT_EQ(noon.second - noon.first, 7200u);
        EXPECT_GE(evening.first, noon.second) << "the windows never overlap";
        EXPECT_EQ(evening.second - evening.first, 7200u);
        if (c.hour != 0) {
            EXPECT_EQ(evening.first, started + 21600u) << "the data's distance from the start";
        }
    }
}

}  // namespace
