// The SDK window and its feedback views on the view layer, drawn above a
// solid game scene on the headless surface (640 x 960 pixels: a 320 x 480
// phone at scale 2), with the scheduler stepped by hand.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "CCDirector.h"
#include "CCScheduler.h"
#include "ClientSettings.h"
#include "Model/PelkConfig.h"
#include "PelkRechargeParameters.h"
#include "UIAlertView.h"
#include "UIKitOverlay.h"
#include "UIMessageComposeView.h"
#include "UIScreen.h"
#include "UIViewAnimation.h"
#include "UIWindow/PelkKeyWindow.h"
#include "Views/PelkCustomDotIndcator.h"
#include "Views/PelkLoadingView.h"
#include "Views/PelkToast.h"
#include "UIButton.h"
#include "UILabel.h"
#include "UIWindow.h"
#include "Utility/PelkLocalImageCache.h"
#include "platform/CCImage.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCEGLView.h"
#include "support/DirectorGLTest.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "RoundedRectPaint.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {

using testsupport::Frame;
using testsupport::Rgba8;
using uikit::UIColor;
using uikit::UIRect;
using uikit::UIView;

/// A screen with a white view and a blue box at (20, 20, 100, 50).
class BoxScreen : public PelkViewController {
public:
    std::string className() const override { return "BoxScreen"; }

protected:
    // The root view is made without a frame. The window test still expects white over the whole
    // 640 x 960 frame, so the size comes from showing the screen, not from here.
    std::shared_ptr<UIView> loadView() override
    {
        auto view = std::make_shared<UIView>();
        view->setClassName("BoxScreen");
        view->setBackgroundColor(UIColor::white());
        // In points, like every rectangle given to a view here. At scale 2 the box covers pixels
        // 40 to 239 across and 40 to 139 down.
        auto box = std::make_shared<UIView>(UIRect{20, 20, 100, 50});
        box->setBackgroundColor({0, 0, 1, 1});
        view->addSubview(box);
        return view;
    }
};

/// A game control under the SDK window: counts the touches it gets.
class GameControl : public engine::CCLayer {
public:
    // Follows the engine's create() convention: the object comes back autoreleased, so it lives on
    // only once a parent holds it. SetUp adds it to the scene straight away.
    static GameControl* create()
    {
        GameControl* layer = new GameControl();
        layer->init();
        layer->autorelease();
        return layer;
    }
    void registerWithTouchDispatcher() override
    {
        // Priority 0, and swallowing: a touch this layer claims goes to no delegate behind it.
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override
    {
        // Only the beginning of a touch is counted, so a full tap (begin and end) adds exactly
        // one. Returning true claims the touch.
        ++touches;
        return true;
    }
    int touches = 0;
};

// Fixture for pixel and behaviour tests. A pixel test puts views up, reads the drawn frame, builds
// the expected frame by painting rectangles from back to front, copies the text areas over with
// maskLabel and compares the two. Behaviour tests move time with arm() and step() and then look at
// the views' state.
class PelkViews : public testsupport::DirectorGLTest {
protected:
    void SetUp() override
    {
        testsupport::DirectorGLTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for here before the director is used.
        if (HasFatalFailure()) return;
        // These objects are shared by the whole process; clearing them here keeps an earlier
        // test's settings, orientation or open window out of this one.
        client::ClientSettings::resetShared();
        uikit::UIScreen::resetForTests();
        PelkKeyWindow::sharedInstance()->resetForTests();
        // Screens are made by name through this factory. showWindow() passes the same string, so
        // the two have to stay equal.
        PelkKeyWindow::registerScreen("BoxScreen", [] { return std::make_unique<BoxScreen>(); });
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{0, 160, 0, 255}));
        control = GameControl::create();
        control->setTouchEnabled(true);
        scene->addChild(control);
        director()->runWithScene(scene);
        // An orthographic projection maps every design unit to one pixel,
        // so rectangles edges fall on whole rows.
        director()->setProjection(engine::kCCDirectorProjection2D);
        overlay = uikit::UIKitOverlay::create();
        overlay->enableTouches();
        // The director draws its notification node after the running scene, which puts the SDK
        // views above the game.
        director()->setNotificationNode(overlay);
    }

    void TearDown() override
    {
        // Touches are switched off while the overlay is still the director's node, since the next
        // line may drop the last reference to it. The pointer is null when SetUp left early, as
        // gtest runs TearDown even then.
        if (overlay) overlay->disableTouches();
        director()->setNotificationNode(nullptr);
        PelkKeyWindow::sharedInstance()->resetForTests();
        PelkKeyWindow::unregisterScreensForTests();
        PelkLoadingView::sharedInstance().hide();
        // Pending removals and ticks let go of what they hold.
        for (int i = 0; i < 12; ++i) step(0.5f);
        client::ClientSettings::resetShared();
        uikit::UIScreen::resetForTests();
        testsupport::DirectorGLTest::TearDown();
    }

    // Moves the scheduler without drawing, so a test decides exactly how much time its timers see.
    void step(float seconds) { director()->getScheduler()->update(seconds); }
    /// The engine's timers start their clock on the step after they were
    /// scheduled; this is that step.
    void arm() { step(0); }

    Frame drawn()
    {
        // The frame has to be drawn before it is read back. The check is an EXPECT because gtest's
        // fatal assertions can't be used in a function that returns a value.
        frame();
        Frame read;
        EXPECT_TRUE(testsupport::readFrame(surface(), read));
        return read;
    }

    /// Paints a rectangle given in points into an expected frame.
    static void paint(Frame& f, const UIRect& r, Rgba8 colour)
    {
        // Points become pixels by doubling, and the cast drops what is left of a fraction: {90,
        // 115, 20, 20} fills 40 x 40 pixels from (180, 230).
        testsupport::fillRect(f, static_cast<int>(r.x * 2), static_cast<int>(r.y * 2), static_cast<int>(r.width * 2),
                              static_cast<int>(r.height * 2), colour);
    }

    /// Copies a label's area from the actual frame into the expected one and
    /// says whether it holds ink (pixels far from the background colour).
    static bool maskLabel(const Frame& actual, Frame& expected, const UIRect& r, Rgba8 background)
    {
        int ink = 0;
        for (int y = static_cast<int>(r.y * 2); y < static_cast<int>((r.y + r.height) * 2); ++y) {
            for (int x = static_cast<int>(r.x * 2); x < static_cast<int>((r.x + r.width) * 2); ++x) {
                const Rgba8 p = actual.at(x, y);
                // The three colour differences are added up and alpha is left out. On the {64, 64,
                // 64} panel a white pixel differs by 3 * 191 = 573 and is ink, while a faint {90,
                // 90, 90} edge differs by 78 and isn't.
                if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 90) {
                    ++ink;
                }
                // Every pixel is copied, ink or not, so the later frame comparison can't fail
                // inside this area. The returned ink flag is the only thing that tells drawn text
                // from an empty box.
                testsupport::fillRect(expected, x, y, 1, 1, p);
            }
        }
        return ink > 0;
    }

    void showWindow()
    {
        PelkKeyWindow::sharedInstance()->showWindow("BoxScreen", false);
        // The slide is moved by the window's own advance(), not by the scheduler. After 0.3 s the
        // screen is at rest and covers the whole frame, which the pixel tests rely on.
        PelkKeyWindow::sharedInstance()->advance(0.3f);
    }

    // Both pointers only observe: the director's notification node keeps the overlay alive, and
    // the scene keeps the control.
    uikit::UIKitOverlay* overlay = nullptr;
    GameControl* control = nullptr;
};

// Colours as they are read back from the surface, 0 to 255 per channel, where the views take 0 to
// 1.
const Rgba8 kWhite{255, 255, 255, 255};
const Rgba8 kGreen{0, 160, 0, 255};
const Rgba8 kBlue{0, 0, 255, 255};
/// Black at alpha 0.75 over white (the alpha channel as the blend leaves it).
const Rgba8 kPanelOverWhite{64, 64, 64, 207};

TEST_F(PelkViews, TheSdkWindowSlidInWithAToastCoversTheScene)
{
    Frame before = drawn();
    // Shows that the game scene really is drawn, so the white in the second frame can only come
    // from the window covering it.
    EXPECT_TRUE(testsupport::frameIsUniform(before, kGreen));

    showWindow();
    auto toast = PelkToast::makeText("登陆成功", 2000);
    toast->show();
    const Frame actual = drawn();
    const std::string shot = testsupport::saveFrameForInspection(actual, "sdk-window-toast");
    std::printf("frame: %s\n", shot.c_str());
    // The expected frame is painted in drawing order: white screen, blue box, toast panel. Each
    // later shape overwrites what lies under it.
    Frame expected = testsupport::solidFrame(640, 960, kWhite);
    paint(expected, {20, 20, 100, 50}, kBlue);
    const UIRect button = toast->toastBtn()->frameInWindow();
    testsupport::paintRoundedPoints(expected, button, 3, kPanelOverWhite);
    UIRect label = toast->toastLabel()->frame();
    // The label's frame is relative to the toast's button, while maskLabel wants window
    // coordinates, so the button's origin is added.
    label.x += button.x;
    label.y += button.y;
    EXPECT_TRUE(maskLabel(actual, expected, label, kPanelOverWhite)) << "the toast's text is drawn";
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 2));
}

TEST_F(PelkViews, TheLoadingViewAndTheDots)
{
    showWindow();
    PelkKeyWindow* window = PelkKeyWindow::sharedInstance();
    UIView& root = *window->rootViewController()->view();
    PelkLoadingView& loading = PelkLoadingView::sharedInstance();
    loading.showInView(root, "加载中");
    auto dots = PelkCustomDotIndcator::create();
    dots->setFrame({129, 450, 62, 12});
    root.addSubview(dots);
    dots->startAnimate();
    // Both the arming step and the 0.4 s step are needed for one tick: the first starts the dots'
    // clock, the second moves the light from dot 0 to dot 1.
    arm();
    step(0.4f);
    const Frame actual = drawn();
    const std::string shot = testsupport::saveFrameForInspection(actual, "sdk-loading-dots");
    std::printf("frame: %s\n", shot.c_str());
    Frame expected = testsupport::solidFrame(640, 960, kWhite);
    paint(expected, {20, 20, 100, 50}, kBlue);
    // The loading view is 436 points high and opaque white, so it hides the blue box painted just
    // before. The dots at y = 450 lie below it and stay visible.
    paint(expected, {0, 0, 320, 436}, kWhite);
    const UIRect panel = loading.mainView().frameInWindow();
    testsupport::paintRoundedPoints(expected, panel, 3, kPanelOverWhite);
    // The indicator's pixels are copied without asking for ink, so its look at this moment isn't
    // part of the test. The prompt on the next line must hold ink.
    maskLabel(actual, expected, loading.indicatorView().frameInWindow(), kPanelOverWhite);
    EXPECT_TRUE(maskLabel(actual, expected, loading.promptLabel().frameInWindow(), kPanelOverWhite));
    const Rgba8 grey{85, 85, 85, 255};
    const Rgba8 orange{255, 128, 0, 255};
    for (int i = 0; i < 4; ++i) {
        // Dots of 8 points stand 14 apart, starting 6 inside the view: x = 135, 149, 163 and 177.
        // Radius 4 is half their side, which makes them discs.
        testsupport::paintRoundedPoints(expected, {129.0f + 6 + 14 * i, 454, 8, 8}, 4, i == 1 ? orange : grey);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 2));
    // Stops the repeating tick so that it doesn't run on through the steps of TearDown.
    dots->stopAnimate();
}

/// A solid image of `size` x `size` pixels (the caller releases it).
engine::CCImage* solidImage(int size, Rgba8 colour)
{
    // Four bytes a pixel in the order red, green, blue, alpha. Alpha is set to 255 below whatever
    // the given colour says, so the images are always opaque.
    std::vector<unsigned char> pixels(static_cast<size_t>(size * size * 4));
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
        pixels[i + 3] = 255;
    }
    // Made with new and not autoreleased: the caller owns one reference and has to release it
    // after the last draw that uses the image.
    engine::CCImage* image = new engine::CCImage();
    image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), engine::CCImage::kFmtRawData, size,
                             size, 8);
    return image;
}

TEST_F(PelkViews, RoundedCornersShowWhatLiesUnderThem)
{
    // A bare window shown through the view layer alone, without the SDK's key window. It has to be
    // made visible before the frame is drawn and is hidden again once the frame is read.
    auto window = std::make_shared<uikit::UIWindow>(UIRect{0, 0, 320, 480});
    window->setBackgroundColor(UIColor::white());
    auto square = std::make_shared<UIView>(UIRect{20, 20, 100, 60});
    square->setBackgroundColor({0, 0, 1, 1});
    auto rounded = std::make_shared<UIView>(UIRect{20, 120, 100, 60});
    rounded->setBackgroundColor({0, 0, 1, 1});
    rounded->setCornerRadius(12);
    auto disc = std::make_shared<UIView>(UIRect{200, 120, 30, 30});
    disc->setBackgroundColor({1, 0, 0, 1});
    disc->setCornerRadius(40);  // more than half a side: a disc
    for (const auto& view : {square, rounded, disc}) window->addSubview(view);
    window->setWindowLevel(3);
    window->setVisible(true);
    const Frame actual = drawn();
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, "sdk-rounded-corners").c_str());
    window->setVisible(false);

    Frame expected = testsupport::solidFrame(640, 960, kWhite);
    paint(expected, {20, 20, 100, 60}, kBlue);
    testsupport::paintRoundedPoints(expected, {20, 120, 100, 60}, 12, kBlue);
    // The disc was given radius 40 on a side of 30; it is expected as radius 15, half the side,
    // because a larger radius is cut down to that.
    testsupport::paintRoundedPoints(expected, {200, 120, 30, 30}, 15, Rgba8{255, 0, 0, 255});
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 2));
    // These two pixels are the first ones of the square at (20, 20) and of the rounded box at (20,
    // 120). They pin the corners down directly, without leaning on how the expected frame was
    // painted.
    EXPECT_EQ(actual.at(40, 40).r, 0) << "the square's corner is blue";
    EXPECT_EQ(actual.at(40, 240).r, 255) << "the rounded box's corner shows the white under it";
}

TEST_F(PelkViews, LabelsDrawTheirShadowAndBoldAndButtonsTheirImageOverTheBackground)
{
    auto window = std::make_shared<uikit::UIWindow>(UIRect{0, 0, 320, 480});
    window->setBackgroundColor(UIColor::black());
    auto label = std::make_shared<uikit::UILabel>(UIRect{10, 10, 200, 40});
    label->setText("充值中心 Pay");
    label->setTextColor(UIColor::white());
    label->setFont(16, false);
    window->addSubview(label);
    window->setWindowLevel(3);
    window->setVisible(true);

    // Pixels of the label's box by kind: white ink and red shadow.
    auto count = [&](const Frame& f, bool red) {
        // The loops cover the label's box in pixels: {10, 10, 200, 40} in points is 20 to 419
        // across and 20 to 99 down. Half-tone edge pixels can match neither kind, so the counts
        // are compared loosely.
        int n = 0;
        for (int y = 20; y < 100; ++y)
            for (int x = 20; x < 420; ++x) {
                const Rgba8 p = f.at(x, y);
                n += red ? (p.r > 120 && p.g < 60 && p.b < 60) : (p.r > 120 && p.g > 120 && p.b > 120);
            }
        return n;
    };
    const Frame plain = drawn();
    const int plainInk = count(plain, false);
    EXPECT_GT(plainInk, 50);
    EXPECT_EQ(count(plain, true), 0) << "no shadow by default";

    label->setFont(16, true);
    const Frame bold = drawn();
    // At least a tenth more ink is asked for, in whole numbers: 500 plain pixels would need more
    // than 550 in bold.
    EXPECT_GT(count(bold, false), plainInk + plainInk / 10) << "bold strokes are wider";

    // The shadow is red and the text white, so colour alone tells them apart in one frame.
    label->setShadow({1, 0, 0, 1}, {2, 2});
    const Frame shadowed = drawn();
    EXPECT_GT(count(shadowed, true), 20) << "the shadow shows beside the strokes";
    // Down and to the right of the text: nothing of it above or left of the
    // first ink row and column.
    int firstInkRow = 1000, firstRedRow = 1000, firstInkColumn = 1000, firstRedColumn = 1000;
    // The starting value 1000 lies beyond any scanned row or column, so std::min takes the first
    // hit. It would also stay 1000 with no hit at all; the red count above shows that there is
    // something to find.
    for (int y = 20; y < 100; ++y)
        for (int x = 20; x < 420; ++x) {
            const Rgba8 p = shadowed.at(x, y);
            if (p.r > 120 && p.g > 120 && p.b > 120) {
                firstInkRow = std::min(firstInkRow, y);
                firstInkColumn = std::min(firstInkColumn, x);
            }
            if (p.r > 120 && p.g < 60 && p.b < 60) {
                firstRedRow = std::min(firstRedRow, y);
                firstRedColumn = std::min(firstRedColumn, x);
            }
        }
    EXPECT_GT(firstRedRow, firstInkRow);
    EXPECT_GT(firstRedColumn, firstInkColumn);

    label->setShadow(UIColor::clear(), {2, 2});
    EXPECT_EQ(count(drawn(), true), 0) << "a cleared shadow goes";
    // The button checks below compare whole frames against plain black, so the label has to be
    // gone first.
    label->removeFromSuperview();

    // A button: its background image stretched to the frame and its image at
    // half its pixels, centred; both follow the state.
    engine::CCImage* blue = solidImage(8, kBlue);
    engine::CCImage* red = solidImage(40, Rgba8{255, 0, 0, 255});
    engine::CCImage* yellow = solidImage(40, Rgba8{255, 255, 0, 255});
    // The loader captures the bare image pointers, so the images must live as long as a draw may
    // ask for them. Names it doesn't know give null.
    uikit::UIKitOverlay::setImageLoader([=](const std::string& name) {
        return name == "bg.png" ? blue : name == "icon.png" ? red : name == "icon_dn.png" ? yellow : nullptr;
    });
    auto button = std::make_shared<uikit::UIButton>(UIRect{50, 100, 100, 50});
    button->setBackgroundImage("bg.png");
    button->setImage("icon.png");
    button->setImage("icon_dn.png", uikit::UIControlState::Selected);
    window->addSubview(button);
    Frame expected = testsupport::solidFrame(640, 960, Rgba8{0, 0, 0, 255});
    paint(expected, {50, 100, 100, 50}, kBlue);
    // 40 pixels at half size are 20 points. Centred in the 100 x 50 button at (50, 100) that gives
    // x = 50 + (100 - 20) / 2 = 90 and y = 100 + (50 - 20) / 2 = 115.
    paint(expected, {90, 115, 20, 20}, Rgba8{255, 0, 0, 255});
    EXPECT_TRUE(testsupport::framesMatch(drawn(), expected, 2));
    button->setSelected(true);
    // Only the icon is repainted: no background was set for the selected state, and the normal one
    // is expected to stay.
    paint(expected, {90, 115, 20, 20}, Rgba8{255, 255, 0, 255});
    EXPECT_TRUE(testsupport::framesMatch(drawn(), expected, 2));

    // A background stretchable by its caps: the caps keep their size (2 image
    // pixels are 4 on screen), only the one middle row and column stretch.
    engine::CCImage* framed = solidImage(20, Rgba8{255, 0, 0, 255});
    unsigned char* pixels = framed->getData();
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 18; ++x) pixels[(y * 20 + x) * 4 + 1] = 255;  // yellow inside a red frame
    uikit::UIKitOverlay::setImageLoader([=](const std::string& name) { return name == "bg.png" ? framed : nullptr; });
    auto capped = std::make_shared<uikit::UIButton>(UIRect{50, 200, 100, 50});
    capped->setBackgroundImage("bg.png");
    capped->setBackgroundStretchableCaps(2, 2);
    window->addSubview(capped);
    const Frame withCaps = drawn();
    // Stretched whole the frame would be 10 pixels thick at the bottom; with
    // the caps its last 2 image rows stay 4 pixels.
    EXPECT_LT(withCaps.at(250, 401).g, 80) << "the top edge is red";
    EXPECT_GT(withCaps.at(250, 492).g, 200) << "yellow just above the bottom edge";
    EXPECT_LT(withCaps.at(250, 498).g, 80) << "the bottom edge is red";
    capped->removeFromSuperview();
    framed->release();

    window->setVisible(false);
    // The loader is shared by all buttons, and the last lambda holds a pointer to an image this
    // test has released. Handing lookups to the image cache keeps later tests from asking that
    // lambda.
    uikit::UIKitOverlay::setImageLoader(
        [](const std::string& name) { return PelkLocalImageCache::sharedInstance()->imageWithName(name); });
    for (engine::CCImage* image : {blue, red, yellow}) image->release();
}

TEST_F(PelkViews, ToastsGoAfterTheirWholeSecondsAndStandAboveTheBottom)
{
    showWindow();
    auto quick = PelkToast::makeText("快", 999);
    auto slow = PelkToast::makeText("慢", 5000);
    quick->show();
    slow->show();
    // Both toasts were scheduled at the same moment, so a single arming step starts both clocks.
    arm();
    EXPECT_TRUE(quick->isShowing());
    const UIRect f = slow->toastBtn()->frame();
    EXPECT_FLOAT_EQ(f.x + f.width / 2, 160);
    // The toast's centre, not its edge, stands 45 points above the bottom, whatever size the text
    // gives it.
    EXPECT_FLOAT_EQ(f.y + f.height / 2, 480 - 45);
    EXPECT_EQ(slow->toastLabel()->fontSize(), 14);
    EXPECT_TRUE(slow->toastLabel()->isBold());
    step(1.0f / 60);
    EXPECT_FALSE(quick->isShowing()) << "999 ms is 0 whole seconds: the next turn";
    // 1/60 + 4.9 is about 4.92 s, just short of the 5 s; the 0.2 s step after it goes past them.
    step(4.9f);
    EXPECT_TRUE(slow->isShowing());
    step(0.2f);
    EXPECT_FALSE(slow->isShowing());

    // A rotation schedules a second removal; the first removes the toast.
    auto turned = PelkToast::makeText("转", 2000);
    // The test lets go of its own reference below, so this weak pointer shows how long the pending
    // removals keep the toast alive.
    std::weak_ptr<PelkToast> watch = turned;
    turned->show();
    turned.reset();
    arm();
    step(1.0f);
    // Turning the screen one second in schedules another removal two seconds from now, beside the
    // first, which has one second left.
    uikit::UIScreen::setStatusBarOrientation(3);
    arm();
    ASSERT_FALSE(watch.expired()) << "the pending removals keep it";
    EXPECT_FLOAT_EQ(watch.lock()->toastBtn()->center().x, 40);
    EXPECT_FLOAT_EQ(watch.lock()->toastBtn()->rotation(), 3.14159265f / 2);
    // Now 2.1 s for the first removal, which hides the toast, and 1.1 s for the second, which
    // still holds it. The next 1.1 s bring the second to 2.2 s.
    step(1.1f);
    ASSERT_FALSE(watch.expired());
    EXPECT_FALSE(watch.lock()->isShowing());
    step(1.1f);
    EXPECT_TRUE(watch.expired()) << "the second removal did nothing and let go";
}

TEST_F(PelkViews, TheLoadingPanelIsCentredBelowTheBarAndTheDotsLightInTurn)
{
    PelkLoadingView& loading = PelkLoadingView::sharedInstance();
    auto host = std::make_shared<UIView>(UIRect{0, 0, 320, 480});
    loading.showInView(*host, "稍候");
    EXPECT_EQ(loading.frame(), (UIRect{0, 0, 320, 436}));
    // The 80 x 80 panel is centred in the 320 x 436 view: (320 - 80) / 2 = 120 and (436 - 80) / 2
    // = 178.
    EXPECT_EQ(loading.mainView().frame(), (UIRect{120, 178, 80, 80}));
    EXPECT_TRUE(loading.isAnimating());
    EXPECT_EQ(loading.promptLabel().text(), "稍候");
    uikit::UIScreen::setStatusBarOrientation(3);
    // The view that is already showing lays itself out again on the turn, without another
    // showInView(). It leaves 44 points of the height free upright and 32 when turned: 320 - 32 =
    // 288.
    EXPECT_EQ(loading.frame(), (UIRect{0, 0, 480, 288}));
    loading.hide();
    EXPECT_EQ(loading.superview(), nullptr);
    // The loading view is one shared object, so hide() also has to clear the prompt, or the old
    // text would wait for the next user.
    EXPECT_EQ(loading.promptLabel().text(), "");
    EXPECT_FALSE(loading.isAnimating());

    auto dots = PelkCustomDotIndcator::create();
    EXPECT_EQ(dots->frame(), (UIRect{0, 0, 62, 12}));
    std::vector<float> xs;
    for (const auto& dot : dots->indImageArr()) xs.push_back(dot->frame().x);
    // 6 + 14 * i for four dots. The last ends at 48 + 8 = 56, leaving the same margin of 6 in a
    // width of 62.
    EXPECT_EQ(xs, (std::vector<float>{6, 20, 34, 48}));
    dots->startAnimate();
    arm();
    step(0.4f);
    EXPECT_EQ(dots->curIndIndex(), 1);
    EXPECT_EQ(dots->indImageArr()[1]->backgroundColor(), UIColor::orange());
    // Three more ticks after the first make four, and with four dots the index wraps to 0. Single
    // steps are used so that each one is a tick of its own.
    for (int i = 0; i < 3; ++i) step(0.4f);
    EXPECT_EQ(dots->curIndIndex(), 0) << "after the last, the first";
    EXPECT_EQ(dots->indImageArr()[3]->backgroundColor(), UIColor::darkGray());
    dots->stopAnimate();
    step(0.4f);
    EXPECT_EQ(dots->curIndIndex(), 0);
}

TEST_F(PelkViews, WhileTheWindowShowsTapsReachItAndNotTheGame)
{
    // runWithScene() only queues the scene. The first frame makes it current, and only then does
    // the control take part in touches.
    frame();
    int ids[] = {1};
    // Raw touches are in pixels: (320, 480) is the point (160, 240), the middle of the screen and
    // also the middle of the button added below.
    float xs[] = {320};
    float ys[] = {480};
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    view->handleTouchesBegin(1, ids, xs, ys);
    view->handleTouchesEnd(1, ids, xs, ys);
    EXPECT_EQ(control->touches, 1) << "without the window the game gets it";

    showWindow();
    int tapped = 0;
    auto button = std::make_shared<uikit::UIButton>(UIRect{100, 200, 120, 80});
    button->addTouchUpInside([&](uikit::UIButton&) { ++tapped; });
    PelkKeyWindow::sharedInstance()->rootViewController()->view()->addSubview(button);
    frame();
    view->handleTouchesBegin(1, ids, xs, ys);
    view->handleTouchesEnd(1, ids, xs, ys);
    EXPECT_EQ(tapped, 1);
    // Pixel 20 is point 10, left of both the button and the blue box, so only the plain root view
    // is hit.
    float elsewhere[] = {20};
    view->handleTouchesBegin(1, ids, elsewhere, ys);
    view->handleTouchesEnd(1, ids, elsewhere, ys);
    EXPECT_EQ(control->touches, 1) << "a touch on nothing interactive is swallowed";
}

TEST_F(PelkViews, APaymentResultClosesTheWindowOnlyForAFixedAmount)
{
    client::AlertService::shared().clear();
    // In this mode an alert is kept waiting and the test answers it with press(), with nothing
    // drawn.
    client::AlertService::shared().setMode(client::AlertService::Mode::Recording);
    auto parameters = std::make_shared<PelkRechargeParameters>();
    PelkConfig::sharedInstance()->setRechargeParameters(parameters);
    showWindow();

    parameters->setRechargeAmount("0");
    // With the amount "0" the message comes as a toast in the window, and nothing starts the
    // window hiding.
    PelkConfig::sharedInstance()->postPaySuccessNotification("充值成功", false);
    EXPECT_TRUE(PelkKeyWindow::sharedInstance()->isVisible());
    EXPECT_FALSE(PelkKeyWindow::sharedInstance()->isHiding()) << "a chosen amount leaves the centre open";
    EXPECT_NE(PelkKeyWindow::sharedInstance()->window().findViewOfClass("PelkToast"), nullptr);

    parameters->setRechargeAmount("6");
    PelkConfig::sharedInstance()->postPaySuccessNotification("充值成功", true);
    const client::Alert* alert = client::AlertService::shared().waiting();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, "充值提示");
    EXPECT_EQ(alert->message, "充值成功");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"确定"});
    // The alert alone doesn't close the window. Hiding starts when its button is pressed, and the
    // same press empties the recharge amount.
    EXPECT_FALSE(PelkKeyWindow::sharedInstance()->isHiding());
    client::AlertService::shared().press(0);
    EXPECT_TRUE(PelkKeyWindow::sharedInstance()->isHiding());
    EXPECT_EQ(parameters->rechargeAmount(), "");
    // The alert service and the configuration are shared too, and this fixture's TearDown has no
    // call for either, so the test clears them itself.
    client::AlertService::shared().clear();
    PelkConfig::sharedInstance()->resetForTests();
}

/// Records the button an alert was answered with.
struct AnswerRecorder : client::AlertDelegate {
    // Answers are kept as (tag, button index) in order of arrival, so a second answer to the same
    // alert would show up as an extra entry.
    void alertClicked(int tag, int button) override { answers.emplace_back(tag, button); }
    std::vector<std::pair<int, int>> answers;
};

TEST_F(PelkViews, ADrawnAlertCoversEverythingAndAnswersItsTappedButton)
{
    client::AlertService& alerts = client::AlertService::shared();
    alerts.clear();
    // From here on, alerts are shown as drawn views. The test undoes this at its end by taking the
    // presenter away again.
    uikit::UIAlertView::install();
    AnswerRecorder recorder;
    alerts.show("充值提示", "充值成功", {"取消", "确定"}, 7, &recorder);
    ASSERT_EQ(uikit::UIAlertView::shown().size(), 1u);
    uikit::UIAlertView& view = *uikit::UIAlertView::shown()[0];

    const Frame actual = drawn();
    const std::string shot = testsupport::saveFrameForInspection(actual, "sdk-alert");
    std::printf("frame: %s\n", shot.c_str());
    // The scene under a 40 % black veil, the light panel, its rule and texts.
    Frame expected = testsupport::solidFrame(640, 960, Rgba8{0, 96, 0, 194});
    const UIRect panel = view.panel().frame();
    testsupport::paintRoundedPoints(expected, panel, 7, Rgba8{245, 245, 245, 255});
    const Rgba8 light{245, 245, 245, 255};
    const UIRect first = view.buttons()[0]->frame();
    // The rule is the one point above the first button. Button frames are relative to the panel,
    // so the panel's y is added.
    paint(expected, {panel.x, panel.y + first.y - 1, panel.width, 1}, Rgba8{191, 191, 191, 255});
    auto inPanel = [&](UIRect r) { return UIRect{r.x + panel.x, r.y + panel.y, r.width, r.height}; };
    EXPECT_TRUE(maskLabel(actual, expected, inPanel(view.titleLabel().frame()), light));
    EXPECT_TRUE(maskLabel(actual, expected, inPanel(view.messageLabel().frame()), light));
    for (const auto& button : view.buttons()) {
        EXPECT_TRUE(maskLabel(actual, expected, inPanel(button->frame()), light)) << button->currentTitle();
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 2));

    // A tap beside the panel does nothing; one on "确定" answers 1.
    EXPECT_TRUE(uikit::UIKitOverlay::tapAt({5, 5}));
    EXPECT_TRUE(recorder.answers.empty());
    // Worked out before the tap: answering takes the alert off the shown list, and its views
    // shouldn't be asked for anything afterwards.
    const UIRect ok = inPanel(view.buttons()[1]->frame());
    EXPECT_TRUE(uikit::UIKitOverlay::tapAt({ok.x + ok.width / 2, ok.y + ok.height / 2}));
    EXPECT_EQ(recorder.answers, (std::vector<std::pair<int, int>>{{7, 1}}));
    EXPECT_TRUE(uikit::UIAlertView::shown().empty());
    EXPECT_EQ(alerts.waiting(), nullptr);

    alerts.setPresenter(nullptr);
    alerts.setMode(client::AlertService::Mode::Recording);
    alerts.clear();
}

TEST_F(PelkViews, FrameAndAlphaAnimationsRunOnTheEngineClockAndCompleteOnce)
{
    auto view = std::make_shared<UIView>(UIRect{0, 0, 100, 40});
    std::vector<bool> ends;
    auto animation = uikit::UIViewAnimation::animate(view, 0.4f, UIRect{100, 200, 100, 40}, 0.0f,
                                                     [&](bool finished) { ends.push_back(finished); });
    arm();
    step(0.1f);
    // A quarter of the 0.4 s has passed and the change is linear: x = 100 / 4 = 25, y = 200 / 4 =
    // 50, alpha = 1 - 0.25 = 0.75.
    EXPECT_EQ(view->frame(), (UIRect{25, 50, 100, 40}));
    EXPECT_FLOAT_EQ(view->alpha(), 0.75f);
    step(0.3f);
    EXPECT_EQ(view->frame(), (UIRect{100, 200, 100, 40}));
    EXPECT_FLOAT_EQ(view->alpha(), 0.0f);
    EXPECT_EQ(ends, std::vector<bool>{true});
    step(0.1f);
    EXPECT_EQ(ends, std::vector<bool>{true}) << "once";

    std::weak_ptr<uikit::UIViewAnimation> watch;
    {
        // Starts where the first animation ended, at (100, 200), and gives no alpha target. The
        // inner scope drops the test's own handle, so the weak pointer can show that nothing else
        // holds it.
        auto stopped = uikit::UIViewAnimation::animate(view, 1.0f, UIRect{0, 0, 100, 40}, std::nullopt,
                                                       [&](bool finished) { ends.push_back(finished); });
        watch = stopped;
        arm();
        step(0.5f);
        EXPECT_EQ(view->frame(), (UIRect{50, 100, 100, 40}));
        // Cancelling halfway leaves the view at (50, 100) and reports false through the same
        // callback that reports true at a normal end.
        stopped->cancel();
    }
    EXPECT_EQ(ends, (std::vector<bool>{true, false}));
    step(0.5f);
    EXPECT_EQ(view->frame(), (UIRect{50, 100, 100, 40})) << "a cancelled animation moves nothing";
    EXPECT_TRUE(watch.expired()) << "nothing holds a finished animation";
}

TEST_F(PelkViews, TheTextMessageComposerIsDrawnOverEverythingAndSendsThroughItsSender)
{
    std::vector<std::pair<std::vector<std::string>, std::string>> handed;
    std::function<void(bool)> answer;
    uikit::UIMessageComposeView::setSender(
        [&](const std::vector<std::string>& recipients, const std::string& body, std::function<void(bool)> done) {
            handed.emplace_back(recipients, body);
            // The completion callback is put aside instead of being called, so the test decides
            // when the answer comes and can look at the waiting state.
            answer = std::move(done);
        });
    std::vector<int> results;
    uikit::UIMessageComposeView composer({"10660001", "10660002"}, "第7服 ，邀请码s2zzzz，一起来冒险吧！",
                                         [&](int result) { results.push_back(result); });
    showWindow();
    composer.present();

    const Frame actual = drawn();
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, "text-message-composer").c_str());
    // A white screen over the SDK window, its light bar, the rule under the
    // recipients; the title, the buttons' titles, the recipients and the
    // body masked after checking they hold ink.
    Frame expected = testsupport::solidFrame(640, 960, kWhite);
    const Rgba8 bar{247, 247, 247, 255};
    paint(expected, {0, 0, 320, 60}, bar);
    paint(expected, {0, 100, 320, 1}, Rgba8{204, 204, 204, 255});
    uikit::UIWindow& window = composer.window();
    // The fixed places 1, 4 and 7 are used below for views that are reached only by their order.
    // The count is asserted first so that those indices exist.
    ASSERT_EQ(window.subviews().size(), 8u);
    EXPECT_TRUE(maskLabel(actual, expected, window.subviews()[1]->frame(), bar)) << "新信息";
    EXPECT_TRUE(maskLabel(actual, expected, composer.cancelButton().frame(), bar)) << "取消";
    EXPECT_TRUE(maskLabel(actual, expected, composer.sendButton().frame(), bar)) << "发送";
    EXPECT_TRUE(maskLabel(actual, expected, window.subviews()[4]->frame(), kWhite)) << "收件人：";
    EXPECT_TRUE(maskLabel(actual, expected, composer.recipientsField().frame(), kWhite)) << "the recipients";
    EXPECT_TRUE(maskLabel(actual, expected, window.subviews()[7]->frame(), kWhite)) << "the body";
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 2));

    // "发送" hands the message on and holds both buttons until the answer.
    const UIRect send = composer.sendButton().frame();
    EXPECT_TRUE(uikit::UIKitOverlay::tapAt({send.x + send.width / 2, send.y + send.height / 2}));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, (std::vector<std::string>{"10660001", "10660002"}));
    EXPECT_EQ(handed[0].second, "第7服 ，邀请码s2zzzz，一起来冒险吧！");
    EXPECT_TRUE(composer.isSending());
    EXPECT_FALSE(composer.sendButton().isEnabled());
    const UIRect cancel = composer.cancelButton().frame();
    uikit::UIKitOverlay::tapAt({cancel.x + cancel.width / 2, cancel.y + cancel.height / 2});
    EXPECT_TRUE(results.empty()) << "取消 waits for the answer";
    answer(true);
    EXPECT_EQ(results, std::vector<int>{uikit::UIMessageComposeView::Sent});
    // A late second answer is ignored: the result list still has the one entry from the first.
    answer(false);
    EXPECT_EQ(results.size(), 1u) << "one result";

    // The player changes the recipients: what the field holds is handed on.
    composer.present();
    // Mixes a full-width comma, an enumeration comma, a space and a trailing comma. Three numbers
    // are expected: the space is trimmed, and the end gives no empty recipient.
    composer.recipientsField().setText("13800000000，10086、 +8613912345678,");
    EXPECT_TRUE(uikit::UIKitOverlay::tapAt({send.x + send.width / 2, send.y + send.height / 2}));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1].first, (std::vector<std::string>{"13800000000", "10086", "+8613912345678"}));
    answer(false);
    EXPECT_EQ(results.back(), uikit::UIMessageComposeView::Failed);

    // Presented again: "取消" reports cancelled and nothing is handed on.
    composer.present();
    EXPECT_TRUE(uikit::UIKitOverlay::tapAt({cancel.x + cancel.width / 2, cancel.y + cancel.height / 2}));
    EXPECT_EQ(results.back(), uikit::UIMessageComposeView::Cancelled);
    EXPECT_EQ(handed.size(), 2u);
    composer.dismiss();
    // The sender captures this test's local variables by reference, so it has to be taken away
    // before they go out of scope.
    uikit::UIMessageComposeView::setSender(nullptr);
}

}  // namespace
