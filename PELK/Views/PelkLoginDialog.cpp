/*
 * The full login dialog, laid out for phone or pad from one build(). Two parallel lists, where the
 * same index means the same account, feed both the first fill of the fields and the drop-down, and
 * savedCount() bounds their use. Login and the links to other dialogs end editing and then call
 * the delegate, while the auto-login box works directly on the stored defaults. The drop-down
 * keeps no flag of its own: the table's hidden state is the state.
 */
#include "Views/PelkLoginDialog.h"

#include <algorithm>

#include "DataModel/PelkUserDefaults.h"
#include "Model/PelkUserService.h"
#include "UIScreen.h"
#include "UIWindow.h"
#include "Views/PelkUserAgreementView.h"

using uikit::UIColor;
using uikit::UIRect;

namespace {

const UIColor kLinkColour{28 / 255.0f, 107 / 255.0f, 176 / 255.0f, 1};

// Read from the store on each call, so the box and the toggle start from the saved value and not
// from a copy in the dialog.
bool storedAutoLogin()
{
    const Json::Value value = PelkUserDefaults::standardUserDefaults().objectForKey(PelkLoginDialog::kAutoLoginKey);
    // Absent, or anything but a bool, reads as off.
    return value.isBool() && value.asBool();
}

void endEditingInKeyWindow()
{
    // Without a key window there is nothing to end.
    if (uikit::UIWindow* key = uikit::UIWindow::keyWindow()) uikit::endEditing(*key);
}

}  // namespace

std::shared_ptr<PelkLoginDialog> PelkLoginDialog::create()
{
    std::shared_ptr<PelkLoginDialog> dialog(new PelkLoginDialog());
    dialog->build();
    return dialog;
}

// The size is fixed here, before build() reads the frame's width and lays out for the same kind of
// device.
PelkLoginDialog::PelkLoginDialog()
    : PelkDialog(uikit::UIScreen::isPad() ? UIRect{0, 0, 588, 506} : UIRect{0, 0, 314, 269})
{
}

void PelkLoginDialog::build()
{
    const bool pad = uikit::UIScreen::isPad();
    const float width = frame().width;
    auto background = std::make_shared<uikit::UIImageView>(bounds());
    background->setBackgroundColor({248 / 255.0f, 250 / 255.0f, 250 / 255.0f, 1});
    background->setCornerRadius(10);
    // Unlike the images from imageView(), this one keeps its touches, so a tap beside the controls
    // closes the keyboard and the list.
    background->setTapHandler([this] { touchViewButNothing(); });
    addSubview(background);

    m_userList = PelkUserService::savedUserNames();
    m_passwordList = PelkUserService::savedPasswords();

    addSubview(imageView(pad ? UIRect{width / 2 - 137, 9, 274, 80} : UIRect{89, 9, 137, 40}, "pelk_logo.png"));

    // The input rows.
    const UIRect iconFrame = pad ? UIRect{20, 20, 30, 30} : UIRect{12, 12, 15, 15};
    auto nameRow = inputRow(pad ? UIRect{24, 144, 544, 74} : UIRect{15, 76, 280, 40}, "pelk_user_icon.png", iconFrame);
    auto passwordRow =
        inputRow(pad ? UIRect{24, 238, 544, 74} : UIRect{15, 126, 280, 40}, "pelk_pwd_icon.png", iconFrame);
    addSubview(nameRow);
    addSubview(passwordRow);
    const float fontSize = pad ? 25 : 15;
    // Field frames are in the row's coordinates. On a phone the icon ends at x 27 (12 + 15), so
    // the text starts clear of it at 35.
    m_textFieldUsername = textField(pad ? UIRect{68, 0, 476, 74} : UIRect{35, 0, 215, 40}, "请输入用户名", fontSize,
                                    uikit::UIReturnKeyType::Next);
    m_textFieldPassword = textField(pad ? UIRect{68, 0, 476, 74} : UIRect{35, 0, 245, 40}, "请输入密码", fontSize,
                                    uikit::UIReturnKeyType::Done);
    m_textFieldUsername->setClassName("PelkLoginNameField");
    m_textFieldPassword->setClassName("PelkLoginPasswordField");
    m_textFieldPassword->setClearButtonAlways(true);
    m_textFieldPassword->setSecureTextEntry(true);
    uikit::UITextField::Delegate limits;
    // The same set of handlers serves both fields, so the return handler compares addresses to
    // learn which one called it.
    limits.shouldChangeCharacters = [](uikit::UITextField& field, unsigned, unsigned, const std::string& text) {
        return acceptsChange(field, text);
    };
    limits.shouldReturn = [this](uikit::UITextField& field) {
        if (&field == m_textFieldUsername.get()) m_textFieldPassword->becomeFirstResponder();
        else field.resignFirstResponder();
    };
    m_textFieldUsername->setDelegate(limits);
    m_textFieldPassword->setDelegate(limits);
    nameRow->addSubview(m_textFieldUsername);
    passwordRow->addSubview(m_textFieldPassword);
    // A taller tap target around the small arrow: 22 x 40 on a phone against the arrow's 21 x 15.
    // The arrow is added later and so lies in front.
    auto dropArea = std::make_shared<uikit::UIView>(pad ? UIRect{518, 0, 30, 74} : UIRect{254, 0, 22, 40});
    dropArea->setTapHandler([this] { dropDownUserList(); });
    nameRow->addSubview(dropArea);
    m_btnDropdown = std::make_shared<uikit::UIButton>(pad ? UIRect{518, 28, 21, 15} : UIRect{254, 15, 21, 15});
    m_btnDropdown->setImage("pelk_logindialog_down_icon.png");
    m_btnDropdown->addTouchDown([this](uikit::UIButton&) { dropDownUserList(); });
    nameRow->addSubview(m_btnDropdown);
    // savedCount() above zero guarantees index 0 in both lists. With no saved account the fields
    // keep their placeholders.
    if (savedCount() > 0) {
        m_textFieldUsername->setText(m_userList[0]);
        m_textFieldPassword->setText(m_passwordList[0]);
    }

    // Buttons and links.
    m_btnRegister = titledButton(pad ? UIRect{24, 400, 260, 80} : UIRect{26, 212, 95, 44},
                                 "pelk_logindialog_orange_btn.png", "快速注册", pad ? 34 : 16);
    m_btnRegister->setBackgroundColor({1, 0.5f, 0, 1});
    m_btnRegister->setCornerRadius(8);
    m_btnRegister->addTouchUpInside([this](uikit::UIButton&) { segueToRegisterDialog(); });
    m_btnLogin = titledButton(pad ? UIRect{308, 400, 260, 80} : UIRect{186, 212, 95, 44},
                              "pelk_logindialog_green_btn.png", "立即登录", pad ? 34 : 16);
    m_btnLogin->addTouchUpInside([this](uikit::UIButton&) { startLogin(); });
    m_btnModifyPassword =
        linkButton(pad ? UIRect{450, 104, 128, 26} : UIRect{231, 54, 84, 22}, "修改密码", fontSize, kLinkColour);
    m_btnModifyPassword->addTouchUpInside([this](uikit::UIButton&) { segueToModifyPasswordDialog(); });
    m_autoLoginInd = std::make_shared<uikit::UIImageView>(pad ? UIRect{24, 338, 36, 36} : UIRect{26, 177, 20, 20});
    m_autoLoginInd->setClassName("PelkAutoLoginBox");
    m_autoLoginInd->setTapHandler([this] { changeAutoLogin(); });
    // Needs the indicator made above; it sets the picture and does not write to the store.
    setAutoLoginValue(storedAutoLogin());
    m_autoLoginLabel = std::make_shared<uikit::UILabel>(pad ? UIRect{78, 346, 100, 26} : UIRect{50, 177, 60, 22});
    m_autoLoginLabel->setText("自动登录");
    m_autoLoginLabel->setFont(fontSize, false);
    m_autoLoginLabel->setTextColor(pad ? UIColor{157 / 255.0f, 154 / 255.0f, 151 / 255.0f, 1} : UIColor::darkGray());
    m_autoLoginLabel->setTapHandler([this] { changeAutoLogin(); });
    m_btnReadMe =
        linkButton(pad ? UIRect{416, 344, 150, 26} : UIRect{205, 175, 100, 29}, "用户服务协议", fontSize, kLinkColour);
    m_btnReadMe->addTouchUpInside([this](uikit::UIButton&) { clickedReadMe(); });
    for (const auto& view : std::vector<std::shared_ptr<uikit::UIView>>{
             m_btnRegister, m_btnLogin, m_btnModifyPassword, m_autoLoginInd, m_autoLoginLabel, m_btnReadMe})
        addSubview(view);

    // The saved-account list, hidden until the arrow is tapped.
    m_userListTableView = std::make_shared<uikit::UITableView>(pad ? UIRect{94, 218, 149, 0} : UIRect{43, 115, 149, 0});
    m_userListTableView->setClassName("PelkUserList");
    m_userListTableView->setBackgroundColor({0.9f, 0.9f, 0.9f, 0.8f});
    m_userListTableView->setShowsVerticalScrollIndicator(true);
    m_userListTableView->setRowHeight(26);
    m_userListTableView->setFontSize(15);
    m_userListTableView->setReuseIdentifier("listview");
    // Counting by the shorter list keeps the row index valid in both lists when a row is drawn or
    // chosen.
    m_userListTableView->numberOfRows = [this] { return static_cast<int>(savedCount()); };
    m_userListTableView->textForRow = [this](int row) { return m_userList[static_cast<size_t>(row)]; };
    m_userListTableView->didSelectRow = [this](int row) { selectSavedAccount(row); };
    m_userListTableView->setHidden(true);
    // Added last so that the open list covers the password row: on a phone it starts at y 115 and
    // that row at 126.
    addSubview(m_userListTableView);
    // Must follow the callbacks, because it also reloads the table.
    resizeList();
}

void PelkLoginDialog::resizeList()
{
    UIRect f = m_userListTableView->frame();
    const size_t n = savedCount();
    // Up to two accounts get their exact height (2 x 26 = 52, none gives 0). From three on the
    // height stays at 80, just over three rows (78), and the rest is reached by scrolling.
    f.height = n < 3 ? 26.0f * static_cast<float>(n) : 80.0f;
    m_userListTableView->setFrame(f);
    m_userListTableView->reloadData();
}

void PelkLoginDialog::updatePassword(const std::string& password)
{
    m_passwordList = PelkUserService::savedPasswords();
    m_textFieldPassword->setText(password);
    // The reloaded list may have another length, which can change savedCount() and with it the
    // table's height and rows.
    resizeList();
}

void PelkLoginDialog::startLogin()
{
    m_textFieldUsername->resignFirstResponder();
    m_textFieldPassword->resignFirstResponder();
    const std::string name = m_textFieldUsername->text();
    const std::string password = m_textFieldPassword->text();
    // The name is tested first, so with both fields empty the name's message is the one shown.
    // Length and characters are not checked here.
    if (name.empty()) {
        toast("用户名输入不能为空，请重新输入！", 3000);
    } else if (password.empty()) {
        toast("密码输入不能为空，请重新输入！", 3000);
    } else if (delegate()) {
        // Holds the dialog while the delegate runs, since a login may remove it from within its
        // own button's handler.
        const auto keep = keepAlive();
        delegate()->startLogin(name, password);
    }
}

void PelkLoginDialog::startExperience()
{
    if (delegate()) delegate()->startExperience();
}

void PelkLoginDialog::segueToRegisterDialog()
{
    // Editing ends before the delegate is called, so the keyboard does not stay attached to a
    // dialog that may be going away.
    m_textFieldUsername->resignFirstResponder();
    m_textFieldPassword->resignFirstResponder();
    const auto keep = keepAlive();
    if (delegate()) delegate()->segueToRegisterDialog();
}

void PelkLoginDialog::segueToModifyPasswordDialog()
{
    m_textFieldUsername->resignFirstResponder();
    m_textFieldPassword->resignFirstResponder();
    const auto keep = keepAlive();
    if (delegate()) delegate()->segueToModifyPasswordDialog();
}

void PelkLoginDialog::dropDownUserList()
{
    // A plain toggle: callers that want the list closed must first check that it is open.
    m_userListTableView->setHidden(!m_userListTableView->isHidden());
    endEditingInKeyWindow();
}

void PelkLoginDialog::touchViewButNothing()
{
    endEditingInKeyWindow();
    // The check matters because dropDownUserList() would open a closed list.
    if (!m_userListTableView->isHidden()) dropDownUserList();
}

void PelkLoginDialog::setAutoLoginValue(bool on)
{
    m_autoLoginInd->setImageName(on ? "pelk_select_icon.png" : "pelk_un_select.png");
}

void PelkLoginDialog::changeAutoLogin()
{
    // An absent or non-bool entry reads as off, so the first tap stores true.
    const bool on = !storedAutoLogin();
    PelkJsonFileStore& defaults = PelkUserDefaults::standardUserDefaults();
    defaults.setObject(kAutoLoginKey, on);
    // The new value is synchronised before the box is redrawn.
    defaults.synchronize();
    setAutoLoginValue(on);
}

void PelkLoginDialog::clickedReadMe()
{
    touchViewButNothing();
    // The agreement is placed beside the dialog, in its parent, so without a parent there is
    // nowhere to show it.
    if (superview() == nullptr) return;
    auto agreement = PelkUserAgreementView::create();
    superview()->addSubview(agreement);
    // center() is in the parent's coordinates, which both views share, so the agreement lies
    // centred over the dialog.
    agreement->setCenter(center());
}

void PelkLoginDialog::selectSavedAccount(int row)
{
    endEditingInKeyWindow();
    m_userListTableView->setHidden(true);
    // The list is already closed by now; a row outside the saved accounts leaves both fields as
    // they were.
    if (row < 0 || static_cast<size_t>(row) >= savedCount()) return;
    m_textFieldUsername->setText(m_userList[static_cast<size_t>(row)]);
    // Same index as the name, which keeps each account with its own password.
    m_textFieldPassword->setText(m_passwordList[static_cast<size_t>(row)]);
}
