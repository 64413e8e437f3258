#pragma once

// The static functions through which game code reaches the platform: folders,
// reachability, the bundle's version and identifier, device identifiers, the
// push token, URL opening, the idle timer and the city-name lookup. On Linux
// each answers from the settings (ClientSettings) or records what was asked,
// so tests can observe it. The local reminders (scheduling, cancelling, the
// background and foreground steps) read the game's records and are defined
// with them, in the game library (Game/main/OCandCppHelperReminders.cpp).
// Main thread only.

#include <ctime>
#include <string>

namespace engine {
class CCNode;
}

class OCandCppHelper {
public:
    /// Makes sure the folder part of `path` (before its last "/") exists,
    /// creating missing parents: 0 when it already was a folder, 1 otherwise
    /// (also when creating failed). A path without "/" creates nothing (0).
    static int createFileWithPath(const char* path);
    /// Reachable through Wi-Fi (settings "reachable" and "wifi").
    static bool isconnectWIFI();
    /// Reachable through any network (setting "reachable").
    static bool isconnect3G();
    /// true keeps the screen from locking (windowed: SDL's screen saver off).
    static void setLockSceen(bool disable);
    static bool isLockSceenDisabled();
    /// Returns node unchanged.
    static engine::CCNode* convertScollerViewSuitable(engine::CCNode* node);
    /// The bundle's short version; valid until the next call.
    static const char* getVervion();
    /// The bundle's identifier; valid until the next call.
    static const char* getProjectName();
    /// Always "0".
    static const char* getProjectID();
    /// System 7 or later: the advertising identifier when tracking is
    /// allowed, else "0"; below 7 the hardware address, "" when unknown.
    static const char* getUniString();
    /// The push token text; "" until one is stored.
    static void setDeviceTocken(const char* token);
    static const char* getDeviceTocken();
    /// Records the URL to open (printed when windowed); nothing is launched.
    static void goUpdate(const char* url);
    /// The last URL goUpdate was given; "" when none.
    static const std::string& lastUpdateUrl();
    /// Starts the city-name lookup (LocationHelper), once per process.
    static void RequestCityName();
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
    /// The query set, or null.
    static DailyRewardQuery dailyRewardQuery();
    /// The device clock the reminders read (tests replace it; null: time()).
    static void setDeviceClock(std::time_t (*clock)());

    /// The advertising identifier: a random UUID made once and kept in the
    /// writable folder ("AdvertisingIdentifier"); "" when it cannot be made.
    static std::string advertisingIdentifier();
    /// Whether goUpdate also prints (windowed runs).
    static void setWindowed(bool windowed);
    static bool isWindowed();
    /// Forgets the recorded values (tests).
    static void resetForTests();

    static std::string m_strUniString;
    static std::string m_strProjectID;
    static std::string m_strDeviceTocken;
};
