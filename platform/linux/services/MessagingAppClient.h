#pragma once

// The messaging-app client. On Linux the app is a peer at the setting
// "messagingServer": whether it is installed and new enough to take shares
// are the settings "messagingAppInstalled" and "messagingAppSupported";
// sending a request posts it (text, or title, description, thumbnail and
// image bytes, and the scene) to the peer's "send", whose answer is the URL
// the app would open the game with ({"url": "<app id>://platformId=wechat&
// command=sendmessage&errCode=0"}). That URL goes, on the main thread, to
// the URL opener the application set, which hands it back to
// handleOpenURL; the client decodes it into a send-message response.
// Tests can also queue the messages the next handled URL delivers.

#include <cstdint>
#include <functional>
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

/// A share request: a text, or a media message (title, description,
/// thumbnail and an image), to a chat (scene 0) or the timeline (1).
struct MessagingAppRequest {
    bool textOnly = true;
    std::string text;
    std::string title;
    std::string description;
    /// Encoded image bytes (PNG or JPEG).
    std::vector<uint8_t> thumbnail;
    std::vector<uint8_t> image;
    int scene = 0;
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

    /// The settings "messagingAppInstalled" and "messagingAppSupported".
    static bool isAppInstalled();
    static bool isAppSupportApi();
    /// Posts the request to the app's peer; false (nothing sent) when the
    /// app is not installed. When the peer gives no usable answer, `failed`
    /// (may be empty) is called on the main thread.
    static bool sendRequest(const MessagingAppRequest& request, std::function<void()> failed = nullptr);
    /// Where the app's answers go: the application's URL opening.
    using UrlOpener = std::function<void(const std::string& url)>;
    static void setUrlOpener(UrlOpener opener);

    /// Records the URL and hands what it carries to `delegate` (requests to
    /// onReq, responses to onResp): the queued test messages when there are
    /// any, else the answer decoded from a URL of the registered app. True
    /// when there was something to hand over.
    static bool handleOpenURL(const std::string& url, MessagingAppDelegate* delegate);
    /// Decodes an answer URL of the registered app; false when it is none.
    static bool decodeURL(const std::string& url, MessagingAppMessage* message);
    /// Every URL handed over, oldest first.
    static const std::vector<std::string>& handledUrls();

    /// The next handleOpenURL delivers `message`.
    static void queueForTests(const MessagingAppMessage& message);
    static void resetForTests();
};
