#pragma once

// The local reminders' background and foreground steps, which read the role
// record, the energy springs and the reminder store; the application calls
// them when the game leaves and comes back to the screen. Their scheduling
// is OCandCppHelperTips' (model/player). Main thread only.
class OCandCppHelperReminders {
public:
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
    /// The query set, or null.
    static DailyRewardQuery dailyRewardQuery();
};
