#include "MessagingAppClient.h"

namespace {
std::string g_appId;
int g_registrations = 0;
std::vector<std::string> g_urls;
std::vector<MessagingAppMessage> g_queued;
}  // namespace

bool MessagingAppClient::registerApp(const std::string& appId, const std::string&) {
    g_appId = appId;
    ++g_registrations;
    return true;
}

const std::string& MessagingAppClient::registeredAppId() { return g_appId; }

int MessagingAppClient::registrationCount() { return g_registrations; }

bool MessagingAppClient::handleOpenURL(const std::string& url, MessagingAppDelegate* delegate) {
    g_urls.push_back(url);
    // Taken out first: a delegate may handle another URL while it is told.
    std::vector<MessagingAppMessage> messages;
    messages.swap(g_queued);
    if (!delegate || messages.empty()) return false;
    for (const MessagingAppMessage& message : messages) {
        if (message.kind == MessagingAppMessage::Kind::Request)
            delegate->onReq(message);
        else
            delegate->onResp(message);
    }
    return true;
}

const std::vector<std::string>& MessagingAppClient::handledUrls() { return g_urls; }

void MessagingAppClient::queueForTests(const MessagingAppMessage& message) { g_queued.push_back(message); }

void MessagingAppClient::resetForTests() {
    g_appId.clear();
    g_registrations = 0;
    g_urls.clear();
    g_queued.clear();
}
