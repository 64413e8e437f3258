#pragma once

#include <ctime>

// The scheduling of the local reminders (the notifications the phone shows
// while the game is away): kept in the local notification store unless the
// role mutes the night. It sits with the role record, which clears the
// reminders at login, below every area that schedules one. (The platform's
// own functions are OCandCppHelper's, platform/linux/platform/; the
// background and foreground steps are OCandCppHelperReminders', model/tasks.)
// Main thread only.
class OCandCppHelperTips {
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
    /// The device clock the reminders read (tests replace it; null: time()).
    static void setDeviceClock(std::time_t (*clock)());
};
