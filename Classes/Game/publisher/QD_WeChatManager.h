#pragma once

/// The messaging-app sharing glue. Until the sharing road exists it only
/// counts the successful shares the application controller reports.
class QD_WeChatManager {
public:
    static QD_WeChatManager* getInstance();
    /// The messaging app answered a share with success.
    void onSendSuccess() { ++m_nSendSuccesses; }
    /// How many successes were reported.
    int sendSuccesses() const { return m_nSendSuccesses; }
    void clearForTests() { m_nSendSuccesses = 0; }

private:
    int m_nSendSuccesses = 0;
};
