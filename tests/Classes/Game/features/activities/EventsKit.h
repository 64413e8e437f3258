/*
 * Turns plain structs into message bodies: each builder chains Body writes in field order, puts a
 * u16 count before every list, and returns the finished bytes. The struct defaults already
 * describe a running event around kNow, so a test sets the fields it cares about and nothing else.
 * The fixture wraps the activity fixture and destroys the two singleton stores on both sides of a
 * test, because their state would otherwise carry over into the next one.
 */
#pragma once

// What the events-screen tests share: the bodies of the level-race and
// gift-money messages, on top of the activity tests' main scene and clock.

#include <cstdint>
#include <string>
#include <vector>

#include "ActivityKit.h"
#include "model/activities/QD_GiftMoneyManager.h"
#include "model/activities/QD_LevelMatchManager.h"

namespace eventstest {

using activitytest::kNow;
using mainscenetest::Body;
using testsupport::ByteVector;

/// One unit of a level-race message.
struct RaceUnit {
    uint64_t exp = 0;
    uint8_t rank = 1;
    std::string name = "Ardo";
    uint32_t amounts[5] = {0, 0, 0, 0, 0};
    std::vector<activitytest::Item> items;
    std::vector<activitytest::General> generals;
};

// Shared tail of push 11960 and reply 11963, which differ in the two times the push puts first.
// The five amounts carry no count; items and generals do.
inline void writeUnits(Body& body, const std::vector<RaceUnit>& units)
{
    body.u16(units.size());
    for (const RaceUnit& u : units) {
        body.u64(u.exp).u8(u.rank).str(u.name);
        for (uint32_t amount : u.amounts) body.u32(amount);
        body.u16(u.items.size());
        for (const auto& i : u.items) body.u16(i.type).u8(i.level).u8(i.rank).u16(i.count);
        body.u16(u.generals.size());
        for (const auto& g : u.generals) body.u16(g.rank).u16(g.level).u16(g.type);
    }
}

/// Push 11960.
inline ByteVector racePush(uint32_t stop, uint32_t end, const std::vector<RaceUnit>& units)
{
    Body body;
    body.u32(stop).u32(end);
    writeUnits(body, units);
    return body.bytes;
}

/// Reply 11963.
inline ByteVector raceRefresh(const std::vector<RaceUnit>& units)
{
    Body body;
    writeUnits(body, units);
    return body.bytes;
}

struct RebateLine {
    uint8_t type = 1;
    uint8_t ratio = 10;
    uint32_t amount = 1000;
};

struct RebateActivity {
    uint8_t id = 1;
    std::string name = "充值返利";
    uint8_t status = 1;
    // Opened an hour before kNow and closes a day after it; the reward time is 90000 - 86400 =
    // 3600 s past the close.
    uint32_t start = kNow - 3600, close = kNow + 86400, reward = kNow + 90000;
    std::vector<RebateLine> lines;
};

/// Reply 11952.
struct RebateEvent {
    uint8_t status = 1;
    std::string name = "红包返利";
    std::string describe = "活动期间充值可获返利";
    std::string icon = "icon_gift";
    uint32_t start = kNow - 3600, close = kNow + 86400;
    std::vector<RebateActivity> activities;
};

inline ByteVector rebateInfo(const RebateEvent& e)
{
    Body body;
    body.u8(e.status).str(e.name).str(e.describe).str(e.icon).u32(e.start).u32(e.close).u16(e.activities.size());
    for (const RebateActivity& a : e.activities) {
        body.u8(a.id).str(a.name).u8(a.status).u32(a.start).u32(a.close).u32(a.reward).u16(a.lines.size());
        for (const RebateLine& l : a.lines) body.u8(l.type).u8(l.ratio).u32(l.amount);
    }
    return body.bytes;
}

/// The activity tests' main scene and clock, with fresh level-race and
/// gift-money stores before and after each test.
class EventsTest : public activitytest::ActivityTest {
protected:
    void SetUp() override
    {
        releaseStores();
        ActivityTest::SetUp();
    }
    void TearDown() override
    {
        // The screens leave the scene while the stores still exist; only then are the stores
        // destroyed.
        if (scene) scene->removeAllChildrenWithCleanup(true);
        releaseStores();
        ActivityTest::TearDown();
    }
    static void releaseStores()
    {
        QD_LevelMatchManager::destroy();
        QD_GiftMoneyManager::destroyInstance();
    }
};

// The first `size` bytes, for a truncated message. `size` must not exceed the length of `whole`,
// or the end iterator runs past the buffer.
inline ByteVector cut(const ByteVector& whole, size_t size) { return ByteVector(whole.begin(), whole.begin() + size); }

}  // namespace eventstest
