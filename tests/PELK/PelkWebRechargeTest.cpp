// The web payment page against scripted payment pages on loopback: the
// loading view, the return address ending the payment unloaded, the leave
// alert and the abandoned step's pay-cancel message.

#include "ViewControllers/RechargeCenter/PelkWebRechargeViewController.h"

#include <gtest/gtest.h>

#include <map>

#include "PelkRechargeFixture.h"
#include "UIWindow/PelkNavigationController.h"
#include "Views/PelkLoadingView.h"

namespace {

using pelktest::jsonReply;
using Form = std::vector<std::pair<std::string, std::string>>;
using Table = std::map<std::string, std::string>;

// `location` goes into the reply as given, so a case can point the page at another scheme, another
// host or an overlong address.
testsupport::ScriptedReply redirectTo(const std::string& location)
{
    return peernet::HttpReply::redirect(302, location);
}

// The text is put between the body tags unescaped, so a case may pass markup of its own. The
// charset is stated because some pages hold Chinese text that the tests compare after decoding.
testsupport::ScriptedReply page(const std::string& text)
{
    testsupport::ScriptedReply reply;
    reply.headers.push_back("Content-Type: text/html; charset=utf-8");
    reply.body = "<html><body>" + text + "</body></html>";
    return reply;
}

class PelkWebRecharge : public pelktest::RechargeScreenTest {
protected:
    /// The chooser with a payment page pushed over it for `url`.
    PelkWebRechargeViewController& openPage(const std::string& url)
    {
        // The chooser becomes the bottom entry of the navigation stack, which is what a closed
        // payment page falls back to.
        open(R"({"codes":[0],"paies":[{"type":0}],"payServerDesc":""})");
        auto page = std::make_unique<PelkWebRechargeViewController>();
        page->setRechageUrl(url);
        // The reference is taken before the move, because `page` is empty once the navigation
        // controller has taken ownership. It is meant for use only while the page is still shown.
        PelkWebRechargeViewController& shown = *page;
        navigation().pushViewController(std::move(page), false);
        return shown;
    }

    static PelkNavigationController& navigation() { return *PelkKeyWindow::sharedInstance()->navigationController(); }

    // Two controllers mean the chooser with the payment page above it; after the page has closed
    // one is left.
    bool pageOnTop() const { return navigation().viewControllers().size() == 2; }

    // Compares the path alone, so a redirect to `/iossrv/ptencb.lg?o=T1` counts as a request for
    // `/iossrv/ptencb.lg`.
    bool requested(const std::string& path) const
    {
        for (const auto& request : server.requests())
            if (request.path() == path) return true;
        return false;
    }
};

TEST_F(PelkWebRecharge, ThePageLoadsTheOrdersAddressUnderTheLoadingView)
{
    server.route("/pay/a", page("<font color=\"#FF6600\">请完成支付</font>"));
    PelkWebRechargeViewController& shown = openPage(server.url("/pay/a"));
    ASSERT_NE(shown.webView(), nullptr);
    // These checks come before the first pumpUntil(), while the load is still under way and the
    // loading view covers the page.
    EXPECT_TRUE(shown.webView()->isLoading());
    EXPECT_NE(PelkLoadingView::sharedInstance().superview(), nullptr);
    EXPECT_EQ(PelkLoadingView::sharedInstance().promptLabel().text(), "加载中...");
    ASSERT_TRUE(pumpUntil([&] { return !shown.webView()->isLoading(); }));
    // The font markup is gone from the plain text, and the body's text ends in a newline.
    EXPECT_EQ(shown.webView()->plainText(), "请完成支付\n");
    EXPECT_EQ(PelkLoadingView::sharedInstance().superview(), nullptr);
    // The list holds the addresses the payment went through, in order; without a redirect that is
    // just the one opened.
    EXPECT_EQ(shown.payCancelUrls(), std::vector<std::string>{server.url("/pay/a")});
    EXPECT_EQ(shown.leftBarItem()->frame().width, 27);
}

TEST_F(PelkWebRecharge, TheServersReturnAddressEndsThePaymentWithoutBeingLoaded)
{
    server.route("/pay/a", redirectTo(server.url("/iossrv/palicb.lg?o=T1")));
    // The return address has a working route, so a request that did slip through would be answered
    // and recorded, and the last check would see it.
    server.route("/iossrv/palicb.lg", page("never"));
    PelkWebRechargeViewController& shown = openPage(server.url("/pay/a"));
    ASSERT_TRUE(pumpUntil([] { return client::AlertService::shared().waiting() != nullptr; }));
    EXPECT_EQ(client::AlertService::shared().waiting()->title, "充值提示");
    EXPECT_EQ(client::AlertService::shared().waiting()->message,
              "充值正在进行中，请稍后在游戏中查看，一般1-10分钟到账。如未到账，请联系客服，客服热线：400-000-0000。"
              "祝您游戏愉快！");
    // The refused address is still the last entry of the list, although it never reached the
    // server.
    EXPECT_EQ(shown.payCancelUrls().back(), server.url("/iossrv/palicb.lg?o=T1"));
    settle();
    EXPECT_EQ(navigation().viewControllers().size(), 1u) << "the page closes";
    EXPECT_FALSE(requested("/iossrv/palicb.lg")) << "the return address is refused";
}

TEST_F(PelkWebRecharge, TheReturnPathUnderAnotherHostLoadsNormally)
{
    // The same scripted server on the same port, but addressed as localhost. The request can
    // therefore be answered and recorded while the host differs from the one in server.url().
    const std::string elsewhere = "http://localhost:" + std::to_string(server.port()) + "/iossrv/ptencb.lg?o=T1";
    server.route("/pay/b", redirectTo(elsewhere));
    server.route("/iossrv/ptencb.lg", page("tenpay page"));
    PelkWebRechargeViewController& shown = openPage(server.url("/pay/b"));
    ASSERT_TRUE(pumpUntil([&] { return !shown.webView()->isLoading(); }));
    EXPECT_TRUE(requested("/iossrv/ptencb.lg"));
    EXPECT_EQ(shown.webView()->plainText(), "tenpay page\n");
    EXPECT_EQ(client::AlertService::shared().waiting(), nullptr);
    EXPECT_TRUE(pageOnTop());
}

TEST_F(PelkWebRecharge, RefusedRedirectsFailTheLoadWithoutFollowingThem)
{
    // One redirect for each ground of refusal: a loop onto itself, two schemes that are not web
    // addresses, and an address of more than 9000 characters.
    server.route("/loop", redirectTo(server.url("/loop")));
    server.route("/file", redirectTo("file:///etc/passwd"));
    server.route("/script", redirectTo("javascript:alert(1)"));
    server.route("/long", redirectTo(server.url("/" + std::string(9000, 'a'))));
    for (const char* path : {"/loop", "/file", "/script", "/long"}) {
        SCOPED_TRACE(path);
        PelkWebRechargeViewController& shown = openPage(server.url(path));
        ASSERT_TRUE(pumpUntil([&] { return !shown.webView()->isLoading(); }));
        EXPECT_EQ(shown.webView()->plainText(), "");
        EXPECT_EQ(PelkLoadingView::sharedInstance().superview(), nullptr);
        // Clears the window for the next path, so each case starts with a chooser and page of its
        // own; `shown` is not used past this point.
        PelkKeyWindow::sharedInstance()->resetForTests();
    }
    // The server keeps its requests over all four cases, so only those for `/loop` are counted;
    // each comparison adds 0 or 1.
    size_t loops = 0;
    for (const auto& request : server.requests()) loops += request.path() == "/loop";
    EXPECT_EQ(loops, 11u) << "the first request and ten redirects";
}

TEST_F(PelkWebRecharge, LeavingAsksAndReportsTheEarliestAbandonedStep)
{
    // The page passes through `/pay/a` and then `/pay/b/step`. The table below has a key for each,
    // the second only as the prefix `/pay/b`, so both steps match and the earlier one has to
    // decide.
    server.route("/pay/a", redirectTo(server.url("/pay/b/step")));
    server.route("/pay/b/step", page("b"));
    server.route("/iossrv/npm.do", jsonReply(R"({"codes":[0]})"));
    const std::string a = server.url("/pay/a"), b = server.url("/pay/b");
    // The order number is set before leaving, since the cancel request carries it as
    // `tarnOrderNum`.
    PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderId = "T9";
    PelkWebRechargeViewController& shown = openPage(a);
    ASSERT_TRUE(pumpUntil([&] { return !shown.webView()->isLoading(); }));
    // After the project's own (empty) table has arrived.
    PelkConfig::sharedInstance()->publishPayCancelUrlMessage(
        std::make_shared<const Table>(Table{{a, "K1 message"}, {b, "K2 message"}}));

    static_cast<uikit::UIButton&>(*shown.leftBarItem()).touchEnded({}, true);
    client::AlertService& alerts = client::AlertService::shared();
    ASSERT_NE(alerts.waiting(), nullptr);
    EXPECT_EQ(alerts.waiting()->title, "提示");
    EXPECT_EQ(alerts.waiting()->message, "确认返回？");
    EXPECT_EQ(alerts.waiting()->buttons, (std::vector<std::string>{"取消", "确定"}));
    // Buttons are pressed by their place in the list above: 0 is 取消, 1 is 确定.
    ASSERT_TRUE(alerts.press(0));
    EXPECT_TRUE(pageOnTop()) << "取消 keeps the page";

    // The first alert has been answered, so the back button must be touched again to raise a new
    // one.
    static_cast<uikit::UIButton&>(*shown.leftBarItem()).touchEnded({}, true);
    ASSERT_TRUE(alerts.press(1));
    // The form is compared as a list of pairs, so the order of the fields counts as well as their
    // values, and `submitAmount` is sent even when empty.
    EXPECT_EQ(formOf("npm.do"), (Form{{"tarnOrderNum", "T9"}, {"payMsg", "K1 message"}, {"submitAmount", ""}}));
    settle();
    EXPECT_EQ(navigation().viewControllers().size(), 1u);
}

// Two rules in turn: the first address that has any matching key decides, and among its keys the
// longest wins. A longer match on a later address does not count.
TEST(PelkWebRechargeChoice, TheLongestPrefixOfTheEarliestMatchingAddressWins)
{
    struct Case {
        std::vector<std::string> urls;
        Table table;
        std::string message;
    };
    const Case cases[] = {
        {{"http://a/x", "http://b/y"}, {{"http://a", "A"}, {"http://b", "B"}}, "A"},
        {{"http://a/x/pay"}, {{"http://a", "short"}, {"http://a/x/", "long"}}, "long"},
        {{"http://c/x", "http://b/y"}, {{"http://a", "A"}, {"http://b", "B"}}, "B"},
        {{"http://c/x"}, {{"http://a", "A"}}, ""},
        {{}, {{"http://a", "A"}}, ""},
        {{"http://a/x"}, {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelkWebRechargeViewController::chooseCancelMessage(c.urls, c.table), c.message);
    }
    // Ten thousand keys are one pass each.
    Table large;
    for (int i = 0; i < 10000; ++i) large["http://h/" + std::to_string(i)] = "m" + std::to_string(i);
    EXPECT_EQ(PelkWebRechargeViewController::chooseCancelMessage({"http://h/99991"}, large), "m9999");
}

}  // namespace
