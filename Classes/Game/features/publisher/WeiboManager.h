#pragma once

// The microblog glue the game's windows call: binding a Sina (1) or Tencent
// (2) microblog account, posting share texts to it, text-message
// invitations, the share texts of "xml/role_weibo.xml" and the first-binding
// reward (11810, answered by 11811). The bound kind lives in the user default
// "LastWeiboType"; the account of the last game login in "LastLogin". It
// owns the Sina and Tencent clients (made lazily) and the view controller
// that drives them; the Sina authorisation is kept in the SDK's secure store.
// Results reach the delegate window (one slot, not retained: a window that
// takes it clears it before it goes). Main thread only; one instance.

#include <memory>
#include <string>

class QD_LayerWindow;
namespace uikit {
class UIMessageComposeView;
}
class SocketResponse;
class SinaWeiboClient;
class TencentWeiboClient;
class WeiboViewController;

class WeiboManager {
public:
    static WeiboManager* getInstance();

    /// Reads "xml/weiboconfig.xml": the "sina" and "tc" entries of the
    /// "platform" element whose first attribute is this build's platform (0).
    void loadConfig();
    /// After every game login: the same account keeps its binding; another
    /// one drops it ("LastWeiboType" 0).
    void lastUserCheck(const char* account);

    /// The integer user default "LastWeiboType": 0 none, 1 Sina, 2 Tencent.
    int getWeiboType() const;
    /// Share text `index` (counted over the "weibo" rows of this platform's
    /// "weibos") for kind 0 (Sina) or 1 (Tencent); " " when there is none.
    std::string getRandmessage(int index, int kind) const;

    /// A new Sina client, with the saved authorisation when there is one.
    void initSina();
    /// A new Tencent client (it keeps its own authorisation).
    void initTC();
    /// The clients; null until made.
    SinaWeiboClient* getWeiboOc() const { return m_sinaClient.get(); }
    TencentWeiboClient* getTCWeiBoOc() const { return m_tcClient.get(); }
    WeiboViewController* viewController() const { return m_viewController.get(); }
    /// The clients' states; false without the client.
    bool isSinaLogin() const;
    bool isSinaAuthorizeExpired() const;
    bool isTCLogin() const;
    bool isTCAuthorizeExpired() const;
    /// Starts binding Sina (1) or Tencent (2): at once when the client's
    /// authorisation is good, else through its authorisation page.
    void sinaLogin();
    void tcLogin();
    /// Starts unbinding.
    void sinaLogout();
    void tcLogout();
    /// The window told about results (not owned; null for none).
    /// The window told of binding and sharing results; held weakly, so a
    /// window destroyed without clearing the slot is never called.
    void setDelegate(QD_LayerWindow* delegate);
    QD_LayerWindow* getDelegate() const;
    /// The text-message composer with `text`; "设备不支持短信" when the device cannot send texts.
    void postSMS(const char* text);
    /// The composer's result (0 cancelled, 1 sent, 2 failed): the pop-ups
    /// go, the toast says how it went, and the composer goes.
    void onSMSFinished(int result);
    /// The text-message invitation's composer while it is up; null otherwise.
    uikit::UIMessageComposeView* smsComposer() const;
    /// A post to Sina or Tencent (a null image posts the text alone).
    void postWithStringAndImage(const char* text, const char* imagePath);
    void postWithStringAndImageTC(const char* text, const char* imagePath);

    // Results of the microblog clients.
    /// "登录成功", "LastWeiboType" the kind being bound, the delegate
    /// redrawn, and 11810 while the role is not yet marked bound.
    void onLoginSuccess();
    /// "登录失败".
    void onLoginFail();
    /// "解除绑定成功", "LastWeiboType" 0, the delegate redrawn.
    void onLogOutSuccess();
    /// "解除绑定失败".
    void onLogOutFail();
    /// The share window's own success, else "分享成功".
    void onShareSuccess();
    /// The share window's own failure, else the text ("分享失败" without one).
    void onShareFail(const char* text = nullptr);

    /// 11810, claiming the first-binding reward; 1.
    int cs_invite_bind_weibo();
    /// 11811: the reward's toast, whatever its result byte holds.
    void onBindRewardMailed(SocketResponse* response);
    static constexpr int kBindRewardRequest = 11810;
    static constexpr int kBindRewardReply = 11811;

    /// Back to no service, no delegate, the configuration read again (tests).
    void resetForTests();

    /// The configuration as read (secrets: never logged).
    struct ServiceConfig {
        std::string appKey;
        std::string secret;
        std::string url;
        std::string name;
    };
    const ServiceConfig& sinaConfig() const { return m_sina; }
    const ServiceConfig& tcConfig() const { return m_tc; }

private:
    WeiboManager();
    ~WeiboManager();
    WeiboManager& operator=(WeiboManager&&) noexcept;

    /// Declared before the clients: they report to it until they go.
    std::unique_ptr<WeiboViewController> m_viewController;
    std::unique_ptr<SinaWeiboClient> m_sinaClient;
    std::unique_ptr<TencentWeiboClient> m_tcClient;
    /// The kind being bound: 0 none, 1 Sina, 2 Tencent.
    int m_nBindType = 0;
    int m_nPlatform = 0;
    std::weak_ptr<QD_LayerWindow* const> m_delegate;
    ServiceConfig m_sina;
    ServiceConfig m_tc;
};
