#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class QD_LayerWindow;

// The microblog glue. No microblog service is bound on this platform: the
// manager remembers the last account that logged in, reports the service
// last used (the user default "LastWeiboType", 0 for none) and answers the
// share texts of "xml/role_weibo.xml" (read once, at the first question),
// unless a text was given for that index and service. Main thread only.
class WeiboManager {
public:
    static WeiboManager* getInstance();
    /// Stores account under the user default "LastLogin".
    void lastUserCheck(const char* account);

    /// The integer user default "LastWeiboType": the service last used, 0 for none.
    int getWeiboType() const;
    /// The share text `index` for `service` (1 the second service, 0 the
    /// first): a text given for them, else the index-th "weibo" row's "tc"
    /// (1) or "sina" (0) text in the table's set of this platform; a single
    /// blank when there is none.
    std::string getRandmessage(int index, int service) const;
    /// The share-text table's file.
    static constexpr const char* kShareTexts = "xml/role_weibo.xml";
    /// The set of share texts this platform uses (the "weibos" group whose
    /// first attribute is this number).
    static constexpr int kPlatform = 0;
    /// Gives the text that getRandmessage(index, service) answers.
    void setRandmessage(int index, int service, const std::string& text);
    /// Forgets every text given.
    void clearRandmessages() { m_texts.clear(); }

    // The microblog services. None exists on this platform: their states are
    // what the tests (or the stand-in's hooks) set, a post is recorded in the
    // share log, and a binding ends when completeBinding is called.
    bool isSinaLogin() const { return m_bSinaLogin; }
    bool isSinaAuthorizeExpired() const { return m_bSinaExpired; }
    bool isTCLogin() const { return m_bTCLogin; }
    bool isTCAuthorizeExpired() const { return m_bTCExpired; }
    /// Start a binding of Sina (1) or Tencent (2) Weibo, remembered until it ends.
    void sinaLogin() { m_nPending = 1; }
    void tcLogin() { m_nPending = 2; }
    /// Start an unbinding.
    void sinaLogout() { m_nPendingLogout = 1; }
    void tcLogout() { m_nPendingLogout = 2; }
    /// The window refreshed when a binding or unbinding ends (not owned; null for none).
    void setDelegate(QD_LayerWindow* delegate) { m_pDelegate = delegate; }
    QD_LayerWindow* getDelegate() const { return m_pDelegate; }
    /// The text-message composer with `text`; "设备不支持短信" when the device cannot send texts.
    void postSMS(const char* text);
    /// A post to Sina or Tencent Weibo (a null path posts the text alone).
    void postWithStringAndImage(const char* text, const char* imagePath);
    void postWithStringAndImageTC(const char* text, const char* imagePath);

    // The stand-in's hooks.
    void setSinaState(bool loggedIn, bool expired);
    void setTCState(bool loggedIn, bool expired);
    void setCanSendSMS(bool can) { m_bCanSendSMS = can; }
    /// Ends the pending binding: "登录成功", "LastWeiboType" the bound kind,
    /// the service logged in and the delegate refreshed; or "登录失败".
    void completeBinding(bool succeeded);
    /// Ends the pending unbinding: "解除绑定成功", "LastWeiboType" 0 and the
    /// delegate refreshed; or "解除绑定失败".
    void completeUnbinding(bool succeeded);
    int pendingBinding() const { return m_nPending; }
    /// Back to no service, no delegate and no texts (tests).
    void resetForTests();

private:
    bool m_bSinaLogin = false;
    bool m_bSinaExpired = false;
    bool m_bTCLogin = false;
    bool m_bTCExpired = false;
    bool m_bCanSendSMS = false;
    int m_nPending = 0;
    int m_nPendingLogout = 0;
    QD_LayerWindow* m_pDelegate = nullptr;
    std::map<std::pair<int, int>, std::string> m_texts;
    /// The table's rows of this platform: (sina, tc) texts, in document order.
    mutable std::vector<std::pair<std::string, std::string>> m_table;
    mutable bool m_bTableRead = false;
};
