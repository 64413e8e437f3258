// The recharge centre's channel chooser against a scripted SDK server on
// loopback: the request, the reply's outcomes, the buttons and their
// layout, the SIM check, the close alert and a headless screenshot.

#include "ViewControllers/RechargeCenter/PelkChooseRechargeTypeViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "AlertService.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "PelkFixture.h"
#include "PelkRechargeFixture.h"
#include "PelkRechargeParameters.h"
#include "UIKitOverlay.h"
#include "UIScreen.h"
#include "UIWindow/PelkNavigationController.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/DirectorGLTest.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LogCapture.h"

namespace {

using pelktest::decodeForm;
using pelktest::jsonReply;
using testsupport::Frame;
using testsupport::Rgba8;
using uikit::UIRect;
using uikit::UIView;
using Names = std::vector<std::string>;

using pelktest::toastTexts;

// Opens the channel chooser on a canned JSON reply, with an amount in some tests, and checks what
// the reply leads to: buttons, help text, toasts and alerts. The SDK window, user, settings and
// alerts are shared singletons, so a test that opens several screens resets them in between.
// Layout tests compute frames from the screen width and the button size. The screenshot tests
// paint the expected frame from plain colours and copy the text areas over from the drawn one,
// after checking that something is drawn there.
const char* const kNetworkFailure = "网络连接失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!";

class PelkChooser : public pelktest::RechargeScreenTest {
protected:
    /// Copies the pixels of a text area (points, `scale` pixels each, from
    /// row `top`) into the expected frame after checking some are far from
    /// white (ink).
    static bool maskOnWhite(const Frame& actual, Frame& expected, const UIRect& r, float scale, float top)
    {
        // Everything inside the area is copied from the actual frame and will match later, so this
        // count is the only check made on the text itself.
        int ink = 0;
        // The edges round outwards, so pixels that the area covers only in part are copied too.
        // The right and bottom ends stop at the 640 x 960 frame.
        const int x0 = static_cast<int>(std::floor(r.x * scale));
        const int x1 = std::min(640, static_cast<int>(std::ceil((r.x + r.width) * scale)));
        const int y0 = static_cast<int>(std::floor(top + r.y * scale));
        const int y1 = std::min(960, static_cast<int>(std::ceil(top + (r.y + r.height) * scale)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgba8 p = actual.at(x, y);
                // The distance from white is summed over the three channels: a grey of 225 gives
                // 90 and is not ink, while the help's orange FF6600 gives 0 + 153 + 255 = 408 and
                // is.
                if (std::abs(p.r - 255) + std::abs(p.g - 255) + std::abs(p.b - 255) > 90) ++ink;
                testsupport::fillRect(expected, x, y, 1, 1, p);
            }
        return ink > 0;
    }
};

// A successful reply with one channel each of types 0 to 4. The raw string keeps the backslashes,
// which JSON needs before the quotes inside the description.
const char* const kFiveChannels =
    R"({"codes":[0],"tel":"400-1","payServerDesc":"<font color=\"#FF6600\">充值帮助：</font><br/>一般1-10分钟到账。",
        "paies":[{"type":0,"desc":"A"},{"type":1,"desc":"B"},{"type":2,"desc":"C"},{"type":3,"desc":"D"},
                 {"type":4,"desc":"E"}]})";

TEST_F(PelkChooser, OpensInTheSdkWindowWithItsBarAndAsksForTheGameServersChannels)
{
    PelkChooseRechargeTypeViewController& screen = open(kFiveChannels);
    PelkNavigationController* navigation = PelkKeyWindow::sharedInstance()->navigationController();
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(&navigation->topViewController(), &screen);
    ASSERT_NE(screen.leftBarItem(), nullptr);
    EXPECT_EQ(screen.leftBarItem()->frame(), (UIRect{5, 12, 27, 20}));
    EXPECT_EQ(static_cast<uikit::UIButton&>(*screen.leftBarItem()).currentImage(), "pelk_return.png");
    EXPECT_EQ(screen.titleView()->frame(), (UIRect{110, 7, 100, 30}));
    EXPECT_EQ(static_cast<uikit::UIImageView&>(*screen.titleView()).imageName(), "pelk_logo.png");

    ASSERT_EQ(server.requests().size() > 0, true);
    std::vector<std::pair<std::string, std::string>> form;
    // Requests to other paths are passed over. The comparison below takes in the whole form, so an
    // additional field would fail it as well as a wrong server id.
    for (const auto& request : server.requests())
        if (request.path() == "/iossrv/gpl.do") form = decodeForm(request.body);
    EXPECT_EQ(form, (std::vector<std::pair<std::string, std::string>>{{"serverId", "s1"}}));
    EXPECT_EQ(screen.contactTel(), "400-1");
}

TEST_F(PelkChooser, AFailedListToastsAndBuildsNothingWhileTheLastCodeDecides)
{
    // The flag tells whether the list is accepted. Codes 0,1 fail and 1,0 pass, so neither the
    // first code nor the mere presence of a 0 is enough; a reply without codes fails like a bad
    // one.
    const std::pair<const char*, bool> cases[] = {
        {R"({"codes":[1]})", false},
        {R"({"codes":[0,1]})", false},
        {R"({"nocodes":true})", false},
        {R"({"codes":[1,0],"paies":[{"type":0}]})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        PelkChooseRechargeTypeViewController& screen = open(c.first);
        EXPECT_FALSE(screen.isWaiting()) << "the overlay goes";
        if (c.second) {
            EXPECT_EQ(buttonTags(screen), std::vector<int>{0});
            EXPECT_TRUE(toastTexts().empty());
        } else {
            EXPECT_TRUE(screen.rechargeTypeBtns().empty());
            EXPECT_EQ(toastTexts(), Names{kNetworkFailure});
        }
        // The reset clears the SDK's shared state, so the signed-in user and the project are set
        // again before the next case opens its screen.
        pelktest::resetSdkForTests();
        PelkUserService::sharedInstance()->setUserName("payer_01");
        PelkUserService::sharedInstance()->setIsLogin(true);
        PelkPlatform::defaultPlatform()->setaProject(pelktest::testProject());
    }
}

TEST_F(PelkChooser, NoChannelShowsTheFixedHelpAndOnlyTextMessagesShowNoToast)
{
    testsupport::LogCapture log;
    // Debug mode has to be on before the screen opens, because the reply is logged when it
    // arrives.
    PelkConfig::sharedInstance()->setDebugMode(true);
    PelkChooseRechargeTypeViewController& screen = open(R"({"codes":[0],"paies":[],"payServerDesc":"x"})");
    // The code reports success, so this is not the network failure: an empty list has its own
    // sentence, shown both as a toast and in the help.
    EXPECT_EQ(toastTexts(), Names{"未能获取到可用的支付通道"});
    EXPECT_NE(screen.rechargeInfoWebView().plainText().find("未能获取到可用的支付通道"), std::string::npos);
    EXPECT_NE(screen.rechargeInfoWebView().plainText().find("充值帮助："), std::string::npos);
    EXPECT_TRUE(screen.rechargeTypeBtns().empty());
    EXPECT_TRUE(log.contains("收到的支付列表结果:")) << "debug mode logs the reply";
}

TEST_F(PelkChooser, OnlyTextMessageChannelsLeaveTheHelpAlone)
{
    // Type 5 gets no button, but the list is not empty, so the toast for a missing channel stays
    // away and the reply's own description is shown.
    PelkChooseRechargeTypeViewController& screen =
        open(R"({"codes":[0],"paies":[{"type":5},{"type":5}],"payServerDesc":"只有帮助"})");
    EXPECT_TRUE(toastTexts().empty());
    EXPECT_TRUE(screen.rechargeTypeBtns().empty());
    EXPECT_EQ(screen.rechargeInfoWebView().plainText(), "只有帮助\n");
}

TEST_F(PelkChooser, TheAmountFiltersTheCardsAndTheButtonsCarryTheirTypesTitlesAndIcons)
{
    // Amounts with the types that remain. No amount keeps all five, 10 drops type 3, 40 drops
    // types 3 and 4, and 30 keeps both. Types 0 to 2 stay in each case.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"", {0, 1, 2, 3, 4}}, {"10", {0, 1, 2, 4}}, {"40", {0, 1, 2}}, {"30", {0, 1, 2, 3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        PelkChooseRechargeTypeViewController& screen = open(kFiveChannels, c.first);
        EXPECT_EQ(buttonTags(screen), c.second);
        // Clears the shared window, so the next case does not open on top of this screen.
        PelkKeyWindow::sharedInstance()->resetForTests();
    }
    PelkChooseRechargeTypeViewController& screen =
        open(R"({"codes":[0],"paies":[{"type":4},{"type":9}],"payServerDesc":""})");
    ASSERT_EQ(screen.rechargeTypeBtns().size(), 2u);
    uikit::UIButton& card = *screen.rechargeTypeBtns()[0];
    EXPECT_EQ(card.currentTitle(), "移动充值卡");
    EXPECT_EQ(card.currentBackgroundImage(), "pelk_recharge_type_btn_normal.png");
    ASSERT_NE(card.findViewOfClass("UIImageView"), nullptr);
    EXPECT_EQ(static_cast<uikit::UIImageView*>(card.findViewOfClass("UIImageView"))->imageName(),
              "pelk_recharge_s_yd.png");
    EXPECT_EQ(card.findViewOfClass("UIImageView")->frame(), (UIRect{8, 8, 19, 19}));
    // A type the client does not know still gets its button, with an empty title and no icon,
    // instead of being left out.
    uikit::UIButton& unknown = *screen.rechargeTypeBtns()[1];
    EXPECT_EQ(unknown.currentTitle(), "");
    EXPECT_EQ(unknown.findViewOfClass("UIImageView"), nullptr) << "no icon for a type outside 0 to 5";
}

TEST_F(PelkChooser, FiveButtonsInPortraitMakeThreeRowsAboveTheHelp)
{
    PelkChooseRechargeTypeViewController& screen = open(kFiveChannels);
    ASSERT_EQ(screen.rechargeTypeBtns().size(), 5u);
    // Two 150-wide buttons leave 20 of the 320 points, split into three equal gaps: left, middle
    // and right.
    const float m = 20.0f / 3;
    for (size_t i = 0; i < 5; ++i) {
        const UIRect f = screen.rechargeTypeBtns()[i]->frame();
        // Buttons fill row by row: i % 2 is the column and i / 2 the row. Button 3 lands at x 6.67
        // + 156.67 = 163.33 and y 10 + 48 = 58, where 48 is the height of 38 plus a gap of 10.
        EXPECT_NEAR(f.x, m + static_cast<float>(i % 2) * (150 + m), 0.01) << i;
        EXPECT_EQ(f.y, 10 + 48 * static_cast<float>(i / 2)) << i;
        EXPECT_EQ(f.width, 150);
        EXPECT_EQ(f.height, 38);
        EXPECT_FALSE(screen.rechargeTypeBtns()[i]->isHidden());
    }
    const UIRect help = screen.rechargeInfoWebView().frame();
    EXPECT_NEAR(help.x, m, 0.01);
    // Five buttons take three rows, so the help starts at 10 + 3 x 48 = 154.
    EXPECT_EQ(help.y, 154);
    EXPECT_NEAR(help.width, 320 - 2 * m, 0.01);
    EXPECT_GT(help.height, 0);
    EXPECT_EQ(help.height, screen.rechargeInfoWebView().fittedHeight());
    // The scrolled content ends 10 below the help, whose height follows its text.
    EXPECT_EQ(screen.contentHeight(), 154 + help.height + 10);

    // Turned to landscape: three columns once the help has loaded again.
    uikit::UIScreen::setStatusBarOrientation(3);
    // Three columns leave 30 of 480 points for four gaps of 7.5. Button 4 is then second in the
    // second row, at x 165 and y 58, and the help moves up to 106 because two rows are enough.
    const float lm = (480 - 3 * 150) / 4.0f;
    EXPECT_NEAR(screen.rechargeTypeBtns()[4]->frame().x, lm + (150 + lm), 0.01);
    EXPECT_EQ(screen.rechargeTypeBtns()[4]->frame().y, 58);
    EXPECT_EQ(screen.rechargeInfoWebView().frame().y, 10 + 48 * 2);
}

TEST_F(PelkChooser, TheTextMessageChannelNeedsASimCard)
{
    PelkChooseRechargeTypeViewController& screen = open(kFiveChannels);
    // The card is taken away after the screen has opened, so the check has to happen when the
    // channel is chosen.
    client::ClientSettings::shared().sdkSimCardPresent = false;
    // Called directly because type 5 has no button that could be tapped.
    screen.segueToRechargeView(5);
    EXPECT_EQ(toastTexts(),
              Names{"手机没有插入SIM卡，无法使用话费支付，请选择其它支付方式，如需帮助请联系客服!"});
    EXPECT_EQ(PelkKeyWindow::sharedInstance()->rootViewController(), &screen) << "nothing opens";
}

TEST_F(PelkChooser, TheReturnButtonAsksBeforeClosingTheSdkWindow)
{
    PelkChooseRechargeTypeViewController& screen = open(kFiveChannels);
    client::AlertService& alerts = client::AlertService::shared();
    static_cast<uikit::UIButton&>(*screen.leftBarItem()).touchEnded({}, true);
    ASSERT_NE(alerts.waiting(), nullptr);
    EXPECT_EQ(alerts.waiting()->title, "提示");
    EXPECT_EQ(alerts.waiting()->message, "确认退出?");
    EXPECT_EQ(alerts.waiting()->buttons, (Names{"取消", "确定"}));
    // Buttons are pressed by their index in the list above: 0 cancels and 1 confirms. Cancelling
    // uses up the alert, so the return button is tapped again for the second answer.
    ASSERT_TRUE(alerts.press(0));
    EXPECT_TRUE(PelkKeyWindow::sharedInstance()->isVisible()) << "取消 keeps the screen";
    EXPECT_FALSE(PelkKeyWindow::sharedInstance()->isHiding());

    static_cast<uikit::UIButton&>(*screen.leftBarItem()).touchEnded({}, true);
    ASSERT_TRUE(alerts.press(1));
    // The window leaves by sliding, so right after the press it is hiding, not yet gone.
    EXPECT_TRUE(PelkKeyWindow::sharedInstance()->isHiding()) << "确定 slides the SDK window out";
}

TEST_F(PelkChooser, ScreenshotOfFourChannelsAndTheirHelp)
{
    PelkChooseRechargeTypeViewController& screen = open(
        R"({"codes":[0],"payServerDesc":"<font color=\"#FF6600\">充值帮助：</font><br/>一般1-10分钟到账。",
            "paies":[{"type":0},{"type":1},{"type":3},{"type":4}]})",
        "30");
    ASSERT_EQ(screen.rechargeTypeBtns().size(), 4u);
    Frame actual = drawn();
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, "sdk-recharge-chooser").c_str());
    // Every fourth byte is a pixel's alpha. It is set to opaque so that the comparison is about
    // colour alone.
    for (size_t i = 3; i < actual.pixels.size(); i += 4) actual.pixels[i] = 255;

    // The test bundle has no SDK images: the bar shows the scene under it,
    // the screen is white, the titles and the help text are masked after
    // checking they hold ink.
    const Rgba8 white{255, 255, 255, 255};
    Frame expected = testsupport::solidFrame(640, 960, white);
    // The bar is 44 points high, which is 88 pixels at 2 pixels a point; the green is the scene
    // behind it.
    testsupport::fillRect(expected, 0, 0, 640, 88, Rgba8{0, 160, 0, 255});
    auto mask = [&](const UIRect& r) { return maskOnWhite(actual, expected, r, 2, 0); };
    // Masking has to come before the comparison: until then the expected frame is plain white
    // where the titles and the help stand.
    for (const auto& button : screen.rechargeTypeBtns())
        EXPECT_TRUE(mask(button->frameInWindow())) << button->currentTitle();
    EXPECT_TRUE(mask(screen.rechargeInfoWebView().frameInWindow())) << "the help text";
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(PelkChooser, OnAPadTheChooserTakesItsPadFramesAndFillsTheScreen)
{
    client::ClientSettings& settings = client::ClientSettings::shared();
    // The screen reads its size and idiom from these settings, so they are set before it opens.
    settings.sdkScreenWidth = 768;
    settings.sdkScreenHeight = 1024;
    settings.sdkIdiom = "pad";
    ASSERT_TRUE(uikit::UIScreen::isPad());
    PelkChooseRechargeTypeViewController& screen = open(
        R"({"codes":[0],"payServerDesc":"<font color=\"#FF6600\">充值帮助：</font><br/>一般1-10分钟到账。",
            "paies":[{"type":0},{"type":1},{"type":3},{"type":4}]})",
        "30");
    ASSERT_EQ(screen.rechargeTypeBtns().size(), 4u);
    EXPECT_EQ(screen.titleView()->frame().width, 122);
    EXPECT_EQ(screen.titleView()->frame().height, 36);
    // 282 x 68 buttons, 20 apart, in two columns with the margin (768 - 2 x 282) / 3 = 68.
    for (size_t i = 0; i < 4; ++i) {
        const uikit::UIButton& button = *screen.rechargeTypeBtns()[i];
        // The steps follow from the sizes: 282 + 68 = 350 across and 68 + 20 = 88 down. Button 3
        // therefore stands at 418, 108.
        EXPECT_EQ(button.frame(), (UIRect{68 + 350 * static_cast<float>(i % 2), 20 + 88 * static_cast<float>(i / 2),
                                          282, 68}))
            << i;
        EXPECT_EQ(const_cast<uikit::UIButton&>(button).titleLabel().fontSize(), 32) << i;
        ASSERT_FALSE(button.subviews().empty()) << i;
        // The icon is the last subview and is centred in the height: (68 - 36) / 2 = 16.
        EXPECT_EQ(button.subviews().back()->frame(), (UIRect{10, 16, 36, 36})) << "the icon of " << i;
    }
    const UIRect help = screen.rechargeInfoWebView().frame();
    EXPECT_EQ(help.x, 68);
    // Two rows of 88 below the top margin of 20 make 196.
    EXPECT_EQ(help.y, 196);
    EXPECT_EQ(help.width, 768 - 2 * 68);
    EXPECT_EQ(screen.contentHeight(), 196 + help.height + 10);

    // In landscape: three columns, (1024 - 3 x 282) / 4 = 44.5 apart.
    uikit::UIScreen::setStatusBarOrientation(3);
    // A column is 282 + 44.5 = 326.5 wide. The third button moves up into the first row and the
    // fourth starts the second, at y 20 + 88 = 108.
    EXPECT_EQ(screen.rechargeTypeBtns()[2]->frame(), (UIRect{44.5f + 2 * 326.5f, 20, 282, 68}));
    EXPECT_EQ(screen.rechargeTypeBtns()[3]->frame(), (UIRect{44.5f, 108, 282, 68}));
    // Back to portrait before drawing, since the expected frame is worked out for a screen 768
    // wide and 1024 high.
    uikit::UIScreen::setStatusBarOrientation(1);

    // The whole pad screen drawn into the 640-wide frame, a point 640 / 768
    // pixels, standing on the frame's bottom edge: the scene shows above it
    // and through the bar.
    Frame actual = drawn();
    std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, "sdk-recharge-chooser-pad").c_str());
    for (size_t i = 3; i < actual.pixels.size(); i += 4) actual.pixels[i] = 255;
    const float k = 640.0f / 768.0f;
    // At 640 / 768 the screen is 853.33 pixels high, so it starts at 106.67. The bar ends 36.67
    // further down, at 143.33: rows 0 to 142 are plain green and row 143 is the blended one.
    const float top = 960 - 1024 * k;
    const Rgba8 white{255, 255, 255, 255};
    Frame expected = testsupport::solidFrame(640, 960, white);
    const int barBottom = static_cast<int>(std::floor(top + 44 * k));
    testsupport::fillRect(expected, 0, 0, 640, barBottom, Rgba8{0, 160, 0, 255});
    // The row where the bar's edge falls inside a pixel blends: taken as drawn.
    for (int x = 0; x < 640; ++x) testsupport::fillRect(expected, x, barBottom, 1, 1, actual.at(x, barBottom));
    // The same scale and offset turn window points into frame pixels, so the masks land on the
    // shifted and shrunken screen.
    auto mask = [&](const UIRect& r) { return maskOnWhite(actual, expected, r, k, top); };
    for (const auto& button : screen.rechargeTypeBtns())
        EXPECT_TRUE(mask(button->frameInWindow())) << button->currentTitle();
    EXPECT_TRUE(mask(screen.rechargeInfoWebView().frameInWindow())) << "the help text";
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
