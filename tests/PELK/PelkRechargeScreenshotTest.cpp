// Headless screenshots of the recharge centre's screens after the chooser:
// the Alipay form with a fixed amount, the China Mobile card form, the
// picker over a China Unicom card form, the web page with its loading view,
// the text-message form with its boxes and its confirmation screen. The test
// bundle has no SDK images, so the frames are painted from the screens'
// frames and colours; text areas are checked for ink, then masked.

#include <gtest/gtest.h>

#include <cmath>

#include "PelkRechargeFixture.h"
#include "RoundedRectPaint.h"
#include "UIWindow/PelkNavigationController.h"
#include "ViewControllers/RechargeCenter/PelkRechargeViewController.h"
#include "ViewControllers/RechargeCenter/PelkSMSChannelViewController.h"
#include "ViewControllers/RechargeCenter/PelkWebRechargeViewController.h"
#include "Views/PelkAmountPickerView.h"
#include "Views/PelkLoadingView.h"

namespace {

using pelktest::jsonReply;
using testsupport::Frame;
using testsupport::Rgba8;
using uikit::UIRect;

// Draws one frame of a screen and compares it with a frame painted from that screen's own
// geometry. A test pushes the screen over the chooser, shoots it, paints background, rule and
// buttons into the expected frame, and then masks the texts, which copies their pixels from the
// shot once ink is found. A shape has to be painted before the text on it is masked, or the paint
// would cover the copied pixels. Views measure in points and frames in pixels, two to a point, so
// 320 by 480 points give 640 by 960. Colours are rounded to bytes here and made opaque.
Rgba8 rgba(const uikit::UIColor& c)
{
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// Has to equal the colour layer that the fixture's SetUp puts into the scene, since that layer is
// what shows through the bar.
const Rgba8 kScene{0, 160, 0, 255};

// Holds the steps the screenshot tests share. paint, mask and paintForm change the expected frame
// in place, so the order in which a test calls them counts.
class PelkRechargeScreens : public pelktest::RechargeScreenTest {
protected:
    static PelkNavigationController& navigation() { return *PelkKeyWindow::sharedInstance()->navigationController(); }

    /// The chooser with a screen pushed over it, settled.
    template <typename Screen>
    Screen& push(std::unique_ptr<Screen> screen, const std::string& amount = "")
    {
        // The screen is pushed directly, not by a button, so a test chooses its constructor
        // arguments. The amount still goes in with the chooser's parameters, as it does when the
        // game opens it.
        open(R"({"codes":[0],"paies":[{"type":0}],"payServerDesc":""})", amount);
        // Taken before the move, which leaves the pointer empty; the screen itself stays where it
        // is, owned by the navigation stack.
        Screen& shown = *screen;
        navigation().pushViewController(std::move(screen), false);
        settle();
        return shown;
    }

    Frame shoot(const char* name)
    {
        Frame actual = drawn();
        std::printf("frame: %s\n", testsupport::saveFrameForInspection(actual, name).c_str());
        // Sets the alpha byte of each pixel to 255, because the expected frames are opaque and
        // only the colours are to be compared. The file is saved before this and keeps the alpha
        // as drawn.
        for (size_t i = 3; i < actual.pixels.size(); i += 4) actual.pixels[i] = 255;
        return actual;
    }

    /// The frame of a screen under the bar (the scene shows through the bar).
    static Frame screenOf(Rgba8 background)
    {
        Frame expected = testsupport::solidFrame(640, 960, background);
        testsupport::fillRect(expected, 0, 0, 640, 88, kScene);
        return expected;
    }

    static void paint(Frame& expected, const UIRect& r, Rgba8 colour)
    {
        // Position and size are doubled and rounded separately: a rule 1 point high becomes 2
        // pixels, and a y of 10.25 becomes 20.5 and so row 21.
        testsupport::fillRect(expected, static_cast<int>(std::lround(r.x * 2)), static_cast<int>(std::lround(r.y * 2)),
                              static_cast<int>(std::lround(r.width * 2)), static_cast<int>(std::lround(r.height * 2)),
                              colour);
    }

    /// Copies the actual pixels of a text area into the expected frame after
    /// checking that some differ from what was expected there (ink).
    static bool mask(const Frame& actual, Frame& expected, const UIRect& r)
    {
        int ink = 0;
        // The far edges are rounded up and the near ones down, so glyph pixels on a fractional
        // border are included; the limits keep the loops inside the frame.
        const int x1 = std::min(640, static_cast<int>(std::ceil((r.x + r.width) * 2)));
        const int y1 = std::min(960, static_cast<int>(std::ceil((r.y + r.height) * 2)));
        for (int y = std::max(0, static_cast<int>(r.y * 2)); y < y1; ++y)
            for (int x = std::max(0, static_cast<int>(r.x * 2)); x < x1; ++x) {
                const Rgba8 p = actual.at(x, y), e = expected.at(x, y);
                // The three colour differences are added up: 30 in each makes 90 and is not ink,
                // 31 in each makes 93 and is. The expected pixel has been read before the next
                // line overwrites it, so the area must already hold its background, or bare
                // background would count as ink.
                if (std::abs(p.r - e.r) + std::abs(p.g - e.g) + std::abs(p.b - e.b) > 90) ++ink;
                testsupport::fillRect(expected, x, y, 1, 1, p);
            }
        return ink > 0;
    }

    /// The form's own colours: background, buttons, rule; its texts masked.
    static void paintForm(PelkRechargeViewController& form, const Frame& actual, Frame& expected)
    {
        // Both buttons are painted before any mask, because their titles are compared with the
        // button's colour to find ink.
        testsupport::paintRoundedPoints(expected, form.btnRecharge().frameInWindow(), 8,
                                        rgba({0.957f, 0.522f, 0.137f, 1}));
        testsupport::paintRoundedPoints(expected, form.btnBack().frameInWindow(), 8, rgba(uikit::UIColor::darkGray()));
        EXPECT_TRUE(mask(actual, expected, form.labelrechargeChoice().frameInWindow())) << "the banner";
        EXPECT_TRUE(mask(actual, expected, form.btnRecharge().titleLabel().frameInWindow())) << "确 定";
        EXPECT_TRUE(mask(actual, expected, form.btnBack().titleLabel().frameInWindow())) << "取 消";
        for (int row = 0; row < 3; ++row) {
            // A form with fewer rows hides the rest; a hidden row draws nothing and would fail the
            // ink check.
            if (form.rechargePromptLabel(row).isHidden()) continue;
            EXPECT_TRUE(mask(actual, expected, form.rechargePromptLabel(row).frameInWindow())) << row;
            if (!form.rechargeTextField(row).isHidden()) {
                EXPECT_TRUE(mask(actual, expected, form.rechargeTextField(row).frameInWindow())) << row;
            }
        }
        // An empty description leaves no ink, so it is only checked when there is text.
        if (!form.rechargeInfoWebView().plainText().empty()) {
            EXPECT_TRUE(mask(actual, expected, form.rechargeInfoWebView().frameInWindow())) << "the description";
        }
    }

    // 0.996 * 255 is 253.98, which rounds to 254, just short of the white behind the web page.
    const Rgba8 kFormBackground = rgba({0.996f, 0.996f, 0.996f, 1});
};

TEST_F(PelkRechargeScreens, TheAlipayFormWithTheGamesFixedAmount)
{
    PelkRechargeViewController& form = push(
        std::make_unique<PelkRechargeViewController>(0, "", "<font color=\"#FF6600\">支付宝网页支付，即时到账。</font>"),
        "30");
    ASSERT_EQ(form.rechargeTextField(0).text(), "30");
    const Frame actual = shoot("sdk-recharge-form-alipay");
    Frame expected = screenOf(kFormBackground);
    UIRect rule = form.scrollView().frameInWindow();
    // The rule is placed from the button: 50 points below its top edge and 10 points in from each
    // side of the scroll view.
    rule = {rule.x + 10, form.btnRecharge().frameInWindow().y + 50, rule.width - 20, 1};
    paint(expected, rule, rgba({0.86f, 0.88f, 0.86f, 1}));
    paintForm(form, actual, expected);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(PelkRechargeScreens, TheChinaMobileCardForm)
{
    PelkRechargeViewController& form =
        push(std::make_unique<PelkRechargeViewController>(4, "", "<font color=\"#FF6600\">移动充值卡</font>"));
    // Only the number is filled in. The password row must still show ink, which its placeholder
    // gives.
    form.rechargeTextField(0).setText("12345678901234567");
    const Frame actual = shoot("sdk-recharge-form-card");
    Frame expected = screenOf(kFormBackground);
    UIRect rule = form.scrollView().frameInWindow();
    paint(expected, {rule.x + 10, form.btnRecharge().frameInWindow().y + 50, rule.width - 20, 1},
          rgba({0.86f, 0.88f, 0.86f, 1}));
    paintForm(form, actual, expected);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(PelkRechargeScreens, ThePickerOverAChinaUnicomCardForm)
{
    PelkRechargeViewController& form = push(std::make_unique<PelkRechargeViewController>(3, "", ""));
    form.showAmountPicker();
    ASSERT_NE(form.amountPicker(), nullptr);
    const Frame actual = shoot("sdk-recharge-picker");
    // Under the half-dark veil, everything below the bar is half as bright.
    Frame expected = screenOf(Rgba8{127, 127, 127, 255});
    // Halves whole bytes and drops the remainder: the button's 0.522 green is 133 and becomes 66.
    auto half = [](Rgba8 c) { return Rgba8{static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
                                            static_cast<uint8_t>(c.b / 2), 255}; };
    testsupport::paintRoundedPoints(expected, form.btnRecharge().frameInWindow(), 8,
                                    half(rgba({0.957f, 0.522f, 0.137f, 1})));
    testsupport::paintRoundedPoints(expected, form.btnBack().frameInWindow(), 8, half(rgba(uikit::UIColor::darkGray())));
    UIRect rule = form.scrollView().frameInWindow();
    paint(expected, {rule.x + 10, form.btnRecharge().frameInWindow().y + 50, rule.width - 20, 1},
          half(rgba({0.86f, 0.88f, 0.86f, 1})));
    // The amounts lie above the veil, so their titles must show ink at full strength.
    for (const auto& button : form.amountPicker()->buttons())
        EXPECT_TRUE(mask(actual, expected, button->titleLabel().frameInWindow())) << button->currentTitle();
    // The results are not checked here: the veil halves the contrast, so a difference of 180
    // shrinks to 90 and no longer counts as ink, and hidden rows have none.
    for (const UIRect& r : {form.labelrechargeChoice().frameInWindow(), form.btnRecharge().frameInWindow(),
                            form.btnBack().frameInWindow(), form.rechargePromptLabel(0).frameInWindow(),
                            form.rechargePromptLabel(1).frameInWindow(), form.rechargePromptLabel(2).frameInWindow(),
                            form.rechargeTextField(0).frameInWindow(), form.rechargeTextField(1).frameInWindow(),
                            form.rechargeTextField(2).frameInWindow()})
        mask(actual, expected, r);  // texts under the veil
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(PelkRechargeScreens, TheWebPageWithItsLoadingView)
{
    // A page that never answers; its server hangs up as the test ends, so
    // the load does not outlive the test.
    testsupport::LoopbackHttpServer slow;
    testsupport::ScriptedReply never;
    never.silent = true;
    slow.route("/pay/slow", never);
    auto page = std::make_unique<PelkWebRechargeViewController>();
    // Set before the push, so that the page has its address when it comes on screen and starts to
    // load.
    page->setRechageUrl(slow.url("/pay/slow"));
    PelkWebRechargeViewController& shown = push(std::move(page));
    // The loading view belongs to a load in progress, so the shot is only worth taking while the
    // page still waits.
    ASSERT_TRUE(shown.webView()->isLoading());
    const Frame actual = shoot("sdk-recharge-web");
    Frame expected = screenOf(Rgba8{255, 255, 255, 255});
    PelkLoadingView& loading = PelkLoadingView::sharedInstance();
    // The loading view is a shared object that exists whether shown or not; a superview proves
    // that it is on screen now.
    ASSERT_NE(loading.superview(), nullptr);
    EXPECT_TRUE(mask(actual, expected, loading.mainView().frameInWindow())) << "the spinner's panel";
    EXPECT_EQ(loading.promptLabel().text(), "加载中...");
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(PelkRechargeScreens, TheTextMessageFormWithItsBoxes)
{
    // Routed before the push, because the form asks for its channels by itself, without a tap; the
    // boxes are built from the reply.
    server.route("/iossrv/pkkfun.lg",
                 jsonReply(R"({"codes":[0],"channels":[{"price":500,"spCode":"1","command":"a"},
                              {"price":1000,"spCode":"1","command":"b"},{"price":2000,"spCode":"1","command":"c"}]})"));
    PelkRechargeViewController& form =
        push(std::make_unique<PelkRechargeViewController>(5, "", "<font color=\"#FF6600\">话费支付</font>"));
    ASSERT_TRUE(pumpUntil([&] { return form.checkBoxBtns().size() == 3; }));
    // Tapping the third box turns it off, which gives it another background than its neighbours.
    form.checkBoxBtns()[2]->touchEnded({}, true);
    const Frame actual = shoot("sdk-recharge-form-text");
    Frame expected = screenOf(kFormBackground);
    UIRect rule = form.scrollView().frameInWindow();
    paint(expected, {rule.x + 10, form.btnRecharge().frameInWindow().y + 50, rule.width - 20, 1},
          rgba({0.86f, 0.88f, 0.86f, 1}));
    for (const auto& box : form.checkBoxBtns()) {
        // The colour is read from the box itself, so this proves only that it is drawn as set; the
        // check after the loop pins the value for the box that was turned off.
        paint(expected, box->frameInWindow(), rgba(box->backgroundColor()));
        EXPECT_TRUE(mask(actual, expected, box->titleLabel().frameInWindow())) << box->currentTitle();
    }
    EXPECT_EQ(rgba(form.checkBoxBtns()[2]->backgroundColor()), rgba({0.969f, 0.894f, 0.686f, 1})) << "turned off";
    paintForm(form, actual, expected);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(PelkRechargeScreens, TheTextMessageConfirmationScreen)
{
    // Built by hand with the same three keys that the server's channel entries have, so no channel
    // list is needed.
    Json::Value channel(Json::objectValue);
    channel["price"] = 500;
    channel["spCode"] = "1066";
    channel["command"] = "A5";
    PelkSMSChannelViewController& confirm =
        push(std::make_unique<PelkSMSChannelViewController>(nullptr, channel, "拉杜迪尔网络,游戏点数"));
    const Frame actual = shoot("sdk-recharge-text-confirm");
    // The fee text is orange with the company, the service and the fee in
    // yellow, each word in its own colour.
    const UIRect text = confirm.rechargeInfoWebView().frameInWindow();
    // Counted separately because mask only tells that something was drawn, not in which colour.
    int yellow = 0, orange = 0;
    for (int y = static_cast<int>(text.y * 2); y < static_cast<int>((text.y + text.height) * 2) && y < 960; ++y)
        for (int x = static_cast<int>(text.x * 2); x < static_cast<int>((text.x + text.width) * 2) && x < 640; ++x) {
            const Rgba8 p = actual.at(x, y);
            // Yellow needs green above 220 and orange green between 70 and 140, so no pixel counts
            // twice, and the blended pixels at glyph edges mostly fall outside both.
            if (p.r > 220 && p.g > 220 && p.b < 120) ++yellow;
            if (p.r > 220 && p.g > 70 && p.g < 140 && p.b < 60) ++orange;
        }
    EXPECT_GT(yellow, 200) << "the yellow words";
    EXPECT_GT(orange, 1000) << "the orange text around them";
    // This screen has its own brown background in place of the form's near-white one.
    Frame expected = screenOf(Rgba8{84, 59, 25, 255});
    EXPECT_TRUE(mask(actual, expected, confirm.labelrechargeChoice().frameInWindow())) << "the banner";
    EXPECT_TRUE(mask(actual, expected, confirm.rechargeInfoWebView().frameInWindow())) << "the fee text";
    EXPECT_TRUE(mask(actual, expected, confirm.titleView()->frameInWindow())) << "the bar's title";
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
