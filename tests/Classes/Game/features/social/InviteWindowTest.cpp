// The invitation window and the invited list against the fake game server:
// the own code, the code input and its reply, the invited list, the share
// mark and the shares through the recording stand-ins; the text-message
// invitation through the composer and a scripted gateway.

#include "MainQueueWait.h"
#include "MicroblogPeers.h"
#include <gtest/gtest.h>

#include <json/json.h>

#include <chrono>
#include <functional>
#include <sstream>

#include "ChatFixture.h"
#include "ClientSettings.h"
#include "TextMessageGateway.h"
#include "UIMessageComposeView.h"
#include "UIWindow.h"
#include "model/base/QD_Message.h"
#include "ui/frame/QD_MessageBox2.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/login/QD_ServerList.h"
#include "features/social/QD_MailEdit.h"
#include "features/social/QD_LayerRoleDetail.h"
#include "features/publisher/QD_LayerWeiboBand.h"
#include "features/publisher/QD_WeChatManager.h"
#include "features/publisher/WeiboManager.h"
#include "MainQueueWait.h"
#include "Classes/Game/features/publisher/ShareTextsFile.h"
#include "features/social/QD_LayerInvite.h"
#include "features/social/QD_LayerInviteHelp.h"
#include "features/social/QD_LayerInviteUnite.h"
#include "features/social/QD_LayerSettingMain.h"
#include "features/social/QD_NodeUnitInvite.h"
#include "support/CCUserDefault.h"
#include "support/LoopbackHttpServer.h"

namespace {

using chattest::Bytes;
using chattest::deliver;

// The tests open the invitation window on a scene, press its buttons by calling the handlers
// directly, and check labels, toasts and the requests that reach loopback servers. The role record
// is the shared state: server replies and shares write to it, and the window redraws from it on a
// reset or a tick. Opening the window sends a request of its own, so later frames are counted from
// index 1. Windows that take each other's place are detached from the scene, so a test that still
// needs the old one retains it first.
class InviteWindow : public chattest::ChatTest {
protected:
    // The base set-up comes first because role() is used right after it. Role id 100 gives the
    // code s2zzzz and server 7 gives the number in the share texts, so the expected strings below
    // depend on both.
    void SetUp() override
    {
        ChatTest::SetUp();
        role()->setUID(100);
        WeiboManager::getInstance()->resetForTests();
        client::ClientSettings::resetShared();
        ASSERT_TRUE(peers.peer.ok());
        peers.start();
        QD_ServerList::m_nSelectServerid = 7;
    }
    // The shared managers and settings outlive a test, so they are put back here. The microblog
    // peers stop last, after the manager that talks to them has been reset.
    void TearDown() override
    {
        ChatTest::TearDown();
        WeiboManager::getInstance()->resetForTests();
        client::ClientSettings::resetShared();
        QD_ServerList::destroyInstance();
        QD_ServerList::m_nSelectServerid = 0;
        peers.stop();
    }
    weibotest::MicroblogPeers peers;
    QD_LayerInviteHelp* open()
    {
        QD_LayerInviteHelp* help = QD_LayerInviteHelp::create();
        if (help) scene->addChild(help, 4);
        return help;
    }
    // A missing label gives "(none)", so a comparison fails with a readable text instead of
    // dereferencing null.
    static std::string label(QD_LayerInviteHelp* help, const char* name)
    {
        engine::CCLabelTTF* text = help->labelMember(name);
        return text ? text->getString() : "(none)";
    }
    // A missing member counts as hidden. The flag is the node's own and does not tell whether a
    // parent is hidden.
    static bool shown(socialui::NamedMemberWindow* window, const char* name)
    {
        engine::CCNode* node = window->member(name);
        return node && node->isVisible();
    }
    // Searches the direct children and returns the first match, or null when the parent or its
    // child array is null. A window nested deeper is not found, so the parent passed in also
    // checks where the window was put.
    template <typename T>
    static T* childOf(engine::CCNode* parent)
    {
        engine::CCArray* children = parent ? parent->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
        return nullptr;
    }
};

TEST_F(InviteWindow, TheOwnCodeIsTheRoleIdInBaseThirtySixLeastDigitFirstPaddedWithZ)
{
    // 100 is 2 * 36 + 28, and digit 28 is 's', so the code starts with "s2" and is filled up with
    // z. 36 gives "01" because the lowest digit comes first. 2147483648 and above check that the
    // id is treated as unsigned. 2176782336 is 36 to the sixth power: its seventh digit, the 1, is
    // dropped and six zeros remain.
    const std::pair<uint32_t, const char*> cases[] = {
        {100, "s2zzzz"},        {0, "0zzzzz"},          {35, "zzzzzz"},         {36, "01zzzz"},
        {2147483647, "jz0kiz"}, {2147483648u, "kz0kiz"}, {4294967295u, "3z141z"}, {2176782336u, "000000"},
    };
    for (const auto& [roleId, code] : cases) EXPECT_EQ(QD_LayerInviteHelp::codeOfRole(roleId), code) << roleId;
    // Six characters and the terminating zero.
    char out[7];
    QD_LayerInviteHelp::getSelfCode(out);
    EXPECT_STREQ(out, "s2zzzz");
}

TEST_F(InviteWindow, TheWindowAsksForTheStateAndShowsTheInviterOnceACodeWasEntered)
{
    role()->setInvireNum(3);
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    auto frames = receivedFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].id, 11801);
    EXPECT_EQ(label(help, "m_pFXCode"), "s2zzzz");
    EXPECT_EQ(label(help, "m_pHasInviteNum"), "已邀请好友：3人");
    EXPECT_TRUE(shown(help, "m_pNodeInvite1"));
    EXPECT_FALSE(shown(help, "m_pNodeInvite2"));
    EXPECT_FALSE(shown(help, "m_pNodeISGet"));

    role()->setisInputInviteCode(true);
    role()->setInviteString("Wren");
    // Changing the role record does not redraw the window by itself here; the reset reads the flag
    // and the inviter again.
    help->onResetWnd();
    EXPECT_FALSE(shown(help, "m_pNodeInvite1"));
    EXPECT_TRUE(shown(help, "m_pNodeInvite2"));
    EXPECT_TRUE(shown(help, "m_pNodeISGet"));
    EXPECT_EQ(label(help, "m_pFXInviter"), "Wren");
}

TEST_F(InviteWindow, TheOwnCodeAndAnEmptyOneAreRefusedAndAnyOtherGoesOut)
{
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    // Waits for the request sent on opening, so that it is surely the first frame.
    receivedFrames(1);
    // The own code for role id 100, refused before anything is sent.
    help->setString("s2zzzz");
    EXPECT_EQ(toastText(), "不能用自己的邀请码");
    help->setString("");
    EXPECT_EQ(toastText(), "输入为空");
    help->setString("k9zzzz");
    const auto frames = receivedFrames(2);
    ASSERT_EQ(frames.size(), 2u) << "only the third code went out";
    EXPECT_EQ(frames[1].id, 11820);
    // A two-byte length of 6, then the six characters of the code.
    EXPECT_EQ(frames[1].body, (testsupport::ByteVector{0, 6, 'k', '9', 'z', 'z', 'z', 'z'}));
}

TEST_F(InviteWindow, TheCodeReplySetsTheFlagAndTheInviterOnlyOnSuccess)
{
    // The role record is not reset between the cases, so the success that sets the flag has to be
    // the last one. Result 4 shows the same toast as result 1 but leaves the flag and the inviter
    // alone.
    struct Case {
        Bytes body;
        const char* toast;
        bool entered;
        const char* inviter;
    } cases[] = {
        {Bytes().u8(2), "邀请码格式错误", false, ""},
        {Bytes().u8(3), "邀请码错误", false, ""},
        {Bytes().u8(4), "邀请码验证成功", false, ""},
        {roletest::text(Bytes().u8(1), "Wren"), "邀请码验证成功", true, "Wren"},
    };
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    for (Case& c : cases) {
        // Clears the toast of the case before, as the last two cases expect the same text.
        clearPopups();
        deliver(help, 11821, c.body);
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_EQ(role()->getisInputInviteCode(), c.entered) << c.toast;
        EXPECT_EQ(role()->getInviteString(), c.inviter);
    }
    // The reply changes the role record at once, but the nodes are switched on a tick.
    frame();
    EXPECT_TRUE(shown(help, "m_pNodeInvite2")) << "redrawn on the next tick";
}

TEST_F(InviteWindow, TheInvitedListTakesTheWindowsPlaceWithARowPerPlayer)
{
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    // The list's arrival detaches this window. Without the extra reference, reading its label and
    // parent afterwards could touch a destroyed object.
    help->retain();
    help->onInvateRecordClick(nullptr, 0);
    auto frames = receivedFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].id, 11830);
    Bytes body;
    body.u16(2);
    // In each record the third field is the level and the byte after the name tells whether the
    // player has paid. Wren has 12 and 1, Moss 7 and 2.
    roletest::text(body.u32(11).u8(1).u8(12).u8(1), "Wren").u8(1);
    roletest::text(body.u32(12).u8(2).u8(7).u8(1), "Moss").u8(2);
    deliver(help, 11831, body);
    // The count comes from the list reply and replaces what the role record held.
    EXPECT_EQ(role()->getInvireNum(), 2);
    EXPECT_EQ(label(help, "m_pHasInviteNum"), "已邀请好友：2人");
    QD_LayerInvite* list = childOf<QD_LayerInvite>(scene);
    ASSERT_NE(list, nullptr) << "in the help window's place";
    EXPECT_EQ(help->getParent(), nullptr);
    // The list takes over the z-order that open() gave the help window.
    EXPECT_EQ(list->getZOrder(), 4);
    ASSERT_EQ(list->numberOfCellsInTableView(list->getTable()), 2u);
    ASSERT_NE(list->getEmptyNote(), nullptr);
    EXPECT_FALSE(list->getEmptyNote()->isVisible());
    ASSERT_NE(list->getTable()->cellAtIndex(0), nullptr);
    ASSERT_NE(list->getTable()->cellAtIndex(1), nullptr);
    // The row is the first child of its table cell.
    auto* wren = dynamic_cast<QD_LayerInviteUnite*>(list->getTable()->cellAtIndex(0)->getChildren()->objectAtIndex(0));
    auto* moss = dynamic_cast<QD_LayerInviteUnite*>(list->getTable()->cellAtIndex(1)->getChildren()->objectAtIndex(0));
    ASSERT_NE(wren, nullptr);
    ASSERT_NE(moss, nullptr);
    EXPECT_STREQ(wren->labelMember("m_pLevel")->getString(), "Lv.12");
    EXPECT_STREQ(wren->labelMember("m_pRoleName")->getString(), "Wren");
    EXPECT_TRUE(wren->member("m_pHasFirstTime")->isVisible());
    EXPECT_FALSE(moss->member("m_pHasFirstTime")->isVisible()) << "a paid byte of 2 is not paid";
    EXPECT_TRUE(moss->member("m_pNotFirstTime")->isVisible());

    // The letter replaces the list, so the list and its rows are not used after this call.
    moss->onMailClick(nullptr);
    auto* letter = childOf<QD_MailEdit>(scene);
    ASSERT_NE(letter, nullptr) << "the letter takes the list's place";
    EXPECT_EQ(letter->getZOrder(), 4);
    help->release();
}

TEST_F(InviteWindow, AShortInvitedListOpensNothingAndAnEmptyOneAListThatSaysItIsEmpty)
{
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    help->retain();
    Bytes cut;
    // The count promises two players, but the body ends inside the first record. Nothing may be
    // shown from a partial reply.
    cut.u16(2).u32(11).u8(1);
    deliver(help, 11831, cut);
    EXPECT_EQ(childOf<QD_LayerInvite>(scene), nullptr);
    // The help window is still in the scene after the short reply, so the same object can take a
    // complete one.
    deliver(help, 11831, Bytes().u16(0));
    QD_LayerInvite* list = childOf<QD_LayerInvite>(scene);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numberOfCellsInTableView(list->getTable()), 0u);
    ASSERT_NE(list->getEmptyNote(), nullptr);
    EXPECT_TRUE(list->getEmptyNote()->isVisible()) << "an empty list says why it is empty";
    EXPECT_STREQ(list->getEmptyNote()->getString(), "还没有训练师填写你的邀请码");
    EXPECT_EQ(role()->getInvireNum(), 0);
    help->release();
}

TEST_F(InviteWindow, ShareWithinSevenDaysIsThisWeeksAndNoShareNeverIs)
{
    // Seven days are 7 * 86400 = 604800 seconds. A share exactly that old still counts, and one a
    // second older does not. Zero means that no share was made.
    const std::pair<unsigned int, bool> cases[] = {
        {kNow - 604800, true}, {kNow - 604801, false}, {0, false}, {kNow, true}};
    std::string unshared;
    for (const auto& [last, shared] : cases) {
        role()->setLastWeiXinShareSec(last);
        QD_LayerInviteHelp* help = open();
        ASSERT_NE(help, nullptr);
        // Kept for the check after the loop: an empty label would also differ from the shared text
        // and pass the comparison below.
        if (!shared) unshared = label(help, "m_pIsGet");
        EXPECT_EQ(label(help, "m_pIsGet") == "本周已经分享", shared) << last;
        // Each case opens a new window, so the mark is worked out from the start.
        help->removeFromParentAndCleanup(true);
    }
    EXPECT_FALSE(unshared.empty()) << "the layout's own text";
}

TEST_F(InviteWindow, AShareMadeWhileTheWindowIsOpenTurnsTheMarkToThisWeeksOnTheNextTick)
{
    role()->setLastWeiXinShareSec(0);
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    const std::string unshared = label(help, "m_pIsGet");
    ASSERT_NE(unshared, "本周已经分享");
    // Reports a finished share without going through the messaging app. It updates the role
    // record, not the label.
    QD_WeChatManager::getInstance()->onSendSuccess();
    // Called directly with no time passed: the mark follows the role record and does not wait for
    // an interval.
    help->tick(0.0f);
    EXPECT_EQ(label(help, "m_pIsGet"), "本周已经分享");
    // A role record that forgets the share (a new log-in's) brings the layout's text back.
    role()->setLastWeiXinShareSec(kNow - 604801);
    help->tick(0.0f);
    EXPECT_EQ(label(help, "m_pIsGet"), unshared);
}

TEST_F(InviteWindow, SharesFillTheTemplateAsTextAndReachTheMessagingApp)
{
    testsupport::LoopbackHttpServer app;
    ASSERT_TRUE(app.ok());
    app.route("/app/send", testsupport::ScriptedReply());
    client::ClientSettings::shared().messagingServer = app.url("/app/");
    // The template is filled as text. %d becomes server 7, the first %s a single space here and
    // the second %s the code. The %n is left as it stands, and %% becomes one percent sign.
    sharetest::writeShareTexts(writable, {{"第%d服%s，邀请码%s %n 100%%", ""}});
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    help->onWebChatFriendClick(nullptr, 0);
    help->onWebChatGroupClick(nullptr, 0);
    const std::string text = "第7服 ，邀请码s2zzzz %n 100%";
    // The shares are sent in the background, so both requests must have arrived before they are
    // read.
    ASSERT_TRUE(app.waitForRequests(2));
    std::vector<int> scenes;
    for (const auto& request : app.requests()) {
        Json::Value body;
        std::istringstream(request.body) >> body;
        EXPECT_EQ(body["title"].asString(), text);
        EXPECT_FALSE(body["textOnly"].asBool());
        EXPECT_FALSE(body["image"].asString().empty());
        scenes.push_back(body["scene"].asInt());
    }
    // The friend button sends scene 0 and the group button scene 1, in the order they were
    // pressed.
    EXPECT_EQ(scenes, (std::vector<int>{0, 1}));

    // The server is still running, so the toast comes from the installed setting and not from a
    // failed request.
    client::ClientSettings::shared().messagingAppInstalled = false;
    help->onWeiChatClicked(nullptr, 0);
    EXPECT_EQ(toastText(), "还未安装微信或还未登录微信");
}

TEST_F(InviteWindow, AShareTheMessagingAppDoesNotAnswerIsToldAsAFailedShare)
{
    testsupport::LoopbackHttpServer app;
    ASSERT_TRUE(app.ok());
    client::ClientSettings::shared().messagingServer = app.url("/app/");
    sharetest::writeShareTexts(writable, {{"第%d服来玩", ""}});
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    struct Case {
        int status;
        const char* answer;
    };
    // A share needs status 200 and a JSON answer with a readable url. Each case breaks one of
    // these: an error status despite a good url, text that is not JSON, no url, and a url with a
    // byte that is not UTF-8.
    const Case cases[] = {{500, R"({"url":"app://x"})"}, {200, "not json"}, {200, R"({"ok":true})"},
                          {200, "{\"url\":\"app://\xff\"}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every case ends in the same toast, so an old one would satisfy the wait at once.
        clearPopups();
        app.route("/app/send", testsupport::ScriptedReply{c.status, {}, c.answer});
        help->onWebChatFriendClick(nullptr, 0);
        // The failure is told only after the answer has come back, so frames are run until the
        // toast appears.
        ASSERT_TRUE(sharetest::runUntil([&] { return toastText() == "分享失败"; }, [this] { frame(); }))
            << toastText();
    }
}

TEST_F(InviteWindow, AUsableMicroblogAsksBeforePostingAndWithoutOneTheBindingIsOffered)
{
    sharetest::writeShareTexts(writable, {{"第%d服来玩", ""}});
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    // No account is saved yet, so the binding window opens instead of the question.
    help->onWeiBoSendClick(nullptr, 0);
    QD_LayerWeiboBand* band = childOf<QD_LayerWeiboBand>(scene);
    ASSERT_NE(band, nullptr);
    EXPECT_STREQ(band->labelMember("m_title")->getString(), "分享");
    EXPECT_STREQ(band->labelMember("text_message")->getString(), "训练师,您还没有绑定微博，绑定后分享更有海量金币奖励。");
    // Closes the offer before the second half, which presses the same button with an account
    // saved.
    band->removeFromParentAndCleanup(true);

    // The last microblog type used and the saved account together make the microblog usable.
    engine::CCUserDefault::sharedUserDefault()->setIntegerForKey("LastWeiboType", 1);
    weibotest::MicroblogPeers::savedSina(true);
    help->onWeiBoSendClick(nullptr, 0);
    EXPECT_EQ(boxTexts(), (std::pair<std::string, std::string>{"微博邀请", "第7服来玩"}));
    // Confirms the box by calling its handler. The update is posted from here and not from the
    // first press.
    help->onWeiboPostConfirmed(nullptr);
    ASSERT_TRUE(sharetest::runUntil([&] { return toastText() == "分享成功"; }, [this] { frame(); }));
    const std::vector<Json::Value> posts = peers.bodiesAt("/sina/statuses/update.json");
    ASSERT_EQ(posts.size(), 1u) << "no image: an update, not an upload";
    EXPECT_EQ(posts[0]["status"].asString(), "第7服来玩");
}

TEST_F(InviteWindow, TheRoleDetailAndTheSettingsRowBothOpenIt)
{
    QD_LayerRoleDetail* detail = QD_LayerRoleDetail::create();
    ASSERT_NE(detail, nullptr);
    scene->addChild(detail);
    detail->onInviteClicked(nullptr, 0);
    // From the role detail the window becomes a child of the detail, while from the settings it
    // takes the settings' place in the scene.
    QD_LayerInviteHelp* help = childOf<QD_LayerInviteHelp>(detail);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getZOrder(), QD_LayerRoleDetail::kChildZOrder);

    Bytes kinds;
    // One settings row, of kind 2. The list is delivered before the window is created, because the
    // rows are built from it.
    kinds.u16(1).u8(2);
    deliver(role(), 10125, kinds);
    QD_LayerSettingMain* settings = QD_LayerSettingMain::create();
    ASSERT_NE(settings, nullptr);
    scene->addChild(settings, 4);
    auto* row = dynamic_cast<QD_NodeUnitInvite*>(settings->getRows()->getChildByTag(0));
    ASSERT_NE(row, nullptr);
    row->onRewardDetailClick(nullptr, 0);
    QD_LayerInviteHelp* pushed = childOf<QD_LayerInviteHelp>(scene);
    ASSERT_NE(pushed, nullptr) << "in the settings window's place";
    EXPECT_EQ(settings->getParent(), nullptr);
    EXPECT_EQ(pushed->getZOrder(), 4);
    // The settings window was taken off the scene but not destroyed, and closing the pushed window
    // puts the same object back.
    pushed->onCloseClicked(nullptr);
    EXPECT_EQ(settings->getParent(), scene) << "the settings come back";
}

// The invitation window's text-message button: the composer opens with the
// invitation text as body, its "发送" goes to the text-message gateway (a
// scripted peer on loopback), and each result clears the pop-ups, is told in
// a toast and takes the composer away; a device without texts is told so.
class InviteTextMessage : public InviteWindow {
protected:
    // The gateway address is set after InviteWindow::SetUp, which resets the shared settings and
    // would wipe it.
    void SetUp() override
    {
        InviteWindow::SetUp();
        ASSERT_TRUE(gateway.ok());
        client::ClientSettings::shared().textMessageServer = gateway.url("/sms/");
        TextMessageGateway::install();
        sharetest::writeShareTexts(writable, {{"第%d服%s，邀请码%s", ""}});
    }
    // A test that stops at a failed ASSERT can leave the composer open, so it is cancelled here
    // while the microblog manager still holds it. The sender is static and would otherwise stay in
    // place for later tests.
    void TearDown() override
    {
        if (uikit::UIMessageComposeView* composer = WeiboManager::getInstance()->smsComposer())
            composer->cancelButton().touchEnded({}, true);
        uikit::UIMessageComposeView::setSender(nullptr);
        InviteWindow::TearDown();
    }
    /// The visible composer window, or null.
    static uikit::UIWindow* composerWindow()
    {
        // The windows come as base pointers, so the composer's is recognised by its class name.
        for (uikit::UIWindow* window : uikit::UIWindow::visibleWindows())
            if (window->className() == "UIMessageComposeView") return window;
        return nullptr;
    }
    // Runs frames between the checks, because results of a send are handed over while the scene
    // ticks. Returns whether the condition came true.
    bool runUntil(const std::function<bool()>& done)
    {
        return sharetest::runUntil(done, [this] { frame(); });
    }

    testsupport::LoopbackHttpServer gateway;
};

TEST_F(InviteTextMessage, TheButtonOpensTheComposerWithTheInvitationAndEachResultIsToldAfterThePopupsGo)
{
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    const std::string text = "第7服 ，邀请码s2zzzz";
    struct Case {
        const char* answer;  // null: "取消"
        const char* toast;
    };
    // Only a readable answer with sent true counts as sent. The third case says true but holds a
    // byte that is not UTF-8, so it is told as a failure. The null case presses cancel and expects
    // no request.
    const Case cases[] = {{R"({"sent":true})", "发送成功"},
                          {R"({"sent":false})", "发送失败"},
                          {"{\"sent\":true,\"to\":\"\xff\"}", "发送失败"},  // not UTF-8: unreadable
                          {nullptr, "取消发送"}};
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
            // The answer has to be in place before the button is pressed, as the press starts the
            // request.
            gateway.route("/sms/send", testsupport::ScriptedReply{200, {}, c.answer});
            composer->sendButton().touchEnded({}, true);
            ++sends;
        } else {
            composer->cancelButton().touchEnded({}, true);
        }
        // An empty toast means the result is still on its way. This works because the pop-ups are
        // cleared at the end of each round.
        ASSERT_TRUE(runUntil([&] { return !toastText().empty(); }));
        EXPECT_EQ(toastText(), c.toast);
        EXPECT_FALSE(waiting());
        // The manager lets go of the composer with the result, so the pointer taken above is not
        // used any more.
        EXPECT_EQ(WeiboManager::getInstance()->smsComposer(), nullptr);
        EXPECT_EQ(composerWindow(), nullptr) << "the composer goes";
        clearPopups();
    }
    const auto requests = gateway.requests();
    // Three of the four cases press send, so three requests are expected.
    ASSERT_EQ(requests.size(), sends) << "a cancelled message never reaches the gateway";
    Json::Value body;
    std::istringstream(requests[0].body) >> body;
    EXPECT_EQ(body["body"].asString(), text);
    // Compared with an empty array and not with null: the field must be a list even when no one is
    // addressed.
    EXPECT_EQ(body["recipients"], Json::Value(Json::arrayValue));
}

TEST_F(InviteTextMessage, ADeviceWithoutTextsOrWithoutAGatewaySaysSo)
{
    QD_LayerInviteHelp* help = open();
    ASSERT_NE(help, nullptr);
    // The setting is checked before the composer is made, so neither the manager nor the window
    // list has one afterwards.
    client::ClientSettings::shared().canSendTexts = false;
    help->onSMSSendClick(nullptr, 0);
    EXPECT_EQ(toastText(), "设备不支持短信");
    EXPECT_EQ(WeiboManager::getInstance()->smsComposer(), nullptr);
    EXPECT_EQ(composerWindow(), nullptr);
    clearPopups();

    // The gateway does not answer: a failed send.
    client::ClientSettings::shared().canSendTexts = true;
    client::ClientSettings::shared().textMessageServer = "http://127.0.0.1:1/sms/";
    help->onSMSSendClick(nullptr, 0);
    // An unreachable gateway does not stop the composer from opening; the failure shows after the
    // send button is pressed.
    ASSERT_NE(WeiboManager::getInstance()->smsComposer(), nullptr);
    WeiboManager::getInstance()->smsComposer()->sendButton().touchEnded({}, true);
    ASSERT_TRUE(runUntil([&] { return !toastText().empty(); }));
    EXPECT_EQ(toastText(), "发送失败");
}

}  // namespace
