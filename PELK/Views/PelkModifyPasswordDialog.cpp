/*
 * Collects an old and a new password on a full-screen form and hands both to the delegate.
 * create() constructs the dialog and then runs build(), which wires the buttons, return keys and
 * background tap to the public methods and starts a short timer for the first focus. Submitting
 * and cancelling both end in a delegate call; neither removes the panel itself.
 */
#include "Views/PelkModifyPasswordDialog.h"

#include "UIScreen.h"
#include "UITimer.h"

using uikit::UIColor;
using uikit::UIRect;

// build() runs once a shared_ptr owns the dialog, so shared ownership is in place before handlers
// and children are attached.
std::shared_ptr<PelkModifyPasswordDialog> PelkModifyPasswordDialog::create()
{
    std::shared_ptr<PelkModifyPasswordDialog> dialog(new PelkModifyPasswordDialog());
    dialog->build();
    return dialog;
}

PelkModifyPasswordDialog::PelkModifyPasswordDialog() : PelkDialog(openingScreen(false)) {}

PelkModifyPasswordDialog::~PelkModifyPasswordDialog()
{
    // A timer still pending here has a callback holding a bare this, so it must be invalidated
    // before the object goes. The release matches the retain in build(); once the timer has fired
    // the pointer is null and nothing is left to do.
    if (m_focusTimer) {
        m_focusTimer->invalidate();
        m_focusTimer->release();
    }
}

void PelkModifyPasswordDialog::build()
{
    const bool pad = uikit::UIScreen::isPad();
    const int orientation = uikit::UIScreen::statusBarOrientation();
    const bool landscape = orientation == 3 || orientation == 4;
    const float fontSize = pad ? 30 : 14;
    setBackgroundColor({254 / 255.0f, 254 / 255.0f, 254 / 255.0f, 1});
    // Added first, so the rows and buttons added later lie above it and it gets the taps on the
    // bare background.
    auto tapCatcher = std::make_shared<uikit::UIView>(bounds());
    tapCatcher->setTapHandler([this] { touchViewButNothing(); });
    addSubview(tapCatcher);
    m_btnReturn = addTopBar(pad);
    m_btnReturn->addTouchUpInside([this](uikit::UIButton&) { cancelModifyPassword(); });

    // Rows are centred. On a phone a 480 wide frame gives x = (480 - 300) / 2 = 90; on a pad 162 +
    // 700 + 162 fills 1024 and 60 + 648 + 60 fills 768.
    const float x = pad ? (landscape ? 162 : 60) : (frame().width - 300) / 2;
    const float w = pad ? (landscape ? 700 : 648) : 300;
    const float h = pad ? 76 : 40;
    const UIRect icon = pad ? UIRect{20, 23, 30, 30} : UIRect{12, 12, 15, 15};
    auto oldRow = inputRow({x, pad ? 120.0f : 66.0f, w, h}, "pelk_pwd_icon.png", icon);
    auto newRow = inputRow({x, pad ? 262.0f : 134.0f, w, h}, "pelk_pwd_icon.png", icon);
    // The field starts right of the icon, which ends at 50 on a pad and 27 on a phone, and runs to
    // the row's right edge: 300 - 42 = 258 wide on a phone.
    const float fieldX = pad ? 68 : 42;
    m_textFieldOldPassword = textField({fieldX, 0, w - fieldX, h}, "请输入旧密码", fontSize, uikit::UIReturnKeyType::Next);
    m_textFieldNewPassword = textField({fieldX, 0, w - fieldX, h}, "请输入新密码", fontSize, uikit::UIReturnKeyType::Done);
    m_textFieldOldPassword->setClassName("PelkOldPasswordField");
    m_textFieldNewPassword->setClassName("PelkNewPasswordField");
    uikit::UITextField::Delegate rules;
    rules.shouldChangeCharacters = [](uikit::UITextField& field, unsigned, unsigned, const std::string& text) {
        return acceptsChange(field, text);
    };
    // Both fields share these rules, so the address tells them apart: return in the old field
    // moves on to the new one, return in the new one closes the keyboard.
    rules.shouldReturn = [this](uikit::UITextField& field) {
        if (&field == m_textFieldOldPassword.get()) m_textFieldNewPassword->becomeFirstResponder();
        else field.resignFirstResponder();
    };
    for (const auto& field : {m_textFieldOldPassword, m_textFieldNewPassword}) {
        field->setSecureTextEntry(true);
        field->setDelegate(rules);
    }
    oldRow->addSubview(m_textFieldOldPassword);
    newRow->addSubview(m_textFieldNewPassword);
    addSubview(oldRow);
    addSubview(newRow);
    for (const auto& [text, y] : {std::pair<const char*, float>{"旧密码", pad ? 74.0f : 38.0f},
                                  std::pair<const char*, float>{"新密码", pad ? 216.0f : 108.0f}}) {
        auto title = std::make_shared<uikit::UILabel>(UIRect{x, y, pad ? 100.0f : 57.0f, pad ? 38.0f : 29.0f});
        title->setText(text);
        title->setFont(fontSize, false);
        title->setTextColor(UIColor::darkGray());
        addSubview(title);
    }
    m_btnSubmit = titledButton(pad ? UIRect{x, 386, w, 74} : UIRect{x, 190, w, 44}, "pelk_logindialog_orange_btn.png",
                               "确认修改", pad ? 30 : 16);
    m_btnSubmit->addTouchUpInside([this](uikit::UIButton&) { startModifyPassword(); });
    addSubview(m_btnSubmit);
    m_btnCancel = std::make_shared<uikit::UIButton>();
    m_btnCancel->setHidden(true);
    addSubview(m_btnCancel);

    // The callback gives up the reference and clears the pointer, so that the destructor does not
    // release the timer a second time.
    m_focusTimer = uikit::UITimer::schedule(0.1f, false, [this] {
        m_textFieldNewPassword->becomeFirstResponder();
        m_focusTimer->release();
        m_focusTimer = nullptr;
    });
    m_focusTimer->retain();
}

// m_oldPassword keeps the text as given here. Later typing changes just the field, and the field
// is what startModifyPassword() reads.
void PelkModifyPasswordDialog::setOldPassword(const std::string& password)
{
    m_oldPassword = password;
    m_textFieldOldPassword->setText(password);
}

void PelkModifyPasswordDialog::touchViewButNothing()
{
    m_textFieldOldPassword->resignFirstResponder();
    m_textFieldNewPassword->resignFirstResponder();
}

void PelkModifyPasswordDialog::startModifyPassword()
{
    touchViewButNothing();
    const std::string oldPassword = m_textFieldOldPassword->text();
    const std::string newPassword = m_textFieldNewPassword->text();
    if (oldPassword.empty() || newPassword.empty()) {
        toast("输入不能为空，请重新输入！", 3000);
        return;
    }
    // Only the new password is checked for its format. On failure it alone is cleared, so the old
    // one need not be typed again.
    if (!isValidAccountText(newPassword)) {
        toast("密码格式错误，密码由6-16位字母、数字或下划线组成。", 3000);
        m_textFieldNewPassword->setText("");
        return;
    }
    // The delegate may drop the last outside reference to this dialog during the call; this one
    // lasts until the method returns.
    const auto keep = keepAlive();
    if (delegate()) delegate()->startModifyPassword(oldPassword, newPassword);
}

void PelkModifyPasswordDialog::cancelModifyPassword()
{
    m_textFieldOldPassword->setText("");
    touchViewButNothing();
    const auto keep = keepAlive();
    if (delegate()) delegate()->cancelModifyPassword();
}
