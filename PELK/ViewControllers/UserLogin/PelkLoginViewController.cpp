/*
 * Runs the login screen: a scroll view shows one dialog at a time, for login, registration or
 * password change, and a countdown dialog can sign in the first saved account. Requests follow one
 * path: cover the screen, call PelkUserService, then uncover and show a toast in the reply. A null
 * reply means success, except for guest registration, which needs a name and password in it. Saved
 * names and passwords are two lists paired by index; changes go through updateSavedAccounts, and
 * m_userList and m_passwordList are copies refreshed there. Replies and the sign-in timer can come
 * after the controller is gone, so they reach it through m_alive.
 */
#include "ViewControllers/UserLogin/PelkLoginViewController.h"

#include <algorithm>

#include "DataModel/PelkUserDefaults.h"
#include "Model/PelkUserService.h"
#include "PelkPlatform.h"
#include "UIKeyboard.h"
#include "UINotificationObserver.h"
#include "UIScreen.h"
#include "UITimer.h"
#include "UIWindow/PelkKeyWindow.h"
#include "Views/PelkLoginDialog.h"
#include "Views/PelkModifyPasswordDialog.h"
#include "Views/PelkRegisterDialog.h"
#include "Views/PelkToast.h"

using uikit::UIRect;

namespace {

constexpr int kSuccessToastMs = 2000;
constexpr int kFailureToastMs = 3000;

void loginToast(const std::string& text, int durationMs) { PelkToast::makeText(text, durationMs)->show(); }

// Orientations 3 and 4 are landscape; any other value counts as portrait.
bool screenIsLandscape()
{
    const int orientation = uikit::UIScreen::statusBarOrientation();
    return orientation == 3 || orientation == 4;
}

/// The whole screen for the status bar orientation.
UIRect fullScreen()
{
    // The sides are swapped in landscape, so the bounds are taken to stay in portrait form: 320 by
    // 480 becomes 480 by 320.
    const UIRect screen = uikit::UIScreen::bounds();
    return screenIsLandscape() ? UIRect{0, 0, screen.height, screen.width} : UIRect{0, 0, screen.width, screen.height};
}

// Turns the reply's "result" array into numbers. A reply that is no object, or has no such array,
// gives an empty list. An element that is no integer becomes -1, which loginFailureText reads as a
// network failure: ["x"] gives {-1}, [1, 2] gives {1, 2}.
std::vector<int> resultCodes(const Json::Value& reply)
{
    std::vector<int> codes;
    const Json::Value& result = reply.isObject() ? reply["result"] : Json::Value::nullSingleton();
    if (!result.isArray()) return codes;
    for (const Json::Value& code : result) codes.push_back(code.isInt() ? code.asInt() : -1);
    return codes;
}

}  // namespace

void PelkLoginViewController::registerScreen()
{
    // Makes repeated calls harmless: the factory is registered once, and it builds a new
    // controller each time it is used.
    if (PelkKeyWindow::isScreenRegistered(PelkPlatform::kLoginScreen)) return;
    PelkKeyWindow::registerScreen(PelkPlatform::kLoginScreen,
                                  [] { return std::make_unique<PelkLoginViewController>(); });
}

PelkLoginViewController::PelkLoginViewController() : m_alive(std::make_shared<PelkLoginViewController*>(this)) {}

PelkLoginViewController::~PelkLoginViewController()
{
    *m_alive = nullptr;
    // The dialogs are shared and can outlive the controller, as the countdown timers hold the
    // waiting dialog. Each must forget its delegate, or it would call into a destroyed object.
    for (PelkDialog* dialog : {static_cast<PelkDialog*>(m_loginDialog.get()),
                               static_cast<PelkDialog*>(m_registerDialog.get()),
                               static_cast<PelkDialog*>(m_modifyDialog.get()),
                               static_cast<PelkDialog*>(m_waitingDialog.get())}) {
        if (dialog) dialog->setDelegate(nullptr);
    }
    if (m_waitingDialog) m_waitingDialog->setAutoLoginDelegate(nullptr);
    for (uikit::UINotificationObserver* observer : {m_keyboardShow, m_keyboardHide, m_rotation}) {
        // The observers are null if loadView never ran.
        if (observer) {
            observer->stop();
            observer->release();
        }
    }
}

std::shared_ptr<uikit::UIView> PelkLoginViewController::loadView()
{
    auto view = std::make_shared<uikit::UIView>(PelkKeyWindow::sharedInstance()->window().bounds());
    view->setClassName("PelkLoginViewController");
    // An unowned pointer to the view returned below; startWaiting puts its cover on it.
    m_rootView = view.get();
    m_keyboardShow = new uikit::UINotificationObserver(uikit::UIKeyboard::kWillShow, [this] { keyboardWillShow(); });
    m_keyboardHide = new uikit::UINotificationObserver(uikit::UIKeyboard::kWillHide, [this] { keyboardWillHide(); });
    m_rotation = new uikit::UINotificationObserver(uikit::UIScreen::kWillChangeStatusBarOrientation,
                                                   [this] { willRotate(); });
    // The view is passed along because loadView has not returned it yet.
    viewDidLoad(*view);
    return view;
}

void PelkLoginViewController::viewDidLoad(uikit::UIView& view)
{
    PelkJsonFileStore& defaults = PelkUserDefaults::standardUserDefaults();
    // Runs once per settings store: auto login is switched on by default, and the marker keeps
    // later starts from overwriting the user's own choice.
    if (defaults.objectForKey(kFirstRunKey).isNull()) {
        defaults.setObject(kAutoLoginKey, true);
        defaults.setObject(kFirstRunKey, "not_first");
        defaults.synchronize();
    }
    m_isKeyboardShow = false;
    // Despite its name, true means that auto login is off. Only showAutoLoginDialog clears it.
    m_autoLoginUnabled = true;
    m_userList = PelkUserService::savedUserNames();
    m_passwordList = PelkUserService::savedPasswords();

    m_mainScrollView = std::make_shared<uikit::UIScrollView>(view.bounds());
    m_mainScrollView->setClassName("PelkLoginScrollView");
    view.addSubview(m_mainScrollView);
    // The scroll view needs its size before a dialog is added, since centreCurrentDialog works
    // from its frame.
    layoutScrollView(fullScreen());
    PelkKeyWindow::sharedInstance()->matchStatusBarOnOldSystems();

    m_loginDialog = PelkLoginDialog::create();
    m_loginDialog->setDelegate(this);
    m_mainScrollView->addSubview(m_loginDialog);
    m_curDialog = m_loginDialog;
    centreCurrentDialog();

    // With saved accounts the waiting dialog is made even if auto login is off; the countdown
    // starts only when the stored setting is a boolean true. With none, the login dialog is told
    // to start the guest registration.
    if (savedCount() > 0) {
        m_waitingDialog = makeWaitingDialog();
        const Json::Value autoLogin = defaults.objectForKey(kAutoLoginKey);
        if (autoLogin.isBool() && autoLogin.asBool()) showAutoLoginDialog();
    } else {
        m_loginDialog->startExperience();
    }
}

std::shared_ptr<PelkWaitingDialog> PelkLoginViewController::makeWaitingDialog()
{
    auto dialog = PelkWaitingDialog::create(fullScreen());
    dialog->setAutoLoginDelegate(this);
    return dialog;
}

void PelkLoginViewController::centreCurrentDialog()
{
    if (!m_curDialog) return;
    const UIRect f = m_mainScrollView->frame();
    m_curDialog->setCenter({f.width / 2, f.height / 2});
}

// Takes only the size from the argument and keeps the scroll view's origin. Landscape adds 60 to
// the content height so that the dialog can be scrolled: a 480 by 320 frame gets 380 of content.
void PelkLoginViewController::layoutScrollView(const UIRect& frame)
{
    UIRect f = m_mainScrollView->frame();
    f.width = frame.width;
    f.height = frame.height;
    m_mainScrollView->setFrame(f);
    m_mainScrollView->setContentSize({f.width, screenIsLandscape() ? f.height + 60 : f.height});
}

void PelkLoginViewController::showAutoLoginDialog()
{
    if (!m_waitingDialog) return;
    // Arms the countdown: autoLogin does nothing when its timer fires unless this flag is still
    // false.
    m_autoLoginUnabled = false;
    const std::shared_ptr<PelkWaitingDialog> waiting = m_waitingDialog;
    m_mainScrollView->addSubview(waiting);
    waiting->showAutoLoginWaitingDialog("3 秒后自动登陆");
    const UIRect f = m_mainScrollView->frame();
    waiting->setCenter({f.width / 2, f.height / 2});
    // Each step holds the dialog it writes to: after a cancel the messages
    // still go to the dismissed dialog, unseen.
    uikit::UITimer::schedule(1.0f, false, [waiting] { waiting->setWaitingMessage("2 秒后自动登陆"); });
    uikit::UITimer::schedule(2.0f, false, [waiting] { waiting->setWaitingMessage("1 秒后自动登陆"); });
    std::weak_ptr<PelkLoginViewController*> alive = m_alive;
    // The timer is never cancelled, so it may fire after the controller has gone; the weak slot
    // turns that into a no-op.
    uikit::UITimer::schedule(3.0f, false, [alive] {
        if (auto self = alive.lock(); self && *self) (*self)->autoLogin();
    });
}

void PelkLoginViewController::autoLogin()
{
    if (m_autoLoginUnabled) return;
    // Set before anything else, so a further call can't sign in again until a new countdown clears
    // the flag.
    m_autoLoginUnabled = true;
    if (m_waitingDialog) m_waitingDialog->dismissDialog();
    // Checked before element 0 of both lists is read.
    if (savedCount() == 0) return;
    startLogin(m_userList[0], m_passwordList[0]);
}

// The timers keep running after a cancel; this flag alone stops the last one from signing in.
void PelkLoginViewController::cancelAutoLogin() { m_autoLoginUnabled = true; }

// The cover is built on first use and then kept, so only its frame and centre are renewed on later
// calls. Every call needs a stopWaiting, or the cover stays and the dialog remains disabled.
void PelkLoginViewController::startWaiting()
{
    if (!m_darkView) {
        m_darkView = std::make_shared<uikit::UIView>();
        m_darkView->setClassName("PelkDimmingCover");
        m_darkView->setBackgroundColor({0, 0, 0, 0.5f});
        m_darkView->setTapHandler([] {});
        m_activityIndicator = std::make_shared<uikit::UIView>(UIRect{0, 0, 37, 37});
        m_activityIndicator->setClassName("PelkActivityIndicator");
        m_activityIndicator->setBackgroundColor(uikit::UIColor::white());
        m_activityIndicator->setCornerRadius(18);
        m_activityIndicator->setHidden(true);
        m_activityIndicator->setUserInteractionEnabled(false);
        m_darkView->addSubview(m_activityIndicator);
    }
    m_darkView->setFrame(fullScreen());
    m_activityIndicator->setCenter({fullScreen().width / 2, fullScreen().height / 2});
    if (m_curDialog) m_curDialog->setUserInteractionEnabled(false);
    // Added after the scroll view, so the cover lies over it and the dialogs inside.
    m_rootView->addSubview(m_darkView);
}

void PelkLoginViewController::stopWaiting()
{
    if (m_darkView) m_darkView->removeFromSuperview();
    // Enables whichever dialog is current now, so it belongs before any switch to another dialog,
    // as in the reply handlers.
    if (m_curDialog) m_curDialog->setUserInteractionEnabled(true);
}

void PelkLoginViewController::disableDialogInteraction()
{
    if (m_curDialog) m_curDialog->setUserInteractionEnabled(false);
}

void PelkLoginViewController::enableDialogInteraction()
{
    if (m_curDialog) m_curDialog->setUserInteractionEnabled(true);
}

// Two or more codes mean that both name and password are wrong, whatever their values. A single
// code is looked up: {1} is an unknown name, {2} a wrong password, {-1} a network failure.
// Anything else, such as {5} or no codes, gives "", and startLogin then shows no toast.
std::string PelkLoginViewController::loginFailureText(const Json::Value& reply)
{
    const std::vector<int> codes = resultCodes(reply);
    if (codes.size() >= 2) return "用户名和密码错误，请重新登陆。如需帮助请联系客服!";
    if (codes.size() != 1) return "";
    switch (codes[0]) {
    case 1: return "用户名不存在，请先注册后再登陆。如需帮助请联系客服!";
    case 2: return "密码错误，请重新登陆。如需帮助请联系客服!";
    case -1: return "网络连接失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!";
    default: return "";
    }
}

// Unlike the login text this is never empty: exactly one code of 2 means the name is taken, and
// every other reply falls back to the network message.
std::string PelkLoginViewController::registerFailureText(const Json::Value& reply)
{
    const std::vector<int> codes = resultCodes(reply);
    if (codes.size() == 1 && codes[0] == 2) return "用户名已存在，请重新输入。如需帮助请联系客服!";
    return "注册失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!";
}

void PelkLoginViewController::startLogin(const std::string& name, const std::string& password)
{
    startWaiting();
    std::weak_ptr<PelkLoginViewController*> alive = m_alive;
    // The name is captured by value because the reply comes later. The toasts need no controller,
    // so the user hears the result even when this screen has closed; only the cover and the saved
    // lists depend on it.
    PelkUserService::sharedInstance()->login(name, password, [alive, name](const Json::Value& reply) {
        const auto self = alive.lock();
        PelkLoginViewController* controller = self ? *self : nullptr;
        if (controller) controller->stopWaiting();
        if (!reply.isNull()) {
            const std::string text = loginFailureText(reply);
            if (!text.empty()) loginToast(text, kFailureToastMs);
            // Any reply that isn't null is a failure, even when no text was found for it.
            return;
        }
        loginToast("登陆成功", kSuccessToastMs);
        if (controller) controller->moveToFront(name);
    });
}

void PelkLoginViewController::moveToFront(const std::string& name)
{
    // The lists as stored now (the login may have put a new name first, and
    // another client on the folder may have saved one).
    PelkUserService::updateSavedAccounts([&](std::vector<std::string>& names, std::vector<std::string>& passwords) {
        // Only the part covered by both lists is searched, so a name without a password can't be
        // chosen. The lambda captures by reference and has to run before updateSavedAccounts
        // returns.
        const size_t n = std::min(names.size(), passwords.size());
        const auto found = std::find(names.begin(), names.begin() + static_cast<long>(n), name);
        const size_t index = static_cast<size_t>(found - names.begin());
        // The entry trades places with the first, in both lists, and the rest stay put: names {a,
        // b, c} with passwords {1, 2, 3} and name c become {c, b, a} and {3, 2, 1}. A name not
        // found gives index == n and changes nothing.
        if (index != 0 && index < n) {
            std::swap(names[0], names[index]);
            std::swap(passwords[0], passwords[index]);
        }
        m_userList = names;
        m_passwordList = passwords;
    });
}

// Success brings only the toast; the dialog and the saved lists are left as they are.
void PelkLoginViewController::startRegister(const std::string& name, const std::string& password)
{
    startWaiting();
    std::weak_ptr<PelkLoginViewController*> alive = m_alive;
    PelkUserService::sharedInstance()->regist(name, password, [alive](const Json::Value& reply) {
        const auto self = alive.lock();
        if (self && *self) (*self)->stopWaiting();
        if (!reply.isNull()) {
            loginToast(registerFailureText(reply), kFailureToastMs);
            return;
        }
        loginToast("注册成功", kSuccessToastMs);
    });
}

void PelkLoginViewController::startExperience()
{
    startWaiting();
    std::weak_ptr<PelkLoginViewController*> alive = m_alive;
    PelkUserService::sharedInstance()->autoRegist([alive](const Json::Value& reply) {
        const auto self = alive.lock();
        PelkLoginViewController* controller = self ? *self : nullptr;
        if (controller) controller->stopWaiting();
        // A null reply is a failure here, unlike in the other requests. isObject comes first
        // because looking up a key in a value such as a string or array throws.
        const bool usable = reply.isObject() && reply["username"].isString() && reply["password"].isString() &&
                            !reply["username"].asString().empty() && !reply["password"].asString().empty();
        if (!usable) {
            loginToast("自动注册失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!", kSuccessToastMs);
            return;
        }
        loginToast("自动注册成功", kSuccessToastMs);
        if (controller) controller->guestRegistered(reply["username"].asString(), reply["password"].asString());
    });
}

void PelkLoginViewController::guestRegistered(const std::string& name, const std::string& password)
{
    m_loginDialog->textFieldUsername()->setText(name);
    m_loginDialog->textFieldPassword()->setText(password);
    // Appended at the shorter list's end, so the two stay paired.
    PelkUserService::updateSavedAccounts([&](std::vector<std::string>& names, std::vector<std::string>& passwords) {
        // With names {a, b} and passwords {1}, n is 1, so b is dropped and the lists end as {a,
        // guest} and {1, password}. Without the trim the new password would land beside b.
        const size_t n = std::min(names.size(), passwords.size());
        names.resize(n);
        passwords.resize(n);
        names.push_back(name);
        passwords.push_back(password);
        m_userList = names;
        m_passwordList = passwords;
    });
    // Timers of an earlier countdown may still hold the old dialog. Cutting its delegate keeps it
    // from reporting to this controller once a new dialog has taken its place.
    if (m_waitingDialog) m_waitingDialog->setAutoLoginDelegate(nullptr);
    m_waitingDialog = makeWaitingDialog();
    showAutoLoginDialog();
}

void PelkLoginViewController::startModifyPassword(const std::string& oldPassword, const std::string& newPassword)
{
    // Kept until the reply, because passwordChanged needs it for both the saved list and the login
    // dialog.
    m_newPassword = newPassword;
    startWaiting();
    std::weak_ptr<PelkLoginViewController*> alive = m_alive;
    PelkUserService::sharedInstance()->changePasswordWithUserName(
        m_loginDialog->getUserName(), oldPassword, newPassword, [alive](const Json::Value& reply) {
            const auto self = alive.lock();
            PelkLoginViewController* controller = self ? *self : nullptr;
            if (controller) controller->stopWaiting();
            if (!reply.isNull()) {
                loginToast("修改密码失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!", kFailureToastMs);
                return;
            }
            if (controller) controller->passwordChanged();
            loginToast("修改密码成功", kFailureToastMs);
        });
}

void PelkLoginViewController::passwordChanged()
{
    const std::string name = m_loginDialog->getUserName();
    PelkUserService::updateSavedAccounts([&](std::vector<std::string>& names, std::vector<std::string>& passwords) {
        const size_t n = std::min(names.size(), passwords.size());
        const auto found = std::find(names.begin(), names.begin() + static_cast<long>(n), name);
        const size_t index = static_cast<size_t>(found - names.begin());
        // If the name isn't among the saved pairs, index equals n and no stored password changes.
        if (index < n) passwords[index] = m_newPassword;
        m_userList = names;
        m_passwordList = passwords;
    });
    if (m_modifyDialog) {
        m_modifyDialog->setDelegate(nullptr);
        m_modifyDialog->removeFromSuperview();
        // m_curDialog still refers to this dialog until showDialog replaces it below. With
        // m_modifyDialog empty, the next password change starts with a new dialog.
        m_modifyDialog.reset();
    }
    m_loginDialog->updatePassword(m_newPassword);
    // Cleared only after the list and the login dialog have both received it.
    m_newPassword.clear();
    showDialog(m_loginDialog);
}

void PelkLoginViewController::showDialog(const std::shared_ptr<PelkDialog>& dialog)
{
    // Takes the old dialog out only when it really changes, and adds the new one only if it isn't
    // in the scroll view yet, so showing the current dialog again just centres it.
    if (m_curDialog && m_curDialog != dialog) m_curDialog->removeFromSuperview();
    m_curDialog = dialog;
    if (dialog->superview() != m_mainScrollView.get()) m_mainScrollView->addSubview(dialog);
    centreCurrentDialog();
}

void PelkLoginViewController::segueToRegisterDialog()
{
    // Reused while it exists. cancelRegister drops it, so opening it after a cancel gives a new
    // dialog.
    if (!m_registerDialog) m_registerDialog = PelkRegisterDialog::create();
    m_registerDialog->setDelegate(this);
    showDialog(m_registerDialog);
}

void PelkLoginViewController::segueToModifyPasswordDialog()
{
    if (!m_modifyDialog) m_modifyDialog = PelkModifyPasswordDialog::create();
    // Filled in on each opening from what the login dialog's password field holds at that moment.
    m_modifyDialog->setOldPassword(m_loginDialog->textFieldPassword()->text());
    m_modifyDialog->setDelegate(this);
    showDialog(m_modifyDialog);
}

// May be called from the dialog's own handler. The member and m_curDialog both let go of the
// dialog before this method ends, so the local copy is what keeps it alive until then.
void PelkLoginViewController::cancelRegister()
{
    if (m_registerDialog) m_registerDialog->setDelegate(nullptr);
    const auto leaving = m_registerDialog;  // kept until its handler returns
    m_registerDialog.reset();
    showDialog(m_loginDialog);
}

void PelkLoginViewController::cancelModifyPassword()
{
    if (m_modifyDialog) m_modifyDialog->setDelegate(nullptr);
    // Holds the dialog until this method returns, as in cancelRegister.
    const auto leaving = m_modifyDialog;
    m_modifyDialog.reset();
    showDialog(m_loginDialog);
}

void PelkLoginViewController::keyboardWillShow()
{
    // Set before the early returns, so willRotate knows that the keyboard is up even when the
    // layout was left alone.
    m_isKeyboardShow = true;
    if (!m_curDialog || !m_mainScrollView) return;
    const UIRect screen = uikit::UIScreen::bounds();
    const UIRect keyboard = uikit::UIKeyboard::endFrame();
    const bool pad = uikit::UIScreen::isPad();
    const bool landscape = screenIsLandscape();
    UIRect size;
    if (m_curDialog == m_loginDialog) {
        // The login dialog is centred in the space above the keyboard. In portrait, 320 by 480
        // with a keyboard 216 high leaves 320 by 264, so its centre moves from 240 to 132.
        size = landscape ? UIRect{0, 0, screen.height, screen.width - keyboard.height}
                         : UIRect{0, 0, screen.width, screen.height - keyboard.height};
    } else if (m_curDialog == m_registerDialog) {
        // On a landscape pad the register dialog stays where it is. On a landscape phone a fixed
        // 80 is taken off, whatever the keyboard's height: 480 by 320 becomes 480 by 240, with 300
        // of content to scroll. Portrait keeps the full screen.
        if (landscape && pad) return;
        size = landscape ? UIRect{0, 0, screen.height, screen.width - 80} : UIRect{0, 0, screen.width, screen.height};
    } else if (m_curDialog == m_modifyDialog) {
        // The password dialog is resized only on a landscape phone.
        if (!landscape || pad) return;
        size = UIRect{0, 0, screen.height, screen.width - 80};
    } else {
        return;
    }
    layoutScrollView(size);
    centreCurrentDialog();
}

void PelkLoginViewController::keyboardWillHide()
{
    m_isKeyboardShow = false;
    if (!m_curDialog || !m_mainScrollView) return;
    // The counterpart of the early returns above: on a landscape pad only the login dialog was
    // resized, so only it needs restoring.
    if (screenIsLandscape() && uikit::UIScreen::isPad() && m_curDialog != m_loginDialog) return;
    layoutScrollView(fullScreen());
    centreCurrentDialog();
}

void PelkLoginViewController::willRotate()
{
    if (!m_mainScrollView) return;
    if (m_darkView) m_darkView->setFrame(fullScreen());
    // While the keyboard is up the reduced area is kept; going back to full size here would centre
    // the dialog behind it.
    if (!m_isKeyboardShow) layoutScrollView(fullScreen());
    // The null test matters, since two empty pointers would compare equal and the call below would
    // go through a null dialog.
    if (m_curDialog && m_curDialog == m_registerDialog) {
        if (screenIsLandscape()) m_registerDialog->setViewToMatchLandscape();
        else m_registerDialog->setViewToMatchPortrait();
    }
    // Comes last, after the scroll view and the register dialog have taken their new shape.
    centreCurrentDialog();
}
