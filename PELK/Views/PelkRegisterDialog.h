#pragma once

// The SDK's registration panel, full screen: the top bar with its return
// button, the name and password rows, the "显示密码" box, the agreement box
// with its link, and the register button. The password has a secure field
// and a clear one, exactly one of them shown; the box starts deselected, so
// the secure field shows until the player asks to see the password. Input
// is checked here (6 to 16 letters, digits or "_") before the delegate's
// startRegister.

#include <memory>
#include <string>

#include "UIScrollView.h"
#include "Views/PelkDialog.h"

namespace uikit {
class UITimer;
}  // namespace uikit

class PelkRegisterDialog : public PelkDialog {
public:
    static std::shared_ptr<PelkRegisterDialog> create();
    ~PelkRegisterDialog() override;
    std::string className() const override { return nameOr("PelkRegisterDialog"); }

    void startRegister();
    void cancelRegister();
    void changeShowPassBtn();
    void changeAgreeBtn();
    void showUserAgreementView();
    void touchViewButNothing();
    void setViewToMatchPortrait();
    void setViewToMatchLandscape();

    const std::shared_ptr<uikit::UITextField>& textFieldUsername() const { return m_textFieldUsername; }
    const std::shared_ptr<uikit::UITextField>& textFieldPassword() const { return m_textFieldPassword; }
    const std::shared_ptr<uikit::UITextField>& textFieldPasswordSec() const { return m_textFieldPasswordSec; }
    uikit::UIButton& showPassTextBtn() { return *m_showPassTextBtn; }
    uikit::UIButton& agreeArgBtn() { return *m_agreeArgBtn; }
    uikit::UIButton& btnSubmit() { return *m_btnSubmit; }
    uikit::UIButton& btnReturn() { return *m_btnReturn; }
    uikit::UILabel& showPassLabel() { return *m_showPassLabel; }
    uikit::UILabel& agreementLink() { return *m_agreementLink; }

private:
    PelkRegisterDialog();
    void build();
    void layoutForm(bool landscape);
    /// The password field shown now.
    uikit::UITextField& visiblePasswordField() const;

    std::shared_ptr<uikit::UIScrollView> m_contentView;
    std::shared_ptr<uikit::UIView> m_userNameHolderView;
    std::shared_ptr<uikit::UIView> m_passwordHolderView;
    std::shared_ptr<uikit::UITextField> m_textFieldUsername;
    std::shared_ptr<uikit::UITextField> m_textFieldPassword;
    std::shared_ptr<uikit::UITextField> m_textFieldPasswordSec;
    std::shared_ptr<uikit::UIButton> m_showPassTextBtn;
    std::shared_ptr<uikit::UIButton> m_btnSubmit;
    std::shared_ptr<uikit::UIButton> m_btnBack;
    std::shared_ptr<uikit::UIButton> m_agreeArgBtn;
    std::shared_ptr<uikit::UIButton> m_btnReturn;
    std::shared_ptr<uikit::UILabel> m_nameTitle;
    std::shared_ptr<uikit::UILabel> m_passwordTitle;
    std::shared_ptr<uikit::UILabel> m_showPassLabel;
    std::shared_ptr<uikit::UILabel> m_agreementLink;
    std::shared_ptr<uikit::UIView> m_tapCatcher;
    uikit::UITimer* m_focusTimer = nullptr;  // retained until it fires
};
