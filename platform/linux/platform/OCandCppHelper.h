#pragma once

// The static functions through which game code reaches the platform: folders,
// reachability, the bundle's version and identifier, device identifiers, the
// push token, URL opening, the idle timer and the city-name lookup. On Linux
// each answers from the settings (ClientSettings) or records what was asked,
// so tests can observe it. The local reminders read the game's records and
// are the game's: their scheduling OCandCppHelperTips (model/player), the
// background and foreground steps OCandCppHelperReminders (model/tasks).
// Main thread only.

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
