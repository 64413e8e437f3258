#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "GUI/CCEditBox/CCEditBox.h"
#include "ui/frame/QD_LayerWindow.h"

/// The registration window, in one of two modes chosen by its node tag:
/// kBindTag turns the guest account of the running game into a registered
/// account ("ccbfiles/gui_main_regist.ccbi", the binding call); any other
/// tag registers a new account from the older login scene
/// ("ccbfiles/gui_login_regist.ccbi", the create/ call). On success the
/// account is remembered in the account file and the window leaves as its
/// close button does. While a window lives its loader is registered under
/// "QD_SceneRegist". Passwords are never logged.
class QD_SceneRegist : public QD_LayerWindow,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver,
                       public engine::extension::CCNodeLoaderListener,
                       public engine::extension::CCEditBoxDelegate {
public:
    /// The tag of the in-game binding mode.
    static constexpr int kBindTag = 105;
    static constexpr const char* kLoaderName = "QD_SceneRegist";

    /// Registration mode (the default tag). Autoreleased; null on failure.
    static QD_SceneRegist* create();
    /// The node tag is set before init, so it chooses the mode.
    static QD_SceneRegist* create(int tag);
    ~QD_SceneRegist() override;
    bool init() override;

    /// Binds "Account", "Password", "Password2", "MobilephoneNumber"; every name is accepted.
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onNodeLoaded(engine::CCNode*, engine::extension::CCNodeLoader*) override {}
    /// Re-applies the position of each of the four boxes.
    void editBoxEditingDidBegin(engine::extension::CCEditBox* editBox) override;
    /// Drops every U+2006 of the box's text.
    void editBoxEditingDidEnd(engine::extension::CCEditBox* editBox) override;
    void editBoxTextChanged(engine::extension::CCEditBox*, const std::string&) override {}
    void editBoxReturn(engine::extension::CCEditBox*) override {}

    /// Binding mode: back to the window that pushed this one, which
    /// refreshes. Otherwise: the older login scene takes this window's place.
    void onBackClicked(engine::CCObject* sender);
    /// The checks in their order, then the binding or the registration under
    /// a 30 s indicator.
    void onCommitClicked(engine::CCObject* sender, unsigned int event);
    /// Reply of both calls (data is the CCHttpResponse).
    void onHttpMsgRecv(engine::CCNode* node, void* data);

    bool isBinding() const { return getTag() == kBindTag; }
    engine::extension::CCEditBox* getAccountBox() const { return m_pAccount; }
    engine::extension::CCEditBox* getPasswordBox() const { return m_pPassword; }
    engine::extension::CCEditBox* getPassword2Box() const { return m_pPassword2; }
    engine::extension::CCEditBox* getPhoneBox() const { return m_pMobilephoneNumber; }

private:
    /// Writes the account file: the account, the password in plain text, the
    /// server list data's guest mark, "ServerID" "-1".
    void createAccInfo();

    engine::extension::CCEditBox* m_pAccount = nullptr;            // retained
    engine::extension::CCEditBox* m_pPassword = nullptr;           // retained
    engine::extension::CCEditBox* m_pPassword2 = nullptr;          // retained
    engine::extension::CCEditBox* m_pMobilephoneNumber = nullptr;  // retained
    /// This window holds one of the loader registrations.
    bool m_bLoaderRegistered = false;
    /// What the request out sent; remembered when it succeeds.
    std::string m_sSentAccount;
    std::string m_sSentPassword;
};
