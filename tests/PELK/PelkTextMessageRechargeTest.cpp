// The text-message channel on a type-5 form built directly (the chooser
// never offers it): the channel list, the boxes, the composer and its
// results, and the confirmation screen.

#include <gtest/gtest.h>

#include "PelkRechargeFixture.h"
#include "UIWindow/PelkNavigationController.h"
#include "ViewControllers/RechargeCenter/PelkRechargeViewController.h"
#include "ViewControllers/RechargeCenter/PelkSMSChannelViewController.h"
#include "TextMessageGateway.h"
#include "UIMessageComposeView.h"

namespace {

using pelktest::jsonReply;
using pelktest::toastTexts;
using Form = std::vector<std::pair<std::string, std::string>>;
using Names = std::vector<std::string>;

// Prices are in hundredths of a yuan and the boxes show whole yuan with the rest dropped: 150
// becomes "1元", 500 becomes "5元". The second entry, chosen by most tests here, carries a
// payConfirmText, which the confirmation screen needs once enablePayConfirm is turned to 1.
const char* const kFiveEntries =
    R"({"codes":[0],"enablePayConfirm":0,"channels":[
        {"price":150,"spCode":"1066","command":"A1","payConfirmText":"A,B"},
        {"price":500,"spCode":"1067","command":"A5","payConfirmText":"A,B"},
        {"price":1000,"spCode":"1068","command":"A10"},
        {"price":2000,"spCode":"1069","command":"A20"},
        {"price":5000,"spCode":"1070","command":"A50"}]})";

// Plays the payment against scripted routes: pkkfun.lg answers the channel list, npm.do takes the
// report of how a payment ended, and /sms/send, where a test sets it, is the gateway. The helpers
// build on one another, from openForm() through choose() to openConfirmation().
class PelkTextMessageRecharge : public pelktest::RechargeScreenTest {
protected:
    /// The chooser with a type-5 form pushed over it, its list answered.
    PelkRechargeViewController& openForm(const std::string& list)
    {
        // The routes are set before the form exists, because it asks for its list as soon as it is
        // shown. The waiting below ends when that answer has been handled.
        server.route("/iossrv/pkkfun.lg", jsonReply(list));
        server.route("/iossrv/npm.do", jsonReply(R"({"codes":[0]})"));
        open(R"({"codes":[0],"paies":[{"type":0}],"payServerDesc":""})");
        auto form = std::make_unique<PelkRechargeViewController>(5, "", "话费说明");
        // The reference is taken while the form is still held here; after the push the navigation
        // stack owns it, and the reference lasts as long as the form stays there.
        PelkRechargeViewController& shown = *form;
        navigation().pushViewController(std::move(form), false);
        EXPECT_TRUE(pumpUntil([&] { return !shown.isWaiting(); }));
        return shown;
    }

    /// Turns box `index` off and on again: its amount is chosen.
    static void choose(PelkRechargeViewController& form, size_t index)
    {
        // The index is not checked, so the list must already have built that many boxes.
        uikit::UIButton& box = *form.checkBoxBtns()[index];
        box.touchEnded({}, true);
        box.touchEnded({}, true);
    }

    /// A form whose list asks for confirmation, its second box chosen and
    /// submitted; the confirmation screen on top, or null.
    PelkSMSChannelViewController* openConfirmation(PelkRechargeViewController*& form)
    {
        std::string list = kFiveEntries;
        // The 20 is the exact length of the quoted key, the colon and the digit. If the text in
        // kFiveEntries changes, find() no longer matches and replace() throws on the position it
        // gets.
        list.replace(list.find("\"enablePayConfirm\":0"), 20, "\"enablePayConfirm\":1");
        // Handed out through the parameter because the composer belongs to the form, not to the
        // confirmation screen that is returned.
        form = &openForm(list);
        choose(*form, 1);
        form->startRecharge();
        settle();
        return dynamic_cast<PelkSMSChannelViewController*>(&navigation().topViewController());
    }

    std::vector<testsupport::RecordedRequest> gatewayRequests() const
    {
        // The same test server also records the SDK requests, so the gateway's are picked out by
        // path; their count tells whether a tap led to a send.
        std::vector<testsupport::RecordedRequest> out;
        for (const auto& request : server.requests())
            if (request.path() == "/sms/send") out.push_back(request);
        return out;
    }

    static PelkNavigationController& navigation() { return *PelkKeyWindow::sharedInstance()->navigationController(); }
};

TEST_F(PelkTextMessageRecharge, TheListBuildsSelectedBoxesInTwoColumns)
{
    PelkRechargeViewController& form = openForm(kFiveEntries);
    // The fields are compared as an ordered list of pairs, so a change in their order fails as
    // well as a change in a value.
    EXPECT_EQ(formOf("pkkfun.lg"), (Form{{"projectId", "p1"}, {"serverId", "s1"}, {"loginName", "payer_01"},
                                        {"gameRole", "{12},{100345}"}, {"requestId", "0"}, {"imsi", ""}}));
    ASSERT_EQ(form.checkBoxBtns().size(), 5u);
    EXPECT_EQ(form.checkBoxBtns()[0]->currentTitle(), "1元");
    EXPECT_EQ(form.checkBoxBtns()[4]->currentTitle(), "50元");
    const float top = form.checkBoxBtns()[0]->frame().y;
    EXPECT_EQ(top, 10 + 51);
    // The column is i % 2 and the row i / 2: box 3 sits at x = 40 + 135.5 = 175.5 and y = 61 + 32
    // = 93, box 4 back at x = 40 and y = 61 + 64 = 125.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(form.checkBoxBtns()[i]->isSelected()) << i;
        EXPECT_EQ(form.checkBoxBtns()[i]->frame(),
                  (uikit::UIRect{40 + 135.5f * static_cast<float>(i % 2), top + 32 * static_cast<float>(i / 2),
                                 104.5f, 25}))
            << i;
    }
    // The last row runs from 125 to 150, and the button stands at 61 + 94 = 155, just below it.
    EXPECT_EQ(form.btnRecharge().frame().y, top + 94) << "2 x 33 + 28 below the boxes' top";
    EXPECT_TRUE(form.rechargeTextField(0).isHidden());
    EXPECT_FALSE(form.rechargePromptLabel(0).isHidden());

    // The first tap turns a box off; the second on, with its amount.
    uikit::UIButton& box = *form.checkBoxBtns()[1];
    box.touchEnded({}, true);
    EXPECT_FALSE(box.isSelected());
    EXPECT_EQ(box.backgroundColor(), (uikit::UIColor{0.969f, 0.894f, 0.686f, 1}));
    // The other four boxes are still lit at this point, yet the amount is 0: the selected look
    // they start with is not a choice.
    EXPECT_EQ(form.rechargeAmount(), 0);
    box.touchEnded({}, true);
    EXPECT_TRUE(box.isSelected());
    // The entry's price of 500 gives 5, the whole-yuan figure that is later reported as
    // submitAmount.
    EXPECT_EQ(form.rechargeAmount(), 5);
    EXPECT_FALSE(form.checkBoxBtns()[0]->isSelected()) << "the others go off";
}

TEST_F(PelkTextMessageRecharge, BadListsBuildNoBoxAndThenNothingPays)
{
    // Three ways to end up without boxes: a refusing result code, channels that are an object
    // instead of an array, and an array whose entries each fail on their own, by a missing or
    // negative price, a missing spCode or command, or a price too large for an integer.
    const char* lists[] = {
        R"({"codes":[1],"channels":[{"price":500,"spCode":"1","command":"c"}]})",
        R"({"codes":[0],"channels":{"price":500}})",
        R"({"codes":[0],"channels":[{"spCode":"1","command":"c"},{"price":-100,"spCode":"1","command":"c"},
                                    {"price":500,"command":"c"},{"price":500,"spCode":"1"},
                                    {"price":1e30,"spCode":"1","command":"c"}]})",
    };
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        PelkRechargeViewController& form = openForm(list);
        EXPECT_TRUE(form.checkBoxBtns().empty());
        // Without a box no amount can be chosen, so the submit stops at the prompt for an amount
        // and no composer is made.
        form.startRecharge();
        EXPECT_EQ(toastTexts().back(), "请输入金额");
        EXPECT_EQ(form.messageComposer(), nullptr);
        // Clears the screens of this round, so the next list is opened on a fresh window and not
        // on top of the old form.
        PelkKeyWindow::sharedInstance()->resetForTests();
    }
}

TEST_F(PelkTextMessageRecharge, TheComposerSendsThroughTheGatewayAndItsResultIsReported)
{
    TextMessageGateway::install();
    // The trailing slash matters: the request is expected at /sms/send, the setting with "send"
    // behind it.
    client::ClientSettings::shared().textMessageServer = server.url("/sms/");
    PelkRechargeViewController& form = openForm(kFiveEntries);
    choose(form, 1);
    form.startRecharge();
    ASSERT_NE(form.messageComposer(), nullptr);
    // The recipient is the chosen entry's spCode and the body its command.
    EXPECT_EQ(form.messageComposer()->recipients(), Names{"1067"});
    EXPECT_EQ(form.messageComposer()->body(), "A5");
    EXPECT_TRUE(form.messageComposer()->isPresented());
    // The SDK window steps aside while the composer is up and comes back when it closes without a
    // payment, as checked after the refusal.
    EXPECT_TRUE(PelkKeyWindow::sharedInstance()->isFakeHidden());

    // The gateway refuses: failed.
    server.route("/sms/send", jsonReply(R"({"sent":false})"));
    form.messageComposer()->sendButton().touchEnded({}, true);
    EXPECT_TRUE(form.messageComposer()->isSending());
    EXPECT_FALSE(form.messageComposer()->cancelButton().isEnabled()) << "no second answer while one is on its way";
    ASSERT_TRUE(pumpUntil([&] { return !form.messageComposer()->isPresented(); }));
    EXPECT_FALSE(PelkKeyWindow::sharedInstance()->isFakeHidden());
    EXPECT_EQ(toastTexts().back(), "短信发送失败，请确认您的卡是否已欠费或已失效，如需帮助请联系客服!");
    // The report carries no order number, the outcome in words and the amount in yuan, not in the
    // price's hundredths.
    EXPECT_EQ(formOf("npm.do"), (Form{{"tarnOrderNum", ""}, {"payMsg", "短信发送失败"}, {"submitAmount", "5"}}));
    const auto sent = gatewayRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find(R"("recipients":["1067"])"), std::string::npos) << sent[0].body;
    EXPECT_NE(sent[0].body.find(R"("body":"A5")"), std::string::npos) << sent[0].body;

    // "取消": cancelled, nothing goes to the gateway.
    form.startRecharge();
    // No box is tapped again before this second try: the choice survives a failed send.
    form.messageComposer()->cancelButton().touchEnded({}, true);
    EXPECT_EQ(toastTexts().back(), "您已取消了本次支付");
    // The refused send made the first report and this cancel the second, hence the 2.
    EXPECT_EQ(formOf("npm.do", 2), (Form{{"tarnOrderNum", ""}, {"payMsg", "短信发送取消"}, {"submitAmount", "5"}}));
    // Still the one request from the refused send.
    EXPECT_EQ(gatewayRequests().size(), 1u);

    // The gateway takes it: sent.
    server.route("/sms/send", jsonReply(R"({"sent":true})"));
    form.startRecharge();
    form.messageComposer()->sendButton().touchEnded({}, true);
    // Success is told by an alert, where failure and cancel use a toast, so this waits for the
    // alert.
    ASSERT_TRUE(pumpUntil([&] { return client::AlertService::shared().waiting() != nullptr; }));
    EXPECT_EQ(client::AlertService::shared().waiting()->title, "充值提示");
    EXPECT_TRUE(PelkKeyWindow::sharedInstance()->isHiding()) << "the SDK window goes";
    EXPECT_FALSE(form.messageComposer()->isPresented());
}

TEST_F(PelkTextMessageRecharge, AGatewayAnswerThatSaysNothingOrNoGatewayIsAFailedSend)
{
    TextMessageGateway::install();
    client::ClientSettings::shared().textMessageServer = server.url("/sms/");
    PelkRechargeViewController& form = openForm(kFiveEntries);
    choose(form, 1);
    // Only a JSON true under "sent" counts as sent. Tried here are a text in its place, an object
    // without it, an array, and a body that does not parse; each has to end like a plain refusal.
    const char* answers[] = {R"({"sent":"yes"})", R"({})", R"([true])", "not json"};
    // Counts the failed sends, each of which makes one report to npm.do. After the four answers it
    // is 4, so the unreachable gateway below has to bring the total to 5.
    size_t cancels = 0;
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        server.route("/sms/send", jsonReply(answer));
        form.startRecharge();
        ASSERT_NE(form.messageComposer(), nullptr);
        form.messageComposer()->sendButton().touchEnded({}, true);
        ASSERT_TRUE(pumpUntil([&] { return !form.messageComposer()->isPresented(); }));
        EXPECT_EQ(toastTexts().back(), "短信发送失败，请确认您的卡是否已欠费或已失效，如需帮助请联系客服!");
        ++cancels;
    }
    // A gateway nobody listens at.
    client::ClientSettings::shared().textMessageServer = "http://127.0.0.1:1/sms/";
    // The refused connection gives no answer at all, and the composer must still close instead of
    // staying in its sending state.
    form.startRecharge();
    form.messageComposer()->sendButton().touchEnded({}, true);
    ASSERT_TRUE(pumpUntil([&] { return !form.messageComposer()->isPresented(); }));
    EXPECT_EQ(toastTexts().back(), "短信发送失败，请确认您的卡是否已欠费或已失效，如需帮助请联系客服!");
    EXPECT_TRUE(pumpUntil([&] { return requestsTo("npm.do").size() == cancels + 1; }));

    // Without a sender installed the send fails at once.
    uikit::UIMessageComposeView::setSender(nullptr);
    form.startRecharge();
    form.messageComposer()->sendButton().touchEnded({}, true);
    // There is no pumping here: with no sender to wait for, the composer has to be closed by the
    // time the touch returns.
    EXPECT_FALSE(form.messageComposer()->isPresented());
    EXPECT_EQ(toastTexts().back(), "短信发送失败，请确认您的卡是否已欠费或已失效，如需帮助请联系客服!");
}

TEST_F(PelkTextMessageRecharge, WithConfirmationTheScreenNamesProviderServiceAndFee)
{
    PelkRechargeViewController* form = nullptr;
    PelkSMSChannelViewController* confirm = openConfirmation(form);
    ASSERT_NE(confirm, nullptr);
    // payConfirmText "A,B" is split at the comma into company and service, and the price of 500 is
    // written with two decimals as 5.00.
    EXPECT_EQ(confirm->rechargeInfoWebView().plainText(),
              "您将使用A公司提供的B业务进行代支付,资费是5.00元，您将收到相关的短信提示，请注意查收！\n");
    EXPECT_EQ(confirm->labelrechargeChoice().plainText(), "已选择 “话费” 支付");
    confirm->btnSubmit().touchEnded({}, true);
    ASSERT_NE(form->messageComposer(), nullptr);
    EXPECT_EQ(form->messageComposer()->body(), "A5");

    // The text needs exactly two parts. One part ("AB") or three ("A,B,C") give an empty string
    // instead of a sentence with a gap or a leftover.
    EXPECT_EQ(PelkSMSChannelViewController::confirmationText("AB", 500), "");
    EXPECT_EQ(PelkSMSChannelViewController::confirmationText("A,B,C", 500), "");
}

TEST_F(PelkTextMessageRecharge, LeavingTheConfirmationScreenLogsItsActionAndGoesBackToTheForm)
{
    // Set before the screen is left, since the log request goes out with the tap on the back
    // button.
    server.route("/iossrv/log.lg", jsonReply(R"({"codes":[0]})"));
    PelkRechargeViewController* form = nullptr;
    PelkSMSChannelViewController* confirm = openConfirmation(form);
    ASSERT_NE(confirm, nullptr);
    // The chooser, the form and the confirmation screen, from bottom to top.
    ASSERT_EQ(navigation().viewControllers().size(), 3u);
    // The cast is unchecked, so it relies on the left bar item being a button.
    static_cast<uikit::UIButton&>(*confirm->leftBarItem()).touchEnded({}, true);
    EXPECT_EQ(formOf("log.lg"), (Form{{"projectId", "p1"}, {"serverId", "s1"}, {"loginName", "payer_01"},
                                     {"memo", ""}, {"actionType", "CKKFUN"}}));
    // Lets the pop finish before the stack is counted again; `confirm` is not used past this
    // point.
    settle();
    EXPECT_EQ(navigation().viewControllers().size(), 2u);
    EXPECT_EQ(&navigation().topViewController(), form) << "back to the form";
    EXPECT_EQ(form->messageComposer(), nullptr) << "nothing composed";
}

}  // namespace
