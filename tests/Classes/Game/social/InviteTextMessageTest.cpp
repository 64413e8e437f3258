// The invitation window's text-message button: the composer opens with the
// invitation text as body, its "发送" goes to the text-message gateway (a
// scripted peer on loopback), and each result clears the pop-ups, is told in
// a toast and takes the composer away; a device without texts is told so.

#include <gtest/gtest.h>

#include <json/json.h>

#include <sstream>

#include "ChatFixture.h"
#include "ClientSettings.h"
#include "TextMessageGateway.h"
#include "UIMessageComposeView.h"
#include "UIWindow.h"
#include "frame/QD_Message.h"
#include "login/QD_ServerList.h"
#include "publisher/WeiboManager.h"
#include "../publisher/MainQueueWait.h"
#include "../publisher/ShareTextsFile.h"
#include "social/QD_LayerInviteHelp.h"
#include "support/LoopbackHttpServer.h"

namespace {

// The client settings, the message sender and the selected server are shared by the whole process,
// so TearDown puts each of them back for the next test.
class InviteTextMessage : public chattest::ChatTest {
protected:
    void SetUp() override
    {
        ChatTest::SetUp();
        role()->setUID(100);
        // Clears settings left by an earlier test before this one writes its gateway address into
        // them.
        client::ClientSettings::resetShared();
        ASSERT_TRUE(gateway.ok());
        client::ClientSettings::shared().textMessageServer = gateway.url("/sms/");
        TextMessageGateway::install();
        QD_ServerList::m_nSelectServerid = 7;
        sharetest::writeShareTexts(writable, {{"第%d服%s，邀请码%s", ""}});
    }
    void TearDown() override
    {
        // A test that stopped at a failed ASSERT can leave its composer open. It is closed through
        // its own cancel button, while the sender and the base fixture are still in place.
        if (uikit::UIMessageComposeView* composer = WeiboManager::getInstance()->smsComposer())
            composer->cancelButton().touchEnded({}, true);
        uikit::UIMessageComposeView::setSender(nullptr);
        ChatTest::TearDown();
        client::ClientSettings::resetShared();
        QD_ServerList::destroyInstance();
        QD_ServerList::m_nSelectServerid = 0;
    }
    // Returns null when the window cannot be created, so callers assert on the result; otherwise
    // the scene holds it as a child.
    QD_LayerInviteHelp* open()
    {
        QD_LayerInviteHelp* help = QD_LayerInviteHelp::create();
        if (help) scene->addChild(help, 4);
        return help;
    }
    /// The visible composer window, or null.
    static uikit::UIWindow* composerWindow()
    {
        for (uikit::UIWindow* window : uikit::UIWindow::visibleWindows())
            if (window->className() == "UIMessageComposeView") return window;
        return nullptr;
    }
    bool runUntil(const std::function<bool()>& done)
    {
        // Runs a game frame as part of the wait, so that a result arriving from outside can reach
        // the screen.
        return sharetest::runUntil(done, [this] { frame(); });
    }

    testsupport::LoopbackHttpServer gateway;
};

TEST_F(InviteTextMessage, TheButtonOpensTheComposerWithTheInvitationAndEachResultIsToldAfterThePopupsGo)
{
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    // Built from the template written in SetUp: %d becomes the server number 7, the first %s a
    // single space and the second %s the invitation code s2zzzz.
    const std::string text = "第7服 ，邀请码s2zzzz";
    struct Case {
        const char* answer;  // null: "取消"
        const char* toast;
    };
    const Case cases[] = {{R"({"sent":true})", "发送成功"}, {R"({"sent":false})", "发送失败"}, {nullptr, "取消发送"}};
    // Counts only the rounds that press the send button, 2 of the 3, for comparison with what the
    // gateway received.
    size_t sends = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        help->onSMSSendClick(nullptr, 0);
        uikit::UIMessageComposeView* composer = WeiboManager::getInstance()->smsComposer();
        ASSERT_NE(composer, nullptr);
        EXPECT_EQ(composer->body(), text);
        EXPECT_TRUE(composer->recipients().empty()) << "the player addresses it";
        EXPECT_NE(composerWindow(), nullptr);
        // A waiting indicator from before goes with the result.
        QD_Message::sharedQD_Message()->showMessage("", 600);
        ASSERT_TRUE(waiting());
        if (c.answer != nullptr) {
            // The reply has to be in place before the button is pressed, since the press is what
            // starts the request.
            gateway.route("/sms/send", testsupport::ScriptedReply{200, {}, c.answer});
            composer->sendButton().touchEnded({}, true);
            ++sends;
        } else {
            composer->cancelButton().touchEnded({}, true);
        }
        ASSERT_TRUE(runUntil([&] { return !toastText().empty(); }));
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_FALSE(waiting());
        EXPECT_EQ(WeiboManager::getInstance()->smsComposer(), nullptr);
        EXPECT_EQ(composerWindow(), nullptr) << "the composer goes";
        // The wait above ends on any toast, so this round's must be gone before the next one
        // begins.
        clearPopups();
    }
    const auto requests = gateway.requests();
    // Fatal because requests[0] is read next.
    ASSERT_EQ(requests.size(), sends) << "a cancelled message never reaches the gateway";
    Json::Value body;
    std::istringstream(requests[0].body) >> body;
    EXPECT_EQ(body["body"].asString(), text);
    // Compares with an empty array, not just an empty value: a missing or null recipients field
    // would fail here.
    EXPECT_EQ(body["recipients"], Json::Value(Json::arrayValue));
}

TEST_F(InviteTextMessage, ADeviceWithoutTextsOrWithoutAGatewaySaysSo)
{
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    client::ClientSettings::shared().canSendTexts = false;
    help->onSMSSendClick(nullptr, 0);
    // Read without a wait, as the refusal is shown within the click itself.
    EXPECT_EQ(toastText(), "设备不支持短信");
    EXPECT_EQ(WeiboManager::getInstance()->smsComposer(), nullptr);
    EXPECT_EQ(composerWindow(), nullptr);
    // Removes the refusal toast, which would otherwise satisfy the wait for the failed send below.
    clearPopups();

    // The gateway does not answer: a failed send.
    client::ClientSettings::shared().canSendTexts = true;
    // Nothing is expected to listen on this loopback port, so the request itself fails, unlike the
    // earlier case in which the gateway answers that the message was not sent.
    client::ClientSettings::shared().textMessageServer = "http://127.0.0.1:1/sms/";
    help->onSMSSendClick(nullptr, 0);
    // The composer opens even so: the gateway matters only once the send button is pressed.
    ASSERT_NE(WeiboManager::getInstance()->smsComposer(), nullptr);
    WeiboManager::getInstance()->smsComposer()->sendButton().touchEnded({}, true);
    ASSERT_TRUE(runUntil([&] { return !toastText().empty(); }));
    EXPECT_EQ(toastText(), "发送失败");
}

}  // namespace
