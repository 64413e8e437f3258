/*
 * Plays the messaging app's client against a peer server. registerApp has to come first: its id
 * goes into each posted share and forms the URL scheme decodeURL accepts. sendRequest returns once
 * the share is posted; the answer arrives later in a callback, which passes the URL to the opener
 * or reports failure. The application then brings that URL to handleOpenURL, which decodes it and
 * tells the delegate. All of this state is process-wide and lasts until resetForTests.
 */
#include "MessagingAppClient.h"

#include <json/value.h>

#include <cstdlib>

#include "ClientSettings.h"
#include "PeerRequest.h"
#include "platform/CCCommon.h"

namespace {
std::string g_appId;
int g_registrations = 0;
std::vector<std::string> g_urls;
std::vector<MessagingAppMessage> g_queued;
MessagingAppClient::UrlOpener g_opener;
using peerservice::base64;

/// The value of `key` in "a=1&b=2"; false when absent.
bool parameter(const std::string& query, const std::string& key, std::string* value)
{
    size_t start = 0;
    while (start <= query.size()) {
        // Without a further "&", find gives npos and min cuts it to the size. In "a=1&b=2" the
        // pairs end at 3 and 7, and start then becomes 8, past the size, which ends the loop.
        const size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        const size_t eq = pair.find('=');
        // Compares the whole name, so "err" does not match "errCode". The first match wins, and
        // its value is taken as it stands, without percent-decoding.
        if (eq != std::string::npos && pair.compare(0, eq, key) == 0) {
            *value = pair.substr(eq + 1);
            return true;
        }
        start = end + 1;
    }
    return false;
}
}  // namespace

bool MessagingAppClient::registerApp(const std::string& appId, const std::string&)
{
    // A later registration replaces the id, after which URLs of the earlier one are no longer
    // decoded.
    g_appId = appId;
    ++g_registrations;
    return true;
}

const std::string& MessagingAppClient::registeredAppId() { return g_appId; }

int MessagingAppClient::registrationCount() { return g_registrations; }

bool MessagingAppClient::isAppInstalled() { return client::ClientSettings::shared().messagingAppInstalled; }

bool MessagingAppClient::isAppSupportApi()
{
    return isAppInstalled() && client::ClientSettings::shared().messagingAppSupported;
}

void MessagingAppClient::setUrlOpener(UrlOpener opener) { g_opener = std::move(opener); }

bool MessagingAppClient::sendRequest(const MessagingAppRequest& request, std::function<void()> failed)
{
    // `failed` is not called here; the false result alone tells the caller.
    if (!isAppInstalled()) return false;
    Json::Value body(Json::objectValue);
    body["appId"] = g_appId;
    body["scene"] = request.scene;
    body["textOnly"] = request.textOnly;
    if (request.textOnly) {
        body["text"] = request.text;
    } else {
        body["title"] = request.title;
        body["description"] = request.description;
        // JSON carries text, so the image bytes travel as base64.
        body["thumbnail"] = base64(request.thumbnail);
        body["image"] = base64(request.image);
    }
    peerservice::post(client::ClientSettings::shared().messagingServer, "send", body,
                      [failed = std::move(failed)](bool ok, const Json::Value& answer) {
                          const Json::Value& url = answer["url"];
                          if (!ok || !url.isString()) {
                              engine::CCLog("messaging app: no answer to a share");
                              if (failed) failed();
                              return;
                          }
                          // The opener is looked up when the answer arrives, not when the share
                          // was sent; with none set the URL is dropped and `failed` stays
                          // uncalled.
                          if (g_opener) g_opener(url.asString());
                      });
    return true;
}

bool MessagingAppClient::decodeURL(const std::string& url, MessagingAppMessage* message)
{
    const std::string prefix = g_appId + "://";
    // The empty check keeps a URL starting with "://" from matching before any app is registered.
    if (g_appId.empty() || url.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string query = url.substr(prefix.size());
    std::string command;
    std::string code;
    if (!parameter(query, "command", &command)) return false;
    // Other commands carry no code that is read here, so they are reported with 0.
    if (command != "sendmessage") {
        message->kind = MessagingAppMessage::Kind::OtherResponse;
        message->errorCode = 0;
        return true;
    }
    // An empty code must be refused here: strtol would turn it into 0, which means success, and
    // leave `end` on the terminator.
    if (!parameter(query, "errCode", &code) || code.empty()) return false;
    char* end = nullptr;
    const long value = std::strtol(code.c_str(), &end, 10);
    // Trailing characters, as in "12x", are refused. The range keeps the cast to int lossless and
    // also catches overflow, where strtol returns the limits of long. `message` is written only
    // after this check.
    if (*end != '\0' || value < -1000000 || value > 1000000) return false;
    message->kind = MessagingAppMessage::Kind::SendMessageResponse;
    message->errorCode = static_cast<int>(value);
    return true;
}

bool MessagingAppClient::handleOpenURL(const std::string& url, MessagingAppDelegate* delegate)
{
    g_urls.push_back(url);
    // Taken out first: a delegate may handle another URL while it is told.
    std::vector<MessagingAppMessage> messages;
    messages.swap(g_queued);
    if (messages.empty()) {
        MessagingAppMessage decoded;
        if (decodeURL(url, &decoded)) messages.push_back(decoded);
    }
    // With no delegate the queued messages are already taken out, so a later URL does not deliver
    // them.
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

void MessagingAppClient::resetForTests()
{
    g_appId.clear();
    g_registrations = 0;
    g_urls.clear();
    g_queued.clear();
    g_opener = nullptr;
}
