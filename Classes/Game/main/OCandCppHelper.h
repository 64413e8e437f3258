#pragma once

#include <ctime>

// The platform functions the game calls. Here: the local reminders. Each
// reminder becomes a local notification of the platform's store (on Linux
// a file in the writable folder, see LocalNotificationStore); the background
// step computes the reminders from the server clock and the role's values,
// the foreground step cancels them all. Main thread only.
class OCandCppHelper {
public:
    /// Schedules `text` as a notification `seconds` from now under the key
    /// `name` (the fourth argument is not read). False, nothing scheduled, when
    /// `seconds` is 0 or less, or when the role's night mute is on and the
    /// fire time's local hour is below 8 or above 22.
    static bool setLocalTips(const char* text, float seconds, const char* name, unsigned int = 0);
    /// Cancels the first scheduled notification whose key is `name`.
    static void cancelLocalTips(const char* name);
    /// Cancels every scheduled notification.
    static void removeAllMessage();
    /// The background step (energy, exploration, springs, login reward, raid
    /// bosses, stored reminders); only once the game is initialised
    /// ("isGameInitOver").
    static void EnterBackGroud();
    /// Once the game is initialised, cancels every scheduled notification.
    static void EnterFront();

    /// h:m:00 UTC+8 on the UTC date of the current server time, in seconds
    /// since the epoch (the third argument is not read).
    static long long gettime_tWithServerZone(int hour, int minute, int = 0);

    /// The first daily-reward state of type 2 (its value, the reward day, and
    /// whether it is taken); false when there is none.
    using DailyRewardQuery = bool (*)(int& value, bool& taken);
    /// Where the background step finds the daily-reward state (the item
    /// store's daily list); null (the default) skips the login-reward step.
    static void setDailyRewardQuery(DailyRewardQuery query);
    /// The device clock (tests replace it; null: time()).
    static void setDeviceClock(std::time_t (*clock)());
};
