/*
 * A fixed-size login panel that gathers a name and a password and hands them to the delegate.
 * create() constructs the object and then builds its views, and the buttons call the public
 * methods, which pass the request on. Only emptiness is checked here; the account text rules of
 * the base class are not applied.
 */
#include "Views/PelkFirstLoginDialog.h"

using uikit::UIColor;
using uikit::UIRect;

std::shared_ptr<PelkFirstLoginDialog> PelkFirstLoginDialog::create()
{
    // The constructor is private, so make_shared cannot reach it. Building in a second step means
    // the dialog already has an owner when its views are made.
    std::shared_ptr<PelkFirstLoginDialog> dialog(new PelkFirstLoginDialog());
    dialog->build();
    return dialog;
}

PelkFirstLoginDialog::PelkFirstLoginDialog() : PelkDialog(UIRect{0, 0, 314, 269}) {}

void PelkFirstLoginDialog::build()
{
    auto background = std::make_shared<uikit::UIImageView>(bounds());
    background->setBackgroundColor(UIColor::white());
    background->setAlpha(0.9f);
    background->setCornerRadius(5);
    background->setUserInteractionEnabled(false);
    addSubview(background);
    addSubview(imageView({89, 9, 137, 40}, "pelk_logo.png"));

    m_textFieldUsername = textField({15, 76, 280, 40}, "请输入塔恩账号", 14, uikit::UIReturnKeyType::Next);
    m_textFieldPassword = textField({15, 126, 280, 40}, "请输入密码", 14, uikit::UIReturnKeyType::Done);
    m_textFieldPassword->setSecureTextEntry(true);
    for (const auto& field : {m_textFieldUsername, m_textFieldPassword}) {
        field->setBackgroundColor({1, 1, 1, 0.9f});
        field->setCornerRadius(5);
        field->setClearButtonAlways(true);
        uikit::UITextField::Delegate returns;
        // The handler lives in a field the dialog owns, so it captures a plain this; a shared_ptr
        // would form a cycle and keep the dialog alive. Return moves from the name to the
        // password, and there it ends editing.
        returns.shouldReturn = [this](uikit::UITextField& f) {
            if (&f == m_textFieldUsername.get()) m_textFieldPassword->becomeFirstResponder();
            else f.resignFirstResponder();
        };
        field->setDelegate(returns);
        addSubview(field);
    }

    m_btnExperience = std::make_shared<uikit::UIButton>(UIRect{218, 30, 68.5f, 67.5f});
    m_btnExperience->setImage("pelk_logindialog_experience_btn.png");
    m_btnExperience->setImage("pelk_logindialog_experience_btn_dn.png", uikit::UIControlState::Highlighted);
    m_btnExperience->addTouchUpInside([this](uikit::UIButton&) { startExperience(); });
    m_btnLogin = titledButton({171, 212, 95, 44}, "pelk_logindialog_green_btn.png", "立即登陆", 16);
    m_btnLogin->addTouchUpInside([this](uikit::UIButton&) { startLogin(); });
    m_btnRegister = titledButton({26, 212, 95, 44}, "pelk_logindialog_orange_btn.png", "注册账号", 16);
    m_btnRegister->addTouchUpInside([this](uikit::UIButton&) { segueToRegisterDialog(); });
    // Added after the fields on purpose: the button reaches down to y 97.5 while the name field
    // starts at 76, so the order keeps the button in front where they overlap.
    addSubview(m_btnExperience);
    addSubview(m_btnLogin);
    addSubview(m_btnRegister);
}

void PelkFirstLoginDialog::startLogin()
{
    m_textFieldUsername->resignFirstResponder();
    m_textFieldPassword->resignFirstResponder();
    const std::string name = m_textFieldUsername->text();
    const std::string password = m_textFieldPassword->text();
    // One empty field is enough to stop here, and the delegate is not called.
    if (name.empty() || password.empty()) {
        toast("输入不能为空，请重新输入！", 3000);
        return;
    }
    // The delegate may drop the last other reference to this dialog while the button's handler is
    // still running, so a local one is held until the call returns.
    const auto keep = keepAlive();
    if (delegate()) delegate()->startLogin(name, password);
}

void PelkFirstLoginDialog::segueToRegisterDialog()
{
    const auto keep = keepAlive();
    if (delegate()) delegate()->segueToRegisterDialog();
}

void PelkFirstLoginDialog::startExperience()
{
    const auto keep = keepAlive();
    if (delegate()) delegate()->startExperience();
}
