/*
 * Takes a name and a password on a full-screen form, checks them and passes them to the delegate.
 * build() creates the views without final positions, and layoutForm() places them, at first and
 * again for each orientation change requested through the two setViewToMatch methods. The password
 * lives in two overlapping fields, and the selected state of the show-password box decides which
 * one is current for focus, switching and submitting. The agreement box in turn enables or
 * disables the submit button.
 */
#include "Views/PelkRegisterDialog.h"

#include "UIScreen.h"
#include "UITimer.h"
#include "UIWindow.h"
#include "Views/PelkUserAgreementView.h"

using uikit::UIColor;
using uikit::UIRect;

namespace {

// The label gets no frame here; layoutForm() gives it one.
std::shared_ptr<uikit::UILabel> label(const std::string& text, float size, const UIColor& colour)
{
    auto view = std::make_shared<uikit::UILabel>();
    view->setText(text);
    view->setFont(size, false);
    view->setTextColor(colour);
    return view;
}

// The image follows the selected state, which the change methods flip on a tap.
std::shared_ptr<uikit::UIButton> checkBox()
{
    auto box = std::make_shared<uikit::UIButton>();
    box->setBackgroundImage("pelk_un_select.png");
    box->setBackgroundImage("pelk_select_icon.png", uikit::UIControlState::Selected);
    return box;
}

}  // namespace

// Construction and build() are separate steps so that a shared_ptr already owns the dialog when
// its views and handlers are set up.
std::shared_ptr<PelkRegisterDialog> PelkRegisterDialog::create()
{
    std::shared_ptr<PelkRegisterDialog> dialog(new PelkRegisterDialog());
    dialog->build();
    return dialog;
}

PelkRegisterDialog::PelkRegisterDialog() : PelkDialog(openingScreen(true)) {}

PelkRegisterDialog::~PelkRegisterDialog()
{
    // Stops a focus timer that has not fired, since its callback would use this dialog after its
    // end, and drops the reference taken in build().
    if (m_focusTimer) {
        m_focusTimer->invalidate();
        m_focusTimer->release();
    }
}

void PelkRegisterDialog::build()
{
    const bool pad = uikit::UIScreen::isPad();
    const float fontSize = pad ? 30 : 14;
    setBackgroundColor(UIColor::white());
    // Kept as a member because layoutForm() has to resize it with the dialog.
    m_tapCatcher = std::make_shared<uikit::UIView>(bounds());
    m_tapCatcher->setTapHandler([this] { touchViewButNothing(); });
    addSubview(m_tapCatcher);

    m_contentView = std::make_shared<uikit::UIScrollView>();
    addSubview(m_contentView);
    // The bar comes after the scroll view, which starts at y = 0 and would otherwise lie over the
    // return button.
    m_btnReturn = addTopBar(pad);
    // On a pad the press itself cancels, so sliding the finger off the button does not call it
    // back; on a phone the finger must lift inside.
    if (pad) m_btnReturn->addTouchDown([this](uikit::UIButton&) { cancelRegister(); });
    else m_btnReturn->addTouchUpInside([this](uikit::UIButton&) { cancelRegister(); });

    const UIRect icon = pad ? UIRect{20, 23, 30, 30} : UIRect{12, 12, 15, 15};
    // The row sizes are placeholders that layoutForm() replaces, but the icon rectangle is final:
    // nothing moves it later.
    m_userNameHolderView = inputRow({0, 0, 300, 40}, "pelk_user_icon.png", icon);
    m_passwordHolderView = inputRow({0, 0, 300, 40}, "pelk_pwd_icon.png", icon);
    m_textFieldUsername = textField({}, "请输入用户名", fontSize, uikit::UIReturnKeyType::Next);
    m_textFieldPassword = textField({}, "请输入密码", fontSize, uikit::UIReturnKeyType::Done);
    m_textFieldPasswordSec = textField({}, "请输入密码", fontSize, uikit::UIReturnKeyType::Done);
    m_textFieldUsername->setClassName("PelkRegisterNameField");
    m_textFieldPassword->setClassName("PelkRegisterPasswordField");
    m_textFieldPasswordSec->setClassName("PelkRegisterSecureField");
    m_textFieldPasswordSec->setSecureTextEntry(true);
    uikit::UITextField::Delegate rules;
    rules.shouldChangeCharacters = [](uikit::UITextField& field, unsigned, unsigned, const std::string& text) {
        return acceptsChange(field, text);
    };
    // Return in the name field goes to whichever password field is shown, asked at that moment
    // because the player may have switched. Return in a password field closes the keyboard.
    rules.shouldReturn = [this](uikit::UITextField& field) {
        if (&field == m_textFieldUsername.get()) {
            visiblePasswordField().becomeFirstResponder();
        } else {
            m_textFieldPassword->resignFirstResponder();
            m_textFieldPasswordSec->resignFirstResponder();
        }
    };
    for (const auto& field : {m_textFieldUsername, m_textFieldPassword, m_textFieldPasswordSec})
        field->setDelegate(rules);
    m_userNameHolderView->addSubview(m_textFieldUsername);
    m_passwordHolderView->addSubview(m_textFieldPassword);
    m_passwordHolderView->addSubview(m_textFieldPasswordSec);
    m_contentView->addSubview(m_userNameHolderView);
    m_contentView->addSubview(m_passwordHolderView);

    m_nameTitle = label("账号", fontSize, UIColor::darkGray());
    m_passwordTitle = label("密码", fontSize, UIColor::darkGray());
    m_showPassLabel = label("显示密码", fontSize, UIColor::darkGray());
    // The text works like the box beside it, which gives the player a larger target than the small
    // square.
    m_showPassLabel->setTapHandler([this] { changeShowPassBtn(); });
    m_agreementLink = label("用户服务协议", fontSize, {131 / 255.0f, 177 / 255.0f, 120 / 255.0f, 1});
    m_agreementLink->setTapHandler([this] { showUserAgreementView(); });
    m_showPassTextBtn = checkBox();
    m_showPassTextBtn->setClassName("PelkShowPasswordBox");
    m_showPassTextBtn->addTouchUpInside([this](uikit::UIButton&) { changeShowPassBtn(); });
    m_agreeArgBtn = checkBox();
    m_agreeArgBtn->setClassName("PelkAgreementBox");
    // Starts ticked, so the submit button needs no disabling here; changeAgreeBtn() keeps the two
    // in step from then on.
    m_agreeArgBtn->setSelected(true);
    m_agreeArgBtn->addTouchUpInside([this](uikit::UIButton&) { changeAgreeBtn(); });
    m_btnSubmit = titledButton({}, "pelk_logindialog_orange_btn.png", "立即注册", pad ? 30 : 16);
    m_btnSubmit->addTouchUpInside([this](uikit::UIButton&) { startRegister(); });
    m_btnBack = std::make_shared<uikit::UIButton>();
    m_btnBack->setHidden(true);
    for (const auto& view : std::vector<std::shared_ptr<uikit::UIView>>{m_nameTitle, m_passwordTitle,
                                                                        m_showPassTextBtn, m_showPassLabel,
                                                                        m_agreeArgBtn, m_agreementLink, m_btnSubmit,
                                                                        m_btnBack})
        m_contentView->addSubview(view);

    // The secure field shows at first; the player can show the password.
    m_showPassTextBtn->setSelected(false);
    // These hidden flags must agree with the deselected box above, because visiblePasswordField()
    // looks at the box and not at the flags.
    m_textFieldPassword->setHidden(true);
    m_textFieldPasswordSec->setHidden(false);

    const int orientation = uikit::UIScreen::statusBarOrientation();
    // Has to come after all views exist, as layoutForm() uses them without null checks.
    // Orientations 3 and 4 are the landscape ones.
    layoutForm(orientation == 3 || orientation == 4);

    // Puts the cursor in the name field 0.1 s later. The callback releases the timer and clears
    // the pointer, which tells the destructor that nothing is pending.
    m_focusTimer = uikit::UITimer::schedule(0.1f, false, [this] {
        m_textFieldUsername->becomeFirstResponder();
        m_focusTimer->release();
        m_focusTimer = nullptr;
    });
    m_focusTimer->retain();
}

// Sets all frames from fixed numbers and the current screen size, so it can run any number of
// times without drift. The landscape flag matters on a pad only; the phone form is one centred
// column in both orientations.
void PelkRegisterDialog::layoutForm(bool landscape)
{
    const bool pad = uikit::UIScreen::isPad();
    const UIRect screen = orientedScreen();
    // The dialog's own frame goes first because the tap catcher and, on a pad, the scroll view
    // take their size from bounds().
    setFrame({0, 0, screen.width, screen.height});
    m_tapCatcher->setFrame(bounds());
    m_contentView->setContentOffset({0, 0});
    if (pad) {
        m_contentView->setFrame(bounds());
        m_contentView->setContentSize({screen.width, screen.height});
        // Equal margins on both sides: 162 + 700 + 162 = 1024 in landscape, 60 + 648 + 60 = 768 in
        // portrait.
        const float x = landscape ? 162 : 60, w = landscape ? 700 : 648, h = 76;
        m_userNameHolderView->setFrame({x, 120, w, h});
        m_passwordHolderView->setFrame({x, 262, w, h});
        m_nameTitle->setFrame({x, 74, 100, 38});
        m_passwordTitle->setFrame({x, 216, 100, 38});
        m_showPassTextBtn->setFrameAndLayout({x, 360, 26, 26});
        m_showPassLabel->setFrame({x + 36, 358, 110, 30});
        m_agreeArgBtn->setFrameAndLayout({landscape ? 700.0f : 550.0f, 360, 26, 26});
        m_agreementLink->setFrame({landscape ? 742.0f : 588.0f, 358, 150, 30});
        m_btnSubmit->setFrameAndLayout({x, 414, w, 74});
    } else {
        // A 320 wide column in the middle: a 480 wide screen puts it at x = 80. The view is 35
        // shorter than its content, so the form can scroll by 35; on a 320 high screen 285 of it
        // show at once.
        m_contentView->setFrame({(screen.width - 320) / 2, 0, 320, screen.height - 35});
        m_contentView->setContentSize({320, screen.height});
        const float m = 10;
        m_userNameHolderView->setFrame({m, 66, 300, 40});
        m_passwordHolderView->setFrame({m, 134, 300, 40});
        m_nameTitle->setFrame({m, 38, 57, 29});
        m_passwordTitle->setFrame({m, 108, 57, 29});
        m_showPassTextBtn->setFrameAndLayout({m, 179, 19, 19});
        m_showPassLabel->setFrame({m + 26, 177, 60, 24});
        m_agreeArgBtn->setFrameAndLayout({m + 190, 179, 19, 19});
        m_agreementLink->setFrame({m + 216, 177, 100, 24});
        m_btnSubmit->setFrameAndLayout({m, 209, 300, 38});
    }
    // Stretches the first subview of each row over the whole row. This relies on the order in
    // which inputRow() fills the row, so nothing may be inserted before that view.
    for (const auto& row : {m_userNameHolderView, m_passwordHolderView}) {
        const UIRect r = row->frame();
        row->subviews()[0]->setFrame({0, 0, r.width, r.height});
    }
    // Both rows have the same size, so one rectangle serves all three fields. The two password
    // fields lie exactly on top of each other, and switching them looks like one field changing.
    // On a phone it is 300 - 42 = 258 wide.
    const float fieldX = pad ? 68 : 42;
    const UIRect field{fieldX, 0, m_userNameHolderView->frame().width - fieldX, m_userNameHolderView->frame().height};
    for (const auto& f : {m_textFieldUsername, m_textFieldPassword, m_textFieldPasswordSec})
        f->setFrameAndLayout(field);
}

void PelkRegisterDialog::setViewToMatchPortrait() { layoutForm(false); }

void PelkRegisterDialog::setViewToMatchLandscape() { layoutForm(true); }

// Selected means the clear field, deselected the secure one. All code that needs the current
// password goes through here.
uikit::UITextField& PelkRegisterDialog::visiblePasswordField() const
{
    return m_showPassTextBtn->isSelected() ? *m_textFieldPassword : *m_textFieldPasswordSec;
}

void PelkRegisterDialog::changeShowPassBtn()
{
    // The same call is made before and after the box flips, so it returns the field being left
    // first and the field being entered second.
    uikit::UITextField& from = visiblePasswordField();
    const bool hadFocus = from.isFirstResponder();
    m_showPassTextBtn->setSelected(!m_showPassTextBtn->isSelected());
    uikit::UITextField& to = visiblePasswordField();
    if (!from.text().empty()) to.setText(from.text());
    to.setHidden(false);
    from.setHidden(true);
    // Focus moves only if the old field had it, and only once the new one is visible; a switch
    // with the keyboard closed leaves it closed.
    if (hadFocus) to.becomeFirstResponder();
}

// The tick acts through the button's enabled state alone; startRegister() does not look at the
// box.
void PelkRegisterDialog::changeAgreeBtn()
{
    m_agreeArgBtn->setSelected(!m_agreeArgBtn->isSelected());
    m_btnSubmit->setEnabled(m_agreeArgBtn->isSelected());
}

void PelkRegisterDialog::startRegister()
{
    m_textFieldUsername->resignFirstResponder();
    m_textFieldPassword->resignFirstResponder();
    m_textFieldPasswordSec->resignFirstResponder();
    const std::string name = m_textFieldUsername->text();
    // Read from the field on show, since the other one may still hold text from before the last
    // switch.
    const std::string password = visiblePasswordField().text();
    if (name.empty() || password.empty()) {
        toast("输入不能为空", 3000);
        return;
    }
    // Checks stop at the first failure, so the player sees one message at a time and loses only
    // the entry that was refused. A name such as "abc" is too short, "abc_12" has the minimum of
    // 6.
    if (!isValidAccountText(name)) {
        toast("账号格式错误，账号由6-16个字母、数字或下划线组成", 3000);
        m_textFieldUsername->setText("");
        return;
    }
    if (!isValidAccountText(password)) {
        toast("密码格式错误，密码由6-16个字母、数字或下划线组成", 3000);
        // Both fields are emptied: a switch does not copy empty text, so a refused password left
        // in the hidden field would come back into view.
        m_textFieldPassword->setText("");
        m_textFieldPasswordSec->setText("");
        return;
    }
    // Keeps the dialog alive through the call, in which the delegate may remove it and let go of
    // it.
    const auto keep = keepAlive();
    if (delegate()) delegate()->startRegister(name, password);
}

void PelkRegisterDialog::cancelRegister()
{
    m_textFieldPassword->resignFirstResponder();
    m_textFieldPasswordSec->resignFirstResponder();
    const auto keep = keepAlive();
    if (delegate()) delegate()->cancelRegister();
}

// Ends editing for the whole key window, whichever field has the focus. Without a key window it
// does nothing.
void PelkRegisterDialog::touchViewButNothing()
{
    if (uikit::UIWindow* key = uikit::UIWindow::keyWindow()) uikit::endEditing(*key);
}

void PelkRegisterDialog::showUserAgreementView()
{
    touchViewButNothing();
    // The page becomes a sibling above this dialog, so it needs a parent; without one nothing
    // opens, though the keyboard is already closed.
    if (superview() == nullptr) return;
    auto agreement = PelkUserAgreementView::create();
    superview()->addSubview(agreement);
    // Both views have the same parent, so this dialog's centre can be used without converting
    // coordinates.
    agreement->setCenter(center());
}
