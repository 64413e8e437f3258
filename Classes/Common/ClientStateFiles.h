#pragma once

// The files and folders the client and the publisher SDK keep themselves at
// the top of the writable folder. Every writer names its file from here, and
// the resource updater refuses to overwrite any name this list owns, so a
// file a new writer adds is protected once it is named here.

#include <string>

class ClientStateFiles {
public:
    static constexpr const char* kAccountFile = "info.xa";
    /// Written by the engine's user defaults, which cannot see this list.
    static constexpr const char* kUserDefaults = "UserDefault.xml";
    static constexpr const char* kRecentServers = "RecentlyServerList.sl";
    static constexpr const char* kAdvertisingIdentifier = "AdvertisingIdentifier";
    static constexpr const char* kLocalNotifications = "local_notifications.json";
    static constexpr const char* kMiniVersionList = "MiniVer.xml";
    static constexpr const char* kNewVersionList = "NewVer.xml";
    static constexpr const char* kVersionList = "Ver.xml";
    static constexpr const char* kOldVersionList = "OldVer.xml";
    static constexpr const char* kBundleVersionList = "Res.xml";
    static constexpr const char* kShareCard = "webchat.png";
    static constexpr const char* kSdkDefaults = "pelk_defaults.json";
    static constexpr const char* kSdkVendor = "pelk_vendor.json";
    /// A folder; the SDK's secure store lives inside it.
    static constexpr const char* kSdkSecureFolder = "pelk_secure";
    static constexpr const char* kSdkSecureStore = "keychain.json";
    static constexpr const char* kSdkCrashReport = "PelkException.txt";

    /// "<server id>servereventrank<event id>.xml": one event's rank cache (its
    /// scrambled twin ends in ".xb").
    static std::string eventRankCacheName(long long serverId, int eventId);

    /// True when `relative` (a path under the writable folder, "./" and empty
    /// parts ignored) names one of the files above, a sibling written beside
    /// it ("info.xa.tmp", "keychain.json.corrupt"), something inside a folder
    /// of that name, or an event rank cache.
    static bool isOwnName(const std::string& relative);
};
