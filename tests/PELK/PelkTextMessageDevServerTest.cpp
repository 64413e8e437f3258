// The text-message channel walked through the dev server: the chooser asks
// its channel list, a type-5 form built directly (the chooser never offers
// it) gets the server's text channels, the confirmation screen hands the
// chosen channel's message to the composer, and the composer's "发送" goes
// to the dev server's text-message gateway; "取消" reports the abandoned
// payment to the SDK server.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "DevServer.h"
#include "PelkRechargeFixture.h"
#include "TextMessageGateway.h"
#include "UIMessageComposeView.h"
#include "UIWindow/PelkNavigationController.h"
#include "ViewControllers/RechargeCenter/PelkRechargeViewController.h"
#include "ViewControllers/RechargeCenter/PelkSMSChannelViewController.h"
#include "WorldData.h"

namespace {

// Every test starts its own dev server on the loopback address and points the client's settings at
// it, so a payment runs over HTTP to the same server that is later asked what arrived.
// confirmationScreen() brings the screens to the point where the tests part ways: one sends the
// message, the other cancels it.
class PelkTextMessageDevServer : public pelktest::RechargeScreenTest {
protected:
    void SetUp() override
    {
        RechargeScreenTest::SetUp();
        // A fatal failure inside the base SetUp ends that function but not this one, so it has to
        // be asked for before going on.
        if (HasFatalFailure()) return;
        std::ifstream file(PELK_DEVSERVER_WORLD);
        std::stringstream text;
        text << file.rdbuf();
        devserver::World world;
        std::vector<std::string> errors;
        ASSERT_TRUE(devserver::parseWorld(text.str(), PELK_DEVSERVER_WORLD, world, errors)) << errors.size();
        devServer = std::make_unique<devserver::DevServer>(std::move(world), devserver::Salts{"p", "l"},
                                                           [](const std::string&) {});
        std::string error;
        ASSERT_TRUE(devServer->start(error)) << error;
        // Built after start(), since the port is read from the running server. The base ends in a
        // slash because the paths are appended to it as plain text.
        const std::string base = "http://127.0.0.1:" + std::to_string(devServer->httpPort()) + "/";
        client::ClientSettings::shared().sdkServerBase = base + "iossrv/";
        client::ClientSettings::shared().textMessageServer = base + "sms/";
        TextMessageGateway::install();
    }
    void TearDown() override
    {
        // The sender is static and would outlast this test, so it is cleared first. The server
        // goes last and is still there while the base class takes its own state down.
        uikit::UIMessageComposeView::setSender(nullptr);
        RechargeScreenTest::TearDown();
        devServer.reset();
    }

    /// The chooser for 30 from the dev server, then a type-5 form pushed over
    /// it with its channels answered, and the confirmation screen over that.
    PelkSMSChannelViewController* confirmationScreen()
    {
        auto parameters = std::make_shared<PelkRechargeParameters>();
        parameters->roleName = "{12},{100345}";
        parameters->setRechargeAmount("30");
        EXPECT_EQ(PelkPlatform::defaultPlatform()->enterRechargeCenterView(parameters), 0);
        PelkKeyWindow::sharedInstance()->advance(0.3f);
        auto* chooser = dynamic_cast<PelkChooseRechargeTypeViewController*>(
            PelkKeyWindow::sharedInstance()->rootViewController());
        EXPECT_NE(chooser, nullptr);
        EXPECT_TRUE(pumpUntil([&] { return chooser && !chooser->isWaiting(); }));
        EXPECT_EQ(buttonTags(*chooser), (std::vector<int>{0, 1, 3, 4})) << "the server's type 5 is not offered";

        auto built = std::make_unique<PelkRechargeViewController>(5, "", "话费支付");
        // Taken before the move: from the push on the navigation stack owns the form, and this
        // plain pointer is good while the form stays on it.
        form = built.get();
        navigation().pushViewController(std::move(built), false);
        EXPECT_TRUE(pumpUntil([&] { return !form->isWaiting(); }));
        EXPECT_EQ(form->checkBoxBtns().size(), 3u);
        // The count above is a non-fatal check, so an empty list would reach the indexing below.
        // The null returned here lets the callers' ASSERT_NE end the test.
        if (form->checkBoxBtns().empty()) return nullptr;
        // The first box off and on again: its amount is chosen.
        uikit::UIButton& box = *form->checkBoxBtns()[0];
        box.touchEnded({}, true);
        box.touchEnded({}, true);
        form->startRecharge();
        settle();
        // A top screen of another class gives null, for instance the form itself when no
        // confirmation was put over it.
        return dynamic_cast<PelkSMSChannelViewController*>(&navigation().topViewController());
    }
    static PelkNavigationController& navigation() { return *PelkKeyWindow::sharedInstance()->navigationController(); }

    std::unique_ptr<devserver::DevServer> devServer;
    PelkRechargeViewController* form = nullptr;
};

TEST_F(PelkTextMessageDevServer, TheChannelsMessageIsSentThroughTheGatewayAndThePaymentCompletes)
{
    PelkSMSChannelViewController* confirm = confirmationScreen();
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(confirm->rechargeInfoWebView().plainText().find("拉杜迪尔网络"), std::string::npos)
        << confirm->rechargeInfoWebView().plainText();
    confirm->btnSubmit().touchEnded({}, true);
    uikit::UIMessageComposeView* composer = form->messageComposer();
    ASSERT_NE(composer, nullptr);
    // Number and text belong to the server's first channel, because the first box was the one
    // chosen.
    EXPECT_EQ(composer->recipients(), std::vector<std::string>{"10660001"});
    EXPECT_EQ(composer->body(), "PAY5");
    composer->sendButton().touchEnded({}, true);
    // The send is an HTTP round trip, so its outcome shows up only after pumping.
    ASSERT_TRUE(pumpUntil([] { return client::AlertService::shared().waiting() != nullptr; }));
    EXPECT_EQ(client::AlertService::shared().waiting()->title, "充值提示");
    EXPECT_TRUE(PelkKeyWindow::sharedInstance()->isHiding());
    // Read after the alert, when the gateway's answer is back and the message must have been
    // recorded.
    const auto sent = devServer->textMessages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].recipients, std::vector<std::string>{"10660001"});
    EXPECT_EQ(sent[0].body, "PAY5");
}

TEST_F(PelkTextMessageDevServer, ACancelledMessageIsReportedToTheServerAndNothingIsSent)
{
    PelkSMSChannelViewController* confirm = confirmationScreen();
    ASSERT_NE(confirm, nullptr);
    confirm->btnSubmit().touchEnded({}, true);
    ASSERT_NE(form->messageComposer(), nullptr);
    form->messageComposer()->cancelButton().touchEnded({}, true);
    // Checked without pumping: the cancel is answered within the touch itself, while the report to
    // the server below has to travel.
    EXPECT_EQ(pelktest::toastTexts().back(), "您已取消了本次支付");
    ASSERT_TRUE(pumpUntil([&] {
        for (const std::string& record : devServer->sdkPayRecords())
            if (record.find("短信发送取消") != std::string::npos) return true;
        return false;
    }));
    EXPECT_TRUE(devServer->textMessages().empty());
}

}  // namespace
