#pragma once

#include <string>

/// The messaging-app sharing glue. The app does not exist on this platform:
/// whether it is installed and logged in is what the tests set, a share is
/// recorded in the share log, and the application controller's reports of
/// successful shares are counted.
class QD_WeChatManager {
public:
    static QD_WeChatManager* getInstance();
    /// The messaging app answered a share with success.
    void onSendSuccess() { ++m_nSendSuccesses; }
    /// How many successes were reported.
    int sendSuccesses() const { return m_nSendSuccesses; }
    void clearForTests()
    {
        m_nSendSuccesses = 0;
        m_bAppReady = false;
    }

    /// Shares `text` to a chat (scene 0) or the timeline (1); "还未安装微信或还未登录微信"
    /// when the app is missing or logged out.
    void sendText(const char* text, int scene);
    /// Shares an invite card with `inviteCode` and the text.
    void sendTextAndImage(const char* text, const char* inviteCode, int scene);
    /// The stand-in's state: the app installed and logged in.
    void setAppReady(bool ready) { m_bAppReady = ready; }

private:
    bool m_bAppReady = false;
    int m_nSendSuccesses = 0;
};
