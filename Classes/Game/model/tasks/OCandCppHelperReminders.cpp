/*
 * Schedules local notifications when the game leaves the screen and cancels them when it returns.
 * EnterBackGroud() takes the server time once and hands it to every step, so all delays count from
 * the same moment. Each step turns a server-clock moment into a delay in seconds and passes it on
 * under a reminder name, which is also the key for cancelling. Most go straight to
 * OCandCppHelperTips; the exploration reminder goes through the QD_NotificationManager store,
 * whose loadTips() runs last.
 */
#include "model/tasks/OCandCppHelperReminders.h"

#include <string>

#include "Common/SocketClient.h"
#include "model/main/QD_NotificationManager.h"
#include "platform/CCCommon.h"
#include "model/player/OCandCppHelperTips.h"
#include "model/player/QD_RoleData.h"
#include "support/CCUserDefault.h"
#include "model/activities/QD_MoneyEevntManager.h"
#include "model/activities/QD_MoneyEventEnergy.h"

namespace {

OCandCppHelperReminders::DailyRewardQuery g_dailyRewardQuery = nullptr;

constexpr long long kReminderDay = 86400;
constexpr int kEnergySeconds = 1800;      // one energy point every 30 minutes
constexpr int kExplorationSeconds = 360;  // one exploration count every 6 minutes
constexpr int kServerZoneHours = 8;       // game times of day are UTC+8

const char kEnergyFull[] = "主人，体力值已满，我们继续去冒险吧～～";
const char kExplorationFull[] = "喵，探险次数已满，扬帆，起航～～";
const char kSpringOpen[] = "主人，体力泉水开放了，恢复恢复体力吧。";
const char kGiftDay2[] = "主人，第二天的登录奖励五星精灵「焰翼狮」已经可以领取了，快来领取吧！";
const char kGiftDay3[] = "主人，第三天的登录奖励五星精灵「霜语龙」已经可以领取了，快来领取吧！";
const char kLabBoss[] = "研究所的南蛮巨兽即将出现，训练师快来挑战它吧！";
const char kTowerBoss[] = "玲珑塔的塔主即将出现，训练师快来挑战它吧！";

// Declared ahead because loginReward() and raidBosses() use it before its definition further down.
long long atServerZone(unsigned int now, int hour, int minute);

// Zero stands for no known time, and EnterBackGroud() tests for it before timing anything.
unsigned int serverTime() { return SocketClient::isAlive() ? SocketClient::getInstance()->getServerTime() : 0; }


bool gameInitialised() { return engine::CCUserDefault::sharedUserDefault()->getBoolForKey("isGameInitOver"); }

/// Schedules `text` at the server moment `at` (seen from server time `now`).
void scheduleAt(const char* text, long long at, long long now, const char* name)
{
    // The subtraction is done in 64 bits before narrowing: a float has 24 bits of precision and
    // could not hold present-day epoch seconds exactly.
    OCandCppHelperTips::setLocalTips(text, static_cast<float>(at - now), name);
}

/// Both daily moments `a` and `b` of a reminder, each only while still ahead.
void scheduleBothAhead(const char* text, long long a, long long b, long long now, const char* name)
{
    // Moments at or before now are dropped, not moved to the next day as nextOccurrence() does.
    if (a - now >= 1) scheduleAt(text, a, now, name);
    if (b - now >= 1) scheduleAt(text, b, now, name);
}

void energyAndExploration(long long now)
{
    QD_RoleData* role = QD_RoleData::getInstance();
    if (role->getEnergy() < role->getEnergyMax()) {
        // The first missing point arrives at the next-energy time and each further one 1800
        // seconds later, hence one interval is taken off. With 3 points missing and the next due
        // in 600 seconds: 3 * 1800 + 600 - 1800 = 4200 seconds.
        const long long delay = static_cast<long long>(role->getEnergyMax() - role->getEnergy()) * kEnergySeconds +
                                role->getNextEnergyTime() - now - kEnergySeconds;
        // A delay under 10 seconds schedules nothing.
        if (delay >= 10) OCandCppHelperTips::setLocalTips(kEnergyFull, static_cast<float>(delay), "role_energy_full");
    } else {
        OCandCppHelperTips::cancelLocalTips("role_energy_full");
    }
    QD_NotificationManager* store = QD_NotificationManager::getInstence();
    if (role->getDiscoveryTimes() < role->getDiscoveryTimesMax()) {
        // Same sum as for energy, with 360 seconds per count: 5 missing and the next in 100
        // seconds gives 1540.
        const long long delay =
            static_cast<long long>(role->getDiscoveryTimesMax() - role->getDiscoveryTimes()) * kExplorationSeconds +
            role->getNextDscvTime() - now - kExplorationSeconds;
        if (delay >= 10) store->setLocalTips(kExplorationFull, static_cast<float>(delay), "role_discovry_full", 0);
    } else {
        store->removeTipsByName("role_discovry_full");
    }
}

void energySprings(long long now)
{
    const char* names[] = {"role_get_energy_noon", "role_get_energy_evening"};
    QD_MoneyEevntManager* events = QD_MoneyEevntManager::getInstance();
    for (int i = 0; i < 2; ++i) {
        const QD_MoneyEventEnergy* spring = events->getEventEnergyByIndex(i);
        if (!spring) continue;
        // A start equal to now counts as passed and moves one day on.
        const long long start = spring->getStartTime();
        scheduleAt(kSpringOpen, now < start ? start : start + kReminderDay, now, names[i]);
    }
}

void loginReward(long long now, unsigned int serverNow)
{
    int value = 0;
    bool taken = false;
    // The two values are used only after the query has returned true.
    if (!g_dailyRewardQuery || !g_dailyRewardQuery(value, taken)) return;
    const long long a = atServerZone(serverNow, 13, 0);
    const long long b = atServerZone(serverNow, 19, 0);
    // The value is the reward day. Day 3 deals with its own gift only, day 2 with its own and the
    // next, and day 1 announces both later gifts.
    if (value == 3) {
        if (taken) {
            OCandCppHelperTips::cancelLocalTips("get_gift3");
        } else {
            scheduleBothAhead(kGiftDay3, a, b, now, "get_gift3");
        }
    } else if (value == 2) {
        if (taken) {
            OCandCppHelperTips::cancelLocalTips("get_gift2");
        } else {
            scheduleBothAhead(kGiftDay2, a, b, now, "get_gift2");
        }
        // Earlier day-3 notices are cancelled before the two new ones, one day after a and b, are
        // set.
        OCandCppHelperTips::cancelLocalTips("get_gift3");
        scheduleAt(kGiftDay3, a + kReminderDay, now, "get_gift3");
        scheduleAt(kGiftDay3, b + kReminderDay, now, "get_gift3");
    } else if (value == 1) {
        // Day 2's gift is one day after a and b, day 3's two days after; these moments are ahead
        // of now, so no check is needed.
        scheduleAt(kGiftDay2, a + kReminderDay, now, "get_gift2");
        scheduleAt(kGiftDay2, b + kReminderDay, now, "get_gift2");
        scheduleAt(kGiftDay3, a + 2 * kReminderDay, now, "get_gift3");
        scheduleAt(kGiftDay3, b + 2 * kReminderDay, now, "get_gift3");
    }
}

/// Today's moment if still ahead, else tomorrow's.
long long nextOccurrence(long long moment, long long now) { return moment - now >= 1 ? moment : moment + kReminderDay; }

// The level tests are independent, so from level 35 both bosses are announced. At 13:00 UTC+8 the
// 12:25 moment has passed and is set for the next day, 84300 seconds away, while 19:55 is still
// ahead by 24900 seconds.
void raidBosses(long long now, unsigned int serverNow)
{
    const int level = QD_RoleData::getInstance()->getLevel();
    if (level >= 10)
        scheduleAt(kLabBoss, nextOccurrence(atServerZone(serverNow, 12, 25), now), now,
                   "fight_lab");
    if (level >= 35)
        scheduleAt(kTowerBoss, nextOccurrence(atServerZone(serverNow, 19, 55), now), now,
                   "fight_tower");
}

}  // namespace


void OCandCppHelperReminders::setDailyRewardQuery(DailyRewardQuery query) { g_dailyRewardQuery = query; }

OCandCppHelperReminders::DailyRewardQuery OCandCppHelperReminders::dailyRewardQuery() { return g_dailyRewardQuery; }


long long OCandCppHelperReminders::gettime_tWithServerZone(int hour, int minute, int)
{
    // Without a server time the date used is 1 January 1970.
    return atServerZone(serverTime(), hour, minute);
}

namespace {

long long atServerZone(unsigned int now, int hour, int minute)
{
    const std::time_t t = now;
    std::tm fields{};
    gmtime_r(&t, &fields);
    fields.tm_sec = 0;
    fields.tm_min = minute;
    // Converts the UTC+8 hour to a UTC hour within 0 to 23, leaving the date fields alone: 13
    // becomes 5, and 7 becomes 23 on the same UTC date.
    fields.tm_hour = hour < kServerZoneHours ? hour + 24 - kServerZoneHours : hour - kServerZoneHours;
    // timegm() reads the fields as UTC; mktime() would apply the device's own time zone.
    return static_cast<long long>(timegm(&fields));
}

}  // namespace

void OCandCppHelperReminders::EnterBackGroud()
{
    if (!gameInitialised()) return;
    const unsigned int serverNow = serverTime();
    if (serverNow == 0) {
        // No heartbeat answer yet: nothing can be timed from the server clock.
        engine::CCLog("reminders: no server time yet; only stored reminders are scheduled");
    } else {
        const long long now = serverNow;
        // Below level 20 the whole step is skipped, its cancellations included.
        if (QD_RoleData::getInstance()->getLevel() >= 20) energyAndExploration(now);
        energySprings(now);
        loginReward(now, serverNow);
        raidBosses(now, serverNow);
    }
    // Runs with or without a server time, and after energyAndExploration() has changed the
    // exploration entry in the same store.
    QD_NotificationManager::getInstence()->loadTips();
}

void OCandCppHelperReminders::EnterFront()
{
    if (gameInitialised()) OCandCppHelperTips::removeAllMessage();
}
