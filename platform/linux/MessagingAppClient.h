#pragma once

// The messaging-app client the application registers with at start. On Linux
// there is no messaging app: it records the registration and the URLs handed
// to it, shares nothing, and decodes no URL. Tests stand in for the app by
// queueing the messages the next handled URL delivers.

#include <string>
#include <vector>

/// A message from the messaging app, as its client decodes it from a URL.
struct MessagingAppMessage {
    enum class Kind {
        Request,              ///< the app asks the game for something
        SendMessageResponse,  ///< the app's answer to a share
        OtherResponse,        ///< any other answer
    };
    Kind kind = Kind::Request;
    /// For responses: 0 is success.
    int errorCode = 0;
};

/// Receives what the client decodes from a handled URL.
class MessagingAppDelegate {
public:
    virtual ~MessagingAppDelegate() = default;
    virtual void onReq(const MessagingAppMessage& request) = 0;
    virtual void onResp(const MessagingAppMessage& response) = 0;
};

class MessagingAppClient {
public:
    /// Records the id and description; true.
    static bool registerApp(const std::string& appId, const std::string& description);
    /// The id of the last registration; "" when none.
    static const std::string& registeredAppId();
    static int registrationCount();

    /// Records the URL and hands the queued messages, in order, to
    /// `delegate` (requests to onReq, responses to onResp); true when there
    /// was something to hand over.
    static bool handleOpenURL(const std::string& url, MessagingAppDelegate* delegate);
    /// Every URL handed over, oldest first.
    static const std::vector<std::string>& handledUrls();

    /// The next handleOpenURL delivers `message`.
    static void queueForTests(const MessagingAppMessage& message);
    static void resetForTests();
};
