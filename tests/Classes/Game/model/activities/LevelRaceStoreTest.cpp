// The level race's store: the push and the refresh replace the ranking
// whole, a unit's two shown rewards, and bodies cut short.

#include <gtest/gtest.h>

#include "Classes/Game/features/activities/EventsKit.h"
#include "cocoa/CCArray.h"
#include "model/player/RewardTempleteValue.h"
#include "support/LogCapture.h"
#include "model/activities/QD_LevelMatchManager.h"
#include "model/activities/QD_LevelMatchUnit.h"

namespace {

using namespace eventstest;

// These tests deliver ranking bodies to the level race manager and read back its times and units.
// Message 11960 carries two times and the units, while 11963 carries units alone, and both replace
// the unit array. The manager keeps its state between deliveries, so the cut-body test can store
// one good ranking and check after each bad body that it still stands. The reward test reads the
// two slots a unit derives from its amounts, items and generals.
class LevelRaceStore : public EventsTest {
protected:
    static QD_LevelMatchManager* races() { return QD_LevelMatchManager::getInstance(); }
    static void reply(uint16_t id, const ByteVector& body) { mainscenetest::deliver(races(), id, body); }
    static QD_LevelMatchUnit* unit(unsigned int i)
    {
        return static_cast<QD_LevelMatchUnit*>(races()->getArray()->objectAtIndex(i));
    }
    // Reads the role names in ranking order, which shows both which units are stored and that the
    // earlier ones are gone.
    static std::vector<std::string> names()
    {
        std::vector<std::string> out;
        for (unsigned int i = 0; i < races()->getArray()->count(); ++i) out.push_back(unit(i)->getRoleName());
        return out;
    }
};

// The push goes first so that the refresh has times to leave alone and units to replace.
TEST_F(LevelRaceStore, PushStoresTimesAndReplacesUnitsAndRefreshReplacesUnitsOnly)
{
    RaceUnit a, b, c;
    a.name = "Ardo";
    // This value does not fit in 32 bits, so the check on it fails if the experience is narrowed
    // anywhere on its way.
    a.exp = 123456789012ull;
    a.rank = 1;
    b.name = "Bela";
    c.name = "Cato";
    reply(11960, racePush(kNow + 100, kNow + 200, {a, b}));
    EXPECT_EQ(kNow + 100, races()->getStopTime());
    EXPECT_EQ(kNow + 200, races()->getEndTime());
    EXPECT_EQ(names(), (std::vector<std::string>{"Ardo", "Bela"}));
    EXPECT_EQ(123456789012ull, unit(0)->getRoleExp());

    reply(11963, raceRefresh({c}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Cato"}));
    EXPECT_EQ(kNow + 100, races()->getStopTime());

    races()->cs_activity_levelRank_refresh();
    // Asking for a refresh sends 11962 with an empty body.
    EXPECT_EQ(sentSoFar(), (std::vector<uint16_t>{11962}));
    EXPECT_TRUE(sentBody(11962).empty());
}

// The two slots are filled from the first sources that hold something: the five amounts in order,
// then items, then generals. Whatever comes after the second hit is not shown.
TEST_F(LevelRaceStore, TwoShownRewardsTakeAmountsThenItemsThenGenerals)
{
    struct Case {
        const char* what;
        RaceUnit unit;
        std::vector<std::tuple<int, int, int>> want;  // type, id, number
    };
    RaceUnit allAmounts;
    // All five amounts are set, yet only the first two may appear, as 20007 and 21103.
    allAmounts.amounts[0] = 1, allAmounts.amounts[1] = 2, allAmounts.amounts[2] = 3, allAmounts.amounts[3] = 4,
    allAmounts.amounts[4] = 5;
    RaceUnit lastAmounts;
    lastAmounts.amounts[3] = 40, lastAmounts.amounts[4] = 50;
    RaceUnit amountAndItem;
    amountAndItem.amounts[2] = 7;
    // The amount 7 takes the first slot and item 3000 the second with its last field, 9, as the
    // number. Item 3001 finds no slot left.
    amountAndItem.items = {{3000, 1, 2, 9}, {3001, 1, 1, 4}};
    RaceUnit general;
    // The third field is the id shown. The number is 1 for both generals, whatever their other two
    // fields hold.
    general.generals = {{5, 10, 1201}, {1, 1, 1202}};
    RaceUnit itemAndGeneral;
    itemAndGeneral.items = {{3000, 1, 2, 9}};
    itemAndGeneral.generals = {{5, 10, 1201}};
    RaceUnit nothing;
    const Case cases[] = {
        {"amounts 1 and 2 first", allAmounts, {{1, 20007, 1}, {1, 21103, 2}}},
        {"amounts 4 and 5", lastAmounts, {{1, 20008, 40}, {1, 20006, 50}}},
        {"an amount, then an item", amountAndItem, {{1, 21104, 7}, {1, 3000, 9}}},
        {"generals count 1", general, {{2, 1201, 1}, {2, 1202, 1}}},
        {"an item, then a general", itemAndGeneral, {{1, 3000, 9}, {2, 1201, 1}}},
        {"nothing", nothing, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        RaceUnit after;  // read after the case's unit: every field was consumed
        after.name = "Next";
        reply(11963, raceRefresh({c.unit, after}));
        ASSERT_EQ(2u, races()->getArray()->count()) << c.what;
        EXPECT_EQ("Next", unit(1)->getRoleName()) << c.what;
        for (unsigned char k = 0; k < 2; ++k) {
            RewardTempleteValue* r = unit(0)->getRewardByIndex(k);
            EXPECT_EQ(std::get<0>(c.want[k]), r->getType()) << c.what << " slot " << int(k);
            EXPECT_EQ(std::get<1>(c.want[k]), r->getValueID()) << c.what << " slot " << int(k);
            EXPECT_EQ(std::get<2>(c.want[k]), static_cast<int>(r->getNumber())) << c.what << " slot " << int(k);
        }
        // Slots 0 and 1 give an object even for a unit without rewards, with type, id and number
        // all zero. Index 2 gives null.
        EXPECT_EQ(nullptr, unit(0)->getRewardByIndex(2));
    }
}

// A body that ends early must leave both the ranking and the times as they were. The same store
// takes all the bad bodies in turn, so a change made by one would also show in the checks after
// it.
TEST_F(LevelRaceStore, BodiesCutShortChangeNothing)
{
    RaceUnit a;
    a.name = "Ardo";
    a.items = {{3000, 1, 2, 9}};
    reply(11960, racePush(kNow + 100, kNow + 200, {a}));

    RaceUnit b;
    b.name = "Bela";
    b.generals = {{1, 1, 1201}};
    const ByteVector push = racePush(kNow + 5, kNow + 6, {b, b});
    const ByteVector refresh = raceRefresh({b, b});
    testsupport::LogCapture log;
    // The cuts fall at nothing, inside the first time, inside the unit count after the two 4-byte
    // times, and one byte before the end.
    for (size_t size : {size_t(0), size_t(3), size_t(9), push.size() - 1}) {
        reply(11960, cut(push, size));
        EXPECT_EQ(names(), (std::vector<std::string>{"Ardo"})) << size;
        EXPECT_EQ(kNow + 100, races()->getStopTime()) << size;
    }
    for (size_t size : {size_t(1), size_t(20), refresh.size() - 2}) {
        reply(11963, cut(refresh, size));
        EXPECT_EQ(names(), (std::vector<std::string>{"Ardo"})) << size;
    }
    // 65535 units announced over a body holding one.
    Body huge;
    // The announced count must not be believed: reading has to stop where the bytes end, and the
    // one complete unit must not replace the ranking.
    huge.u32(kNow).u32(kNow).u16(65535);
    const ByteVector one = raceRefresh({b});
    // Skipping two bytes drops the refresh body's own count, so its unit directly follows the
    // 65535 written above.
    huge.bytes.insert(huge.bytes.end(), one.begin() + 2, one.end());
    reply(11960, huge.bytes);
    EXPECT_EQ(names(), (std::vector<std::string>{"Ardo"}));
    EXPECT_TRUE(log.contains("cut short"));
}

}  // namespace
