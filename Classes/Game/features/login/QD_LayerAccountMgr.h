#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCMenuItemImage;
}  // namespace engine

class QD_LayerFirstLogin;

/// The first-login panel's account window ("ccbfiles/gui_login_login.ccbi"):
/// three pages chosen by tabs: an existing account (typed name and password),
/// a new account registered on the account server, and a password-change
/// page with nothing behind it. It never logs in by itself: it hands the
/// account and password to the panel above it, which remembers them. Every
/// call to the panel finds it by walking up the parents; without one the
/// handlers do nothing. Passwords are never logged.
class QD_LayerAccountMgr : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver,
                           public engine::extension::CCEditBoxDelegate {
public:
    /// Pages, in tab order.
    enum Page { kExistingAccount = 0, kRegistration = 1, kChangePassword = 2 };

    /// Autoreleased; null on failure.
    static QD_LayerAccountMgr* create();
    ~QD_LayerAccountMgr() override;
    /// Reads the layout, refreshes, hides the characters of the password boxes.
    bool init() override;

    /// Fills the existing-account boxes from the panel above (nothing without one).
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    // Page tabs: each shows its page and disables its own tab.
    void onExistAccountLogin(engine::CCObject* sender);
    void onNewAccountRegist(engine::CCObject* sender);
    void onChangePassword(engine::CCObject* sender);

    /// Hands the typed account to the panel, which remembers it and closes
    /// this window; a toast when a box is empty. No request is sent.
    void onFilledAccountClicked(engine::CCObject* sender, unsigned int event);
    /// Checks the registration page and sends the registration.
    void onCommitClicked(engine::CCObject* sender, unsigned int event);
    /// Starts a guest account through the panel; this window stays.
    void onGuestLoginClicked(engine::CCObject* sender, unsigned int event);
    /// The password-change page has no function behind it.
    void onChangeAffirmClicked(engine::CCObject*, unsigned int) {}
    /// Back to the panel (which remembers the account it holds).
    void onReturnBackClicked(engine::CCObject* sender, unsigned int event);

    /// Reads the registration page's four boxes into the arguments and runs
    /// the checks in their order; the first failure is shown in a box.
    bool checkRegistAccount(std::string& account, std::string& password, std::string& password2,
                            std::string& phone);
    /// POSTs create/ under a 30 s indicator.
    void cs_http_regist_account(const std::string& account, const std::string& password, const std::string& phone);
    /// The registration reply (data is the CCHttpResponse).
    void sc_http_regist_account(engine::CCNode* node, void* data);

    /// Drops every U+2006 of the box's text.
    void editBoxEditingDidEnd(engine::extension::CCEditBox* editBox) override;
    void editBoxReturn(engine::extension::CCEditBox*) override {}

    Page getPage() const { return m_ePage; }
    engine::CCNode* getPageNode(Page page) const;
    engine::CCMenuItemImage* getTab(Page page) const;
    /// A bound box by its layout name; null for another name.
    engine::extension::CCEditBox* getEditBox(const char* name) const;

private:
    /// The first QD_LayerFirstLogin among the parents, or null.
    QD_LayerFirstLogin* panel() const;
    void showPage(Page page);

    engine::CCNode* m_pPages[3] = {};                 // retained
    engine::CCMenuItemImage* m_pTabs[3] = {};         // retained
    engine::extension::CCEditBox* m_pExistAccount = nullptr;          // retained
    engine::extension::CCEditBox* m_pExistPassword = nullptr;         // retained
    engine::extension::CCEditBox* m_pNewAccount = nullptr;            // retained
    engine::extension::CCEditBox* m_pNewPassword1 = nullptr;          // retained
    engine::extension::CCEditBox* m_pNewPassword2 = nullptr;          // retained
    engine::extension::CCEditBox* m_pMobilephoneNumber = nullptr;     // retained
    engine::extension::CCEditBox* m_pChangeOfAccount = nullptr;       // retained
    engine::extension::CCEditBox* m_pChangeOfPassword1 = nullptr;     // retained
    engine::extension::CCEditBox* m_pChangeOfPassword2 = nullptr;     // retained
    engine::extension::CCEditBox* m_pChangeOfPasswordAffirm = nullptr;  // retained
    Page m_ePage = kExistingAccount;
    /// What the registration out sent; stored on the panel when it succeeds.
    std::string m_sRegisteredAccount;
    std::string m_sRegisteredPassword;
};
