// The recharge form against a scripted SDK server and bank-card peer on
// loopback: the amount row, the amount and card checks, the orders of each
// channel and their replies, the bank-card plug-in's results, leaving, the
// amount picker and the input views.

#include "ViewControllers/RechargeCenter/PelkRechargeViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "PelkRechargeFixture.h"
#include "UIWindow/PelkNavigationController.h"
#include "ViewControllers/RechargeCenter/PelkWebRechargeViewController.h"
#include "Views/PelkAmountPickerView.h"
#include "Views/PelkAttributedLabel.h"
#include "Views/PelkBankCardPlugin.h"
#include "support/LogCapture.h"

namespace pelkrechargeformtest {

using pelktest::jsonReply;
using pelktest::toastTexts;
using Names = std::vector<std::string>;
using Form = std::vector<std::pair<std::string, std::string>>;
using uikit::UIRect;

// Drives the recharge form as a player does: the chooser opens, a channel's button is tapped,
// fields are filled and the order is started, while a loopback server gives scripted replies. The
// checks then look at the decoded request, the toasts or recorded alerts, the navigation stack and
// the order kept in PelkConfig. Routes have to be set before the order starts, and replies are
// handled on the main queue, so the waits pump that queue. Tests that open several forms reset the
// key window in between, which gives the next chooser a fresh stack. The last test needs no form
// and works on a bare label.
const char* const kNetworkFailure = "网络连接失败，请确认您的网络是否正常后再尝试，如需帮助请联系客服!";
// The descriptions come back in the form's info view: type 0 shows its text without the font tag,
// and type 1 shows "B" followed by a line break.
const char* const kChannels =
    R"({"codes":[0],"tel":"","payServerDesc":"help",
        "paies":[{"type":0,"desc":"<font color=\"#FF6600\">支付宝网页支付</font>"},{"type":1,"desc":"B"},
                 {"type":2,"desc":"C"},{"type":3,"desc":"D"},{"type":4,"desc":"E"}]})";

// Loses the order of the fields and, if a key comes twice, keeps the first value. Tests that pin
// the order compare the Form or its keys instead. A missing key makes at() throw, which fails the
// test.
std::map<std::string, std::string> asMap(const Form& form) { return {form.begin(), form.end()}; }

// Adds the way from the chooser to a form. The navigation stack owns the form, so a reference
// handed out here must not be used once the stack has dropped it, for instance after
// resetForTests.
class PelkRechargeForm : public pelktest::RechargeScreenTest {
protected:
    /// Opens the chooser (with the game's amount) and taps the channel's button.
    PelkRechargeViewController& openForm(int type, const std::string& amount = "")
    {
        PelkChooseRechargeTypeViewController& chooser = open(kChannels, amount);
        // Picks the button by its tag, so the order of the buttons does not matter. If no button
        // has the tag, nothing is tapped and topForm reports that no form is on top.
        for (const auto& button : chooser.rechargeTypeBtns())
            if (button->tag() == type) button->touchEnded({}, true);
        // No frame loop runs in the test, so the slide to the form has to be moved to its end by
        // hand.
        settle();
        return topForm();
    }

    static PelkNavigationController& navigation() { return *PelkKeyWindow::sharedInstance()->navigationController(); }

    static PelkRechargeViewController& topForm()
    {
        auto* form = dynamic_cast<PelkRechargeViewController*>(&navigation().topViewController());
        EXPECT_NE(form, nullptr) << "the form is on top";
        return *form;
    }

    // Feeds the field one byte at a time, as key presses would arrive, so that its length limit
    // acts on single characters. Text is added to what the field already holds. Pass ASCII only: a
    // longer character would be split over several calls.
    static void type(uikit::UITextField& field, const std::string& text)
    {
        field.becomeFirstResponder();
        for (const char c : text) field.insertText(&c, 1);
        field.resignFirstResponder();
    }

    /// The toasts after the request count of `endpoint` stays `sent`.
    void expectNothingSent(const std::string& endpoint) { EXPECT_TRUE(requestsTo(endpoint).empty()) << endpoint; }
};

// Without an amount from the game the row starts at 50 and can be edited or picked. With "30" from
// the game the field is locked and the picker's button hidden, so the screen offers no way to
// change it.
TEST_F(PelkRechargeForm, TheAmountRowStartsAtFiftyOrTheGamesFixedAmount)
{
    PelkRechargeViewController& free = openForm(0);
    EXPECT_EQ(free.rechargeTextField(0).text(), "50");
    EXPECT_TRUE(free.rechargeTextField(0).isUserInteractionEnabled());
    EXPECT_FALSE(free.btnAmountChoose().isHidden());
    EXPECT_EQ(free.labelrechargeChoice().plainText(), "您选择了 “支付宝” 支付");
    EXPECT_EQ(free.rechargePromptLabel(0).text(), "充值金额：");
    // Type 0 has the amount row alone, so the second row stays hidden.
    EXPECT_TRUE(free.rechargeTextField(1).isHidden());
    EXPECT_NE(free.rechargeInfoWebView().plainText().find("支付宝网页支付"), std::string::npos);
    EXPECT_EQ(navigation().viewControllers().size(), 2u);
    EXPECT_EQ(navigation().navBarBg().subviews().size(), 2u) << "the form's return button and logo";

    // Drops the first chooser and form so that the second openForm starts anew; the reference
    // `free` is not to be used from here on.
    PelkKeyWindow::sharedInstance()->resetForTests();
    PelkRechargeViewController& fixed = openForm(0, "30");
    EXPECT_EQ(fixed.rechargeTextField(0).text(), "30");
    EXPECT_FALSE(fixed.rechargeTextField(0).isUserInteractionEnabled());
    EXPECT_TRUE(fixed.btnAmountChoose().isHidden());
}

TEST_F(PelkRechargeForm, TheBannerLineStandsInsideItsBackground)
{
    PelkRechargeViewController& form = openForm(0);
    const UIRect banner = form.rechargeTextBg().frameInWindow();
    // Without this check the loop below would pass on a label that has drawn no runs at all.
    ASSERT_FALSE(form.labelrechargeChoice().subviews().empty());
    for (const auto& run : form.labelrechargeChoice().subviews()) {
        // Both rectangles are in window coordinates, so they can be compared whatever views the
        // run and the background sit in.
        const UIRect line = run->frameInWindow();
        EXPECT_GE(line.y, banner.y) << run->className();
        EXPECT_LE(line.y + line.height, banner.y + banner.height) << "the line runs over the banner's bottom border";
    }
}

TEST_F(PelkRechargeForm, OnlyAmountsFromOneTo99999AreOrdered)
{
    // An order whose last code is 1 has failed, so no payment page covers the form and the same
    // form can serve all the cases.
    server.route("/iossrv/pali.lg", jsonReply(R"({"codes":[1]})"));
    const std::pair<const char*, const char*> cases[] = {
        {"0", "请输入金额"}, {"", "请输入金额"}, {"abc", "请输入金额"}, {"-5", "请输入金额"},
        {"100000", "请输入小于99999元的金额"}, {"1e9", "请输入小于99999元的金额"},
        {"99999", nullptr}, {"50.5", nullptr},
    };
    PelkRechargeViewController& form = openForm(0);
    // Counts the amounts accepted so far. The first six cases must leave it at 0; 99999 then makes
    // it 1 and 50.5 makes it 2, and formOf waits for exactly that request.
    size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        form.rechargeTextField(0).setText(c.first);
        form.startRecharge();
        if (c.second) {
            // Toasts pile up over the cases, so only the newest one belongs to this amount.
            EXPECT_EQ(toastTexts().back(), c.second);
            EXPECT_FALSE(form.isWaiting());
            EXPECT_EQ(requestsTo("pali.lg").size(), sent) << "nothing is sent";
        } else {
            ++sent;
            const auto pairs = asMap(formOf("pali.lg", sent));
            EXPECT_EQ(pairs.at("amount"), c.first == std::string("99999") ? "99999.000000" : "50.500000");
            // The reply has to be handled before the next case, or the form would still be waiting
            // when it is started again.
            ASSERT_TRUE(pumpUntil([&] { return !form.isWaiting(); }));
        }
    }
}

TEST_F(PelkRechargeForm, AlipayAndTenpayOrdersOpenThePaymentPageOfTheReply)
{
    const std::pair<int, const char*> channels[] = {{0, "pali.lg"}, {2, "pten.lg"}};
    for (const auto& channel : channels) {
        SCOPED_TRACE(channel.second);
        // The codes end in 0, which makes the order a success in spite of the 1 before it; the
        // failing order in the next test has them the other way round.
        server.route(std::string("/iossrv/") + channel.second,
                     jsonReply(R"({"codes":[1,0],"tarnOrderNum":"T7","url":")" + server.url("/pay/a") + R"("})"));
        server.route("/pay/a", jsonReply("<html>pay here</html>"));
        PelkRechargeViewController& form = openForm(channel.first);
        form.btnRecharge().touchEnded({}, true);
        // The main queue has not been pumped since the tap, so the reply cannot have ended the
        // wait yet, however fast the server was.
        EXPECT_TRUE(form.isWaiting());
        EXPECT_FALSE(form.btnRecharge().isEnabled()) << "the overlay disables the buttons";
        // Compares the pairs as a list, so the order of the fields is pinned as well as their
        // values. The two channels use different endpoints, so the first request to each is the
        // right one.
        EXPECT_EQ(formOf(channel.second),
                  (Form{{"projectId", "p1"}, {"serverId", "s1"}, {"loginName", "payer_01"},
                        {"gameRole", "{12},{100345}"}, {"amount", "50.000000"}, {"requestId", "0"}}));
        // Three screens: the chooser, the form and the payment page pushed over it.
        ASSERT_TRUE(pumpUntil([&] { return navigation().viewControllers().size() == 3; }));
        auto* page = dynamic_cast<PelkWebRechargeViewController*>(&navigation().topViewController());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->rechageUrl(), server.url("/pay/a"));
        EXPECT_EQ(PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderId, "T7");
        EXPECT_EQ(PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderMoney, "50.000000");
        PelkKeyWindow::sharedInstance()->resetForTests();
    }
}

TEST_F(PelkRechargeForm, AFailedOrderToastsAndAnOrderWithoutItsNumberForgetsTheLastOne)
{
    // Planted so that the test can tell an order number that was left alone from one that was
    // cleared.
    PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderId = "OLD";
    // The failed reply carries a number and an address on purpose: neither may be used, so the
    // number stays "OLD" and no page opens.
    server.route("/iossrv/pali.lg", jsonReply(R"({"codes":[0,1],"tarnOrderNum":"T8","url":"x"})"));
    PelkRechargeViewController& form = openForm(0);
    form.startRecharge();
    ASSERT_TRUE(pumpUntil([&] { return !form.isWaiting(); }));
    EXPECT_EQ(toastTexts(), Names{kNetworkFailure});
    EXPECT_EQ(navigation().viewControllers().size(), 2u) << "the form stays for another try";
    EXPECT_EQ(PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderId, "OLD");

    // A success without number or address. The old number must go, since keeping "OLD" would tie
    // this payment to an earlier order.
    server.route("/iossrv/pali.lg", jsonReply(R"({"codes":[0]})"));
    form.startRecharge();
    ASSERT_TRUE(pumpUntil([&] { return navigation().viewControllers().size() == 3; }));
    EXPECT_EQ(PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderId, "");
    auto* page = dynamic_cast<PelkWebRechargeViewController*>(&navigation().topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->webView(), nullptr) << "no address: an empty page";
}

TEST_F(PelkRechargeForm, PrepaidCardsNeedTheirNumberAndPasswordLengths)
{
    server.route("/iossrv/pyee.lg", jsonReply(R"({"codes":[0],"tarnOrderNum":"C1"})"));
    PelkRechargeViewController& form = openForm(4);
    // Rows 0 and 1 hold the card's number and password, so the amount moves to row 2 and starts at
    // 50 there.
    EXPECT_EQ(form.amountIndex(), 2);
    EXPECT_EQ(form.rechargeTextField(2).text(), "50");
    EXPECT_EQ(form.rechargeTextField(0).placeholder(), "请输入17位充值卡号");
    EXPECT_EQ(form.rechargeTextField(1).placeholder(), "请输入18位充值密码");
    EXPECT_TRUE(form.rechargeTextField(1).isSecureTextEntry()) << "a card password is a secret";
    EXPECT_FALSE(form.rechargeTextField(0).isSecureTextEntry());
    // Named for what they hold, so no trace shows what is typed into them.
    EXPECT_EQ(form.rechargeTextField(0).className(), "PelkRechargeCardNumberField");
    EXPECT_EQ(form.rechargeTextField(1).className(), "PelkRechargeCardPasswordField");

    // 16 characters: refused before anything is sent; the money text is set.
    type(form.rechargeTextField(0), "1234567890123456");
    type(form.rechargeTextField(1), "123456789012345678");
    form.startRecharge();
    EXPECT_EQ(toastTexts(), Names{"请输入正确的卡号和密码"});
    EXPECT_FALSE(form.isWaiting());
    expectNothingSent("pyee.lg");
    EXPECT_EQ(PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderMoney, "50.000000");

    // The 17th character is taken, the 18th refused; pasting is impossible.
    type(form.rechargeTextField(0), "78");
    EXPECT_EQ(form.rechargeTextField(0).text(), "12345678901234567");
    form.rechargeTextField(0).becomeFirstResponder();
    EXPECT_FALSE(form.rechargeTextField(0).paste("1"));
    EXPECT_FALSE(form.rechargeTextField(0).canPerformAction("copy:"));
    form.rechargeTextField(0).resignFirstResponder();

    // Opened before the order starts, so that it covers the sending of the card and the handling
    // of the reply.
    testsupport::LogCapture log;
    form.startRecharge();
    const auto pairs = formOf("pyee.lg");
    // The card's three fields follow the six that the other orders also send, in this order.
    EXPECT_EQ(pelktest::keysOf(pairs), (Names{"projectId", "serverId", "loginName", "gameRole", "amount",
                                              "requestId", "type", "cardNo", "cardPwd"}));
    EXPECT_EQ(asMap(pairs).at("type"), "4");
    EXPECT_EQ(asMap(pairs).at("cardNo"), "12345678901234567");
    EXPECT_EQ(asMap(pairs).at("cardPwd"), "123456789012345678");
    // A card order opens no payment page; its success shows as an alert, which the recording mode
    // keeps for the test.
    ASSERT_TRUE(pumpUntil([] { return client::AlertService::shared().waiting() != nullptr; }));
    EXPECT_EQ(client::AlertService::shared().waiting()->title, "充值提示");
    EXPECT_EQ(client::AlertService::shared().waiting()->message,
              "充值正在进行中，请稍后在游戏中查看，一般1-10分钟到账。如未到账，请联系客服，客服热线：400-000-0000。"
              "祝您游戏愉快！");
    EXPECT_EQ(PelkConfig::sharedInstance()->rechargeOrder().pelkRechargeOrderId, "C1");
    EXPECT_FALSE(log.contains("123456789012345678")) << "the password is never logged";
}

TEST_F(PelkRechargeForm, AUnicomCardCountsFifteenAndNineteen)
{
    PelkRechargeViewController& form = openForm(3);
    EXPECT_EQ(form.rechargeTextField(0).limitLength(), 15);
    EXPECT_EQ(form.rechargeTextField(1).limitLength(), 19);
    type(form.rechargeTextField(0), "12345678901234567890");
    EXPECT_EQ(form.rechargeTextField(0).text(), "123456789012345") << "20 typed, 15 kept";
    // The number already fits its 15, so the refusal can only come from the password, which is 5
    // characters short of 19.
    type(form.rechargeTextField(1), "12345678901234");
    form.startRecharge();
    EXPECT_EQ(toastTexts(), Names{"请输入正确的卡号和密码"}) << "a 14-character password";
    expectNothingSent("pyee.lg");
}

TEST_F(PelkRechargeForm, TheBankCardPluginStartsWithTheTransactionNumberAndReportsItsResult)
{
    server.route("/iossrv/pupmp.lg", jsonReply(R"({"codes":[0],"tarnOrderNum":"U1","tn":"2019001"})"));
    server.route("/iossrv/npm.do", jsonReply(R"({"codes":[0]})"));
    // What the peer answers and the toast it leads to; null means the success alert instead. For
    // "cancel" the word is never sent: the player closes the plug-in while the peer stays silent.
    const std::pair<const char*, const char*> results[] = {
        {"success", nullptr}, {"fail", "支付失败，如需帮助请联系客服!"}, {"cancel", "您已取消了本次支付"}};
    for (const auto& result : results) {
        SCOPED_TRACE(result.first);
        // The alert recorded in the success case would otherwise still be waiting during the next
        // ones.
        client::AlertService::shared().clear();
        const bool cancel = result.first == std::string("cancel");
        testsupport::ScriptedReply peer;
        peer.body = cancel ? "" : result.first;
        // The cancelled payment's peer never answers; it hangs up as the
        // case ends, so the plug-in's request does not outlive the test.
        peer.silent = cancel;
        testsupport::LoopbackHttpServer silentPeer;
        // The cases that get an answer use the fixture's server, because its request list is
        // searched below.
        testsupport::LoopbackHttpServer& peerServer = cancel ? silentPeer : server;
        peerServer.route("/unionpay", peer);
        client::ClientSettings::shared().sdkBankCardPeer = peerServer.url("/unionpay");
        PelkRechargeViewController& form = openForm(1);
        form.startRecharge();
        // The plug-in only appears once the order's reply has brought the transaction number, so
        // the queue is pumped until then.
        ASSERT_TRUE(pumpUntil([&] { return form.bankCardPlugin() != nullptr; }));
        EXPECT_EQ(form.bankCardPlugin()->mode(), "00");
        if (result.first == std::string("cancel")) {
            form.bankCardPlugin()->cancelButton().touchEnded({}, true);
            // Cancelling is reported to the SDK server under the order number U1, not under the
            // transaction number, and with an empty amount.
            const auto cancel = asMap(formOf("npm.do"));
            EXPECT_EQ(cancel.at("tarnOrderNum"), "U1");
            EXPECT_EQ(cancel.at("payMsg"), "玩家银联内取消支付");
            EXPECT_EQ(cancel.at("submitAmount"), "");
        } else {
            // The plug-in goes away by itself once the peer's answer has been handled.
            ASSERT_TRUE(pumpUntil([&] { return form.bankCardPlugin() == nullptr; }));
            // Overwritten by each request to the peer, so after the loop it speaks for the latest
            // one, which is this case's.
            bool sawPeer = false;
            for (const auto& request : server.requests())
                if (request.path() == "/unionpay") sawPeer = pelktest::decodeForm(request.body) ==
                                                             Form{{"tn", "2019001"}, {"mode", "00"}};
            EXPECT_TRUE(sawPeer) << "the peer is asked about the transaction number";
        }
        if (result.second) {
            EXPECT_EQ(toastTexts().back(), result.second);
        } else {
            ASSERT_NE(client::AlertService::shared().waiting(), nullptr);
            EXPECT_EQ(client::AlertService::shared().waiting()->title, "充值提示");
        }
        EXPECT_EQ(form.rechargeInfoWebView().plainText(), "B\n") << "the description loads again";
        PelkKeyWindow::sharedInstance()->resetForTests();
    }
}

TEST_F(PelkRechargeForm, ABankCardOrderWithoutTransactionNumberOrPeerOffThisMachineFails)
{
    // The order succeeds but has no "tn", and without it the plug-in cannot start: the form ends
    // its wait with the network toast.
    server.route("/iossrv/pupmp.lg", jsonReply(R"({"codes":[0],"tarnOrderNum":"U1"})"));
    PelkRechargeViewController& form = openForm(1);
    form.startRecharge();
    ASSERT_TRUE(pumpUntil([&] { return !form.isWaiting(); }));
    EXPECT_EQ(toastTexts(), Names{kNetworkFailure});
    EXPECT_EQ(form.bankCardPlugin(), nullptr);

    // A plain-http peer elsewhere never gets the number.
    client::ClientSettings::shared().sdkBankCardPeer = "http://peer.radudir.example/pay";
    server.route("/iossrv/pupmp.lg", jsonReply(R"({"codes":[0],"tarnOrderNum":"U2","tn":"77"})"));
    testsupport::LogCapture log;
    form.startRecharge();
    // The first toast is the one from the order above, so the second marks the end of this
    // attempt.
    ASSERT_TRUE(pumpUntil([] { return toastTexts().size() == 2; }));
    EXPECT_EQ(toastTexts().back(), "支付失败，如需帮助请联系客服!");
    EXPECT_TRUE(log.contains("bank-card plug-in: not sent"));
    EXPECT_FALSE(log.contains("77"));
}

TEST_F(PelkRechargeForm, LeavingWithAnAmountLogsTheChannelsActionAndGoesBackToTheChooser)
{
    server.route("/iossrv/log.lg", jsonReply(R"({"codes":[0]})"));
    const std::pair<int, const char*> cases[] = {{0, "CALI"}, {1, "CUNION"}, {2, "CTEN"}, {3, "CYEE"}, {4, "CYEE"}};
    // Log requests pile up over the cases, so the nth form left is matched with the nth request.
    size_t n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        PelkRechargeViewController& form = openForm(c.first);
        // The amount row starts at 50, so these forms are left with an amount although nothing was
        // typed.
        static_cast<uikit::UIButton&>(*form.leftBarItem()).touchEnded({}, true);
        EXPECT_EQ(formOf("log.lg", ++n), (Form{{"projectId", "p1"}, {"serverId", "s1"}, {"loginName", "payer_01"},
                                              {"memo", ""}, {"actionType", c.second}}));
        settle();
        EXPECT_EQ(navigation().viewControllers().size(), 1u);
        EXPECT_NE(dynamic_cast<PelkChooseRechargeTypeViewController*>(&navigation().topViewController()), nullptr);
        PelkKeyWindow::sharedInstance()->resetForTests();
    }
    // Nothing typed and nothing paid: no log.
    PelkRechargeViewController& form = openForm(0);
    // Emptying the row takes away the default 50, which alone would be enough for a log. This form
    // is left by its own cancel button instead of the one in the bar.
    form.rechargeTextField(0).setText("");
    form.btnBack().touchEnded({}, true);
    settle();
    EXPECT_EQ(requestsTo("log.lg").size(), n);
}

TEST_F(PelkRechargeForm, ThePickerOfAUnicomCardLaysSixAmountsOutAndWritesTheChoice)
{
    PelkRechargeViewController& form = openForm(3);
    form.showAmountPicker();
    PelkAmountPickerView* picker = form.amountPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->buttons().size(), 6u);
    EXPECT_EQ(PelkAmountPickerView::gridHeight(6), 50);
    // The screen below the 44-point bar is 436 high, so top is (436 - 50) / 2 - 40 = 153. With
    // four buttons to a row, button 5 stands at x = 10 + 75 = 85 and y = 153 + 50 = 203.
    const float H = 480 - 44, top = (H - 50) / 2 - 40;
    for (size_t i = 0; i < 6; ++i) {
        const UIRect f = picker->buttons()[i]->frame();
        EXPECT_EQ(f, (UIRect{10 + 75 * static_cast<float>(i % 4), top + 50 * static_cast<float>(i / 4), 75, 50})) << i;
    }
    EXPECT_EQ(picker->buttons()[5]->currentTitle(), "500元");

    // The title reads "500元", but the field gets the bare number.
    picker->buttons()[5]->touchEnded({}, true);
    EXPECT_EQ(form.rechargeTextField(2).text(), "500");
    EXPECT_EQ(form.amountPicker(), nullptr) << "a choice closes it";

    // A tap between the buttons closes it without a change.
    form.showAmountPicker();
    picker = form.amountPicker();
    // The point lies left of the first column at 10 and above the first row at 153, so no button
    // is hit and the picker takes the tap itself.
    uikit::UIView* hit = picker->hitTest({5, 5});
    ASSERT_EQ(hit, picker);
    hit->touchEnded({5, 5}, true);
    EXPECT_EQ(form.amountPicker(), nullptr);
    EXPECT_EQ(form.rechargeTextField(2).text(), "500");
}

TEST_F(PelkRechargeForm, OnAPhoneHeldWideTheKeyboardMovesTheFormUpAndBack)
{
    // Orientation and the shift expected while the keyboard is up: none when held upright (1), 60
    // points up when held wide (3).
    const std::pair<int, float> cases[] = {{1, 0}, {3, -60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Set before the form opens, so that the form is built and measured in this orientation.
        uikit::UIScreen::setStatusBarOrientation(c.first);
        PelkRechargeViewController& form = openForm(0);
        const float top = form.view()->frame().y;
        auto frames = [this] {
            // Eight steps of 0.05 s run the scheduler for 0.4 s, enough for the move to finish;
            // nothing else advances it here.
            for (int i = 0; i < 8; ++i) director()->getScheduler()->update(0.05f);
        };
        form.rechargeTextField(0).becomeFirstResponder();
        frames();
        EXPECT_EQ(form.view()->frame().y, top + c.second);
        form.rechargeTextField(0).resignFirstResponder();
        frames();
        EXPECT_EQ(form.view()->frame().y, top);
        PelkKeyWindow::sharedInstance()->resetForTests();
    }
}

TEST_F(PelkRechargeForm, TheAttributedLabelTakesOnlyRangesInsideItsText)
{
    PelkAttributedLabel label;
    label.setText("abcd");
    // The text has 4 characters, so the valid starts are 0 to 3. Start 4 is refused even with
    // length 0, 3 + 2 runs past the end, and a negative start is refused too.
    label.setColor(uikit::UIColor::white(), 4, 0);
    label.setFont("Helvetica", 12, 4, 1);
    label.setStyle(1, 3, 2);
    label.setColor(uikit::UIColor::white(), -1, 1);
    EXPECT_TRUE(label.attString().attributes.empty());
    // 3 + 1 = 4 ends exactly at the end of the text and is taken, as is the whole range 0 to 4.
    label.setStyle(1, 3, 1);
    label.setColor(uikit::UIColor::white(), 0, 4);
    EXPECT_EQ(label.attString().attributes.size(), 2u);
    label.setText("");
    EXPECT_FALSE(label.attString().hasText);
    // An empty text has no valid start, so even an empty range at 0 adds nothing; the two
    // attributes of the earlier text are gone as well.
    label.setStyle(1, 0, 0);
    EXPECT_TRUE(label.attString().attributes.empty());
}

}  // namespace pelkrechargeformtest
