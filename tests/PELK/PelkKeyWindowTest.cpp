#include "UIWindow/PelkKeyWindow.h"

#include "PelkFixture.h"
#include "UIScreen.h"
#include "cocoa/CCObject.h"
#include "support/CCNotificationCenter.h"

namespace {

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
        frameAtPost = PelkKeyWindow::sharedInstance()->frame();
    }
    int count = 0;
    PelkRect frameAtPost;
};

class PelkKeyWindowTest : public pelktest::PelkTest {
protected:
    void SetUp() override
    {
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
    window->advance(0.15f);
    EXPECT_EQ(window->frame(), (PelkRect{160, 0, 320, 480}));
    window->advance(0.15f);
    EXPECT_EQ(window->frame(), (PelkRect{0, 0, 320, 480}));
    PelkViewController* root = window->rootViewController();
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
    const std::pair<int, PelkRect> cases[] = {
        {1, {320, 0, 320, 480}}, {2, {-320, 0, 320, 480}}, {3, {0, 480, 320, 480}}, {4, {0, -480, 320, 480}}};
    for (const auto& c : cases) {
        client::ClientSettings::shared().sdkStatusBarOrientation = c.first;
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
    client::ClientSettings::shared().sdkIdiom = "pad";
    EXPECT_TRUE(uikit::UIScreen::isPad());
}

TEST_F(PelkKeyWindowTest, SystemsUpTo5TintTheNavigationBarInsteadOfDrawingItsImage)
{
    const uikit::UIColor tint{92 / 255.0f, 49 / 255.0f, 6 / 255.0f, 1};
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

}  // namespace
