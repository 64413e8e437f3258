#pragma once

// A simpler login panel of the SDK: name and password, a login button, a
// register button and the guest entry. 314 x 269 points. Its password field
// is a secure-entry field. Empty inputs are refused with a toast.

#include <memory>
#include <string>

#include "Views/PelkDialog.h"

class PelkFirstLoginDialog : public PelkDialog {
public:
    static std::shared_ptr<PelkFirstLoginDialog> create();
    std::string className() const override { return nameOr("PelkFirstLoginDialog"); }

    void startLogin();
    void segueToRegisterDialog();
    void startExperience();

    const std::shared_ptr<uikit::UITextField>& textFieldUsername() const { return m_textFieldUsername; }
    const std::shared_ptr<uikit::UITextField>& textFieldPassword() const { return m_textFieldPassword; }
    uikit::UIButton& btnExperience() { return *m_btnExperience; }
    uikit::UIButton& btnLogin() { return *m_btnLogin; }
    uikit::UIButton& btnRegister() { return *m_btnRegister; }

private:
    PelkFirstLoginDialog();
    void build();

    std::shared_ptr<uikit::UITextField> m_textFieldUsername;
    std::shared_ptr<uikit::UITextField> m_textFieldPassword;
    std::shared_ptr<uikit::UIButton> m_btnExperience;
    std::shared_ptr<uikit::UIButton> m_btnLogin;
    std::shared_ptr<uikit::UIButton> m_btnRegister;
};
