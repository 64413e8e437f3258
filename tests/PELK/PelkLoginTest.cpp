// The SDK's login screen against a scripted SDK server on loopback: the
// flow controller with its login, waiting, registration and password-change
// dialogs, driven through the view tree by taps and typing, with the engine
// scheduler stepped by hand and the main queue drained while a reply is
// awaited. Drawn on the headless surface (a 320 x 480 phone at scale 2).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/HangBound.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "DataModel/PelkUserDefaults.h"
#include "PelkFixture.h"
#include "UIKeyboard.h"
#include "UIKitOverlay.h"
#include "UINotificationObserver.h"
#include "UIScreen.h"
#include "UITextField.h"
#include "UIWebView.h"
#include "UIImageView.h"
#include "platform/CCImage.h"
#include "Utility/PelkFormData.h"
#include "ViewControllers/UserLogin/PelkLoginViewController.h"
#include "Views/PelkFirstLoginDialog.h"
#include "Views/PelkLoginDialog.h"
#include "Views/PelkModifyPasswordDialog.h"
#include "Views/PelkRegisterDialog.h"
#include "Views/PelkToast.h"
#include "Views/PelkUserAgreementView.h"
#include "Views/PelkWaitingDialog.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/DirectorGLTest.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "RoundedRectPaint.h"

namespace {

using pelktest::decodeForm;
using pelktest::jsonReply;
using testsupport::Frame;
using testsupport::Rgba8;
using uikit::UIPoint;
using uikit::UIRect;
using uikit::UIView;
using Names = std::vector<std::string>;

/// The value of a form field of a request body ("" when absent).
std::string field(const testsupport::RecordedRequest& request, const std::string& key)
{
    // Of a repeated key the first value is returned. A field sent empty and a field not sent both
    // read as "", so a check against "" cannot tell them apart.
    for (const auto& pair : decodeForm(request.body))
        if (pair.first == key) return pair.second;
    return "";
}

using pelktest::toastTexts;

/// Taps the middle of a view as a finger would.
void tap(UIView& view)
{
    // frameInWindow counts from the window's origin while tapAt takes screen points, hence the
    // window's own position is added. A button at {24, 400, 260, 80} in a window at x 0 is tapped
    // at (154, 440); in a window still waiting at x 768 the same button would be tapped at x 922,
    // off a 768-point screen. The ASSERT leaves this helper and not the test that called it.
    const UIRect f = view.frameInWindow();
    const uikit::UIWindow* window = const_cast<UIView&>(view).window();
    const float wx = window ? window->frame().x : 0, wy = window ? window->frame().y : 0;
    ASSERT_TRUE(uikit::UIKitOverlay::tapAt({wx + f.x + f.width / 2, wy + f.y + f.height / 2}))
        << view.className() << " is under a window";
}

/// Types into the field holding the focus, as the keyboard does.
void type(const std::string& text)
{
    // Works on whichever field has the focus, so a test taps a field first. Text goes in through
    // insertText, where the length limit and the dropping of bad bytes are checked. The length is
    // passed along, so the field need not look for an end mark.
    uikit::UITextField* field = uikit::UITextField::firstResponder();
    ASSERT_NE(field, nullptr) << "a field holds the keyboard";
    field->insertText(text.data(), static_cast<int>(text.size()));
}

// Puts the SDK's login screen on a drawing surface with a loopback server behind it. Two clocks
// stay in the test's hands: replies are handled when the main queue is drained, and countdowns and
// toasts move when the scheduler is stepped. Right after a tap that sends a request, the screen is
// thus still waiting however fast the server answers, and a test can check that state before it
// pumps.
class PelkLogin : public testsupport::DirectorGLTest {
protected:
    void SetUp() override
    {
        testsupport::DirectorGLTest::SetUp();
        // An ASSERT in the base SetUp leaves that function alone, so its failure has to be asked
        // for here before the director is used below.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(server.ok());
        client::ClientSettings::resetShared();
        client::ClientSettings::shared().sdkServerBase = server.url("/iossrv/");
        uikit::UIScreen::resetForTests();
        uikit::UIKeyboard::resetForTests();
        resetSdk();
        // Registered after resetSdk, which unregisters the screens. Without a factory under this
        // name, enterLoginView would have no login screen to show.
        PelkKeyWindow::registerScreen(PelkPlatform::kLoginScreen,
                                      [] { return std::make_unique<PelkLoginViewController>(); });
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{0, 160, 0, 255}));
        director()->runWithScene(scene);
        director()->setProjection(engine::kCCDirectorProjection2D);
        overlay = uikit::UIKitOverlay::create();
        // The director draws its notification node after the running scene, which puts the SDK's
        // windows above the green layer.
        director()->setNotificationNode(overlay);
        // Both routes stand before the project is accepted, because setaProject already sends a
        // request to gpm.do and would otherwise meet a server with no reply scripted for it.
        server.route("/iossrv/gpm.do", jsonReply(R"({"codes":[0],"payMessages":[]})"));
        server.route("/iossrv/dsyn.do", jsonReply(R"({"codes":[0]})"));
        ASSERT_TRUE(PelkPlatform::defaultPlatform()->setaProject(pelktest::testProject()));
        // The callback holds this fixture, so TearDown has to stop the observer before the fixture
        // goes. The object made with new is given back there by release.
        loginHeard = new uikit::UINotificationObserver(PelkUserService::kNotificationUserLoginSuccess,
                                                       [this] { ++logins; });
    }

    void TearDown() override
    {
        // SetUp can return before the observer is made, for instance when the server did not
        // start, so the pointer may still be null.
        if (loginHeard) {
            loginHeard->stop();
            loginHeard->release();
        }
        director()->setNotificationNode(nullptr);
        resetSdk();
        // Twelve steps of 0.5 s make 6 s, twice the life of a failure toast, so timers the test
        // left behind run out here and not after this fixture is gone.
        for (int i = 0; i < 12; ++i) step(0.5f);
        uikit::UIKeyboard::resetForTests();
        client::ClientSettings::resetShared();
        uikit::UIScreen::resetForTests();
        testsupport::DirectorGLTest::TearDown();
    }

    static void resetSdk() { pelktest::resetSdkForTests(); }

    // In cocos2d's scheduler a new timer spends its first update on starting its clock. That is
    // why tests call step(0) before a measured step: step(0) and then step(1.0f) moves a countdown
    // by one whole second.
    void step(float seconds) { director()->getScheduler()->update(seconds); }

    /// Drains the main queue (and steps the scheduler a little) until `done`.
    bool pumpUntil(const std::function<bool()>& done)
    {
        // The condition is looked at before the deadline and before any draining, so one that
        // already holds returns at once. A timeout gives false and no failure of its own, which is
        // why callers wrap the call in ASSERT_TRUE. Stepping by 0 runs callbacks that are due
        // without moving a countdown or ageing a toast.
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            PelkMainQueue::shared().waitAndDrain(std::chrono::milliseconds(50));
            step(0);
        }
        return true;
    }

    std::vector<testsupport::RecordedRequest> requestsTo(const std::string& endpoint) const
    {
        // Counts from the start of the test, not from the last call, so a test that sends several
        // requests compares with a running total. The list is a copy: a request that arrives later
        // shows up in the next call.
        std::vector<testsupport::RecordedRequest> out;
        for (const auto& request : server.requests())
            if (request.path() == "/iossrv/" + endpoint) out.push_back(request);
        return out;
    }

    void route(const std::string& endpoint, const std::string& body)
    {
        // A second route for an endpoint replaces the first. Tests use this to let a request fail
        // and then succeed from the same open dialog.
        server.route("/iossrv/" + endpoint, jsonReply(body));
    }

    static void saveAccounts(const Names& names, const Names& passwords)
    {
        // The two lists belong together by index: password i is that of name i. Save before the
        // dialog is created, since it takes its first account and its drop-down rows from these
        // lists at that point. The synchronize makes the defaults survive
        // PelkUserDefaults::resetForTests, which stands for a restart.
        PelkUserService::storeSavedAccounts(names, passwords);
        PelkUserDefaults::standardUserDefaults().synchronize();
    }

    static void setAutoLogin(bool on)
    {
        PelkJsonFileStore& defaults = PelkUserDefaults::standardUserDefaults();
        // The first-run mark has to be written along with the switch. Opening the screen without
        // it counts as a first run, which turns the switch on, and a stored false would not last.
        defaults.setObject(PelkLoginViewController::kFirstRunKey, "not_first");
        defaults.setObject(PelkLoginViewController::kAutoLoginKey, on);
        defaults.synchronize();
    }

    /// Opens the login screen as the game does and lets the window slide in.
    PelkLoginViewController& open()
    {
        // Advancing by 0.3 s ends the slide, so the window stands at x 0 and taps land on its
        // views; step(0) then starts the clocks of freshly scheduled timers. The window owns the
        // screen: the reference returned is good until the window is reset or has finished hiding.
        EXPECT_EQ(PelkPlatform::defaultPlatform()->enterLoginView(), 0);
        PelkKeyWindow::sharedInstance()->advance(0.3f);
        step(0);
        auto* screen = dynamic_cast<PelkLoginViewController*>(PelkKeyWindow::sharedInstance()->rootViewController());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    /// The login dialog of an open screen, waiting for the player.
    PelkLoginDialog& loginDialog(PelkLoginViewController& screen) { return *screen.loginDialog(); }

    Frame drawn()
    {
        // Renders first and reads the pixels afterwards. At scale 2 the frame is 640 x 960, so the
        // point (x, y) of a view is the pixel (2x, 2y).
        frame();
        Frame read;
        EXPECT_TRUE(testsupport::readFrame(surface(), read));
        return read;
    }

    testsupport::FileUtilsRoots roots;
    testsupport::LoopbackHttpServer server;
    uikit::UIKitOverlay* overlay = nullptr;
    uikit::UINotificationObserver* loginHeard = nullptr;
    // Raised by the login-success notification. Tests wait for this and not for the request to
    // lgn.lg, which the server records before its reply has been handled on the main queue.
    int logins = 0;
};

// No account and no first-run mark are stored, so opening the screen asks alg.lg for a guest. The
// reply fills and saves the account and starts the countdown, and the end of the countdown sends
// lgn.lg with the same name and password.
TEST_F(PelkLogin, AFirstRunRegistersAGuestAndLogsItInAfterTheCountdown)
{
    route("alg.lg", R"({"codes":[0],"username":"guest_4711","password":"gpass_4711"})");
    route("lgn.lg", R"({"codes":[0]})");
    PelkLoginViewController& screen = open();
    PelkJsonFileStore& defaults = PelkUserDefaults::standardUserDefaults();
    // The switch and the first-run mark are written while the screen opens, before the guest's
    // reply has been handled: nothing has drained the main queue yet.
    EXPECT_EQ(defaults.objectForKey("pelk_LocalIsAutoLogin"), Json::Value(true));
    EXPECT_EQ(defaults.objectForKey("pelk_first_run_time"), Json::Value("not_first"));
    EXPECT_TRUE(screen.isWaiting()) << "the guest registration runs behind the cover";
    ASSERT_TRUE(pumpUntil([&] { return !screen.isWaiting(); }));
    EXPECT_EQ(requestsTo("alg.lg").size(), 1u);

    EXPECT_EQ(toastTexts(), Names{"自动注册成功"});
    EXPECT_EQ(screen.loginDialog()->textFieldUsername()->text(), "guest_4711");
    EXPECT_EQ(screen.loginDialog()->textFieldPassword()->text(), "gpass_4711");
    EXPECT_EQ(PelkUserService::savedUserNames(), Names{"guest_4711"});
    EXPECT_EQ(PelkUserService::savedPasswords(), Names{"gpass_4711"});

    PelkWaitingDialog* waiting = screen.waitingDialog();
    ASSERT_NE(waiting, nullptr);
    EXPECT_NE(waiting->superview(), nullptr);
    EXPECT_EQ(waiting->waitingMessage(), "3 秒后自动登陆");
    // Starts the countdown's clock. From here the message goes from 3 to 2 after one second and to
    // 1 after two, and it is the third second that sends the login.
    step(0);
    step(1.0f);
    EXPECT_EQ(waiting->waitingMessage(), "2 秒后自动登陆");
    step(1.0f);
    EXPECT_EQ(waiting->waitingMessage(), "1 秒后自动登陆");
    EXPECT_TRUE(requestsTo("lgn.lg").empty());
    step(1.0f);
    // The request leaves on the background queue, so after the last step the server may need a
    // moment before it has recorded it.
    ASSERT_TRUE(pumpUntil([&] { return !requestsTo("lgn.lg").empty(); }));
    const auto login = requestsTo("lgn.lg")[0];
    EXPECT_EQ(field(login, "loginName"), "guest_4711");
    EXPECT_EQ(field(login, "password"), "gpass_4711");
    // Success shows in four places: the notification heard once, a toast, the window on its way
    // out, and the platform giving the guest's name as the user.
    ASSERT_TRUE(pumpUntil([&] { return logins == 1; }));
    EXPECT_NE(std::find(toastTexts().begin(), toastTexts().end(), "登陆成功"), toastTexts().end());
    EXPECT_TRUE(PelkKeyWindow::sharedInstance()->isHiding()) << "the window slides out";
    EXPECT_EQ(PelkPlatform::defaultPlatform()->getUserName(), "guest_4711");
}

TEST_F(PelkLogin, CancellingTheCountdownKeepsTheLoginDialogAndSendsNoLogin)
{
    saveAccounts({"first_acct", "second_acct"}, {"first_pass", "second_pass"});
    setAutoLogin(true);
    PelkLoginViewController& screen = open();
    PelkWaitingDialog* waiting = screen.waitingDialog();
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(waiting->superview(), nullptr) << "the countdown starts at once";
    EXPECT_TRUE(requestsTo("alg.lg").empty());
    ASSERT_NE(waiting->waitingButton(), nullptr);
    EXPECT_EQ(waiting->waitingButton()->currentTitle(), "取 消");
    EXPECT_EQ(waiting->waitingButton()->tag(), 0);
    // Tag 0 marks the button that cancels; the confirm button of the same dialog has tag 1.
    // Cancelling takes the dialog out of the view tree, yet the pointer stays usable, as the
    // checks below read its message.
    tap(*waiting->waitingButton());
    EXPECT_EQ(waiting->superview(), nullptr) << "the waiting dialog goes";
    EXPECT_EQ(screen.curDialog(), screen.loginDialog());
    // The countdown's messages still arrive, unseen; no login follows.
    step(0);
    step(1.0f);
    // The text still moves to 2, so the cancel does not stop the timer. It has to keep the end of
    // the countdown from logging in, which is why the test runs on to 4 s, one more than the
    // countdown has.
    EXPECT_EQ(waiting->waitingMessage(), "2 秒后自动登陆");
    step(1.0f);
    step(1.0f);
    step(1.0f);
    // Gives a login sent by mistake up to 100 ms to come through before the server is asked;
    // without the pause an absent request could merely be a late one.
    PelkMainQueue::shared().waitAndDrain(std::chrono::milliseconds(100));
    EXPECT_TRUE(requestsTo("lgn.lg").empty());
    EXPECT_FALSE(screen.isWaiting());
}

TEST_F(PelkLogin, WithTheSwitchOffTheDialogWaitsAndBoxAndLabelBothToggleTheStoredSwitch)
{
    saveAccounts({"first_acct"}, {"first_pass"});
    setAutoLogin(false);
    PelkLoginViewController& screen = open();
    EXPECT_EQ(screen.waitingDialog()->superview(), nullptr) << "no countdown";
    PelkLoginDialog& dialog = loginDialog(screen);
    EXPECT_EQ(dialog.autoLoginIndicator().imageName(), "pelk_un_select.png");
    tap(dialog.autoLoginIndicator());
    EXPECT_EQ(dialog.autoLoginIndicator().imageName(), "pelk_select_icon.png");
    EXPECT_EQ(PelkUserDefaults::standardUserDefaults().objectForKey("pelk_LocalIsAutoLogin"), Json::Value(true));
    tap(dialog.autoLoginLabel());
    EXPECT_EQ(dialog.autoLoginIndicator().imageName(), "pelk_un_select.png");
    // Three taps on a switch that was off make on, off, on. The test does not save the defaults
    // itself, so the true found after the reset is one that the tap wrote to disk.
    tap(dialog.autoLoginLabel());
    // A restart reads the stored switch: on.
    PelkUserDefaults::resetForTests();
    EXPECT_EQ(PelkUserDefaults::standardUserDefaults().objectForKey("pelk_LocalIsAutoLogin"), Json::Value(true));
    step(1.0f);
    EXPECT_TRUE(requestsTo("lgn.lg").empty());
}

TEST_F(PelkLogin, LoginFailuresToastByTheirResultCodesAndTheCoverGoesEveryTime)
{
    // An empty toast text stands for a reply that ends the wait without a word to the player. The
    // codes are read as a set of faults: 1 is the name, 2 the password, 1 and 2 together have a
    // text of their own, and an answer that is not JSON counts as a network failure.
    struct Case {
        const char* reply;
        const char* toast;
    };
    const Case cases[] = {
        {R"({"codes":[1]})", "用户名不存在，请先注册后再登陆。如需帮助请联系客服!"},
        {R"({"codes":[2]})", "密码错误，请重新登陆。如需帮助请联系客服!"},
        {R"({"codes":[1,2]})", "用户名和密码错误，请重新登陆。如需帮助请联系客服!"},
        {"not json", "网络连接失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!"},
        {R"({"codes":[5]})", ""},
    };
    saveAccounts({"first_acct"}, {"first_pass"});
    setAutoLogin(false);
    PelkLoginViewController& screen = open();
    PelkLoginDialog& dialog = loginDialog(screen);
    size_t sent = 0;
    for (const Case& c : cases) {
        route("lgn.lg", c.reply);
        // Toasts pile up over the loop, because pumpUntil steps the scheduler by 0 and none runs
        // out. Each case is therefore compared with the count just before its tap: four cases add
        // one, and the fifth adds none.
        const size_t toastsBefore = toastTexts().size();
        tap(dialog.btnLogin());
        // Holds for certain at this point: the reply needs the main queue to be handled, and
        // nobody has drained it since the tap.
        EXPECT_TRUE(screen.isWaiting()) << c.reply;
        ASSERT_TRUE(pumpUntil([&] { return !screen.isWaiting(); })) << c.reply;
        EXPECT_EQ(requestsTo("lgn.lg").size(), ++sent);
        const Names texts = toastTexts();
        if (*c.toast == '\0') {
            EXPECT_EQ(texts.size(), toastsBefore) << c.reply << " shows no toast";
        } else {
            ASSERT_EQ(texts.size(), toastsBefore + 1) << c.reply;
            EXPECT_EQ(texts.back(), c.toast);
        }
        EXPECT_TRUE(dialog.isUserInteractionEnabled()) << "the dialog takes touches again";
        EXPECT_FALSE(PelkKeyWindow::sharedInstance()->isHiding());
    }
    // Failure toasts last three seconds.
    step(0);
    // After 2.9 s the toasts still stand, and the further 0.2 s makes 3.1 s, past their three
    // seconds.
    step(2.9f);
    EXPECT_FALSE(toastTexts().empty());
    step(0.2f);
    EXPECT_TRUE(toastTexts().empty());
}

TEST_F(PelkLogin, RegistrationFailuresToastAsTheirCodeSays)
{
    // The list has to be exactly [2] for the text that the name is taken. [2,3] contains a 2 as
    // well but falls to the general failure, as do other codes and a reply with no "result" at
    // all. These replies use "result", the key under which the server's "codes" are read back.
    Json::Value taken;
    taken["result"].append(2);
    EXPECT_EQ(PelkLoginViewController::registerFailureText(taken), "用户名已存在，请重新输入。如需帮助请联系客服!");
    for (const char* text : {R"({"result":[2,3]})", R"({"result":[1]})", R"({"result":[-1]})", "{}"}) {
        Json::Value reply;
        ASSERT_TRUE(pelk::parseJsonObject(text, reply));
        EXPECT_EQ(PelkLoginViewController::registerFailureText(reply),
                  "注册失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!")
            << text;
    }
}

TEST_F(PelkLogin, TheLoginDialogChecksItsFieldsAndLimitsThemToSixteenCharacters)
{
    saveAccounts({"first_acct"}, {"first_pass"});
    setAutoLogin(false);
    PelkLoginViewController& screen = open();
    PelkLoginDialog& dialog = loginDialog(screen);
    // The size on a phone; it is what centres the dialog at (3, 105.5) in the 320 x 480 window.
    EXPECT_EQ(dialog.frame().width, 314);
    EXPECT_EQ(dialog.frame().height, 269);
    EXPECT_TRUE(dialog.textFieldPassword()->isSecureTextEntry());
    // text() still returns the password itself, so a secure field has to be checked by what it
    // displays.
    EXPECT_EQ(dialog.textFieldPassword()->displayedText().find("first_pass"), std::string::npos)
        << "the saved password is drawn as bullets";

    auto& name = *dialog.textFieldUsername();
    auto& password = *dialog.textFieldPassword();
    name.setText("");
    tap(dialog.btnLogin());
    EXPECT_EQ(toastTexts().back(), "用户名输入不能为空，请重新输入！");
    // Spaces count as input, so the name passes and the check moves on to the password. The name
    // is tested first: with both empty the player would hear about the name.
    name.setText("   ");
    password.setText("");
    tap(dialog.btnLogin());
    EXPECT_EQ(toastTexts().back(), "密码输入不能为空，请重新输入！");
    EXPECT_TRUE(requestsTo("lgn.lg").empty()) << "nothing is sent";

    // Typing: 16 characters at most, also over a selection; deleting works.
    name.setText("");
    tap(name);
    EXPECT_TRUE(name.isFirstResponder());
    EXPECT_TRUE(uikit::UIKeyboard::isShown());
    type("abcdefghijklmnop");
    EXPECT_EQ(name.text(), "abcdefghijklmnop");
    // 16 + 1 = 17 is over the limit, and the insertion is refused as a whole.
    type("q");
    EXPECT_EQ(name.text(), "abcdefghijklmnop");
    // With all 16 characters selected a typed "z" would leave just one, but the sum is again 16 +
    // 1, so the text stays. Deleting adds nothing and passes.
    name.selectAll();
    type("z");
    EXPECT_EQ(name.text(), "abcdefghijklmnop") << "the replaced range is not subtracted";
    name.deleteBackward();
    EXPECT_EQ(name.text(), "") << "deleting the selection works";
    type("abcdefghijklmnop");
    name.deleteBackward();
    EXPECT_EQ(name.text(), "abcdefghijklmno");
    // A character outside the basic plane counts two units; pasting 10,000
    // characters is refused whole; invalid bytes and controls are dropped.
    type("\xF0\x9F\x98\x80");
    EXPECT_EQ(name.text(), "abcdefghijklmno") << "15 + 2 units is too long";
    name.setText("");
    EXPECT_FALSE(name.paste(std::string(10000, 'x')));
    EXPECT_EQ(name.text(), "");
    // The control characters \x01 and \n are dropped on their own. \xC3 opens a two-byte character
    // that "(" cannot continue, so reading stops there and "(cd" is lost with it.
    type("ab\x01\n\xC3(cd");
    EXPECT_EQ(name.text(), "ab") << "from the first invalid byte on, nothing is taken";
    name.pressReturn();
    EXPECT_TRUE(password.isFirstResponder()) << "return moves to the password";
    EXPECT_TRUE(uikit::UIKeyboard::isShown());
    // Return on the last field gives up the focus, and with it the keyboard goes.
    password.pressReturn();
    EXPECT_FALSE(password.isFirstResponder());
    EXPECT_FALSE(uikit::UIKeyboard::isShown());

    // A name of spaces passes and is sent as typed.
    route("lgn.lg", R"({"codes":[1]})");
    // The three spaces must reach the server as they are: neither the dialog nor the form encoding
    // may trim them.
    name.setText("   ");
    password.setText("some_pass");
    tap(dialog.btnLogin());
    ASSERT_TRUE(pumpUntil([&] { return !screen.isWaiting(); }));
    ASSERT_EQ(requestsTo("lgn.lg").size(), 1u);
    EXPECT_EQ(field(requestsTo("lgn.lg")[0], "loginName"), "   ");
}

// Saved accounts decide the height of the drop-down list, and the row chosen in it fills both
// fields from the same index. The second half drags a list longer than its frame and makes sure
// that scrolling is not taken for a choice.
TEST_F(PelkLogin, TheDropDownIsSizedBySavedAccountsAndFillsTheChosenAccountsOwnPassword)
{
    struct Case {
        Names names;
        Names passwords;
        float height;
    };
    // A row is 26 points high: one account gives 26 and two give 52. From three on the height
    // stays at 80, and a longer list scrolls. In the last case a name without a password of its
    // own is left out, so three names and one password make one row.
    const Case cases[] = {
        {{}, {}, 0},
        {{"a_one1"}, {"p_one1"}, 26},
        {{"a_one1", "a_two2"}, {"p_one1", "p_two2"}, 52},
        {{"a_one1", "a_two2", "a_three"}, {"p_one1", "p_two2", "p_three"}, 80},
        {{"a_one1", "a_two2", "a_three", "a_four4"}, {"p_one1", "p_two2", "p_three", "p_four4"}, 80},
        // Unequal lists: only as far as the shorter goes.
        {{"a_one1", "a_two2", "a_three"}, {"p_one1"}, 26},
    };
    for (const Case& c : cases) {
        saveAccounts(c.names, c.passwords);
        auto dialog = PelkLoginDialog::create();
        EXPECT_EQ(dialog->userListTableView().frame().height, c.height) << c.names.size();
        EXPECT_TRUE(dialog->userListTableView().isHidden());
        // With an account saved, the first one is filled in before the player does anything; with
        // none the name is empty.
        EXPECT_EQ(dialog->textFieldUsername()->text(), c.height > 0 ? c.names[0] : "");
        dialog->selectSavedAccount(3);  // past the lists: nothing changes
    }
    saveAccounts({"a_one1", "a_two2"}, {"p_one1", "p_two2"});
    setAutoLogin(false);
    PelkLoginViewController& screen = open();
    PelkLoginDialog& dialog = loginDialog(screen);
    tap(dialog.btnDropdown());
    ASSERT_FALSE(dialog.userListTableView().isHidden());
    ASSERT_NE(dialog.userListTableView().rowView(1), nullptr);
    EXPECT_EQ(dialog.userListTableView().rowView(1)->text(), "a_two2");
    // Chooses the second row, and the password has to be the one saved at index 1, not the one
    // that stood in the field for the first account.
    tap(*dialog.userListTableView().rowView(1));
    EXPECT_TRUE(dialog.userListTableView().isHidden());
    EXPECT_EQ(dialog.textFieldUsername()->text(), "a_two2");
    EXPECT_EQ(dialog.textFieldPassword()->text(), "p_two2");
    // With four accounts the list scrolls to its last row under a drag,
    // and the drag chooses nothing.
    saveAccounts({"a_one1", "a_two2", "a_three", "a_four4"}, {"p_one1", "p_two2", "p_three", "p_four4"});
    auto four = PelkLoginDialog::create();
    // Hung above the screen's own dialog in the same window, since taps and drags find their
    // target through a visible window.
    PelkKeyWindow::sharedInstance()->window().addSubview(four);
    four->setDialogCenter();
    four->dropDownUserList();
    uikit::UITableView& list = four->userListTableView();
    const UIRect l = list.frameInWindow();
    // The finger moves 60 points up, but four rows of 26 make 104 points in a frame of 80, so the
    // offset stops at 24.
    ASSERT_TRUE(uikit::UIKitOverlay::dragFrom({l.x + 20, l.y + 70}, {l.x + 20, l.y + 10}));
    EXPECT_EQ(list.contentOffset().y, 104 - 80) << "as far as the content goes";
    EXPECT_FALSE(list.isHidden()) << "a drag is no choice";
    tap(*list.rowView(3));
    EXPECT_EQ(four->textFieldUsername()->text(), "a_four4");
    EXPECT_EQ(four->textFieldPassword()->text(), "p_four4");
    // Has to come off the window again, or it would lie over the screen's own dialog and take the
    // taps that follow.
    four->removeFromSuperview();

    // A tap on the background hides the list and ends editing.
    tap(dialog.btnDropdown());
    tap(*dialog.textFieldUsername());
    ASSERT_TRUE(dialog.textFieldUsername()->isFirstResponder());
    // Called directly as the dialog's handler for a tap on its background. One call has to do
    // both: close the list and take the focus from the field.
    dialog.touchViewButNothing();
    EXPECT_TRUE(dialog.userListTableView().isHidden());
    EXPECT_FALSE(dialog.textFieldUsername()->isFirstResponder());
}

// The account that logged in changes places with the first one; the others do not move up. One,
// two, three becomes three, two, one, where a shift would give three, one, two. The passwords have
// to make the same exchange to stay with their names.
TEST_F(PelkLogin, LoggingInWithTheThirdAccountMovesItToTheFront)
{
    saveAccounts({"acct_one", "acct_two", "acct_three"}, {"pass_one", "pass_two", "pass_three"});
    setAutoLogin(false);
    route("lgn.lg", R"({"codes":[0]})");
    PelkLoginViewController& screen = open();
    PelkLoginDialog& dialog = loginDialog(screen);
    dialog.selectSavedAccount(2);
    tap(dialog.btnLogin());
    ASSERT_TRUE(pumpUntil([&] { return logins == 1; }));
    EXPECT_EQ(PelkUserService::savedUserNames(), (Names{"acct_three", "acct_two", "acct_one"}));
    EXPECT_EQ(PelkUserService::savedPasswords(), (Names{"pass_three", "pass_two", "pass_one"}));
    // Drops what is held in memory, so the second pair of checks reads the order back from the
    // files.
    PelkUserDefaults::resetForTests();
    EXPECT_EQ(PelkUserService::savedUserNames(), (Names{"acct_three", "acct_two", "acct_one"}));
    EXPECT_EQ(PelkUserService::savedPasswords(), (Names{"pass_three", "pass_two", "pass_one"}));
    // The password is kept in the secure store, enciphered: no file holds it
    // as text; and it is drawn as bullets.
    int files = 0;
    // Looks through every regular file below the writable folder, whatever its name, so a password
    // written somewhere unexpected is found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(roots.writable.path())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("pass_three"), std::string::npos) << entry.path();
    }
    // Guards the loop above: over an empty folder it would find no password and prove nothing. At
    // least two files are expected, as names and passwords are kept in separate stores.
    EXPECT_GE(files, 2);
    EXPECT_EQ(dialog.textFieldPassword()->displayedText().find("pass"), std::string::npos);
}

TEST_F(PelkLogin, AGuestReplyWithoutNameOrPasswordIsAFailedGuestRegistration)
{
    // Code 0 alone is not enough. The replies lack both fields, lack the password, give the name
    // as a number, or carry a code other than 0, and all four have to end alike: nothing saved, no
    // countdown, and the login dialog left open.
    for (const char* reply : {R"({"codes":[0]})", R"({"codes":[0],"username":"guest_1"})",
                              R"({"codes":[0],"username":7,"password":"x_pass1"})", R"({"codes":[3]})"}) {
        route("alg.lg", reply);
        PelkLoginViewController& screen = open();
        ASSERT_TRUE(pumpUntil([&] { return !screen.isWaiting(); })) << reply;
        EXPECT_EQ(toastTexts().back(), "自动注册失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!") << reply;
        EXPECT_TRUE(PelkUserService::savedUserNames().empty()) << reply;
        EXPECT_EQ(screen.waitingDialog(), nullptr) << reply;
        EXPECT_EQ(screen.curDialog(), screen.loginDialog());
        // Closes the window so that the next open() builds a new screen instead of being ignored.
        // The reference `screen` ends with it.
        PelkKeyWindow::sharedInstance()->resetForTests();
    }
}

TEST_F(PelkLogin, RegistrationChecksNameAndPasswordAndRegistersThenLogsIn)
{
    setAutoLogin(false);
    saveAccounts({"acct_one"}, {"pass_one"});
    PelkLoginViewController& screen = open();
    // Goes through the button rather than the segue method, so the link from the login dialog to
    // the screen is covered as well.
    tap(loginDialog(screen).btnRegister());
    PelkRegisterDialog* dialog = screen.registerDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(screen.curDialog(), dialog);
    EXPECT_FALSE(dialog->showPassTextBtn().isSelected()) << "the password starts hidden";
    // There are two password fields, one drawn as bullets and one as plain text, and one of them
    // is hidden at a time. Tests have to write into the field that is showing.
    EXPECT_TRUE(dialog->textFieldPasswordSec()->isSecureTextEntry());
    EXPECT_FALSE(dialog->textFieldPasswordSec()->isHidden());
    EXPECT_TRUE(dialog->textFieldPassword()->isHidden());
    step(0);
    // The name field takes the focus shortly after the dialog appears, through the scheduler, so
    // time has to pass before it can be checked.
    step(0.1f);
    EXPECT_TRUE(dialog->textFieldUsername()->isFirstResponder()) << "the name takes the focus";

    dialog->textFieldUsername()->setText("");
    tap(dialog->btnSubmit());
    EXPECT_EQ(toastTexts().back(), "输入不能为空");
    struct Case {
        const char* name;
        bool valid;
    };
    // "abc12" has 5 characters, one too few, and the longest valid name here has 16. A hyphen, a
    // space and letters beyond ASCII are refused whatever the length.
    const Case names[] = {{"abc12", false}, {"abc_123", true}, {"abcdefghijklmnop", true}, {"abc-123", false},
                          {"abc 123", false}, {"名字abc123", false}};
    for (const Case& c : names) {
        EXPECT_EQ(PelkDialog::isValidAccountText(c.name), c.valid) << c.name;
    }
    // The name is checked before the password, and the field at fault is emptied. A valid password
    // beside a bad name therefore gives the message about the account.
    dialog->textFieldUsername()->setText("abc12");
    dialog->textFieldPasswordSec()->setText("good_pass");
    tap(dialog->btnSubmit());
    EXPECT_EQ(toastTexts().back(), "账号格式错误，账号由6-16个字母、数字或下划线组成");
    EXPECT_EQ(dialog->textFieldUsername()->text(), "");
    dialog->textFieldUsername()->setText("abc_123");
    // The bad password empties both password fields, the hidden one too, so the old text cannot
    // come back when the player switches the display. The name "abc_123" stays and is the one
    // registered further down.
    dialog->textFieldPasswordSec()->setText("bad-pass");
    tap(dialog->btnSubmit());
    EXPECT_EQ(toastTexts().back(), "密码格式错误，密码由6-16个字母、数字或下划线组成");
    EXPECT_EQ(dialog->textFieldPasswordSec()->text(), "");
    EXPECT_EQ(dialog->textFieldPassword()->text(), "");
    EXPECT_TRUE(requestsTo("reg.lg").empty());

    // The agreement box gates the register button.
    tap(dialog->agreeArgBtn());
    EXPECT_FALSE(dialog->btnSubmit().isEnabled());
    tap(dialog->agreeArgBtn());
    EXPECT_TRUE(dialog->btnSubmit().isEnabled());

    // Showing the password keeps the text and the focus, both ways.
    tap(*dialog->textFieldPasswordSec());
    type("new_pass1");
    // The label works like its box. The text is carried into the plain field, which also takes
    // over the focus so that the keyboard stays up; the tap on the box below carries both back.
    tap(dialog->showPassLabel());
    EXPECT_TRUE(dialog->showPassTextBtn().isSelected());
    EXPECT_EQ(dialog->textFieldPassword()->text(), "new_pass1");
    EXPECT_TRUE(dialog->textFieldPassword()->isFirstResponder());
    EXPECT_TRUE(dialog->textFieldPasswordSec()->isHidden());
    tap(dialog->showPassTextBtn());
    EXPECT_EQ(dialog->textFieldPasswordSec()->text(), "new_pass1");
    EXPECT_TRUE(dialog->textFieldPasswordSec()->isFirstResponder());
    EXPECT_TRUE(uikit::UIKeyboard::isShown());

    route("reg.lg", R"({"codes":[0]})");
    route("lgn.lg", R"({"codes":[0]})");
    // One tap leads to two requests: reg.lg first and, once that has succeeded, lgn.lg with the
    // name just registered. The player has nothing to type in between.
    tap(dialog->btnSubmit());
    ASSERT_TRUE(pumpUntil([&] { return logins == 1; }));
    ASSERT_EQ(requestsTo("reg.lg").size(), 1u);
    ASSERT_EQ(requestsTo("lgn.lg").size(), 1u);
    EXPECT_EQ(field(requestsTo("lgn.lg")[0], "loginName"), "abc_123");
    EXPECT_EQ(toastTexts().back(), "注册成功");
}

// The old password is taken from the login dialog's field, the new one is checked for its form,
// and the server decides about the rest. On success the new password replaces the one saved at the
// index of the name, and the login dialog shows it.
TEST_F(PelkLogin, ThePasswordChangeChecksTheNewPasswordAndStoresItAtTheNamesIndex)
{
    setAutoLogin(false);
    saveAccounts({"acct_one", "acct_two"}, {"pass_one", "pass_two"});
    PelkLoginViewController& screen = open();
    PelkLoginDialog& login = loginDialog(screen);
    login.selectSavedAccount(1);
    // Three characters are too short for a new password. The dialog must accept them as the old
    // one and send them as they are, since judging the old password is left to the server.
    login.textFieldPassword()->setText("abc");
    tap(login.btnModifyPassword());
    PelkModifyPasswordDialog* dialog = screen.modifyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->textFieldOldPassword()->text(), "abc");
    EXPECT_TRUE(dialog->textFieldOldPassword()->isSecureTextEntry());
    EXPECT_TRUE(dialog->textFieldNewPassword()->isSecureTextEntry());

    tap(dialog->btnSubmit());
    EXPECT_EQ(toastTexts().back(), "输入不能为空，请重新输入！");
    // "no" has 2 characters where 6 are the least, so it is refused before anything is sent.
    dialog->textFieldNewPassword()->setText("no");
    tap(dialog->btnSubmit());
    EXPECT_EQ(toastTexts().back(), "密码格式错误，密码由6-16位字母、数字或下划线组成。");
    EXPECT_EQ(dialog->textFieldNewPassword()->text(), "");
    EXPECT_EQ(dialog->textFieldOldPassword()->text(), "abc") << "only the new field is emptied";

    // A failure keeps the dialog.
    route("cpd.do", R"({"codes":[4]})");
    dialog->textFieldNewPassword()->setText("fresh_pass");
    tap(dialog->btnSubmit());
    ASSERT_TRUE(pumpUntil([&] { return !screen.isWaiting(); }));
    EXPECT_EQ(toastTexts().back(), "修改密码失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!");
    EXPECT_EQ(screen.curDialog(), dialog);
    ASSERT_EQ(requestsTo("cpd.do").size(), 1u);
    const auto sent = requestsTo("cpd.do")[0];
    EXPECT_EQ(field(sent, "loginName"), "acct_two");
    EXPECT_EQ(field(sent, "password"), "abc") << "the old password is sent unchecked";
    EXPECT_EQ(field(sent, "newPassword"), "fresh_pass");

    route("cpd.do", R"({"codes":[0]})");
    // Sent again without typing: after the failure both fields still hold their text, so a changed
    // reply is enough for the second try to succeed.
    tap(dialog->btnSubmit());
    ASSERT_TRUE(pumpUntil([&] { return screen.curDialog() == screen.loginDialog(); }));
    EXPECT_EQ(screen.modifyDialog(), nullptr);
    EXPECT_EQ(toastTexts().back(), "修改密码成功");
    // "acct_two" stands at index 1, so the second password changes and the first keeps its value.
    EXPECT_EQ(PelkUserService::savedPasswords(), (Names{"pass_one", "fresh_pass"}));
    EXPECT_EQ(login.textFieldPassword()->text(), "fresh_pass");

    // Its return button empties the old password on the way out.
    tap(login.btnModifyPassword());
    PelkModifyPasswordDialog* again = screen.modifyDialog();
    ASSERT_NE(again, nullptr);
    // The tap on return takes the dialog off the screen, which may be the last to hold it. This
    // shared pointer keeps it alive, so that its emptied field can still be read.
    std::shared_ptr<UIView> held = again->shared_from_this();
    tap(again->btnReturn());
    EXPECT_EQ(again->textFieldOldPassword()->text(), "");
    EXPECT_EQ(screen.curDialog(), screen.loginDialog());
}

// Covers the small HTML reader on its own, then the agreement page on files that cannot be shown,
// then the way from the login dialog to the page and back.
TEST_F(PelkLogin, TheAgreementPageShowsTextOnlyAndAnUnreadablePageShowsEmpty)
{
    const std::string html =
        "<html><head><title>T</title><script>alert('x')</script><style>p{}</style></head><body>"
        "<p><font color=\"#ff0000\">Terms &amp; rules</font></p>line&nbsp;one<br>line &#20108;<br/>"
        "<a href=\"http://example.invalid/\">no link</a></body></html>";
    const auto runs = uikit::UIWebView::parseHtml(html);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Terms & rules");
    EXPECT_EQ(runs[0].color, (uikit::UIColor{1, 0, 0, 1}));
    uikit::UIWebView page({0, 0, 300, 400});
    page.loadHTMLString(html);
    // The title, the script and the style leave no text, the entities &amp;, &nbsp; and &#20108;
    // become "&", a space and 二, and the link keeps its words alone. Both a paragraph's end and a
    // <br> end a line.
    EXPECT_EQ(page.plainText(), "Terms & rules\nline one\nline 二\nno link\n");
    EXPECT_GT(page.fittedHeight(), 0);
    EXPECT_TRUE(uikit::UIWebView::parseHtml("ok \xC3(").empty()) << "not UTF-8: empty";

    struct Case {
        bool write;
        std::string bytes;
    };
    // The cases are a missing file, an empty one, bytes that are not UTF-8 (0xFF cannot occur in
    // it) and a page that can be read. The first three must look the same to the player: an empty
    // page and no error.
    for (const Case& c : {Case{false, ""}, Case{true, ""}, Case{true, "\xFF\xFEp\x00"},
                          Case{true, "<p>我同意</p>"}}) {
        const std::string path = roots.bundle.path() + "RadudirRes.bundle/agreementContent.html";
        // Removes what the pass before wrote, so a case that writes nothing really has no file.
        std::remove(path.c_str());
        if (c.write) {
            std::string dir = roots.bundle.path() + "RadudirRes.bundle";
            std::system(("mkdir -p '" + dir + "'").c_str());
            std::ofstream(path, std::ios::binary) << c.bytes;
        }
        auto view = PelkUserAgreementView::create();
        EXPECT_EQ(view->userAgreementsWebView().plainText(), c.bytes == "<p>我同意</p>" ? "我同意\n" : "");
    }

    // From the login dialog and back.
    saveAccounts({"acct_one"}, {"pass_one"});
    setAutoLogin(false);
    PelkLoginViewController& screen = open();
    tap(loginDialog(screen).btnReadMe());
    // The agreement is laid into the screen's scroll view as a further child, not opened as a
    // dialog of its own, so it is found by class there and must be gone from there after the
    // return.
    UIView* agreement = screen.mainScrollView().findViewOfClass("PelkUserAgreementView");
    ASSERT_NE(agreement, nullptr);
    tap(static_cast<PelkUserAgreementView*>(agreement)->btnReturn());
    EXPECT_EQ(screen.mainScrollView().findViewOfClass("PelkUserAgreementView"), nullptr);
}

TEST_F(PelkLogin, TheFirstLoginDialogRefusesEmptyInputAndHandsOnToItsDelegate)
{
    // Notes the calls in the order they come. The dialog gets a bare pointer to it, so the
    // recorder is declared first and outlives the dialog.
    struct Recorder : PelkDialogDelegate {
        void startLogin(const std::string& n, const std::string& p) override { calls.push_back("login " + n + " " + p); }
        void startExperience() override { calls.push_back("guest"); }
        void segueToRegisterDialog() override { calls.push_back("register"); }
        Names calls;
    } recorder;
    // This dialog hangs in no window, so taps on the screen could not reach it; the buttons are
    // worked through their touch methods instead. Ending a touch with true as the second argument
    // makes the button act.
    auto dialog = PelkFirstLoginDialog::create();
    EXPECT_EQ(dialog->frame().width, 314);
    EXPECT_TRUE(dialog->textFieldPassword()->isSecureTextEntry());
    dialog->btnLogin().touchEnded({}, true);  // no delegate: nothing happens
    dialog->setDelegate(&recorder);
    dialog->textFieldUsername()->setText("acct_one");
    // The name is filled in and the password is not, which is enough for a refusal: a toast is
    // shown and the recorder hears nothing.
    dialog->btnLogin().touchEnded({}, true);
    EXPECT_EQ(toastTexts().back(), "输入不能为空，请重新输入！");
    dialog->textFieldPassword()->setText("pass_one");
    dialog->btnLogin().touchEnded({}, true);
    dialog->btnExperience().touchEnded({}, true);
    dialog->btnRegister().touchEnded({}, true);
    EXPECT_EQ(recorder.calls, (Names{"login acct_one pass_one", "guest", "register"}));
    EXPECT_EQ(dialog->btnExperience().currentImage(), "pelk_logindialog_experience_btn.png");
    // The button changes its picture while it is held, and gets the normal one back when the touch
    // ends with false as well.
    dialog->btnExperience().touchBegan({});
    EXPECT_EQ(dialog->btnExperience().currentImage(), "pelk_logindialog_experience_btn_dn.png") << "pressed";
    dialog->btnExperience().touchEnded({}, false);
    EXPECT_EQ(dialog->btnExperience().currentImage(), "pelk_logindialog_experience_btn.png");
}

// The same dialog serves for a message to confirm and for the countdown. Either button takes it
// off its parent, but just the cancel button tells the delegate.
TEST_F(PelkLogin, TheWaitingDialogsConfirmButtonOnlyDismisses)
{
    struct Canceller : AutoLoginDelegate {
        void cancelAutoLogin() override { ++cancels; }
        int cancels = 0;
    } canceller;
    UIView host({0, 0, 320, 480});
    auto dialog = PelkWaitingDialog::create({0, 0, 320, 480});
    dialog->setAutoLoginDelegate(&canceller);
    host.addSubview(dialog);
    dialog->setButton({38, 82, 127, 49.5f}, 1);
    EXPECT_EQ(dialog->waitingButton()->currentTitle(), "确 认");
    dialog->waitingButton()->touchEnded({}, true);
    EXPECT_EQ(canceller.cancels, 0);
    EXPECT_EQ(dialog->superview(), nullptr);
    // The confirm button took the dialog off its host, so it is added again before the second
    // half.
    host.addSubview(dialog);
    // Puts the cancel button in place of the confirm button, which is why waitingButton() is asked
    // afresh below and the next touch counts as a cancel.
    dialog->showAutoLoginWaitingDialog("3 秒后自动登陆");
    dialog->waitingButton()->touchEnded({}, true);
    EXPECT_EQ(canceller.cancels, 1);
    EXPECT_EQ(dialog->superview(), nullptr);
}

TEST_F(PelkLogin, AStretchableImageKeepsItsCapsAndStretchesItsMiddle)
{
    // A 20 x 20 image: a red frame 2 pixels wide around white.
    std::vector<unsigned char> pixels(20 * 20 * 4, 255);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (x < 2 || y < 2 || x >= 18 || y >= 18) {
                // A pixel has four bytes and starts out as 255 throughout. Clearing the second and
                // third, green and blue, leaves opaque red.
                unsigned char* p = &pixels[static_cast<size_t>((y * 20 + x) * 4)];
                p[1] = p[2] = 0;
            }
    engine::CCImage* image = new engine::CCImage();
    ASSERT_TRUE(image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()),
                                         engine::CCImage::kFmtRawData, 20, 20, 8));
    // Gives out the same image for whatever name is asked, through a bare pointer. The usual
    // loader therefore has to be back in place before the image is released further down.
    uikit::UIKitOverlay::setImageLoader([image](const std::string&) { return image; });
    auto window = std::make_shared<uikit::UIWindow>(UIRect{0, 0, 320, 480});
    window->setBackgroundColor({0, 0, 0, 1});
    auto stretched = std::make_shared<uikit::UIImageView>(UIRect{10, 10, 100, 40});
    stretched->setImageName("frame.png");
    stretched->setStretchableCaps(4, 4);
    window->addSubview(stretched);
    window->setWindowLevel(3);
    window->setVisible(true);
    const Frame actual = drawn();
    window->setVisible(false);
    uikit::UIKitOverlay::setImageLoader(
        [](const std::string& name) { return PelkLocalImageCache::sharedInstance()->imageWithName(name); });
    image->release();

    // The frame stays 2 image pixels (4 design pixels) wide on every side.
    Frame expected = testsupport::solidFrame(640, 960, {0, 0, 0, 255});
    // At scale 2 the view {10, 10, 100, 40} covers the pixels from (20, 20), 200 x 80 in size.
    // Taking 4 off each side leaves 192 x 72 of white; a frame stretched along with the picture
    // would be much wider on the long sides.
    testsupport::fillRect(expected, 20, 20, 200, 80, {255, 0, 0, 255});
    testsupport::fillRect(expected, 24, 24, 192, 72, {255, 255, 255, 255});
    // Copies the view and a border of 4 pixels, from 16 to 224 across and 16 to 104 down, onto
    // black. What the rest of the surface shows does not enter the comparison, while paint that
    // spills over the view's edge does.
    Frame region = testsupport::solidFrame(640, 960, {0, 0, 0, 255});
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 640; ++x)
            if (x >= 16 && x < 224 && y >= 16 && y < 104) testsupport::fillRect(region, x, y, 1, 1, actual.at(x, y));
    // The one-pixel seam where red meets white is filtered: it is left out.
    auto seam = [](int v, int a, int b) { return (v >= a - 2 && v < a + 2) || (v >= b - 2 && v < b + 2); };
    for (int y = 20; y < 100; ++y)
        for (int x = 20; x < 220; ++x)
            if (seam(x, 24, 216) || seam(y, 24, 96)) testsupport::fillRect(expected, x, y, 1, 1, region.at(x, y));
    EXPECT_TRUE(testsupport::framesMatch(region, expected, 8));
}

// Screenshots: expected frames painted from the dialogs' frames and colours
// (the test bundle has no SDK images, so only colours draw), text areas
// copied from the actual frame after checking they hold ink.

const Rgba8 kGreen{0, 160, 0, 255};

// Ordinary blending of a colour given from 0 to 1 over opaque bytes, rounded to the nearest. The
// list's 0.9 at alpha 0.8 over a byte of 248 gives 0.9 * 255 * 0.8 + 248 * 0.2 = 233.2, so 233.
Rgba8 over(Rgba8 dst, float r, float g, float b, float a)
{
    auto mix = [a](float src, int d) { return static_cast<unsigned char>(std::lround(src * 255 * a + d * (1 - a))); };
    return {mix(r, dst.r), mix(g, dst.g), mix(b, dst.b), 255};
}

void paintPoints(Frame& f, const UIRect& r, Rgba8 colour)
{
    // Points become pixels by doubling, which makes half points whole: a height of 49.5 is 99
    // pixels and a y of 105.5 is row 211.
    testsupport::fillRect(f, static_cast<int>(std::lround(r.x * 2)), static_cast<int>(std::lround(r.y * 2)),
                          static_cast<int>(std::lround(r.width * 2)), static_cast<int>(std::lround(r.height * 2)),
                          colour);
}

/// Copies a text area (points) from the actual frame; true when it holds ink
/// (pixels far from `background`).
bool maskText(const Frame& actual, Frame& expected, const UIRect& r, Rgba8 background)
{
    // The copied area is bound to match afterwards, so the ink count is the one thing checked
    // about it; a missing text would pass the frame comparison unseen. A pixel counts as ink when
    // its three channels differ from the background by more than 90 in sum, which leaves slight
    // blending differences out. Paint the expected background first, because the copy goes on top
    // of it.
    int ink = 0;
    for (int y = static_cast<int>(r.y * 2); y < static_cast<int>((r.y + r.height) * 2); ++y) {
        for (int x = static_cast<int>(r.x * 2); x < static_cast<int>((r.x + r.width) * 2); ++x) {
            const Rgba8 p = actual.at(x, y);
            if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 90) ++ink;
            testsupport::fillRect(expected, x, y, 1, 1, p);
        }
    }
    return ink > 0;
}

/// The full-screen panels' expected frame: the page colour under the top
/// bar and its separator line.
Frame panelFrame(Rgba8 page)
{
    Frame f = testsupport::solidFrame(640, 960, page);
    // The bar covers pixel rows 0 to 69 and the line rows 72 and 73. The two rows between them
    // show the page colour, which is why the page is laid down first.
    paintPoints(f, {0, 0, 320, 35}, {248, 248, 248, 255});
    paintPoints(f, {0, 36, 320, 1}, {228, 228, 228, 255});
    return f;
}

/// Opaque alpha everywhere (the blend leaves the alpha channel its own way).
void opaque(Frame& f)
{
    // Alpha is the fourth byte of a pixel, at index 3 and every fourth after it. Call this on the
    // actual frame before maskText, which copies whole pixels, alpha included, into an expected
    // frame that is opaque.
    for (std::size_t i = 3; i < f.pixels.size(); i += 4) f.pixels[i] = 255;
}

TEST_F(PelkLogin, ScreenshotOfTheLoginDialogWithTwoSavedAccountsAndTheListOpen)
{
    saveAccounts({"acct_one", "acct_two"}, {"pass_one", "pass_two"});
    setAutoLogin(false);
    PelkLoginViewController& screen = open();
    PelkLoginDialog& dialog = loginDialog(screen);
    dialog.dropDownUserList();
    Frame actual = drawn();
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, "sdk-login-dialog").c_str());

    const UIRect d = dialog.frameInWindow();
    // The dialog of 314 x 269 is centred in 320 x 480: (320 - 314) / 2 = 3 and (480 - 269) / 2 =
    // 105.5.
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, 105.5f);
    const Rgba8 dialogBg{248, 250, 250, 255};
    Frame expected = testsupport::solidFrame(640, 960, kGreen);
    testsupport::paintRoundedPoints(expected, d, 10, dialogBg);
    paintPoints(expected, {d.x + 26, d.y + 212, 95, 44}, {255, 128, 0, 255});
    const Rgba8 listBg = over(dialogBg, 0.9f, 0.9f, 0.9f, 0.8f);
    // Two accounts make two rows of 26, hence 52. The list is translucent, so its colour is the
    // blend with the dialog beneath it, computed just above.
    paintPoints(expected, {d.x + 43, d.y + 115, 149, 52}, listBg);
    opaque(actual);
    EXPECT_TRUE(maskText(actual, expected, {d.x + 50, d.y + 76, 200, 40}, dialogBg)) << "the first account's name";
    // Masked after the name and before the bullets, whose area overlaps the list. The copies come
    // from the same actual frame, so the overlap does no harm.
    EXPECT_TRUE(maskText(actual, expected, {d.x + 43, d.y + 115, 149, 52}, listBg)) << "the two saved names";
    EXPECT_TRUE(maskText(actual, expected, {d.x + 50, d.y + 126, 245, 40}, dialogBg)) << "the password's bullets";
    EXPECT_TRUE(maskText(actual, expected, {d.x + 231, d.y + 54, 84, 22}, dialogBg)) << "修改密码";
    EXPECT_TRUE(maskText(actual, expected, {d.x + 50, d.y + 175, 60, 26}, dialogBg)) << "自动登录";
    EXPECT_TRUE(maskText(actual, expected, {d.x + 195, d.y + 172, 118, 35}, dialogBg)) << "用户服务协议";
    EXPECT_TRUE(maskText(actual, expected, {d.x + 26, d.y + 212, 95, 44}, {255, 128, 0, 255})) << "快速注册";
    EXPECT_TRUE(maskText(actual, expected, {d.x + 186, d.y + 212, 95, 44}, {0, 0, 0, 255})) << "立即登录";
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(PelkLogin, ScreenshotOfTheCountdown)
{
    saveAccounts({"acct_one"}, {"pass_one"});
    setAutoLogin(true);
    PelkLoginViewController& screen = open();
    ASSERT_NE(screen.waitingDialog(), nullptr);
    const UIRect d = screen.loginDialog()->frameInWindow();
    const UIRect panel = screen.waitingDialog()->miniView().frameInWindow();
    EXPECT_EQ(panel.width, 203);
    EXPECT_EQ(panel.height, 145);
    Frame actual = drawn();
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, "sdk-countdown").c_str());

    const float r = 11 / 255.0f, g = 42 / 255.0f, b = 61 / 255.0f;
    // The backdrop of the waiting dialog covers the whole window at alpha 0.6. Green (0, 160, 0)
    // under it becomes (7, 89, 37): for the middle channel 42 * 0.6 + 160 * 0.4 = 89.2.
    Frame expected = testsupport::solidFrame(640, 960, over(kGreen, r, g, b, 0.6f));
    const Rgba8 dialogUnder = over({248, 250, 250, 255}, r, g, b, 0.6f);
    // Painted from back to front as the views lie: the dimmed dialog, its dimmed button, and then
    // the white panel, which is above the backdrop and keeps its full colour.
    testsupport::paintRoundedPoints(expected, d, 10, dialogUnder);
    paintPoints(expected, {d.x + 26, d.y + 212, 95, 44}, over({255, 128, 0, 255}, r, g, b, 0.6f));
    testsupport::paintRoundedPoints(expected, panel, 5, {255, 255, 255, 255});
    opaque(actual);
    // What the dimmed login dialog shows lies under the backdrop: masked.
    for (const UIRect& text : {UIRect{d.x + 35, d.y + 50, 279, 130}, UIRect{d.x + 26, d.y + 170, 288, 90}})
        maskText(actual, expected, text, dialogUnder);
    EXPECT_TRUE(maskText(actual, expected, {panel.x, panel.y + 12, panel.width, 25}, {255, 255, 255, 255}))
        << "3 秒后自动登陆";
    EXPECT_TRUE(maskText(actual, expected, {panel.x + 70, panel.y + 48, 63, 16}, {255, 255, 255, 255}))
        << "the dots";
    paintPoints(expected, {panel.x + 38, panel.y + 82, 127, 49.5f}, actual.at(static_cast<int>((panel.x + 40) * 2),
                                                                             static_cast<int>((panel.y + 84) * 2)));
    maskText(actual, expected, {panel.x + 38, panel.y + 82, 127, 49.5f}, {255, 255, 255, 255});
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(PelkLogin, ScreenshotOfTheRegistrationDialog)
{
    saveAccounts({"acct_one"}, {"pass_one"});
    setAutoLogin(false);
    PelkLoginViewController& screen = open();
    screen.segueToRegisterDialog();
    Frame actual = drawn();
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, "sdk-register").c_str());

    const Rgba8 white{255, 255, 255, 255};
    // The registration dialog fills the window, so neither the green scene nor the login dialog
    // appears in the expected frame. What remains is the shared panel frame on a white page.
    Frame expected = panelFrame(white);
    opaque(actual);
    EXPECT_TRUE(maskText(actual, expected, {10, 38, 57, 29}, white)) << "账号";
    EXPECT_TRUE(maskText(actual, expected, {10, 108, 57, 29}, white)) << "密码";
    EXPECT_TRUE(maskText(actual, expected, {52, 66, 258, 40}, white)) << "请输入用户名";
    EXPECT_TRUE(maskText(actual, expected, {52, 134, 258, 40}, white)) << "请输入密码";
    EXPECT_TRUE(maskText(actual, expected, {36, 175, 70, 28}, white)) << "显示密码";
    EXPECT_TRUE(maskText(actual, expected, {226, 175, 94, 28}, white)) << "用户服务协议";
    maskText(actual, expected, {10, 209, 300, 38}, white);  // white title on an image the bundle lacks
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(PelkLogin, TheKeyboardShrinksTheScrollViewAroundTheLoginDialogAndGivesTheScreenBack)
{
    saveAccounts({"acct_one"}, {"pass_one"});
    setAutoLogin(false);
    PelkLoginViewController& screen = open();
    PelkLoginDialog& dialog = loginDialog(screen);
    uikit::UIScrollView& scroll = screen.mainScrollView();
    EXPECT_EQ(scroll.frame(), (UIRect{0, 0, 320, 480}));
    tap(*dialog.textFieldUsername());
    EXPECT_TRUE(screen.isKeyboardShow());
    // 480 - 216 = 264 is both the keyboard's top edge and the height left for the scroll view, and
    // half of it, 132, is the dialog's new centre.
    EXPECT_EQ(uikit::UIKeyboard::endFrame(), (UIRect{0, 264, 320, 216}));
    EXPECT_EQ(scroll.frame(), (UIRect{0, 0, 320, 264})) << "W x (H - keyboard)";
    EXPECT_EQ(dialog.center().y, 132) << "the dialog is centred in what is left";
    dialog.touchViewButNothing();
    EXPECT_FALSE(screen.isKeyboardShow());
    EXPECT_EQ(scroll.frame(), (UIRect{0, 0, 320, 480}));
    EXPECT_EQ(dialog.center().y, 240);

    // The keyboard's height is a setting.
    client::ClientSettings::shared().sdkKeyboardHeight = 250;
    // The height is read when the keyboard comes up, so the changed setting takes effect at once:
    // 480 - 250 = 230.
    tap(*dialog.textFieldPassword());
    EXPECT_EQ(uikit::UIKeyboard::endFrame(), (UIRect{0, 230, 320, 250}));
    EXPECT_EQ(scroll.frame(), (UIRect{0, 0, 320, 230}));
}

TEST_F(PelkLogin, ScreenshotsOfThePasswordChangeTheFirstLoginDialogAndTheAgreement)
{
    saveAccounts({"acct_one"}, {"pass_one"});
    setAutoLogin(false);
    const std::string dir = roots.bundle.path() + "RadudirRes.bundle";
    ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
    // Written before the agreement is opened, which reads the page from the bundle folder. The red
    // title line is what the colour check further down looks for.
    std::ofstream(dir + "/agreementContent.html") << "<p><font color=\"#ff0000\">条款</font></p><p>正文</p>";
    PelkLoginViewController& screen = open();
    const Rgba8 white{255, 255, 255, 255};

    // The password change: the top bar, two titled rows and the old
    // password's bullets.
    screen.segueToModifyPasswordDialog();
    Frame actual = drawn();
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, "sdk-modify").c_str());
    const Rgba8 page{254, 254, 254, 255};
    Frame expected = panelFrame(page);
    opaque(actual);
    EXPECT_TRUE(maskText(actual, expected, {10, 38, 57, 29}, page)) << "旧密码";
    EXPECT_TRUE(maskText(actual, expected, {10, 108, 57, 29}, page)) << "新密码";
    EXPECT_TRUE(maskText(actual, expected, {52, 66, 258, 40}, page)) << "the old password as bullets";
    EXPECT_TRUE(maskText(actual, expected, {52, 134, 258, 40}, page)) << "请输入新密码";
    maskText(actual, expected, {10, 190, 300, 44}, page);  // white title on an image the bundle lacks
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
    // Brings the login dialog back, from which the agreement is opened next.
    screen.cancelModifyPassword();

    // The agreement over the login dialog: its page's text in its colours.
    screen.loginDialog()->clickedReadMe();
    actual = drawn();
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, "sdk-agreement").c_str());
    expected = panelFrame(white);
    opaque(actual);
    // The text is masked in the comparison and would match in whatever colour, so red is counted
    // separately. Pixel rows 70 to 109 are the 20 points right below the top bar, and the limit on
    // green keeps the white page from counting as red.
    int red = 0;
    for (int y = 70; y < 110; ++y)
        for (int x = 0; x < 200; ++x)
            if (actual.at(x, y).r > 200 && actual.at(x, y).g < 80) ++red;
    EXPECT_GT(red, 20) << "the title line is red";
    EXPECT_TRUE(maskText(actual, expected, {0, 35, 320, 60}, white)) << "the page's text";
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
    screen.mainScrollView().findViewOfClass("PelkUserAgreementView")->removeFromSuperview();

    // The first-login dialog alone in the window: white at 0.9 over green.
    screen.mainScrollView().setHidden(true);
    auto first = PelkFirstLoginDialog::create();
    PelkKeyWindow::sharedInstance()->window().addSubview(first);
    first->setDialogCenter();
    // Read while the dialog still hangs in the window; its place on the screen is needed after it
    // has been removed.
    const UIRect d = first->frameInWindow();
    actual = drawn();
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, "sdk-first-login").c_str());
    first->removeFromSuperview();
    opaque(actual);
    // Two layers of white at 0.9: the panel over green, and the fields over the panel. The second
    // blend has to start from the first one's result.
    const Rgba8 panel = over(kGreen, 1, 1, 1, 0.9f);
    const Rgba8 field = over(panel, 1, 1, 1, 0.9f);
    int matches = 0, total = 0;
    // Three points stand for the whole dialog: a corner of the panel, and a place to the right in
    // each field where the text does not reach. They may differ by 12 in sum over the three
    // channels.
    for (const auto& probe : {std::pair<UIPoint, Rgba8>{{d.x + 5, d.y + 5}, panel},
                              std::pair<UIPoint, Rgba8>{{d.x + 200, d.y + 80}, field},
                              std::pair<UIPoint, Rgba8>{{d.x + 200, d.y + 130}, field}}) {
        const Rgba8 p = actual.at(static_cast<int>(probe.first.x * 2), static_cast<int>(probe.first.y * 2));
        ++total;
        if (std::abs(p.r - probe.second.r) + std::abs(p.g - probe.second.g) + std::abs(p.b - probe.second.b) <= 12)
            ++matches;
    }
    EXPECT_EQ(matches, total) << "the panel and its two fields";
    // maskText needs a frame to write into, but just its ink count matters here; this copy is not
    // compared with anything.
    Frame ignored = actual;
    EXPECT_TRUE(maskText(actual, ignored, {d.x + 15, d.y + 76, 280, 40}, field)) << "请输入塔恩账号";
    EXPECT_TRUE(maskText(actual, ignored, {d.x + 15, d.y + 126, 280, 40}, field)) << "请输入密码";
}

TEST_F(PelkLogin, ASwitchThatIsNotABoolIsOffAndListsOfOtherValuesReadAsEmptyNames)
{
    PelkJsonFileStore& defaults = PelkUserDefaults::standardUserDefaults();
    // Written straight into the stores as JSON, because storeSavedAccounts takes strings and could
    // not produce such lists.
    Json::Value names(Json::arrayValue);
    names.append(7);
    names.append("b_two22");
    defaults.setObject("userNameList", names);
    Json::Value passwords(Json::arrayValue);
    passwords.append("p_one11");
    passwords.append(Json::Value(Json::objectValue));
    PelkUserDefaults::secureStore().setObject("passwordList", passwords);
    defaults.setObject(PelkLoginViewController::kFirstRunKey, "not_first");
    defaults.setObject(PelkLoginViewController::kAutoLoginKey, "yes");
    defaults.synchronize();
    PelkLoginViewController& screen = open();
    EXPECT_EQ(screen.waitingDialog()->superview(), nullptr) << "a switch that is not true counts no time down";
    PelkLoginDialog& dialog = loginDialog(screen);
    EXPECT_EQ(dialog.autoLoginIndicator().imageName(), "pelk_un_select.png");
    // Entries that are not strings keep their place as empty texts. If the 7 were dropped,
    // "b_two22" would move to index 0 and be shown with "p_one11", the password of another entry.
    ASSERT_EQ(dialog.savedCount(), 2u);
    dialog.selectSavedAccount(1);
    EXPECT_EQ(dialog.textFieldUsername()->text(), "b_two22");
    EXPECT_EQ(dialog.textFieldPassword()->text(), "");
    EXPECT_TRUE(requestsTo("alg.lg").empty()) << "saved accounts: no guest";
}

TEST_F(PelkLogin, TurningToLandscapeLaysTheScreenAndTheRegistrationDialogOutAgain)
{
    saveAccounts({"acct_one"}, {"pass_one"});
    setAutoLogin(false);
    PelkLoginViewController& screen = open();
    screen.segueToRegisterDialog();
    // Turned while the registration dialog is open: the scroll view and the dialog both have to
    // take the new 480 x 320, not just whichever is shown next.
    uikit::UIScreen::setStatusBarOrientation(3);
    EXPECT_EQ(screen.mainScrollView().frame(), (UIRect{0, 0, 480, 320}));
    EXPECT_EQ(screen.registerDialog()->frame(), (UIRect{0, 0, 480, 320})) << "the long side wide";
    EXPECT_EQ(screen.registerDialog()->btnSubmit().frame().width, 300);
    // The login dialog was out of sight during the turn. When it returns it must stand in the
    // middle of the turned screen, at (240, 160), and not where it was left.
    screen.cancelRegister();
    EXPECT_EQ(screen.loginDialog()->center().x, 240);
    EXPECT_EQ(screen.loginDialog()->center().y, 160);
    uikit::UIScreen::setStatusBarOrientation(1);
    EXPECT_EQ(screen.mainScrollView().frame(), (UIRect{0, 0, 320, 480}));
    EXPECT_EQ(screen.loginDialog()->center().y, 240);
}

TEST_F(PelkLogin, OnSystemsBefore6TheFullScreenPanelsPutTheStatusBarBackToTheWindowsOrientation)
{
    saveAccounts({"acct_one"}, {"pass_one"});
    setAutoLogin(false);
    // The window opens in portrait; the bar then turns before a panel opens.
    struct Case {
        const char* version;
        int turnedTo;
        bool registration;  // else the password change
        int expected;
    };
    // Before 6.0 a panel turns a bar at 3 back to 1, the orientation the window opened in. From
    // 6.0 on the bar stays where it was turned.
    const Case cases[] = {
        {"5.1", 3, false, 1},
        {"5.1", 3, true, 1},
        {"5.1", 2, true, 2},  // the registration dialog leaves a portrait bar
        {"6.0", 3, false, 3},
        {"7.0", 4, true, 4},
    };
    for (const Case& c : cases) {
        client::ClientSettings::shared().sdkSystemVersion = c.version;
        // Back to portrait before each open, since the pass before may have left the bar turned
        // and the window takes its orientation from it.
        uikit::UIScreen::setStatusBarOrientation(1);
        PelkLoginViewController& screen = open();
        uikit::UIScreen::setStatusBarOrientation(c.turnedTo);
        if (c.registration) {
            screen.segueToRegisterDialog();
        } else {
            screen.segueToModifyPasswordDialog();
        }
        EXPECT_EQ(uikit::UIScreen::statusBarOrientation(), c.expected) << c.version << " turned to " << c.turnedTo;
        // Closes the window, so that the next pass opens a new one under its own system version.
        PelkKeyWindow::sharedInstance()->resetForTests();
    }
    uikit::UIScreen::resetForTests();
}

TEST_F(PelkLogin, OnAPadTheDialogsTakeTheirPadFrames)
{
    client::ClientSettings& settings = client::ClientSettings::shared();
    // The size and the idiom are set before the screen is opened, since the dialogs choose their
    // frames while they are laid out.
    settings.sdkScreenWidth = 768;
    settings.sdkScreenHeight = 1024;
    settings.sdkIdiom = "pad";
    ASSERT_TRUE(uikit::UIScreen::isPad());
    saveAccounts({"acct_one", "acct_two", "acct_three"}, {"pass_one", "pass_two", "pass_three"});
    // With the switch on, one open() brings up both the login dialog and the countdown above it,
    // and both can be measured.
    setAutoLogin(true);
    PelkLoginViewController& screen = open();

    // The login dialog.
    PelkLoginDialog& dialog = loginDialog(screen);
    EXPECT_EQ(dialog.frame().width, 588);
    EXPECT_EQ(dialog.frame().height, 506);
    // Frames count from each view's own parent, so the name field at {68, 0} lies inside its row
    // at {24, 144}. The drop-down starts at 218, which is 144 + 74, right under that row, and
    // keeps the phone's height of 80 for three accounts.
    const std::pair<uikit::UIView*, UIRect> frames[] = {
        {&dialog.btnRegister(), {24, 400, 260, 80}},
        {&dialog.btnLogin(), {308, 400, 260, 80}},
        {&dialog.btnModifyPassword(), {450, 104, 128, 26}},
        {&dialog.btnReadMe(), {416, 344, 150, 26}},
        {&dialog.autoLoginIndicator(), {24, 338, 36, 36}},
        {&dialog.autoLoginLabel(), {78, 346, 100, 26}},
        {&dialog.userListTableView(), {94, 218, 149, 80}},
        {dialog.textFieldUsername().get(), {68, 0, 476, 74}},
        {dialog.textFieldUsername()->superview(), {24, 144, 544, 74}},
        {dialog.textFieldPassword()->superview(), {24, 238, 544, 74}},
    };
    for (const auto& f : frames) EXPECT_EQ(f.first->frame(), f.second) << f.first->className();
    EXPECT_EQ(dialog.btnRegister().titleLabel().fontSize(), 34);

    // The countdown over it: the larger panel, its button and the dots.
    PelkWaitingDialog* waiting = screen.waitingDialog();
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->miniView().frame().width, 474);
    EXPECT_EQ(waiting->miniView().frame().height, 322);
    EXPECT_EQ(waiting->miniView().cornerRadius(), 10);
    ASSERT_NE(waiting->waitingButton(), nullptr);
    EXPECT_EQ(waiting->waitingButton()->frame(), (UIRect{134, 188, 208, 94}));
    uikit::UIView* dots = waiting->miniView().findViewOfClass("PelkCustomDotIndcator");
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->frame(), (UIRect{166, 120, 144, 22}));
    ASSERT_EQ(dots->subviews().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Gap (152 - 4 x 16) / 5 = 17.6, taken as 18.
        EXPECT_EQ(dots->subviews()[static_cast<size_t>(i)]->frame(), (UIRect{18.0f + 34 * i, 4, 16, 16})) << i;
    }
    EXPECT_EQ(PelkToast::makeText("x", 2000)->toastLabel()->fontSize(), 20);
    // Ends the countdown, which would otherwise still be lying over the login dialog when the
    // registration opens.
    screen.cancelAutoLogin();

    // The registration dialog in portrait and landscape, and the password change.
    screen.segueToRegisterDialog();
    PelkRegisterDialog* registration = screen.registerDialog();
    ASSERT_NE(registration, nullptr);
    EXPECT_EQ(registration->frame(), (UIRect{0, 0, 768, 1024}));
    // In portrait the button keeps 60 points free on either side: 768 - 2 * 60 = 648. In landscape
    // it is 700 wide and centred, at (1024 - 700) / 2 = 162.
    EXPECT_EQ(registration->btnSubmit().frame(), (UIRect{60, 414, 648, 74}));
    EXPECT_EQ(registration->textFieldUsername()->superview()->frame(), (UIRect{60, 120, 648, 76}));
    uikit::UIScreen::setStatusBarOrientation(3);
    EXPECT_EQ(registration->frame(), (UIRect{0, 0, 1024, 768}));
    EXPECT_EQ(registration->btnSubmit().frame(), (UIRect{162, 414, 700, 74}));
    // Back to portrait before the password change opens, whose frames below are those of the
    // 768-point width.
    uikit::UIScreen::setStatusBarOrientation(1);
    screen.cancelRegister();
    screen.segueToModifyPasswordDialog();
    ASSERT_NE(screen.modifyDialog(), nullptr);
    EXPECT_EQ(screen.modifyDialog()->btnSubmit().frame(), (UIRect{60, 386, 648, 74}));
    EXPECT_EQ(screen.modifyDialog()->textFieldNewPassword()->superview()->frame().y, 262);
}

}  // namespace
