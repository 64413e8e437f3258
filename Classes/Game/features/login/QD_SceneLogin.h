#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "ui/frame/QD_LayerWindow.h"

class QD_ServerList;

/// The older account-and-password login layer ("ccbfiles/gui_login_login.ccbi",
/// members "Account" and "Password"), reached from the registration window's
/// close button. It fills its boxes from the account file, verifies the
/// account with the account server (the login call without a version),
/// stores the reply in the server list data, rewrites the account file when
/// no file was loaded or a box was edited, and gives its place to a new
/// server list window; the socket login is not started here. Passwords,
/// keys and account URLs are never logged.
class QD_SceneLogin : public QD_LayerWindow,
                      public engine::extension::CCBMemberVariableAssigner,
                      public engine::extension::CCBSelectorResolver,
                      public engine::extension::CCEditBoxDelegate {
public:
    /// Autoreleased; null on failure.
    static QD_SceneLogin* create();
    ~QD_SceneLogin() override;
    bool init() override;

    /// "Account" and "Password"; every name is accepted.
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// Re-applies both boxes' positions.
    void editBoxEditingDidBegin(engine::extension::CCEditBox* editBox) override;
    /// Drops every U+2006 of the box's text.
    void editBoxEditingDidEnd(engine::extension::CCEditBox* editBox) override;
    /// Any change makes the next accepted login rewrite the account file.
    void editBoxTextChanged(engine::extension::CCEditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::extension::CCEditBox*) override {}

    /// The registration window takes this layer's place.
    void onRegistClicked(engine::CCObject* sender, unsigned int event);
    /// A box for an empty field, else the account login under a 10 s indicator.
    void onLoginClicked(engine::CCObject* sender, unsigned int event);
    /// Sends the account login (no version pair).
    void http_cs_account_verify();
    /// Its reply (data is the CCHttpResponse).
    void onHttpMsgRecv(engine::CCNode* node, void* data);
    /// Fills the boxes from the account file: 0 when a record was read, -1
    /// when there is no file or it does not decipher (nothing changes).
    int getLocalAccountInfo();

    engine::extension::CCEditBox* getAccountBox() const { return m_pAccount; }
    engine::extension::CCEditBox* getPasswordBox() const { return m_pPassword; }
    bool isGuest() const { return m_bGuest; }
    bool isFileLoaded() const { return m_bFileLoaded; }

private:
    void initAccountEditBox(engine::extension::CCEditBox* box);
    void initPasswordEditBox(engine::extension::CCEditBox* box);
    /// Writes the account file with what the accepted login sent.
    void createAccInfo();

    engine::extension::CCEditBox* m_pAccount = nullptr;   // retained
    engine::extension::CCEditBox* m_pPassword = nullptr;  // retained
    std::string m_sAccount;   // remembered in the account file
    std::string m_sPassword;  // remembered in the account file
    bool m_bGuest = false;
    bool m_bFileLoaded = false;
    QD_ServerList* m_pServerList = nullptr;  // not owned; set once a login is accepted
    /// What the login out sent: account, password (the guest password for a
    /// guest) and guest mark; stored when it is accepted.
    std::string m_sSentAccount;
    std::string m_sSentPassword;
    bool m_bSentGuest = false;
};
