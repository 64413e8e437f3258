// Local reminders: the platform store of scheduled notifications, the stored
// reminders of QD_NotificationManager and the background and foreground steps,
// on a fixed server clock and device clock in the time zone UTC+8.

#include "model/player/OCandCppHelperTips.h"
#include "model/tasks/OCandCppHelperReminders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Common/SocketClient.h"
#include "Common/SocketClientHeartbeat.h"
#include "Common/platform/linux/LocalNotificationStore.h"
#include "model/main/QD_NotificationData.h"
#include "model/main/QD_NotificationManager.h"
#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"
#include "support/FileSizeLimit.h"
#include "support/ScopedEnv.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneyEventEnergy.h"
#include "support/GameTestSeams.h"

namespace {

/// 2014-05-20 12:00:00 UTC (20:00 in UTC+8).
constexpr unsigned int kNoonUtc = 1400587200u;

// Both clocks read this one variable: clockNow as the device clock and FixedHeartbeat as the
// server time. Advancing it moves the two together, so a test cannot set them apart.
unsigned int g_now = kNoonUtc;
std::time_t clockNow() { return static_cast<std::time_t>(g_now); }

// Returns g_now at the moment of the call, so a test can change the server time without rebuilding
// the socket client. Setting g_now to 0 stands for having no server time.
class FixedHeartbeat : public SocketClientHeartbeat {
public:
    unsigned int getServerTime() const override { return g_now; }
};

// The canned answer that dailyReward hands out. The return value says whether there is a reward
// entry at all; value and taken are filled in either case.
int g_rewardValue = 0;
bool g_rewardTaken = false;
bool g_hasReward = false;
bool dailyReward(int& value, bool& taken)
{
    value = g_rewardValue;
    taken = g_rewardTaken;
    return g_hasReward;
}

class LocalReminders : public gametest::GameWindowTest {
protected:
    // The order matters: the old socket client goes before the new factory is installed, so that
    // the instance created next gets the fixed heartbeat. The user defaults are purged before the
    // two switches are set, because a later purge would lose them.
    void SetUp() override
    {
        GameWindowTest::SetUp();
        // The member zone has already set TZ by now, as it is built with the fixture. tzset makes
        // the C library read the new value for local time conversions.
        tzset();
        g_now = kNoonUtc;
        g_hasReward = false;
        OCandCppHelperTips::setDeviceClock(&clockNow);
        QD_NotificationManager::setDeviceClock(&clockNow);
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new FixedHeartbeat(); });
        SocketClient::getInstance();
        engine::CCUserDefault::purgeSharedUserDefault();
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("isGameInitOver", true);
        // The switch that lets exploration reminders be scheduled. Tests that need it off set it
        // to false themselves.
        engine::CCUserDefault::sharedUserDefault()->setBoolForKey("adventure", true);
    }
    // Undoes SetUp and drops the singletons the tests filled, so that no role data, stored
    // reminder or fixed clock reaches the next test. The heartbeat factory is cleared only after
    // the socket client built from it is gone.
    void TearDown() override
    {
        OCandCppHelperTips::setDeviceClock(nullptr);
        installGameTestSeams();  // the game's own daily-reward query again
        QD_NotificationManager::setDeviceClock(nullptr);
        QD_NotificationManager::purgeData();
        QD_MoneyEevntManager::destroyInstance();
        QD_RoleData::destroyInstance();
        SocketClient::destroyInstance();
        SocketClient::setHeartbeatFactory(nullptr);
        engine::CCUserDefault::purgeSharedUserDefault();
        GameWindowTest::TearDown();
    }
    // Builds a store over the writable folder and loads it on each call, so the tests see what has
    // been written out and not a copy kept in memory.
    static std::vector<LocalNotification> scheduled() { return LocalNotificationStore::inWritableFolder().load(); }
    /// Seconds from now of every scheduled notification named `key`, in order.
    static std::vector<long long> delaysOf(const std::string& key)
    {
        std::vector<long long> delays;
        for (const LocalNotification& n : scheduled())
            if (n.key == key) delays.push_back(n.fireTime - g_now);
        return delays;
    }

    // In a POSIX TZ string the sign is reversed: minus 8 means local time is eight hours ahead of
    // UTC. The letters before it are the zone name that the night mute test expects in timeZone.
    testsupport::ScopedEnv zone{"TZ", "CST-8"};  // UTC+8, no daylight saving
};

// At 23:30 UTC the zone UTC+8 already shows 07:30 on 21 May, yet the date used is still 20 May.
// Hour 13 becomes 13 - 8 = 5, and midnight 1400544000 + 5 * 3600 = 1400562000, a moment already
// past.
TEST_F(LocalReminders, TheServerZoneMomentIsOnTheUtcDateOfTheServerTime)
{
    g_now = 1400628600u;  // 2014-05-20 23:30 UTC
    EXPECT_EQ(OCandCppHelperReminders::gettime_tWithServerZone(13, 0, 0), 1400562000) << "2014-05-20 05:00 UTC";
    EXPECT_EQ(OCandCppHelperReminders::gettime_tWithServerZone(7, 30, 0), 1400628600)
        << "below 8 the hour is h + 16: 23:30 UTC of the same date";
}

TEST_F(LocalReminders, NightMuteDropsRemindersDueAfterTenAtNight)
{
    // The device clock reads 20:00 local time.
    QD_RoleData::getInstance()->setisPushNightMute(1);
    // The mute looks at the local time at which the reminder falls due, not at the current time:
    // 20:00 plus 3 h 10 min is refused, while 22:50 on the next line still passes.
    EXPECT_FALSE(OCandCppHelperTips::setLocalTips("late", 3 * 3600 + 10 * 60, "late"));  // 23:10
    EXPECT_TRUE(OCandCppHelperTips::setLocalTips("evening", 2 * 3600 + 50 * 60, "evening"));  // 22:50
    // A delay of zero is refused even though 20:00 is outside the muted hours.
    EXPECT_FALSE(OCandCppHelperTips::setLocalTips("now", 0, "now"));
    ASSERT_EQ(scheduled().size(), 1u);
    const LocalNotification n = scheduled()[0];
    EXPECT_EQ(n.key, "evening");
    EXPECT_EQ(n.body, "evening");
    // The delay of 2 h 50 min is 7200 + 3000 = 10200 seconds, added to the current time to give an
    // absolute fire time.
    EXPECT_EQ(n.fireTime, g_now + 10200);
    EXPECT_EQ(n.badge, 1);
    EXPECT_EQ(n.sound, "default");
    EXPECT_EQ(n.timeZone, "CST");

    // The same delay is accepted with the mute off, which shows that the mute alone caused the
    // refusal above.
    QD_RoleData::getInstance()->setisPushNightMute(0);
    EXPECT_TRUE(OCandCppHelperTips::setLocalTips("late", 3 * 3600 + 10 * 60, "late"));
}

// A full count is due after the wait for the next point plus one whole interval for each further
// missing point. The energy notification is worked out afresh, whereas the exploration reminder
// goes through QD_NotificationManager and keeps its first time.
TEST_F(LocalReminders, EnergyAndExplorationCountFromTheirNextTimes)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setLevel(20);
    role->setEnergy(50);
    role->setEnergyMax(60);
    role->setNextEnergyTime(g_now + 300);
    role->setDiscoveryTimes(5);
    role->setDiscoveryTimesMax(10);
    role->setNextDscvTime(g_now + 100);
    OCandCppHelperReminders::EnterBackGroud();
    // Ten points are missing: 300 seconds to the next one and nine more at 1800 seconds each, so
    // 300 + 16200 = 16500.
    EXPECT_EQ(delaysOf("role_energy_full"), std::vector<long long>{16500});
    QD_NotificationData* stored = QD_NotificationManager::getInstence()->findTips("role_discovry_full");
    ASSERT_NE(stored, nullptr);
    // Five are missing, and the first of them arrives in 100 seconds instead of a full 360, hence
    // 4 * 360 + 100 = 1540.
    EXPECT_EQ(stored->getTime(), 5 * 360 + 100 - 360);
    EXPECT_EQ(delaysOf("role_discovry_full"), std::vector<long long>{1540}) << "adventure is on";

    // A second background step a minute later keeps the first stored time.
    OCandCppHelperReminders::EnterFront();
    g_now += 60;
    // A fresh calculation from this value would give 4 * 360 + 300 = 1740. The stored 1540
    // seconds, counted from the record time at noon, must win, which leaves 1540 - 60 = 1480.
    role->setNextDscvTime(g_now + 300);
    OCandCppHelperReminders::EnterBackGroud();
    stored = QD_NotificationManager::getInstence()->findTips("role_discovry_full");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->getTime(), 1540);
    EXPECT_EQ(stored->getRecordTime(), static_cast<int>(kNoonUtc));
    EXPECT_EQ(delaysOf("role_discovry_full"), std::vector<long long>{1480});

    // Full counts: the energy notification and the stored reminder go.
    role->setEnergy(60);
    role->setDiscoveryTimes(10);
    // No foreground step has run since the last background step, so the old energy notification is
    // still scheduled here and the background step itself has to remove it.
    OCandCppHelperReminders::EnterBackGroud();
    EXPECT_TRUE(delaysOf("role_energy_full").empty());
    EXPECT_EQ(QD_NotificationManager::getInstence()->findTips("role_discovry_full"), nullptr);
}

// Storing a reminder and scheduling it are separate: setLocalTips puts it in the manager, and
// loadTips decides by switch and type which stored ones become notifications and drops those
// already due.
TEST_F(LocalReminders, OnlyExplorationRemindersAreScheduledAndOnlyWithTheSwitchOn)
{
    QD_NotificationManager* store = QD_NotificationManager::getInstence();
    store->setLocalTips("raid", 100, "yjs_open_tips", 3);
    store->setLocalTips("stage", 200, "chapter1type1", 0);
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("adventure", false);
    store->loadTips();
    EXPECT_TRUE(scheduled().empty()) << "switch off: no exploration reminder";

    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("adventure", true);
    g_now += 50;
    store->loadTips();
    // The delay counts from the moment of storing: 200 seconds less the 50 that have passed.
    EXPECT_EQ(delaysOf("chapter1type1"), std::vector<long long>{150});
    EXPECT_TRUE(delaysOf("yjs_open_tips").empty()) << "type 3 is never scheduled";
    // Not being scheduled does not remove a reminder; it stays stored until it is due.
    EXPECT_NE(store->findTips("yjs_open_tips"), nullptr);

    // Cancels the notification made by the last loadTips but leaves the stored reminders, as the
    // lookups below show.
    OCandCppHelperReminders::EnterFront();  // back in the game between the two
    // Exactly 100 seconds have now passed, the full delay of the raid reminder, so reaching the
    // due time is enough for removal. The stage reminder has 100 seconds left and stays.
    g_now += 50;  // the raid reminder is due
    store->loadTips();
    EXPECT_EQ(store->findTips("yjs_open_tips"), nullptr) << "removed once due";
    EXPECT_NE(store->findTips("chapter1type1"), nullptr);

    store->removeTips();
    EXPECT_EQ(store->getTips()->count(), 0u);
    EXPECT_TRUE(scheduled().empty()) << "its notifications are cancelled";
}

// Both steps depend on isGameInitOver. While it is false neither changes the schedule; once it is
// true the foreground step clears the whole store, including notifications that do not come from
// the manager.
TEST_F(LocalReminders, TheForegroundCancelsEverythingOnceTheGameIsInitialised)
{
    OCandCppHelperTips::setLocalTips("someone else's", 600, "other");
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("isGameInitOver", false);
    OCandCppHelperReminders::EnterFront();
    EXPECT_EQ(scheduled().size(), 1u);
    // At this level the raid bosses would add notifications, so an unchanged count of one proves
    // that the background step did nothing.
    QD_RoleData::getInstance()->setLevel(40);
    OCandCppHelperReminders::EnterBackGroud();
    EXPECT_EQ(scheduled().size(), 1u) << "no background step before the game is initialised";

    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("isGameInitOver", true);
    OCandCppHelperReminders::EnterBackGroud();
    EXPECT_GT(scheduled().size(), 1u);
    OCandCppHelperReminders::EnterFront();
    EXPECT_TRUE(scheduled().empty());
}

// A boss time still ahead today is used as it is; one that has passed moves on by a day. Level 9
// gets no reminder, level 10 the lab only, and level 35 both.
TEST_F(LocalReminders, RaidBossesComeTodayWhileAheadElseTomorrow)
{
    struct Case {
        unsigned int now;
        int level;
        std::vector<long long> lab, tower;
    };
    // 12:25 UTC+8 is 04:25 UTC; 19:55 UTC+8 is 11:55 UTC.
    const unsigned int midnightUtc = 1400544000u;  // 2014-05-20 00:00 UTC
    // At 05:00 UTC the lab time of 04:25 is 35 minutes past, so it is due in 86400 - 35 * 60
    // seconds, while the tower at 11:55 is still 6 h 55 min ahead. At 12:00 UTC the tower time is
    // 5 minutes past and moves to tomorrow too.
    const Case cases[] = {
        {midnightUtc + 3600, 9, {}, {}},
        {midnightUtc + 3600, 10, {3 * 3600 + 25 * 60}, {}},
        {midnightUtc + 3600, 35, {3 * 3600 + 25 * 60}, {10 * 3600 + 55 * 60}},
        {midnightUtc + 5 * 3600, 35, {86400 - 35 * 60}, {6 * 3600 + 55 * 60}},
        {midnightUtc + 12 * 3600, 35, {86400 - 7 * 3600 - 35 * 60}, {86400 - 5 * 60}},
    };
    for (const Case& c : cases) {
        g_now = c.now;
        QD_RoleData::getInstance()->setLevel(c.level);
        OCandCppHelperReminders::EnterBackGroud();
        EXPECT_EQ(delaysOf("fight_lab"), c.lab) << c.now << " level " << c.level;
        EXPECT_EQ(delaysOf("fight_tower"), c.tower) << c.now << " level " << c.level;
        // Clears the schedule so that the next case does not count notifications from this one.
        OCandCppHelperReminders::EnterFront();
    }
}

// The entry's value works as a day number: get_gift2 belongs to day 2 and get_gift3 to day 3, each
// with a reminder at 13:00 and at 19:00. A reward already taken gets none for its own day.
TEST_F(LocalReminders, LoginRewardRemindersFollowTheFirstDailyEntry)
{
    // Replaces the game's own query for this test; TearDown puts it back through
    // installGameTestSeams.
    OCandCppHelperReminders::setDailyRewardQuery(&dailyReward);
    // 04:00 UTC = 12:00 UTC+8: 13:00 is 1 h ahead, 19:00 7 h ahead.
    const long long a = 3600, b = 7 * 3600, day = 86400;
    struct Case {
        bool has;
        int value;
        bool taken;
        std::vector<long long> gift2, gift3;
    };
    // With value 1, day 2 is tomorrow and day 3 the day after, so one and two days are added to
    // both moments. With value 2 already taken, only the day 3 pair remains, one day ahead. From
    // value 4 there is nothing left to announce.
    const Case cases[] = {
        {false, 2, false, {}, {}},
        {true, 1, false, {a + day, b + day}, {a + 2 * day, b + 2 * day}},
        {true, 2, false, {a, b}, {a + day, b + day}},
        {true, 2, true, {}, {a + day, b + day}},
        {true, 3, false, {}, {a, b}},
        {true, 3, true, {}, {}},
        {true, 4, false, {}, {}},
    };
    for (const Case& c : cases) {
        g_now = 1400544000u + 4 * 3600;
        g_hasReward = c.has;
        g_rewardValue = c.value;
        g_rewardTaken = c.taken;
        OCandCppHelperReminders::EnterBackGroud();
        EXPECT_EQ(delaysOf("get_gift2"), c.gift2) << "day " << c.value << (c.taken ? " taken" : "");
        EXPECT_EQ(delaysOf("get_gift3"), c.gift3) << "day " << c.value << (c.taken ? " taken" : "");
        OCandCppHelperReminders::EnterFront();
    }
    // Late in the server day both of today's moments have passed.
    g_now = 1400544000u + 12 * 3600;  // 20:00 UTC+8
    g_hasReward = true;
    g_rewardValue = 3;
    g_rewardTaken = false;
    // Today's moments were 7 h and 1 h ago. Unlike the raid boss times, they are dropped and not
    // moved to tomorrow.
    OCandCppHelperReminders::EnterBackGroud();
    EXPECT_TRUE(delaysOf("get_gift3").empty());
}

TEST_F(LocalReminders, EnergySpringsOpenTodayOrTomorrow)
{
    // This start lies an hour back, so the reminder is for the same time tomorrow, 86400 - 3600
    // seconds ahead. The second event starts in 1800 seconds and keeps today's time.
    QD_MoneyEevntManager::getInstance()->getEventEnergyByIndex(0)->setStartTime(static_cast<int>(g_now - 3600));
    QD_MoneyEevntManager::getInstance()->getEventEnergyByIndex(1)->setStartTime(static_cast<int>(g_now + 1800));
    // Only indexes 0 and 1 hold an event; the next one gives null.
    EXPECT_EQ(QD_MoneyEevntManager::getInstance()->getEventEnergyByIndex(2), nullptr);
    OCandCppHelperReminders::EnterBackGroud();
    EXPECT_EQ(delaysOf("role_get_energy_noon"), std::vector<long long>{86400 - 3600});
    EXPECT_EQ(delaysOf("role_get_energy_evening"), std::vector<long long>{1800});
}

TEST_F(LocalReminders, WithoutServerTimeOnlyStoredRemindersAreScheduled)
{
    QD_RoleData::getInstance()->setLevel(40);
    // Stored while the clock still shows noon, before the time is set to 0. At level 40 the raid
    // bosses would normally be scheduled as well, so the single notification below shows that they
    // were left out.
    QD_NotificationManager::getInstence()->setLocalTips("stage", 200, "chapter1type1", 0);
    g_now = 0;
    OCandCppHelperReminders::EnterBackGroud();
    ASSERT_EQ(scheduled().size(), 1u);
    EXPECT_EQ(scheduled()[0].key, "chapter1type1");
}

// The store keeps duplicates of a key in the order they were scheduled. After the three calls it
// holds a, b, a, and cancelling a removes the first, leaving b, a.
TEST_F(LocalReminders, TheStoreCancelsByKeyReadsACorruptFileAsEmptyAndKeepsItOnAFailedWrite)
{
    LocalNotificationStore store = LocalNotificationStore::inWritableFolder();
    LocalNotification n;
    n.fireTime = 100;
    n.key = "a";
    ASSERT_TRUE(store.schedule(n));
    n.key = "b";
    ASSERT_TRUE(store.schedule(n));
    n.key = "a";
    ASSERT_TRUE(store.schedule(n));
    EXPECT_TRUE(store.cancelByKey("a"));
    ASSERT_EQ(store.load().size(), 2u);
    EXPECT_EQ(store.load()[0].key, "b") << "only the first of that key went";
    // An unknown key gives false and removes nothing.
    EXPECT_FALSE(store.cancelByKey("zzz"));

    {
        // A failed write (a full disk) keeps the old file.
        testsupport::FileSizeLimit full(0);
        EXPECT_FALSE(store.schedule(n));
        EXPECT_FALSE(store.cancelAll());
    }
    EXPECT_EQ(store.load().size(), 2u);

    // The cases are text that is not JSON, a root that is not an object, a key of the wrong type,
    // and a fire time far beyond the range of a 64-bit integer. One bad entry is enough for the
    // whole file to read as empty.
    for (const char* corrupt : {"{not json", "[]", "{\"notifications\": [{\"key\": 3}]}",
                                "{\"notifications\": [{\"fireTime\": 1e300, \"key\": \"x\"}]}"}) {
        {
            // The inner block closes the stream, so the text is on disk before load reads it.
            std::ofstream out(store.path(), std::ios::trunc);
            out << corrupt;
        }
        EXPECT_TRUE(store.load().empty()) << corrupt;
        std::ifstream in(store.path());
        const std::string rewritten((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(rewritten.find("\"notifications\""), std::string::npos) << "rewritten: " << corrupt;
        // The rewritten file must be usable again: one notification goes in and exactly one comes
        // back.
        EXPECT_TRUE(store.schedule(n));
        EXPECT_EQ(store.load().size(), 1u);
    }
}

}  // namespace
