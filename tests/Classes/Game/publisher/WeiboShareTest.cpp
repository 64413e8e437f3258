// The microblog glue's game side and its two windows against the fake game
// server: binding results and the first-binding reward (11810/11811), the
// share texts and configuration files, the share window's reward claim
// (11812/11813) and the binding window, with taps through the touch
// dispatcher.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "../player/RoleDataFixture.h"
#include "CCDirector.h"
#include "ShareTextsFile.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCFileUtils.h"
#include "publisher/QD_LayerWeiboBand.h"
#include "publisher/QD_LayerWeiboShare.h"
#include "publisher/ShareLog.h"
#include "publisher/WeiboManager.h"
#include "support/CCUserDefault.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {

using playertest::Bytes;

/// Counts the touches that reach it (a window under the sharing windows).
class TouchCounter : public engine::CCLayer {
public:
    // Drives the sharing manager and its two windows with direct calls, taps and scripted server
    // answers, and checks the toasts, the messages sent and the windows left in the scene. A
    // successful binding sends 11810 and the answer 11811 is toasted; a successful post with the
    // share window open sends 11812, and the answer 11813 closes that window. runUntil() runs
    // frames until such an effect arrives, while settle() lets a test show that a message was not
    // sent. The manager keeps one delegate at a time, and the share window takes that place when
    // it opens. Two small helper classes count touches and redraws.
    static TouchCounter* create()
    {
        auto* layer = new TouchCounter();
        layer->init();
        // In one-by-one mode the dispatcher offers each touch through ccTouchBegan, the method
        // that counts here.
        layer->setTouchMode(engine::kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override
    {
        ++began;
        // Answering true claims the touch, as an ordinary window would.
        return true;
    }
    int began = 0;
};

/// A window that counts its redraws.
class Redrawn : public QD_LayerWindow {
public:
    void onResetWnd() override { ++redraws; }
    int redraws = 0;
};

class WeiboShare : public roletest::RoleTest {
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
        // The manager and the share log are shared by all tests of the process, so both are reset
        // before and after each one.
        WeiboManager::getInstance()->resetForTests();
        sharelog::clear();
        connect();
    }
    void TearDown() override
    {
        WeiboManager::getInstance()->resetForTests();
        sharelog::clear();
        RoleTest::TearDown();
    }
    engine::CCUserDefault* defaults() { return engine::CCUserDefault::sharedUserDefault(); }
    /// Frames until `done` holds; false after 5 s.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            // The condition is tested before the deadline, so one that already holds passes
            // without running a frame.
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
        }
        return true;
    }
    // Returns copies in the order of arrival, so back() is the latest and the result does not
    // change while more frames come in.
    std::vector<testsupport::ReceivedFrame> framesWith(uint16_t id) const
    {
        std::vector<testsupport::ReceivedFrame> out;
        for (const auto& f : server.received())
            if (f.id == id) out.push_back(f);
        return out;
    }
    /// Sends 10101 and waits for it: every frame sent before it has arrived.
    void settle()
    {
        // Needed before checking that something was not sent, since a count taken at once could
        // pass while the message is still on its way. Any earlier 10101 would end the wait
        // immediately, so call this once in a test. The assertion leaves only this helper, not the
        // calling test.
        role()->cs_role_info();
        ASSERT_TRUE(runUntil([&] { return !framesWith(10101).empty(); }));
    }
    // The type is set before the window enters the scene. The scene holds the window afterwards,
    // so the pointer is good only until the window is removed.
    QD_LayerWeiboShare* openShare(uint16_t type = 0)
    {
        QD_LayerWeiboShare* share = QD_LayerWeiboShare::create();
        if (share == nullptr) return nullptr;
        share->setType(type);
        scene->addChild(share, 5);
        return share;
    }
    // Gives the first child of the wanted type, or null when the scene has none or no child list
    // at all.
    template <typename T>
    T* childOfScene() const
    {
        engine::CCArray* children = scene->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
        return nullptr;
    }
    static std::string text(socialui::NamedMemberWindow* window, const char* name)
    {
        // A missing label gives "(none)", so it cannot be mistaken for a label with empty text.
        engine::CCLabelTTF* label = window->labelMember(name);
        return label ? label->getString() : "(none)";
    }
};

TEST_F(WeiboShare, AnotherGameAccountDropsTheBinding)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    // The first check makes alpha the last account. The binding is set up only afterwards, so this
    // call cannot wipe it.
    weibo->lastUserCheck("alpha");
    defaults()->setIntegerForKey("LastWeiboType", 1);
    weibo->setSinaState(true, false);
    // The same account again keeps both the stored type and the login.
    weibo->lastUserCheck("alpha");
    EXPECT_EQ(1, weibo->getWeiboType());
    EXPECT_TRUE(weibo->isSinaLogin());
    // A different account clears the type and the login and is stored as the last one.
    weibo->lastUserCheck("beta");
    EXPECT_EQ(0, weibo->getWeiboType());
    EXPECT_FALSE(weibo->isSinaLogin());
    EXPECT_EQ("beta", defaults()->getStringForKey("LastLogin"));
}

TEST_F(WeiboShare, ABindingIsToastedStoredAndClaimsItsRewardOnce)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    // The test owns this window through new, so it has to release it at the end.
    auto* window = new Redrawn();
    window->init();
    weibo->setDelegate(window);
    weibo->sinaLogin();
    weibo->onLoginSuccess();
    EXPECT_EQ("登录成功", toastText());
    EXPECT_EQ(1, weibo->getWeiboType());
    EXPECT_EQ(1, window->redraws);
    ASSERT_TRUE(runUntil([&] { return framesWith(11810).size() == 1; }));
    EXPECT_TRUE(framesWith(11810)[0].body.empty());

    // The reward's reply, whatever its result, even without one.
    for (const testsupport::ByteVector& body : {testsupport::ByteVector{0}, testsupport::ByteVector{}}) {
        // The same toast is expected in both rounds; without clearing, the first one would satisfy
        // the second wait.
        clearPopups();
        server.push(11811, body);
        ASSERT_TRUE(runUntil([&] { return toastText() == "微博绑定成功，奖品已经发放到邮箱！"; }));
        // Only the first round has a body, so this runs once and sends the second claim. The
        // second round then answers with an empty body.
        if (!body.empty()) weibo->onLoginSuccess();  // bound again: claims again while the role is not marked
    }

    // A role already marked bound claims nothing.
    role()->setisBindWeibo(true);
    weibo->tcLogin();
    weibo->onLoginSuccess();
    EXPECT_EQ(2, weibo->getWeiboType());
    settle();
    // The first binding and the repeated one in the loop sent a claim each; the third, made after
    // the role was marked, adds none.
    EXPECT_EQ(2u, framesWith(11810).size());

    weibo->onLoginFail();
    EXPECT_EQ("登录失败", toastText());
    weibo->onLogOutSuccess();
    EXPECT_EQ("解除绑定成功", toastText());
    EXPECT_EQ(0, weibo->getWeiboType());
    // Four redraws fit three successful bindings and one unbinding.
    EXPECT_EQ(4, window->redraws);
    weibo->onLogOutFail();
    EXPECT_EQ("解除绑定失败", toastText());
    // The delegate is cleared before the release so the manager is not left pointing at a
    // destroyed window.
    weibo->setDelegate(nullptr);
    window->release();
}

TEST_F(WeiboShare, ShareTextsComeFromTheirFileAndAnythingMissingIsABlank)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    // The sample file: three rows of platform 0.
    EXPECT_NE(" ", weibo->getRandmessage(2, 0));
    // The first argument picks the row and the second the service, 0 for the sina text and 1 for
    // the tc text.
    EXPECT_NE(weibo->getRandmessage(2, 0), weibo->getRandmessage(2, 1));
    struct Case {
        const char* file;
        int index;
        int kind;
        const char* text;
    };
    // Only weibo elements count as rows: in the first case x is skipped, so index 1 is the row
    // with "c", whose attributes stand in reverse order. A row past the end, a kind other than 0
    // or 1, a missing attribute, a group without a platform and an unreadable document give a
    // single space, not an empty string.
    const Case cases[] = {
        {"<r><weibos p=\"0\"><weibo sina=\"a\" tc=\"b\"/><x sina=\"no\"/><weibo tc=\"d\" sina=\"c\"/>"
         "<weibo sina=\"e\"/></weibos></r>",
         1, 0, "c"},
        {"<r><weibos p=\"0\"><weibo sina=\"a\" tc=\"b\"/><x sina=\"no\"/><weibo tc=\"d\" sina=\"c\"/></weibos></r>", 1, 1,
         "d"},
        {"<r><weibos p=\"0\"><weibo sina=\"a\"/><weibo sina=\"b\"/><weibo sina=\"c\"/></weibos></r>", 5, 0, " "},
        {"<r><weibos p=\"0\"><weibo sina=\"a\" tc=\"b\"/></weibos></r>", 0, 2, " "},
        {"<r><weibos p=\"0\"><weibo sina=\"a\"/></weibos></r>", 0, 1, " "},
        {"<r><weibos p=\"1\"><weibo sina=\"other\"/></weibos><weibos p=\"0\"><weibo sina=\"mine\"/></weibos></r>", 0, 0,
         "mine"},
        {"<r><weibos><weibo sina=\"no platform\"/></weibos></r>", 0, 0, " "},
        {"not a document", 0, 0, " "},
    };
    for (const Case& c : cases) {
        writable.write("Res/xml/role_weibo.xml", std::string("<?xml version=\"1.0\"?>\n") + c.file);
        engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();  // the file now lies in the downloaded folder
        EXPECT_EQ(c.text, weibo->getRandmessage(c.index, c.kind)) << c.file << " " << c.index << "/" << c.kind;
    }
}

TEST_F(WeiboShare, TheConfigurationTakesThisPlatformsEntriesInAnyOrder)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    weibo->loadConfig();
    EXPECT_FALSE(weibo->sinaConfig().appKey.empty()) << "the sample configuration";
    // Platform 1 comes first and must be passed over. Inside platform 0 the tc entry precedes
    // sina, its attributes are shuffled and x is unknown, so values have to be matched by name and
    // not by position.
    writable.write("Res/xml/weiboconfig.xml",
                   "<c><platform id=\"1\"><sina appkey=\"wrong\"/></platform>"
                   "<platform id=\"0\"><tc name=\"n2\" url=\"u2\" secret=\"s2\" appkey=\"k2\" x=\"y\"/>"
                   "<sina appkey=\"k1\" secret=\"s1\" url=\"u1\" name=\"n1\"/></platform></c>");
    engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    weibo->loadConfig();
    EXPECT_EQ("k1", weibo->sinaConfig().appKey);
    EXPECT_EQ("n1", weibo->sinaConfig().name);
    EXPECT_EQ("k2", weibo->tcConfig().appKey);
    EXPECT_EQ("s2", weibo->tcConfig().secret);
    EXPECT_EQ("u2", weibo->tcConfig().url);
    // The document breaks off inside an attribute. Both services were filled by the load before,
    // so the empty values below show that a failed load does not keep the old settings.
    writable.write("Res/xml/weiboconfig.xml", "<c><platform id=\"0\"><sina appkey=");
    weibo->loadConfig();
    EXPECT_TRUE(weibo->sinaConfig().appKey.empty());
    EXPECT_TRUE(weibo->tcConfig().name.empty());
}

TEST_F(WeiboShare, TheShareWindowShowsTheRewardAndPostsToTheBoundService)
{
    // With a count of 0 the reward parts stay hidden, although the money text can still be set.
    role()->setWeiboCount(0);
    QD_LayerWeiboShare* share = openShare();
    ASSERT_NE(nullptr, share);
    EXPECT_EQ(share, WeiboManager::getInstance()->getDelegate());
    EXPECT_FALSE(share->member("m_pShareDis")->isVisible());
    EXPECT_FALSE(share->member("text_money")->isVisible());
    share->setString("我升级了", "1300");
    EXPECT_EQ("我升级了", text(share, "text_message"));
    EXPECT_EQ("1300金币", text(share, "text_money"));
    share->removeFromParentAndCleanup(true);

    // The window is opened anew after the count changes, and with 3 the money line is shown.
    role()->setWeiboCount(3);
    share = openShare();
    EXPECT_TRUE(share->member("text_money")->isVisible());
    share->setString("分享这句", "10");
    WeiboManager* weibo = WeiboManager::getInstance();
    struct Case {
        int type;
        bool sina, sinaExpired, tc, tcExpired;
        const char* service;  ///< "" when the binding window is offered
    };
    // A post goes out only when the service of the stored type is logged in and not expired. Type
    // 2 with only sina logged in offers the binding window, and so does type 0 although both
    // services are logged in.
    const Case cases[] = {
        {2, false, false, true, false, "tencent"}, {1, true, false, false, false, "sina"},
        {1, true, true, false, false, ""},         {2, false, false, true, true, ""},
        {0, true, false, true, false, ""},         {2, true, false, false, false, ""},
    };
    for (const Case& c : cases) {
        // Emptied in each round, so one record means that this click posted exactly once.
        sharelog::clear();
        defaults()->setIntegerForKey("LastWeiboType", c.type);
        weibo->setSinaState(c.sina, c.sinaExpired);
        weibo->setTCState(c.tc, c.tcExpired);
        share->onConfirmClicked(nullptr, 0);
        QD_LayerWeiboBand* band = childOfScene<QD_LayerWeiboBand>();
        if (*c.service) {
            ASSERT_EQ(1u, sharelog::records().size()) << c.service;
            EXPECT_EQ(c.service, sharelog::records()[0].service);
            EXPECT_EQ("分享这句", sharelog::records()[0].text);
            EXPECT_EQ(nullptr, band);
        } else {
            EXPECT_TRUE(sharelog::records().empty());
            ASSERT_NE(nullptr, band) << c.type;
            EXPECT_EQ("分享", text(band, "m_title"));
            EXPECT_EQ("训练师,您还没有绑定微博，绑定后分享更有海量金币奖励。", text(band, "text_message"));
            // Removed here because the next round looks for a binding window again and would find
            // this one.
            band->removeFromParentAndCleanup(true);
        }
        EXPECT_EQ(share, childOfScene<QD_LayerWeiboShare>()) << "the share window stays";
    }
}

TEST_F(WeiboShare, ASuccessfulPostClaimsTheRewardAndItsAnswerClosesTheWindow)
{
    // The level serves as the claimed number for type 0, so the first case expects 37 in the
    // message.
    role()->setLevel(37);
    struct Case {
        uint16_t type;
        uint16_t claimed;
        testsupport::ByteVector answer;
        const char* toast;
    };
    // Types other than 0 are claimed as they are. The answers 1, 0 and 7 are toasted as a success,
    // while 2 and 3 have refusals of their own. An empty answer gives no toast, yet it must still
    // close the window.
    const Case cases[] = {
        {0, 37, {1}, "分享成功"},  {10005, 10005, {0}, "分享成功"},       {4, 4, {7}, "分享成功"},
        {4, 4, {2}, "不能重复分享"}, {4, 4, {3}, "没有可以分享的事件"}, {4, 4, {}, ""},
    };
    // Received messages add up over the rounds, so each round waits for one more claim than the
    // last.
    size_t claims = 0;
    for (const Case& c : cases) {
        clearPopups();
        QD_LayerWeiboShare* share = openShare(c.type);
        ASSERT_NE(nullptr, share);
        WeiboManager::getInstance()->onShareSuccess();
        ++claims;
        ASSERT_TRUE(runUntil([&] { return framesWith(11812).size() == claims; }));
        // The claim is two bytes with the high one first: 10005 is 0x2715 and goes out as 0x27,
        // 0x15.
        EXPECT_EQ((testsupport::ByteVector{uint8_t(c.claimed >> 8), uint8_t(c.claimed & 0xff)}),
                  framesWith(11812).back().body);
        QD_Message::sharedQD_Message()->showMessage("", 15);  // a waiting indicator the answer removes
        server.push(11813, c.answer);
        ASSERT_TRUE(runUntil([&] { return childOfScene<QD_LayerWeiboShare>() == nullptr; })) << int(c.type);
        EXPECT_EQ(c.toast, toastText()) << int(c.type);
        // The closed window has given up the delegate slot, so the next result cannot reach a
        // window that is gone.
        EXPECT_EQ(nullptr, WeiboManager::getInstance()->getDelegate());
    }
}

TEST_F(WeiboShare, AFailedPostOrBackClosesTheWindowWithoutAClaim)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    QD_LayerWeiboShare* share = openShare();
    // The window shows its own short text and not the message passed in; without a window, further
    // down, the passed message is what appears.
    weibo->onShareFail("分享失败,不能过于频繁分享");
    EXPECT_EQ("分享失败", toastText()) << "the window's own failure";
    frame();
    EXPECT_EQ(nullptr, childOfScene<QD_LayerWeiboShare>());

    share = openShare();
    share->onBackClicked(nullptr, 0);
    frame();
    EXPECT_EQ(nullptr, childOfScene<QD_LayerWeiboShare>());

    // Without the window, the glue toasts for itself.
    clearPopups();
    weibo->onShareFail("分享失败,不能过于频繁分享");
    EXPECT_EQ("分享失败,不能过于频繁分享", toastText());
    weibo->onShareFail();
    EXPECT_EQ("分享失败", toastText());
    // Without a share window the manager toasts the success itself and sends no claim. settle()
    // then makes sure that a claim, if sent, would have arrived before the check.
    weibo->onShareSuccess();
    EXPECT_EQ("分享成功", toastText());
    settle();
    EXPECT_TRUE(framesWith(11812).empty());

    // A window destroyed while another holds the slot still clears it.
    share = openShare();
    // This object only occupies the delegate slot. It is released after the share window's removal
    // has emptied the slot.
    auto* other = new Redrawn();
    weibo->setDelegate(other);
    share->removeFromParentAndCleanup(true);
    frame();
    EXPECT_EQ(nullptr, weibo->getDelegate());
    other->release();
}

TEST_F(WeiboShare, TheSharingWindowsSwallowTouchesAndForwardThemToTheirButtons)
{
    // Placed below the share window, which is added at z-order 5. It claims whatever touch it
    // gets, so a touch that is let through would be counted.
    TouchCounter* below = TouchCounter::create();
    scene->addChild(below);
    QD_LayerWeiboShare* share = openShare();
    ASSERT_NE(nullptr, share);
    frame();
    // The touch dispatcher serves lower numbers first, so -128 puts the window ahead of the layer
    // below.
    EXPECT_EQ(-128, share->getTouchPriority());
    tap(40, 40);
    EXPECT_EQ(0, below->began) << "outside the buttons: swallowed";
    EXPECT_NE(nullptr, childOfScene<QD_LayerWeiboShare>());

    // The share button with nothing bound offers the binding window.
    tap(220, 330);
    QD_LayerWeiboBand* band = childOfScene<QD_LayerWeiboBand>();
    ASSERT_NE(nullptr, band);
    frame();
    EXPECT_EQ(-128, band->getTouchPriority());
    // Its Sina button starts the binding and removes the window.
    tap(220, 420);
    // The pending binding uses the same numbers as the stored type: 1 for Sina, and 2 for Tencent
    // further down.
    EXPECT_EQ(1, WeiboManager::getInstance()->pendingBinding());
    frame();
    EXPECT_EQ(nullptr, childOfScene<QD_LayerWeiboBand>());

    // Its Tencent button, and its close item.
    share->onConfirmClicked(nullptr, 0);
    // A frame runs between opening the window and tapping it, as after the other openings here, so
    // that the new window is in place for the touch.
    frame();
    tap(420, 420);
    EXPECT_EQ(2, WeiboManager::getInstance()->pendingBinding());
    frame();
    share->onConfirmClicked(nullptr, 0);
    frame();
    ASSERT_NE(nullptr, childOfScene<QD_LayerWeiboBand>());
    tap(530, 650);
    frame();
    EXPECT_EQ(nullptr, childOfScene<QD_LayerWeiboBand>());

    // The share window's back button closes it.
    tap(420, 330);
    frame();
    EXPECT_EQ(nullptr, childOfScene<QD_LayerWeiboShare>());
    // Checked again at the end: none of the taps on buttons, including those that closed a window,
    // fell through to the layer below.
    EXPECT_EQ(0, below->began);
}

}  // namespace
