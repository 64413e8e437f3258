#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}  // namespace extension
}  // namespace engine

class QD_LayerAccountMgr;
class QD_SceneServerList;
class QD_ServerList;

/// The first-login panel ("ccbfiles/gui_login_first.ccbi") the update window
/// hands over to. It gets an account session from the account server and a
/// selected game server, then starts the socket login. Channel types 0 and 1
/// use the remembered account (or a new guest account); any other type except
/// 2, 18 and 19 opens the publisher SDK's login at once and waits for
/// onLoginStart. Passwords, keys and account URLs are never logged.
class QD_LayerFirstLogin : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    /// Autoreleased; null on failure.
    static QD_LayerFirstLogin* create();
    QD_LayerFirstLogin();
    ~QD_LayerFirstLogin() override;
    bool init() override;

    void onResetWnd() override {}
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    virtual std::string getAccount() const { return m_sAccount; }
    virtual void setAccount(std::string account) { m_sAccount = std::move(account); }
    virtual std::string getPassword() const { return m_sPassword; }
    virtual void setPassword(std::string password) { m_sPassword = std::move(password); }

    /// The publisher SDK reported a login with that account name and the
    /// session token its login answered (kept for this one request only).
    void onLoginStart(const char* name, const std::string& sessionToken = std::string());
    /// A server cell was chosen (it already selected its server).
    void onServerNodeTouched(engine::CCNode* node);
    void onServerListClosed(engine::CCObject* sender);
    /// The server list window, made (and pushed as a child) on first use.
    QD_SceneServerList* getSceneServerList();
    /// The account manager window, made (and pushed as a child) on first use.
    QD_LayerAccountMgr* getSceneAccountMgr();
    /// The account manager closes: the account, password and guest field are
    /// remembered in the account file, the manager hides and the panel shows
    /// again with the account line refreshed.
    void onAccountMgrReturnBack();

    // Layout handlers.
    void onClickInputAccount(engine::CCObject* sender);
    void onClickInputAccountGuest(engine::CCObject* sender) {}
    void onClickServerList(engine::CCObject* sender);
    void onGusetLoginClicked(engine::CCObject* sender, unsigned int event);
    void onLoginClicked(engine::CCObject* sender, unsigned int event);

    /// Starts a guest account: 600 s indicator, layout hidden, guest call.
    void onGusetLoginStart();
    /// Sends the account login; toasts "账号不能为空!" for an empty account.
    void cs_http_account_verify();
    /// Asks for the server list under a 15 s indicator.
    void cs_http_getServerList();
    /// Asks for the notice (no indicator).
    void cs_http_notice_request();

    // HTTP replies (data is the CCHttpResponse).
    void sc_http_revServerList(engine::CCNode* node, void* data);
    void sc_http_account_verify(engine::CCNode* node, void* data);
    void onGuestHttpMsgRecv(engine::CCNode* node, void* data);
    void onHttpMsgRecv(engine::CCNode* node, void* data);
    void sc_http_notice(engine::CCNode* node, void* data);

    bool isGuest() const { return m_bGuest; }
    void setGuest(bool guest) { m_bGuest = guest; }
    bool isLoggedIn() const { return m_bLoggedIn; }
    const std::string& getSdkAccountName() const { return m_sSdkAccount; }
    engine::CCNode* getLayoutRoot() const { return m_pRoot; }
    engine::extension::CCControlButton* getGuestButton() const { return m_pGuest; }
    engine::CCLabelTTF* getAccountLabel() const { return m_pLabelAccount; }
    engine::CCLabelTTF* getServerIdLabel() const { return m_pServerID; }
    engine::CCLabelTTF* getServerNameLabel() const { return m_pServerName; }
    engine::CCLabelTTF* getServerStatusLabel() const { return m_pServerStatus; }
    engine::CCNode* getAccountNode() const { return m_pNodeAccount; }
    engine::CCNode* getServerNode() const { return m_pNodeServerList; }

private:
    QD_ServerList* serverList();
    /// Shows the selected server; unchanged for id 0 or an id not offered.
    void resetRecentlyServerNode();
    /// Points the socket client at the selected server.
    void setDefaultServerInfo();
    void setAccountLabel();
    /// Writes the account file with the account, password and guest field.
    void saveAccount();
    void showRoot(bool shown);

    QD_ServerList* m_pServerList = nullptr;  // not owned
    engine::extension::CCControlButton* m_pGuest = nullptr;  // retained
    engine::CCNode* m_pRoot = nullptr;  // child
    std::string m_sSdkAccount;
    std::string m_sAccount;
    std::string m_sPassword;
    bool m_bGuest = false;
    QD_SceneServerList* m_pSceneServerList = nullptr;  // child window
    QD_LayerAccountMgr* m_pSceneAccountMgr = nullptr;  // child window
    engine::CCLabelTTF* m_pLabelAccount = nullptr;  // retained
    engine::CCLabelTTF* m_pServerID = nullptr;  // retained
    engine::CCLabelTTF* m_pServerName = nullptr;  // retained
    engine::CCLabelTTF* m_pServerStatus = nullptr;  // retained
    engine::CCNode* m_pNodeAccount = nullptr;  // retained
    engine::CCNode* m_pNodeServerList = nullptr;  // retained
    bool m_bLoggedIn = false;
};
