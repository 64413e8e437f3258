#pragma once

// The SDK's login dialog: the account name and password rows (the name row
// with a drop-down of the accounts saved on this device), the auto-login
// box, the links to registration, password change and the user agreement,
// and the login button. 314 x 269 points on a phone, 588 x 506 on a pad.
// The saved lists are read when it is made; lists of unequal length are used
// only as far as the shorter goes. The password field is a secure-entry
// field: a saved password is put into it but drawn as bullets.

#include <memory>
#include <string>
#include <vector>

#include "UITableView.h"
#include "Views/PelkDialog.h"

class PelkLoginDialog : public PelkDialog {
public:
    static constexpr const char* kAutoLoginKey = "pelk_LocalIsAutoLogin";

    static std::shared_ptr<PelkLoginDialog> create();
    std::string className() const override { return nameOr("PelkLoginDialog"); }

    /// The text of the name field.
    std::string getUserName() const { return m_textFieldUsername->text(); }
    /// Reloads the saved passwords and puts `password` into the password field.
    void updatePassword(const std::string& password);

    // Button handlers ---------------------------------------------------------
    void startLogin();
    void startExperience();
    void segueToRegisterDialog();
    void segueToModifyPasswordDialog();
    /// Shows or hides the saved-account list, then ends editing.
    void dropDownUserList();
    /// A tap on the background: ends editing and hides the list.
    void touchViewButNothing();
    void setAutoLoginValue(bool on);
    /// Inverts the stored auto-login switch.
    void changeAutoLogin();
    void clickedReadMe();
    /// Choosing a saved account: its name and its own password.
    void selectSavedAccount(int row);

    const std::shared_ptr<uikit::UITextField>& textFieldUsername() const { return m_textFieldUsername; }
    const std::shared_ptr<uikit::UITextField>& textFieldPassword() const { return m_textFieldPassword; }
    uikit::UITableView& userListTableView() { return *m_userListTableView; }
    uikit::UIImageView& autoLoginIndicator() { return *m_autoLoginInd; }
    uikit::UILabel& autoLoginLabel() { return *m_autoLoginLabel; }
    uikit::UIButton& btnLogin() { return *m_btnLogin; }
    uikit::UIButton& btnRegister() { return *m_btnRegister; }
    uikit::UIButton& btnModifyPassword() { return *m_btnModifyPassword; }
    uikit::UIButton& btnReadMe() { return *m_btnReadMe; }
    uikit::UIButton& btnDropdown() { return *m_btnDropdown; }
    /// The saved accounts both lists have (the shorter list's length).
    size_t savedCount() const { return std::min(m_userList.size(), m_passwordList.size()); }

private:
    PelkLoginDialog();
    void build();
    void resizeList();

    std::vector<std::string> m_userList;
    std::vector<std::string> m_passwordList;
    std::shared_ptr<uikit::UITextField> m_textFieldUsername;
    std::shared_ptr<uikit::UITextField> m_textFieldPassword;
    std::shared_ptr<uikit::UIButton> m_btnModifyPassword;
    std::shared_ptr<uikit::UIButton> m_btnLogin;
    std::shared_ptr<uikit::UIButton> m_btnRegister;
    std::shared_ptr<uikit::UIImageView> m_autoLoginInd;
    std::shared_ptr<uikit::UILabel> m_autoLoginLabel;
    std::shared_ptr<uikit::UIButton> m_btnReadMe;
    std::shared_ptr<uikit::UIButton> m_btnDropdown;
    std::shared_ptr<uikit::UITableView> m_userListTableView;
};
