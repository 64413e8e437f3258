#pragma once

// The SDK's password-change panel, full screen: the top bar with its return
// button, the old and the new password (both secure-entry fields) and the
// confirm button. The old password comes from the login dialog and is sent
// unchecked; the new one must be 6 to 16 letters, digits or "_".

#include <memory>
#include <string>

#include "Views/PelkDialog.h"

namespace uikit {
class UITimer;
}  // namespace uikit

class PelkModifyPasswordDialog : public PelkDialog {
public:
    static std::shared_ptr<PelkModifyPasswordDialog> create();
    ~PelkModifyPasswordDialog() override;
    std::string className() const override { return nameOr("PelkModifyPasswordDialog"); }

    /// Keeps the password and puts it into the old-password field.
    void setOldPassword(const std::string& password);
    const std::string& oldPassword() const { return m_oldPassword; }

    void startModifyPassword();
    void cancelModifyPassword();
    void touchViewButNothing();

    const std::shared_ptr<uikit::UITextField>& textFieldOldPassword() const { return m_textFieldOldPassword; }
    const std::shared_ptr<uikit::UITextField>& textFieldNewPassword() const { return m_textFieldNewPassword; }
    uikit::UIButton& btnSubmit() { return *m_btnSubmit; }
    uikit::UIButton& btnReturn() { return *m_btnReturn; }

private:
    PelkModifyPasswordDialog();
    void build();

    std::shared_ptr<uikit::UITextField> m_textFieldOldPassword;
    std::shared_ptr<uikit::UITextField> m_textFieldNewPassword;
    std::shared_ptr<uikit::UIButton> m_btnSubmit;
    std::shared_ptr<uikit::UIButton> m_btnCancel;
    std::shared_ptr<uikit::UIButton> m_btnReturn;
    std::string m_oldPassword;
    uikit::UITimer* m_focusTimer = nullptr;  // retained until it fires
};
