/*
 * Drives the platform's entry points against canned server replies and checks the returned codes,
 * the screens shown, the alerts and the state left in the shared objects. Replies are routed by
 * request name before the call that sends the request, and pumpUntil runs until the asynchronous
 * effect has arrived. Platform, configuration, key window and user service are reached through
 * shared instances, so a test that needs a second fresh start calls resetSdk in between. An
 * accepted project comes first in most flows, since the recharge centre and logout answer with an
 * error code without one.
 */
#include "PelkPlatform.h"

#include "AlertService.h"
#include "PelkFixture.h"
#include "PelkRechargeParameters.h"
#include "UIKeyboard.h"
#include "support/CCNotificationCenter.h"

namespace {

using pelktest::jsonReply;

/// A screen registered under a name, recording that it was made.
class NamedScreen : public PelkViewController {
public:
    explicit NamedScreen(std::string name) : m_name(std::move(name)) {}
    // Hands back the name given by the factory, which lets a test tell which screen the window
    // built.
    std::string className() const override { return m_name; }

private:
    std::string m_name;
};

class PelkPlatformTest : public pelktest::PelkTest {
protected:
    // Clears alerts left in the shared service, then records new ones so that tests can read them
    // back. The empty gpm.do reply is a default that a test replaces by routing the same name
    // again.
    void SetUp() override
    {
        pelktest::PelkTest::SetUp();
        client::AlertService::shared().clear();
        client::AlertService::shared().setMode(client::AlertService::Mode::Recording);
        for (const char* name : {PelkPlatform::kLoginScreen, PelkPlatform::kRechargeScreen}) {
            const std::string screen = name;
            // The factory runs after this loop step has ended, so it captures its own copy of the
            // name; a reference would dangle.
            PelkKeyWindow::registerScreen(screen, [screen] { return std::make_unique<NamedScreen>(screen); });
        }
        route("gpm.do", jsonReply(R"({"codes":[0],"payMessages":[]})"));
    }

    void TearDown() override
    {
        client::AlertService::shared().clear();
        pelktest::PelkTest::TearDown();
    }

    void writeProjectFile(const std::string& text) { roots.bundle.write("RadudirRes.bundle/projectInfo.txt", text); }

    // Counts since the last clear(), so a second call that raises no alert leaves the number
    // unchanged.
    size_t alertsShown() const { return client::AlertService::shared().alerts().size(); }

    // Fetched when the fixture is constructed, before SetUp, and used across resetSdk calls, so a
    // reset must keep this object alive.
    PelkPlatform* platform = PelkPlatform::defaultPlatform();
};

TEST_F(PelkPlatformTest, TheProjectFileIsReadUntilOneIsAccepted)
{
    struct Case {
        const char* name;
        std::string text;
        bool alert;
        int result;
        const char* serverId;  // of the accepted project; null for none
    };
    // Alert and result are separate outcomes. "p:q:s:extra" raises the alert yet is accepted with
    // server "s", whereas "p::s" has its three fields, so no alert, but fails with -5 for the
    // empty product. A trailing line break must not end up in the server id. The 10 MB row has
    // three valid fields too and is refused all the same.
    const Case cases[] = {
        {"three fields", "p:q:s", false, 0, "s"},
        {"line break", "p:q:s\n", false, 0, "s"},
        {"CRLF", "p:q:s\r\n", false, 0, "s"},
        {"two fields", "p:q", true, -5, nullptr},
        {"one field", "p", true, -5, nullptr},
        {"four fields", "p:q:s:extra", true, 0, "s"},
        {"empty", "", true, -5, nullptr},
        {"empty product", "p::s", false, -5, nullptr},
        {"not UTF-8", "p:q:\xff", true, -5, nullptr},
        {"10 MB", "p:q:" + std::string(10 * 1024 * 1024, 's'), true, -5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the project accepted in one row would still stand in the next and its
        // file would not be read.
        resetSdk();
        client::AlertService::shared().clear();
        writeProjectFile(c.text);
        EXPECT_EQ(platform->enterLoginView(), c.result);
        EXPECT_EQ(alertsShown(), c.alert ? 1u : 0u);
        if (c.alert) {
            const client::Alert& alert = client::AlertService::shared().alerts()[0];
            EXPECT_EQ(alert.title, "");
            EXPECT_EQ(alert.message, "渠道信息不对");
            EXPECT_EQ(alert.buttons, std::vector<std::string>{"确定"});
        }
        const auto project = PelkConfig::sharedInstance()->project();
        if (c.serverId) {
            ASSERT_TRUE(project);
            EXPECT_EQ(project->projectId, "p");
            EXPECT_EQ(project->productId, "q");
            EXPECT_EQ(project->serverId, c.serverId);
        } else {
            // A refused file may leave either no project or an unusable one; both pass.
            EXPECT_FALSE(project && project->isUsable());
        }
    }

    // A missing file, then a good one: read again at the next call.
    resetSdk();
    client::AlertService::shared().clear();
    roots.bundle.write("RadudirRes.bundle/other.txt", "");
    // Deletes the file the loop wrote, so the next call meets a bundle folder without a project
    // file.
    std::remove((roots.bundle.path() + "RadudirRes.bundle/projectInfo.txt").c_str());
    EXPECT_EQ(platform->enterLoginView(), -5);
    EXPECT_EQ(alertsShown(), 1u);
    // No reset comes before this second attempt, which shows that a failed read is not remembered.
    // The alert count stays at 1 because the good file adds none.
    writeProjectFile("p:q:s");
    EXPECT_EQ(platform->enterLoginView(), 0);
    EXPECT_EQ(alertsShown(), 1u);
}

TEST_F(PelkPlatformTest, TheLoginViewShowsTheLoginScreenWithoutNavigation)
{
    writeProjectFile("p:q:s");
    EXPECT_EQ(platform->enterLoginView(), 0);
    PelkKeyWindow* window = PelkKeyWindow::sharedInstance();
    ASSERT_TRUE(window->isVisible());
    ASSERT_NE(window->rootViewController(), nullptr);
    EXPECT_EQ(window->rootViewController()->className(), PelkPlatform::kLoginScreen);
    EXPECT_FALSE(window->rootViewController()->isNavigated());
    // Kept to compare addresses: a second call must leave the same screen in place instead of
    // building a new one.
    PelkViewController* first = window->rootViewController();
    EXPECT_EQ(platform->enterLoginView(), 0) << "also when the window already shows";
    EXPECT_EQ(window->rootViewController(), first);
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("gpm.do").size() == 1; }));
}

TEST_F(PelkPlatformTest, PayCancelMessagesFillTheTableLaterEntriesWinning)
{
    // Four entries make two rows: the repeated address keeps "second", and the entry whose url is
    // the number 7 is skipped.
    route("gpm.do", jsonReply(R"({"codes":[0],"payMessages":[
        {"url":"https://pay.example/a","message":"first"},
        {"url":"https://pay.example/b","message":"other"},
        {"url":"https://pay.example/a","message":"second"},
        {"url":7,"message":"not text"}]})"));
    acceptProject();
    // The table is empty until the reply has been handled, so its first content marks the arrival.
    ASSERT_TRUE(pumpUntil([] { return !PelkConfig::sharedInstance()->payCancelUrlMessage()->empty(); }));
    const auto table = PelkConfig::sharedInstance()->payCancelUrlMessage();
    EXPECT_EQ(*table, (std::map<std::string, std::string>{{"https://pay.example/a", "second"},
                                                          {"https://pay.example/b", "other"}}));
}

TEST_F(PelkPlatformTest, TheRechargeCentreNeedsAProjectAndAnAccountName)
{
    auto parameters = std::make_shared<PelkRechargeParameters>();
    // The project is checked before the account name: -2 with neither, -4 once the project is
    // there. Neither refusal may show the window.
    EXPECT_EQ(platform->enterRechargeCenterView(parameters), -2);
    acceptProject();
    EXPECT_EQ(platform->enterRechargeCenterView(parameters), -4);
    EXPECT_FALSE(PelkKeyWindow::sharedInstance()->isVisible());

    route("dsyn.do", jsonReply(R"({"codes":[0]})"));
    PelkUserService::sharedInstance()->setUserName("keeper_1");  // a name without a login passes
    EXPECT_EQ(platform->getUserName(), "") << "no name unless logged in";
    EXPECT_EQ(platform->enterRechargeCenterView(parameters), 0);
    // Compares shared pointers, so the configuration must hold the caller's own object and not a
    // copy.
    EXPECT_EQ(PelkConfig::sharedInstance()->rechargeParameters(), parameters);
    PelkKeyWindow* window = PelkKeyWindow::sharedInstance();
    ASSERT_NE(window->rootViewController(), nullptr);
    EXPECT_EQ(window->rootViewController()->className(), PelkPlatform::kRechargeScreen);
    EXPECT_TRUE(window->rootViewController()->isNavigated());
    EXPECT_EQ(platform->getSDKVersion(), "V1.0.0");
}

TEST_F(PelkPlatformTest, LogoutAnswersMinus5ForAStandAloneProject)
{
    // A missing project and a stand-alone one give the same -5, so the code alone does not tell
    // them apart.
    EXPECT_EQ(platform->logout(), -5) << "no project";
    route("reg.lg", jsonReply(R"({"codes":[0]})"));
    route("dsyn.do", jsonReply(R"({"codes":[0]})"));
    acceptProject(false);
    EXPECT_EQ(platform->logout(), -5);
    resetSdk();
    acceptProject(true);
    EXPECT_EQ(platform->logout(), 0);
}

TEST_F(PelkPlatformTest, TheStandAloneKeeperRegistersTheDeviceAccountAtMostThreeTimes)
{
    // Code 5 is a failure, so the keeper tries again: one first attempt and two retries make the
    // three requests, and standAloneRetries() ends at 2.
    route("reg.lg", jsonReply(R"({"codes":[5]})"));
    route("dsyn.do", jsonReply(R"({"codes":[0]})"));
    acceptProject(false);
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("reg.lg").size() == 3; }));
    const auto sent = requestsTo("reg.lg");
    // The form is read by position, so the account name has to stay the first pair sent.
    const auto pairs = pelktest::decodeForm(sent[0].body);
    const std::string name = PelkDevice::sharedInstance()->deviceID() + "_q1";
    EXPECT_EQ(pairs[0].second, name);
    EXPECT_EQ(platform->standAloneRetries(), 2);

    // Code 2 (already registered) counts as success: the name is kept and
    // the next start logs in with it.
    resetSdk();
    route("reg.lg", jsonReply(R"({"codes":[2]})"));
    route("lgn.lg", jsonReply(R"({"codes":[0]})"));
    acceptProject(false);
    ASSERT_TRUE(pumpUntil([] { return PelkUserService::sharedInstance()->userName() != ""; }));
    // The account name doubles as the password, but the two are stored apart: the name in the
    // plain defaults, the password in the secure store.
    EXPECT_EQ(PelkUserDefaults::standardUserDefaults().objectForKey("userName").asString(), name);
    EXPECT_EQ(PelkUserDefaults::secureStore().objectForKey("password").asString(), name);
    EXPECT_EQ(PelkUserDefaults::standardUserDefaults().objectForKey("password"), Json::Value())
        << "the password never goes to the plain defaults";
    // The stored name and password must outlive this reset, because the next start uses them to
    // send lgn.lg.
    resetSdk();
    acceptProject(false);
    ASSERT_TRUE(pumpUntil([&] { return requestsTo("lgn.lg").size() == 1; }));
    // A kept name is not a login: userName() is filled while isLogin() is still false.
    EXPECT_FALSE(PelkUserService::sharedInstance()->isLogin());
    EXPECT_EQ(PelkUserService::sharedInstance()->userName(), name);
}

TEST_F(PelkPlatformTest, RechargeAmountsOutsideTheRangeStoreZero)
{
    struct Case {
        const char* set;
        const char* stored;
    };
    // 9999 is still stored and 10000 becomes "0", as does a negative amount. Empty text stays
    // empty and is not turned into "0".
    const Case cases[] = {{"10000", "0"}, {"-5", "0"}, {"9999", "9999"}, {"6", "6"}, {"0", "0"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        PelkRechargeParameters parameters;
        parameters.setRechargeAmount(c.set);
        EXPECT_EQ(parameters.rechargeAmount(), c.stored);
    }
    // A new object takes its server id from the project accepted at that moment: empty before
    // acceptProject, "s1" after it.
    EXPECT_EQ(PelkRechargeParameters().serverId, "");
    acceptProject();
    EXPECT_EQ(PelkRechargeParameters().serverId, "s1");
    EXPECT_TRUE(PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderId.empty());
}

TEST_F(PelkPlatformTest, KeyboardNotificationsReachARegisteredObserverTheFrameChangeFromVersion5On)
{
    struct Counts : PelkConfig::KeyboardObserver {
        void keyboardWillShow() override { ++shown; }
        void keyboardWillHide() override { ++hidden; }
        int shown = 0, hidden = 0;
    };
    struct Case {
        const char* version;
        bool low;
    };
    // The boundary is the major version 5: "4.9.9" is still low, and "5" without a minor part
    // counts like "5.0".
    const Case cases[] = {{"4.3", true}, {"4.9.9", true}, {"5.0", false}, {"5", false}, {"7.0", false}};
    // Counters are read straight after posting, so the checks rely on delivery before
    // postNotification returns.
    auto post = [](const char* name) { engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name); };
    for (const Case& c : cases) {
        client::ClientSettings::shared().sdkSystemVersion = c.version;
        EXPECT_EQ(PelkConfig::isLowIOSVersion(), c.low) << c.version;
        // Declared outside the inner block so that the observer outlives its registration and can
        // still be read after it ends.
        Counts counts;
        {
            PelkConfig::KeyboardRegistration registration = PelkConfig::sharedInstance()->addKeybordNotification(counts);
            post(uikit::UIKeyboard::kWillShow);
            post(uikit::UIKeyboard::kWillHide);
            post(uikit::UIKeyboard::kWillChangeFrame);
            post(uikit::UIKeyboard::kDidShow);
            // From version 5 on, the frame change counts as another show: 1 + 1 = 2, against 1 on
            // low versions. The did-show notification reaches neither counter.
            EXPECT_EQ(counts.shown, c.low ? 1 : 2) << c.version;
            EXPECT_EQ(counts.hidden, 1) << c.version;
            // The moved-from object must not unregister the observer, nor may both deliver: a
            // single further hide takes the count from 1 to exactly 2. Listening ends when the new
            // owner leaves the block.
            PelkConfig::KeyboardRegistration moved = std::move(registration);
            post(uikit::UIKeyboard::kWillHide);
            EXPECT_EQ(counts.hidden, 2) << "a moved registration still listens; " << c.version;
        }
        post(uikit::UIKeyboard::kWillShow);
        post(uikit::UIKeyboard::kWillHide);
        post(uikit::UIKeyboard::kWillChangeFrame);
        EXPECT_EQ(counts.shown, c.low ? 1 : 2) << "nothing is heard once the registration is gone; " << c.version;
        EXPECT_EQ(counts.hidden, 2) << c.version;
    }
}

}  // namespace
