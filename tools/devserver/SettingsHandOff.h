#pragma once

// The hand-off to the client: the settings file the dev server writes, and the
// salts it takes from the client's own default settings so the two never
// drift. Every key name the two share is in this file.

#include <string>

namespace devserver {

namespace settingskeys {
constexpr const char* kVersionServer = "versionServer";
constexpr const char* kAccountServer = "accountServer";
constexpr const char* kPushServer = "pushServer";
constexpr const char* kResourceServer = "resourceServer";
constexpr const char* kActivationServer = "activationServer";
constexpr const char* kActivationPort = "activationPort";
constexpr const char* kChannelType = "channelType";
constexpr const char* kPasswordSalt = "passwordSalt";
constexpr const char* kLoginSalt = "loginSalt";
constexpr const char* kSdkServerBase = "sdkServerBase";
constexpr const char* kStoreServer = "storeServer";
constexpr const char* kMessagingServer = "messagingServer";
constexpr const char* kSinaServer = "sinaServer";
constexpr const char* kTencentServer = "tencentServer";
constexpr const char* kSdkBankCardPeer = "sdkBankCardPeer";
constexpr const char* kTextMessageServer = "textMessageServer";
}  // namespace settingskeys

/// The two login-digest salts.
struct Salts {
    std::string password;
    std::string login;
};

/// Reads the salts from the client's default settings file; false with a
/// message naming the file (and the place, for a syntax error) otherwise.
bool readSalts(const std::string& path, Salts& salts, std::string& error);

/// Writes the client settings for a dev server whose HTTP and activation
/// ports are given: the version, account and push base addresses
/// ("http://127.0.0.1:P/"), the resource server's address without the slash
/// (the updater appends "/jn/chn/"), the activation address and port, channel
/// type (0, or 43 for a build that logs in through the publisher SDK), the
/// salts, and the publisher SDK's server base ("http://127.0.0.1:P/iossrv/").
/// Written to a temporary file and renamed into place.
bool writeClientSettings(const std::string& path, int httpPort, int activationPort, const Salts& salts,
                         std::string& error, int channelType = 0);

}  // namespace devserver
