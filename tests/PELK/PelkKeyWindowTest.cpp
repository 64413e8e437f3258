/*
 * Drives the SDK's shared window through showing, hiding, turning and its navigation bar, then
 * asks the screens which orientations they accept. Slides move when a test calls advance, so
 * positions in mid-slide can be compared exactly. Since a show is ignored while the window is up,
 * loops reset the window before they show it again under new settings. A screen that counts its
 * living instances tells when the window has let its root go.
 */
#include "UIWindow/PelkKeyWindow.h"

#include <functional>

#include "PelkFixture.h"
#include "PelkPlatform.h"
#include "UIScreen.h"
#include "UIWindow/PelkNavigationController.h"
#include "ViewControllers/RechargeCenter/PelkChooseRechargeTypeViewController.h"
#include "ViewControllers/RechargeCenter/PelkRechargeViewController.h"
#include "ViewControllers/RechargeCenter/PelkSMSChannelViewController.h"
#include "ViewControllers/RechargeCenter/PelkWebRechargeViewController.h"
#include "ViewControllers/UserLogin/PelkLoginViewController.h"
#include "cocoa/CCObject.h"
#include "support/CCNotificationCenter.h"

namespace {

// Counts itself in on construction and out on destruction through a pointer to the fixture's
// counter. The counter therefore has to outlive the window's hold on the screen; the base TearDown
// resets the window while the fixture still exists.
class Screen : public PelkViewController {
public:
    explicit Screen(int* alive) : m_alive(alive) { ++*m_alive; }
    ~Screen() override { --*m_alive; }
    std::string className() const override { return "TestScreen"; }

private:
    int* m_alive;
};

/// Records the window's frame when the disappear notification arrives.
class DisappearWatcher : public engine::CCObject {
public:
    DisappearWatcher()
    {
        // The registration is taken back in the destructor under the same name, so a hide in a
        // later test does not call into a watcher that has gone out of scope.
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, static_cast<engine::CallFuncOSelector>(&DisappearWatcher::heard),
            PelkKeyWindow::kNotificationDisapperPlatform, nullptr);
    }
    ~DisappearWatcher() override
    {
        engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(
            this, PelkKeyWindow::kNotificationDisapperPlatform);
    }
    void heard(engine::CCObject*)
    {
        ++count;
        // Reads the frame inside the callback, because a look after hideWindowAnimated returns
        // could not tell whether the post came before or after the window began to move.
        frameAtPost = PelkKeyWindow::sharedInstance()->frame();
    }
    int count = 0;
    PelkRect frameAtPost;
};

class PelkKeyWindowTest : public pelktest::PelkTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first: its reset unregisters the screens, and a factory
        // registered before it would be lost.
        pelktest::PelkTest::SetUp();
        PelkKeyWindow::registerScreen("TestScreen", [this] { return std::make_unique<Screen>(&alive); });
    }
    int alive = 0;
    PelkKeyWindow* window = PelkKeyWindow::sharedInstance();
};

TEST_F(PelkKeyWindowTest, ShowingSlidesInFromTheRightAndHidesTheStatusBar)
{
    window->showWindow("TestScreen", false);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isKey());
    EXPECT_TRUE(window->statusBarHidden());
    EXPECT_EQ(window->frame(), (PelkRect{320, 0, 320, 480}));
    // Half of the 0.3 s slide covers half of the 320 points, so x goes from 320 to 160, and the
    // second half brings it to 0.
    window->advance(0.15f);
    EXPECT_EQ(window->frame(), (PelkRect{160, 0, 320, 480}));
    window->advance(0.15f);
    EXPECT_EQ(window->frame(), (PelkRect{0, 0, 320, 480}));
    PelkViewController* root = window->rootViewController();
    // Asks for a navigation bar this time, so a show that got through would differ from the first;
    // the same root and a count of 1 show that not even a spare screen was built.
    window->showWindow("TestScreen", true);
    EXPECT_EQ(window->rootViewController(), root) << "a second show is ignored";
    EXPECT_EQ(alive, 1);
}

TEST_F(PelkKeyWindowTest, HidingPostsAtOnceThenDropsTheScreenAfterTheSlide)
{
    DisappearWatcher watcher;
    window->showWindow("TestScreen", false);
    window->advance(0.3f);
    window->hideWindowAnimated();
    EXPECT_EQ(watcher.count, 1);
    EXPECT_EQ(watcher.frameAtPost, (PelkRect{0, 0, 320, 480})) << "posted before the window left";
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->statusBarHidden()) << "the status bar as before";
    window->hideWindowAnimated();
    EXPECT_EQ(watcher.count, 1) << "a second hide is ignored";
    // 0.29 s falls just short of the 0.3 s slide and the screen still lives; the next 0.02 s
    // passes the end, and the window, its key state and its root go together.
    window->advance(0.29f);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(alive, 1);
    window->advance(0.02f);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->isKey());
    EXPECT_EQ(window->rootViewController(), nullptr);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(window->frame(), (PelkRect{320, 0, 320, 480}));
    window->hideWindowAnimated();
    EXPECT_EQ(watcher.count, 1);
}

TEST_F(PelkKeyWindowTest, EachOrientationPlacesTheWindowBeyondItsRightEdge)
{
    // The size stays 320 x 480 in all four cases and the origin alone moves: by the width of 320
    // to either side for 1 and 2, by the height of 480 down or up for 3 and 4.
    const std::pair<int, PelkRect> cases[] = {
        {1, {320, 0, 320, 480}}, {2, {-320, 0, 320, 480}}, {3, {0, 480, 320, 480}}, {4, {0, -480, 320, 480}}};
    for (const auto& c : cases) {
        client::ClientSettings::shared().sdkStatusBarOrientation = c.first;
        // Ends the previous pass's show; without it the next show would be ignored and the old
        // frame compared.
        window->resetForTests();
        window->showWindow("TestScreen", false);
        EXPECT_EQ(window->frame(), c.second) << c.first;
        EXPECT_EQ(window->orientation(), c.first);
    }
    window->resetForTests();
}

}  // namespace

namespace {

TEST_F(PelkKeyWindowTest, TheNavigationBarIs44HighInPortraitAnd32InLandscape)
{
    // The bar is measured in the turned screen, so orientation 3 gives it the long side, 480, as
    // its width. The screen's view must start where the bar ends, at y 44 or 32.
    const std::pair<int, PelkRect> cases[] = {{1, {0, 0, 320, 44}}, {3, {0, 0, 480, 32}}};
    for (const auto& c : cases) {
        client::ClientSettings::shared().sdkStatusBarOrientation = c.first;
        window->resetForTests();
        window->showWindow("TestScreen", true);
        PelkNavigationController* navigation = window->navigationController();
        ASSERT_NE(navigation, nullptr);
        EXPECT_EQ(navigation->navBarBg().imageName(), "pelk_recharge_navigation_bar_bg.png");
        EXPECT_EQ(navigation->navBarBg().frame(), c.second) << c.first;
        EXPECT_EQ(window->rootViewController()->view()->frame().y, c.second.height) << "the screen sits below the bar";
        EXPECT_NE(window->window().findViewOfClass("PelkNavigationBar"), nullptr);
    }
    // The loop's last window is still up, so this show is ignored, and the reset that follows has
    // to drop both the navigation and its screen.
    window->showWindow("TestScreen", false);
    window->resetForTests();
    EXPECT_EQ(window->navigationController(), nullptr);
    EXPECT_EQ(alive, 0);
}

}  // namespace

namespace {

TEST_F(PelkKeyWindowTest, TheScreenSizeAndIdiomSettingsOverrideTheFrame)
{
    client::ClientSettings::shared().sdkScreenWidth = 320;
    client::ClientSettings::shared().sdkScreenHeight = 568;
    window->showWindow("TestScreen", false);
    EXPECT_EQ(window->frame(), (PelkRect{320, 0, 320, 568}));
    window->resetForTests();
    EXPECT_FALSE(uikit::UIScreen::isPad());
    // The idiom is a setting of its own: the screen is still 320 x 568 here and counts as a pad
    // nonetheless.
    client::ClientSettings::shared().sdkIdiom = "pad";
    EXPECT_TRUE(uikit::UIScreen::isPad());
}

TEST_F(PelkKeyWindowTest, SystemsUpTo5TintTheNavigationBarInsteadOfDrawingItsImage)
{
    const uikit::UIColor tint{92 / 255.0f, 49 / 255.0f, 6 / 255.0f, 1};
    // The border runs between 5.0 and 5.1, not between 5 and 6. A tinted bar has no image name,
    // and a bar with an image keeps a clear background.
    for (const auto& c : {std::pair<const char*, bool>{"4.3", true}, {"5.0", true}, {"5.1", false}, {"7.0", false}}) {
        client::ClientSettings::shared().sdkSystemVersion = c.first;
        window->resetForTests();
        window->showWindow("TestScreen", true);
        ASSERT_NE(window->navigationController(), nullptr);
        const uikit::UIImageView& bar = window->navigationController()->navBarBg();
        EXPECT_EQ(bar.imageName(), c.second ? "" : "pelk_recharge_navigation_bar_bg.png") << c.first;
        EXPECT_EQ(bar.backgroundColor(), c.second ? tint : uikit::UIColor::clear()) << c.first;
    }
    window->resetForTests();
}

TEST_F(PelkKeyWindowTest, EveryScreenAndItsNavigationTurnOnlyToTheOrientationsSetOnThePlatform)
{
    // The text message screen is built with a pointer to this form, so the form is declared before
    // the screens and outlives them.
    PelkRechargeViewController form(1, "", "");
    struct Case {
        const char* name;
        std::function<std::unique_ptr<PelkViewController>()> make;
    };
    const Case cases[] = {
        {"login", [] { return std::make_unique<PelkLoginViewController>(); }},
        {"channel chooser", [] { return std::make_unique<PelkChooseRechargeTypeViewController>(); }},
        {"recharge form", [] { return std::make_unique<PelkRechargeViewController>(2, "", ""); }},
        {"web recharge", [] { return std::make_unique<PelkWebRechargeViewController>(); }},
        {"text message",
         [&form] { return std::make_unique<PelkSMSChannelViewController>(&form, Json::Value(), ""); }},
    };
    struct Mask {
        // Orientation n is bit 1 << n of a mask: 24 is 8 + 16, orientations 3 and 4; 2 is
        // orientation 1 alone; 30 is 2 + 4 + 8 + 16, the four of them.
        unsigned set;    // 0: the mask at creation
        unsigned asked;  // what every screen answers
        bool portrait, landscapeRight, landscapeLeft, upsideDown;
    };
    // The row with 0 has to stay first: a mask set on the platform remains for the rows after it,
    // and the default could no longer be seen.
    const Mask masks[] = {{0, 24, false, true, true, false}, {2, 2, true, false, false, false},
                          {30, 30, true, true, true, true}};
    for (const Mask& m : masks) {
        if (m.set != 0) PelkPlatform::defaultPlatform()->setViewOrientation(m.set);
        for (const Case& c : cases) {
            std::unique_ptr<PelkViewController> screen = c.make();
            // Takes the screen by reference, so the unique_ptr above still owns it and, being
            // declared earlier, is destroyed after the navigation.
            PelkNavigationController navigation(*screen);
            for (PelkViewController* asked : {screen.get(), static_cast<PelkViewController*>(&navigation)}) {
                const std::string what = std::string(c.name) + (asked == screen.get() ? "" : " in its navigation") +
                                         ", mask " + std::to_string(m.asked);
                EXPECT_TRUE(asked->shouldAutorotate()) << what;
                EXPECT_EQ(asked->supportedInterfaceOrientations(), m.asked) << what;
                EXPECT_EQ(asked->shouldAutorotateToInterfaceOrientation(1), m.portrait) << what;
                EXPECT_EQ(asked->shouldAutorotateToInterfaceOrientation(2), m.upsideDown) << what;
                EXPECT_EQ(asked->shouldAutorotateToInterfaceOrientation(3), m.landscapeRight) << what;
                EXPECT_EQ(asked->shouldAutorotateToInterfaceOrientation(4), m.landscapeLeft) << what;
                // None of these is an orientation. A shift by -1, 32 or 1000 is undefined for a
                // 32-bit mask, so a correct answer needs a range check ahead of the bit test.
                for (int odd : {0, 5, -1, 32, 1000})
                    EXPECT_FALSE(asked->shouldAutorotateToInterfaceOrientation(odd)) << what << ", asked " << odd;
            }
        }
    }
}

TEST_F(PelkKeyWindowTest, TheNavigationAnswersTheRotationQueriesWithItsTopScreen)
{
    // Differs from the root in both answers, so the navigation's reply shows whose it is. The
    // query for a single orientation is not overridden and follows from the mask of 2: yes for 1,
    // no for 3.
    class PortraitOnly : public PelkViewController {
    public:
        std::string className() const override { return "PortraitOnly"; }
        bool shouldAutorotate() override { return false; }
        unsigned supportedInterfaceOrientations() override { return 2; }
    };
    PelkConfig::sharedInstance()->setOrientation(24);
    PelkLoginViewController root;
    PelkNavigationController navigation(root);
    EXPECT_TRUE(navigation.shouldAutorotate());
    EXPECT_EQ(navigation.supportedInterfaceOrientations(), 24u);
    navigation.pushViewController(std::make_unique<PortraitOnly>(), false);
    EXPECT_FALSE(navigation.shouldAutorotate());
    EXPECT_EQ(navigation.supportedInterfaceOrientations(), 2u);
    EXPECT_TRUE(navigation.shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(navigation.shouldAutorotateToInterfaceOrientation(3));
    navigation.popViewControllerAnimated(false);
    EXPECT_EQ(navigation.supportedInterfaceOrientations(), 24u);
}

}  // namespace
