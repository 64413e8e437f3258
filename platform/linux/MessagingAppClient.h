#pragma once

// The messaging-app client the application registers with at start; on Linux
// it records the registration and shares nothing.

#include <string>

class MessagingAppClient {
public:
    /// Records the id and description; true.
    static bool registerApp(const std::string& appId, const std::string& description);
    /// The id of the last registration; "" when none.
    static const std::string& registeredAppId();
    static int registrationCount();
    static void resetForTests();
};
