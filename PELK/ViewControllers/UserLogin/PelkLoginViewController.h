#pragma once

// The SDK window's login screen. At start it registers a guest account at
// once (no account saved on this device), counts down to an automatic login
// with the last used account (the auto-login switch on), or waits for the
// player at the login dialog. It moves the player between the login,
// registration and password-change dialogs, runs each account operation
// through the account service behind a dimming cover and shows the outcome
// as a toast. A successful login slides the window out, which ends it.
//
// Saved lists of unequal length are used only as far as the shorter goes.
// Completions and countdown steps that arrive after the screen has gone
// find it gone and do nothing. Main thread only.

#include <json/value.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "UIScrollView.h"
#include "UIWindow/PelkViewController.h"
#include "Views/PelkDialog.h"
#include "Views/PelkWaitingDialog.h"

class PelkLoginDialog;
class PelkRegisterDialog;
class PelkModifyPasswordDialog;

namespace uikit {
class UINotificationObserver;
}  // namespace uikit

class PelkLoginViewController : public PelkViewController, public PelkDialogDelegate, public AutoLoginDelegate {
public:
    static constexpr const char* kFirstRunKey = "pelk_first_run_time";
    static constexpr const char* kAutoLoginKey = "pelk_LocalIsAutoLogin";

    /// Makes this screen what the key window shows for a login, unless a
    /// screen of that name is registered already (a test's stand-in).
    static void registerScreen();

    PelkLoginViewController();
    ~PelkLoginViewController() override;
    std::string className() const override { return "PelkLoginViewController"; }

    // The dialogs' delegate.
    void disableDialogInteraction() override;
    void enableDialogInteraction() override;
    void startLogin(const std::string& name, const std::string& password) override;
    void startRegister(const std::string& name, const std::string& password) override;
    void startModifyPassword(const std::string& oldPassword, const std::string& newPassword) override;
    void startExperience() override;
    void segueToRegisterDialog() override;
    void segueToModifyPasswordDialog() override;
    void cancelRegister() override;
    void cancelModifyPassword() override;
    void cancelAutoLogin() override;

    /// The failure toast of a login or registration reply ("" for none).
    static std::string loginFailureText(const Json::Value& reply);
    static std::string registerFailureText(const Json::Value& reply);

    // For tests and the walk.
    PelkLoginDialog* loginDialog() const { return m_loginDialog.get(); }
    PelkRegisterDialog* registerDialog() const { return m_registerDialog.get(); }
    PelkModifyPasswordDialog* modifyDialog() const { return m_modifyDialog.get(); }
    PelkWaitingDialog* waitingDialog() const { return m_waitingDialog.get(); }
    PelkDialog* curDialog() const { return m_curDialog.get(); }
    uikit::UIScrollView& mainScrollView() { return *m_mainScrollView; }
    bool isWaiting() const { return m_darkView && m_darkView->superview() != nullptr; }
    bool isKeyboardShow() const { return m_isKeyboardShow; }
    const std::vector<std::string>& userList() const { return m_userList; }
    const std::vector<std::string>& passwordList() const { return m_passwordList; }

protected:
    std::shared_ptr<uikit::UIView> loadView() override;

private:
    void viewDidLoad(uikit::UIView& view);
    void centreCurrentDialog();
    void moveToFront(const std::string& name);
    void guestRegistered(const std::string& name, const std::string& password);
    void passwordChanged();
    void showAutoLoginDialog();
    void autoLogin();
    void startWaiting();
    void stopWaiting();
    void showDialog(const std::shared_ptr<PelkDialog>& dialog);
    void keyboardWillShow();
    void keyboardWillHide();
    /// Lays the screen out for the status bar's new orientation.
    void willRotate();
    void layoutScrollView(const uikit::UIRect& frame);
    std::shared_ptr<PelkWaitingDialog> makeWaitingDialog();
    /// The saved accounts both lists have.
    size_t savedCount() const { return std::min(m_userList.size(), m_passwordList.size()); }

    /// Held weakly by every pending completion and timed call.
    std::shared_ptr<PelkLoginViewController*> m_alive;
    /// The screen's view (owned by the base), known from its making on.
    uikit::UIView* m_rootView = nullptr;
    std::shared_ptr<uikit::UIScrollView> m_mainScrollView;
    std::shared_ptr<PelkLoginDialog> m_loginDialog;
    std::shared_ptr<PelkRegisterDialog> m_registerDialog;
    std::shared_ptr<PelkModifyPasswordDialog> m_modifyDialog;
    std::shared_ptr<PelkWaitingDialog> m_waitingDialog;
    std::shared_ptr<PelkDialog> m_curDialog;
    std::shared_ptr<uikit::UIView> m_darkView;
    std::shared_ptr<uikit::UIView> m_activityIndicator;
    std::vector<std::string> m_userList;
    std::vector<std::string> m_passwordList;
    std::string m_newPassword;
    bool m_isKeyboardShow = false;
    bool m_autoLoginUnabled = true;
    uikit::UINotificationObserver* m_keyboardShow = nullptr;  // owned
    uikit::UINotificationObserver* m_keyboardHide = nullptr;  // owned
    uikit::UINotificationObserver* m_rotation = nullptr;      // owned
};
