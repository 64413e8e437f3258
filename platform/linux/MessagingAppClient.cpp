#include "MessagingAppClient.h"

namespace {
std::string g_appId;
int g_registrations = 0;
}  // namespace

bool MessagingAppClient::registerApp(const std::string& appId, const std::string&) {
    g_appId = appId;
    ++g_registrations;
    return true;
}

const std::string& MessagingAppClient::registeredAppId() { return g_appId; }

int MessagingAppClient::registrationCount() { return g_registrations; }

void MessagingAppClient::resetForTests() {
    g_appId.clear();
    g_registrations = 0;
}
