#pragma once

// The hand-off to the client: the settings file the dev server writes, and the
// salts it takes from the client's own default settings so the two never
// drift. Every key name the two share is in this file.

#include <string>

namespace devserver {

namespace settingskeys {
constexpr const char* kVersionServer = "version_server";
constexpr const char* kAccountServer = "account_server";
constexpr const char* kPushServer = "push_server";
constexpr const char* kResourceServer = "resource_server";
constexpr const char* kActivationServer = "activation_server";
constexpr const char* kActivationPort = "activation_port";
constexpr const char* kChannelType = "channel_type";
constexpr const char* kPasswordSalt = "password_salt";
constexpr const char* kLoginSalt = "login_salt";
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
/// ports are given: every base address points at 127.0.0.1, channel type 0,
/// and the salts. Written to a temporary file and renamed into place.
bool writeClientSettings(const std::string& path, int httpPort, int activationPort, const Salts& salts,
                         std::string& error);

}  // namespace devserver
