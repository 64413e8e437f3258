// The microblog glue and its two windows against the fake game server and
// scripted Sina and Tencent peers on loopback: binding through the
// authorisation page and the first-binding reward (11810/11811), unbinding,
// posting (a Sina post waiting for its log-in, the Tencent result
// dictionaries), the share texts and configuration files, the share window's
// reward claim (11812/11813) and the binding window, with taps through the
// touch dispatcher.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "CCDirector.h"
#include "Classes/Game/features/social/MainQueueWait.h"
#include "Classes/Game/features/social/MicroblogPeers.h"
#include "TencentWeiboClient.h"
#include "ui/frame/QD_MessageBox3.h"
#include "model/base/PopupTags.h"
#include "support/LogCapture.h"
#include "ShareTextsFile.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/CCFileUtils.h"
#include "features/publisher/QD_LayerWeiboBand.h"
#include "features/publisher/QD_LayerWeiboShare.h"
#include "features/publisher/WeiboManager.h"
#include "support/CCUserDefault.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace {

using playertest::Bytes;

/// Counts the touches that reach it (a window under the sharing windows).
class TouchCounter : public engine::CCLayer {
public:
    // Returns an autoreleased layer: the caller has to add it to a parent before the pool is
    // drained, or it is gone.
    static TouchCounter* create()
    {
        auto* layer = new TouchCounter();
        layer->init();
        layer->setTouchMode(engine::kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override
    {
        // Returning true claims the touch. The count stays 0 as long as a window above swallows
        // what is tapped.
        ++began;
        return true;
    }
    int began = 0;
};

/// A window that counts its redraws.
class Redrawn : public QD_LayerWindow {
public:
    // The glue calls this on its delegate after a binding or an unbinding, so the counter shows
    // which outcomes redraw the window.
    void onResetWnd() override { ++redraws; }
    int redraws = 0;
};

// Drives WeiboManager against scripted peers and the fake server. The manager and the secure store
// are shared state that outlives a single client, so tests reset the one and fill or empty the
// other to play an earlier run of the game.
class WeiboShare : public roletest::RoleTest {
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
        ASSERT_TRUE(peers.peer.ok());
        peers.start();
        // The manager is a singleton, so clients, the delegate and a waiting post of an earlier
        // test have to go before this one starts.
        WeiboManager::getInstance()->resetForTests();
        connect();
    }
    void TearDown() override
    {
        // The glue lets go of its clients first, then the peers they talk to are stopped.
        WeiboManager::getInstance()->resetForTests();
        peers.stop();
        RoleTest::TearDown();
    }
    engine::CCUserDefault* defaults() { return engine::CCUserDefault::sharedUserDefault(); }
    /// The main queue (peer answers) and frames until `done` holds; false after 5 s.
    bool runUntil(const std::function<bool()>& done)
    {
        return sharetest::runUntil(done, [this] { frame(); });
    }
    /// Requests the peers received at `path` so far.
    size_t requestsAt(const std::string& path) const { return peers.bodiesAt(path).size(); }
    // Reads the store directly instead of asking the glue, so a test sees what the next run would
    // find. The value is null when nothing is saved.
    Json::Value savedSinaAuthorisation() { return PelkUserDefaults::secureStore().objectForKey("SinaWeiboAuthData"); }
    // False both when no box is up and when the child with this tag is of another type.
    bool waitingIndicatorShows() { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)); }

    weibotest::MicroblogPeers peers;
    // Returns copies in the order of arrival and counts from the start of the test, so callers
    // compare against running totals.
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
        role()->cs_role_info();
        ASSERT_TRUE(runUntil([&] { return !framesWith(10101).empty(); }));
    }
    // The scene owns the returned window, and the pointer dangles once the window has been removed
    // and a frame has run. The type is set before the window is shown; it later goes out as the
    // event claimed in 11812.
    QD_LayerWeiboShare* openShare(uint16_t type = 0)
    {
        QD_LayerWeiboShare* share = QD_LayerWeiboShare::create();
        if (share == nullptr) return nullptr;
        share->setType(type);
        scene->addChild(share, 5);
        return share;
    }
    // Looks at direct children and returns the first match, or null. The child list itself can be
    // null when the scene has none.
    template <typename T>
    T* childOfScene() const
    {
        engine::CCArray* children = scene->getChildren();
        for (unsigned int i = 0; children != nullptr && i < children->count(); ++i)
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
        return nullptr;
    }
    // A missing label reads as "(none)", so a wrong member name fails the comparison instead of
    // dereferencing null.
    static std::string text(socialui::NamedMemberWindow* window, const char* name)
    {
        engine::CCLabelTTF* label = window->labelMember(name);
        return label ? label->getString() : "(none)";
    }
};

TEST_F(WeiboShare, TheSameGameAccountKeepsItsBindingAndAnotherDropsIt)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    weibo->lastUserCheck("alpha");
    // Written after the check for "alpha", because a check under a different name sets the type
    // back to 0, as "beta" does below.
    defaults()->setIntegerForKey("LastWeiboType", 1);
    // The argument tells whether the saved authorisation is still valid; false saves one that has
    // expired.
    weibotest::MicroblogPeers::savedSina(true);
    WeiboManager::getInstance()->resetForTests();  // a new run: no client yet
    weibo->lastUserCheck("alpha");
    EXPECT_EQ(1, weibo->getWeiboType());
    ASSERT_NE(nullptr, weibo->getWeiboOc()) << "made again with its saved authorisation";
    EXPECT_TRUE(weibo->isSinaLogin());
    EXPECT_FALSE(weibo->isSinaAuthorizeExpired());
    // The token is the one put into the store, so the client was built from saved data without
    // asking the peer.
    EXPECT_EQ("sina-saved", weibo->getWeiboOc()->authorization().accessToken);

    // Another account drops the client, the stored type and the saved authorisation together. If
    // one of them stayed, the new account could post under the old one's name.
    weibo->lastUserCheck("beta");
    EXPECT_EQ(0, weibo->getWeiboType());
    EXPECT_EQ(nullptr, weibo->getWeiboOc());
    EXPECT_FALSE(weibo->isSinaLogin());
    EXPECT_TRUE(savedSinaAuthorisation().isNull()) << "the next account does not inherit it";
    EXPECT_EQ("beta", defaults()->getStringForKey("LastLogin"));

    // Tencent likewise, with the authorisation its client keeps.
    defaults()->setIntegerForKey("LastWeiboType", 2);
    weibotest::MicroblogPeers::savedTencent(true);
    WeiboManager::getInstance()->resetForTests();
    weibo->lastUserCheck("beta");
    ASSERT_NE(nullptr, weibo->getTCWeiBoOc());
    EXPECT_TRUE(weibo->isTCLogin());
    // Tencent's authorisation lies under its own key, so dropping it is checked apart from Sina's.
    weibo->lastUserCheck("gamma");
    EXPECT_EQ(0, weibo->getWeiboType());
    EXPECT_EQ(nullptr, weibo->getTCWeiBoOc());
    EXPECT_TRUE(PelkUserDefaults::secureStore().objectForKey(TencentWeiboClient::kAuthDataKey).isNull());
    settle();
    EXPECT_EQ("", toastText()) << "dropping a binding on the way toasts nothing";
}

TEST_F(WeiboShare, TheAuthorisationPageBindsSinaStoresItsAuthorisationFollowsAndClaimsTheReward)
{
    // Starts before the log-in so that lines written during the token exchange are caught too.
    testsupport::LogCapture log;
    WeiboManager* weibo = WeiboManager::getInstance();
    weibo->sinaLogin();
    uikit::UIWindow* page = weibotest::MicroblogPeers::authorisationPage();
    ASSERT_NE(nullptr, page);
    ASSERT_NE(nullptr, weibo->getWeiboOc()->authorizeView());
    EXPECT_EQ("新浪微博", weibo->getWeiboOc()->authorizeView()->serviceName());
    EXPECT_EQ(0u, peers.peer.requests().size()) << "nothing asked before the player agrees";

    ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(true));
    // The peer's answer is handled on the main queue, so the toast appears only while runUntil()
    // keeps that queue and the frames going.
    ASSERT_TRUE(runUntil([&] { return toastText() == "登录成功"; }));
    EXPECT_EQ(nullptr, weibotest::MicroblogPeers::authorisationPage());
    EXPECT_EQ(1, weibo->getWeiboType());
    EXPECT_TRUE(weibo->isSinaLogin());
    const Json::Value saved = savedSinaAuthorisation();
    EXPECT_EQ("sina-token-1", saved["AccessTokenKey"].asString());
    EXPECT_EQ("77", saved["UserIDKey"].asString());
    EXPECT_EQ("sina-r", saved["refresh_token"].asString());
    // The expiry is stored as a point in time, not as the seconds left. Comparing with 3500
    // seconds from now leaves room for the time the test itself takes.
    EXPECT_GT(saved["ExpirationDateKey"].asDouble(), weibotest::secondsFromNow(3500));
    const std::vector<Json::Value> token = peers.bodiesAt("/sina/oauth2/access_token");
    ASSERT_EQ(1u, token.size());
    EXPECT_EQ(weibo->sinaConfig().appKey, token[0]["client_id"].asString());
    EXPECT_EQ(weibo->sinaConfig().secret, token[0]["client_secret"].asString());
    // The follow goes out after the log-in toast and carries the new token, hence a wait of its
    // own.
    ASSERT_TRUE(runUntil([&] { return requestsAt("/sina/friendships/create.json") == 1; }));
    const Json::Value follow = peers.bodiesAt("/sina/friendships/create.json")[0];
    EXPECT_EQ(weibo->sinaConfig().appKey, follow["source"].asString());
    EXPECT_EQ(weibo->sinaConfig().name, follow["screen_name"].asString());
    EXPECT_EQ("sina-token-1", follow["access_token"].asString());
    // The first binding claims its reward.
    ASSERT_TRUE(runUntil([&] { return framesWith(11810).size() == 1; }));

    // Bound and valid: a second log-in succeeds at once, without the page;
    // a role marked bound claims nothing more.
    role()->setisBindWeibo(true);
    clearPopups();
    weibo->sinaLogin();
    EXPECT_EQ("登录成功", toastText());
    EXPECT_EQ(nullptr, weibotest::MicroblogPeers::authorisationPage());
    settle();
    EXPECT_EQ(1u, framesWith(11810).size());
    // Still one token request: the second log-in was answered from the valid authorisation at
    // hand.
    EXPECT_EQ(1u, requestsAt("/sina/oauth2/access_token"));

    // Unbinding forgets the authorisation.
    clearPopups();
    weibo->sinaLogout();
    // Sina's log-out reports back later and has to be waited for, while Tencent's in the next test
    // is done when the call returns.
    ASSERT_TRUE(runUntil([&] { return toastText() == "解除绑定成功"; }));
    EXPECT_EQ(0, weibo->getWeiboType());
    EXPECT_TRUE(savedSinaAuthorisation().isNull());
    EXPECT_FALSE(weibo->isSinaLogin());

    for (const char* secret : {"sina-token-1", "sina-r"})
        EXPECT_FALSE(log.contains(secret)) << "a token in the log";
    EXPECT_FALSE(log.contains(weibo->sinaConfig().secret)) << "the app secret in the log";
}

TEST_F(WeiboShare, TencentBindsThroughItsPageFollowsAndUnbinds)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    clearPopups();
    // No Tencent client exists yet, and the glue answers with the failure text instead of creating
    // one.
    weibo->tcLogout();
    EXPECT_EQ("解除绑定失败", toastText()) << "nothing to log out of";
    weibo->tcLogin();
    ASSERT_NE(nullptr, weibo->getTCWeiBoOc()->authorizeView());
    EXPECT_EQ("腾讯微博", weibo->getTCWeiBoOc()->authorizeView()->serviceName());
    ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(true));
    ASSERT_TRUE(runUntil([&] { return toastText() == "登录成功"; }));
    EXPECT_EQ(2, weibo->getWeiboType());
    EXPECT_TRUE(weibo->isTCLogin());
    EXPECT_FALSE(weibo->isTCAuthorizeExpired());
    ASSERT_TRUE(runUntil([&] { return requestsAt("/tencent/friendships/add") == 1; }));
    EXPECT_EQ(weibo->tcConfig().name, peers.bodiesAt("/tencent/friendships/add")[0]["name"].asString());
    // The follow is sent with the token the page's exchange has just brought.
    EXPECT_EQ("tc-token-1", peers.bodiesAt("/tencent/friendships/add")[0]["access_token"].asString());
    ASSERT_TRUE(runUntil([&] { return framesWith(11810).size() == 1; }));

    // A new run finds the client's kept authorisation.
    WeiboManager::getInstance()->resetForTests();
    // Passes the account already remembered, so the check counts as the same player and keeps the
    // binding.
    weibo->lastUserCheck(defaults()->getStringForKey("LastLogin").c_str());
    EXPECT_TRUE(weibo->isTCLogin());
    clearPopups();
    weibo->tcLogout();
    // No wait is needed: the log-out is finished, toast included, when the call returns.
    EXPECT_EQ("解除绑定成功", toastText());
    EXPECT_EQ(0, weibo->getWeiboType());
    EXPECT_FALSE(weibo->isTCLogin());
}

TEST_F(WeiboShare, ARefusedCancelledOrEmptyAuthorisationBindsNothing)
{
    // An empty toast means that nothing may be shown. The answer is not used when the page is
    // cancelled.
    struct Case {
        bool sina;
        bool authorise;  ///< false: "取消"
        int status;
        const char* answer;
        const char* toast;
    };
    // Sina's answer needs a token and an expiry, Tencent's an openid as well; an error field,
    // another status or a list instead of an object fails too. The byte 0xff occurs nowhere in
    // UTF-8, and 0xc0 0xaf is a forbidden long form of '/'. The error "expired" has its own toast.
    // Cancelling is silent for Sina but a failure for Tencent.
    const Case cases[] = {
        {true, true, 200, R"({"error":"denied"})", "登录失败"},
        {true, true, 200, R"({"expires_in":3600,"uid":"77"})", "登录失败"},
        {true, true, 200, R"({"access_token":"t","uid":"77"})", "登录失败"},
        {true, true, 500, "broken", "登录失败"},
        {true, true, 200, "[1,2]", "登录失败"},
        // An answer that is not UTF-8 text is unreadable, whatever it seems to hold.
        {true, true, 200, "{\"access_token\":\"t\xff\",\"uid\":\"77\",\"expires_in\":3600}", "登录失败"},
        {true, true, 200, R"({"error":"expired"})", "登陆过期"},
        {true, false, 200, "", ""},
        {false, true, 200, R"({"error":"denied"})", "登录失败"},
        {false, true, 200, R"({"access_token":"t","expires_in":3600})", "登录失败"},
        {false, true, 200, "{\"access_token\":\"t\",\"openid\":\"\xc0\xaf\",\"expires_in\":3600}", "登录失败"},
        {false, false, 200, "", "登录失败"},
    };
    WeiboManager* weibo = WeiboManager::getInstance();
    for (const Case& c : cases) {
        clearPopups();
        WeiboManager::getInstance()->resetForTests();
        peers.peer.route(c.sina ? "/sina/oauth2/access_token" : "/tencent/oauth2/access_token",
                         weibotest::reply(c.answer, c.status));
        // The peers keep their requests from one case to the next, so the count is compared with
        // its value just before the log-in.
        const size_t asked = requestsAt(c.sina ? "/sina/oauth2/access_token" : "/tencent/oauth2/access_token");
        if (c.sina) weibo->sinaLogin();
        else weibo->tcLogin();
        ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(c.authorise)) << c.answer;
        // A cancelled page asks the peer nothing, so there is no request to wait for.
        if (c.authorise) {
            ASSERT_TRUE(runUntil([&] {
                return requestsAt(c.sina ? "/sina/oauth2/access_token" : "/tencent/oauth2/access_token") == asked + 1;
            }));
        }
        // A case without a toast has no event that marks its end, so just the others wait for one.
        if (*c.toast) {
            ASSERT_TRUE(runUntil([&] { return toastText() == c.toast; })) << c.answer << " " << toastText();
        }
        settle();
        EXPECT_EQ(c.toast, toastText()) << c.answer;
        EXPECT_EQ(0, weibo->getWeiboType()) << c.answer;
        EXPECT_FALSE(c.sina ? weibo->isSinaLogin() : weibo->isTCLogin()) << c.answer;
        EXPECT_TRUE(savedSinaAuthorisation().isNull());
    }
    EXPECT_TRUE(framesWith(11810).empty());
    // A follow is part of a successful binding. None may have gone out after eleven failures and
    // refusals.
    EXPECT_EQ(0u, requestsAt("/sina/friendships/create.json") + requestsAt("/tencent/friendships/add"));
}

TEST_F(WeiboShare, ASinaPostWhileUnauthorisedWaitsForTheLogInAndACancelDropsIt)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    // Without an authorisation the text is kept as the pending post and the log-in page opens in
    // its place. The null image makes it a text post.
    weibo->postWithStringAndImage("等我登录", nullptr);
    ASSERT_NE(nullptr, weibotest::MicroblogPeers::authorisationPage()) << "the post starts the log-in";
    ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(true));
    // Posted without another tap, once authorised.
    ASSERT_TRUE(runUntil([&] { return requestsAt("/sina/statuses/update.json") == 1; }));
    const Json::Value post = peers.bodiesAt("/sina/statuses/update.json")[0];
    EXPECT_EQ("等我登录", post["status"].asString());
    EXPECT_EQ("sina-token-1", post["access_token"].asString());
    ASSERT_TRUE(runUntil([&] { return toastText() == "分享成功"; }));
    // The pending post is cleared once sent, or the next log-in would send it again.
    EXPECT_FALSE(weibo->viewController()->hasPendingPost());

    // Cancelled: the waiting post is dropped and a later log-in posts nothing.
    PelkUserDefaults::secureStore().removeObjectForKey("SinaWeiboAuthData");
    WeiboManager::getInstance()->resetForTests();
    weibo->postWithStringAndImage("不要发", nullptr);
    EXPECT_TRUE(weibo->viewController()->hasPendingPost());
    ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(false));
    EXPECT_FALSE(weibo->viewController()->hasPendingPost());
    weibo->sinaLogin();
    ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(true));
    // The follow is the last request a log-in makes here, and this is the second one of the test.
    // Once it is there, a post wrongly kept would have had its chance to go out.
    ASSERT_TRUE(runUntil([&] { return requestsAt("/sina/friendships/create.json") == 2; }));
    settle();
    EXPECT_EQ(1u, requestsAt("/sina/statuses/update.json"));

    // With an image: "statuses/upload.json" carries its bytes as "pic".
    writable.write("Res/share-picture.png", "PNGBYTES");
    engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    clearPopups();
    // The authorisation of the log-in above is still valid, so this post goes straight out.
    weibo->postWithStringAndImage("带图", "share-picture.png");
    ASSERT_TRUE(runUntil([&] { return requestsAt("/sina/statuses/upload.json") == 1; }));
    const Json::Value upload = peers.bodiesAt("/sina/statuses/upload.json")[0];
    EXPECT_EQ("带图", upload["status"].asString());
    // "PNGBYTES" in base64: PNG gives UE5H, BYT gives QllU, and the two bytes left give RVM with
    // one '=' as padding.
    EXPECT_EQ("UE5HQllURVM=", upload["pic"].asString());
}

TEST_F(WeiboShare, APostShowsTheWaitingIndicatorUntilItsAnswer)
{
    // Pairs a peer's status and body with the toast the player should see.
    struct Case {
        int status;
        const char* answer;
        const char* toast;
    };
    // Status 200 alone is not success: an error field in the body still fails the post. The bytes
    // ed a0 80 encode a lone surrogate, which UTF-8 forbids, so that answer is unreadable despite
    // its id.
    const Case cases[] = {
        {200, R"({"id":1})", "分享成功"},
        {500, "no", "分享失败"},
        {200, R"({"error":"too long"})", "分享失败"},
        {200, "{\"id\":\"\xed\xa0\x80\"}", "分享失败"},
        {200, R"({"error":"expired"})", "登陆过期"},
    };
    WeiboManager* weibo = WeiboManager::getInstance();
    for (const Case& c : cases) {
        clearPopups();
        // Saved again for each post, so the glue has a valid authorisation and sends at once
        // instead of opening the page.
        weibotest::MicroblogPeers::savedSina(true);
        testsupport::ScriptedReply answer = weibotest::reply(c.answer, c.status);
        // The delay holds the answer back long enough for the indicator to be seen right after the
        // call.
        answer.delaySeconds = 0.3;
        peers.peer.route("/sina/statuses/update.json", answer);
        weibo->postWithStringAndImage("一句", nullptr);
        EXPECT_TRUE(waitingIndicatorShows()) << c.answer;
        ASSERT_TRUE(runUntil([&] { return toastText() == c.toast; })) << c.answer << " " << toastText();
        EXPECT_FALSE(waitingIndicatorShows()) << c.answer;
    }
    // The last case answered "expired", which wipes the saved authorisation. The plain failures
    // before it lead to no such check.
    EXPECT_TRUE(savedSinaAuthorisation().isNull()) << "an expired token is forgotten";
    EXPECT_FALSE(weibo->isSinaLogin());
}

TEST_F(WeiboShare, TencentResultDictionariesDecideTheOutcome)
{
    struct Case {
        int status;
        const char* answer;
        bool shareWindow;
        const char* toast;
    };
    // Success takes status 200 and a numeric ret of 0: the text "0", a missing ret and a body that
    // is no object all fail, and so does 503 with a good body. Error 10 has its own text about
    // posting too often, unless the share window is open and shows its shorter one.
    const Case cases[] = {
        {200, R"({"ret":0})", false, "分享成功"},
        {200, R"({"ret":1,"errcode":10})", false, "分享失败,不能过于频繁分享"},
        {200, R"({"ret":1,"errcode":10})", true, "分享失败"},
        {200, R"({"ret":1,"errcode":4})", false, "分享失败"},
        {200, R"({"ret":"0"})", false, "分享失败"},
        {200, R"({"errcode":0})", false, "分享失败"},
        {200, "[0]", false, "分享失败"},
        {200, "ret=0", false, "分享失败"},
        {503, R"({"ret":0})", false, "分享失败"},
    };
    WeiboManager* weibo = WeiboManager::getInstance();
    weibotest::MicroblogPeers::savedTencent(true);
    for (const Case& c : cases) {
        clearPopups();
        testsupport::ScriptedReply answer = weibotest::reply(c.answer, c.status);
        answer.delaySeconds = 0.2;
        peers.peer.route("/tencent/t/add", answer);
        // The same answer is tried with and without the window, since the window as delegate takes
        // over the handling of a failure.
        QD_LayerWeiboShare* share = c.shareWindow ? openShare(3) : nullptr;
        weibo->postWithStringAndImageTC("广播一句", nullptr);
        EXPECT_TRUE(waitingIndicatorShows()) << c.answer;
        ASSERT_TRUE(runUntil([&] { return toastText() == c.toast; })) << c.answer << " " << toastText();
        EXPECT_FALSE(waitingIndicatorShows());
        if (share != nullptr) {
            // The window is taken off the scene by the time the next frame has run.
            frame();
            EXPECT_EQ(nullptr, childOfScene<QD_LayerWeiboShare>()) << "its own failure closes it";
        }
    }
    const std::vector<Json::Value> posts = peers.bodiesAt("/tencent/t/add");
    // One post per case, so a failed post is not repeated.
    ASSERT_EQ(std::size(cases), posts.size());
    EXPECT_EQ("广播一句", posts[0]["content"].asString());
    EXPECT_EQ("tc-saved", posts[0]["access_token"].asString());
    // The successful post in the first case had no share window open, and the claim comes from the
    // window, not from the glue.
    EXPECT_TRUE(framesWith(11812).empty());
}

TEST_F(WeiboShare, TokensGoNowhereOverPlainHttpOffThisMachine)
{
    testsupport::LogCapture log;
    // Names under .invalid are reserved and never resolve. The outcome therefore does not depend
    // on a network, and the refusal is recognised by its "not sent" line in the log.
    client::ClientSettings::shared().sinaServer = "http://sina.example.invalid/sina/";
    client::ClientSettings::shared().tencentServer = "http://tencent.example.invalid/tencent/";
    WeiboManager* weibo = WeiboManager::getInstance();
    // An action that would send a secret, and the toast its refusal leads to.
    struct Step {
        std::function<void()> act;
        const char* toast;
    };
    // The log-in would send the app secret and the posts a saved token. The two posts start from a
    // valid authorisation, so they reach the sending step instead of the log-in page.
    const Step steps[] = {
        {[&] {
             weibo->sinaLogin();
             weibotest::MicroblogPeers::answerPage(true);
         },
         "登录失败"},
        {[&] {
             weibotest::MicroblogPeers::savedSina(true);
             weibo->postWithStringAndImage("一句", nullptr);
         },
         "分享失败"},
        {[&] {
             weibotest::MicroblogPeers::savedTencent(true);
             weibo->postWithStringAndImageTC("一句", nullptr);
         },
         "分享失败"},
    };
    for (const Step& step : steps) {
        clearPopups();
        // Cleared so that the count below covers this step alone.
        log.clear();
        step.act();
        ASSERT_TRUE(runUntil([&] { return toastText() == step.toast; })) << step.toast;
        size_t refusals = 0;
        for (const std::string& line : log.lines()) refusals += line.find("not sent") != std::string::npos;
        // Exactly one refusal per step: the refused request is neither tried again nor followed by
        // another one.
        EXPECT_EQ(1u, refusals) << step.toast;
        EXPECT_FALSE(log.contains("sina-saved") || log.contains("tc-saved"));
    }
}

TEST_F(WeiboShare, ABindingIsToastedStoredAndClaimsItsRewardOnce)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    // The test owns this reference. The glue's delegate slot does not keep the window alive, so it
    // is emptied before the release at the end.
    auto* window = new Redrawn();
    window->init();
    weibo->setDelegate(window);
    // The log-in call chooses the service: the success reported next is stored as type 1 after
    // sinaLogin() and as type 2 after tcLogin(). The page is left unanswered, since the test makes
    // the callbacks itself.
    weibo->sinaLogin();
    weibo->onLoginSuccess();
    EXPECT_EQ("登录成功", toastText());
    EXPECT_EQ(1, weibo->getWeiboType());
    EXPECT_EQ(1, window->redraws);
    ASSERT_TRUE(runUntil([&] { return framesWith(11810).size() == 1; }));
    // The claim has no body.
    EXPECT_TRUE(framesWith(11810)[0].body.empty());

    // The reward's reply, whatever its result, even without one.
    for (const testsupport::ByteVector& body : {testsupport::ByteVector{0}, testsupport::ByteVector{}}) {
        // The second round waits for the same text as the first, so the old toast has to go first.
        clearPopups();
        server.push(11811, body);
        ASSERT_TRUE(runUntil([&] { return toastText() == "微博绑定成功，奖品已经发放到邮箱！"; }));
        if (!body.empty()) weibo->onLoginSuccess();  // bound again: claims again while the role is not marked
    }

    // A role already marked bound claims nothing.
    role()->setisBindWeibo(true);
    weibo->tcLogin();
    weibo->onLoginSuccess();
    EXPECT_EQ(2, weibo->getWeiboType());
    settle();
    // The two claims are the first binding and the one repeated in the loop's first round. The
    // Tencent binding added none, because the role is marked by then.
    EXPECT_EQ(2u, framesWith(11810).size());

    weibo->onLoginFail();
    EXPECT_EQ("登录失败", toastText());
    weibo->onLogOutSuccess();
    EXPECT_EQ("解除绑定成功", toastText());
    EXPECT_EQ(0, weibo->getWeiboType());
    // Three successful bindings and one log-out make four. The failed log-in did not redraw the
    // window, and neither did the reward's replies.
    EXPECT_EQ(4, window->redraws);
    weibo->onLogOutFail();
    EXPECT_EQ("解除绑定失败", toastText());
    weibo->setDelegate(nullptr);
    window->release();
}

TEST_F(WeiboShare, AWindowDestroyedWithoutClearingTheDelegateSlotIsNeverCalled)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    // Created with a single reference, so the release below destroys it at once.
    auto* gone = new Redrawn();
    gone->init();
    weibo->setDelegate(gone);
    ASSERT_EQ(gone, weibo->getDelegate());
    gone->release();  // destroyed while it still holds the slot
    // The slot notices the destruction by itself and reads as null, so the glue can test it before
    // each call.
    EXPECT_EQ(nullptr, weibo->getDelegate());
    weibo->sinaLogin();
    weibo->onLoginSuccess();  // would redraw a freed window
    weibo->onLogOutSuccess();
    // The failure path uses the delegate as well, so it is tried besides the two that redraw.
    weibo->onShareFail("分享失败");
    EXPECT_EQ(nullptr, weibo->getDelegate());

    // A window that takes the slot afterwards is called as before.
    auto* next = new Redrawn();
    next->init();
    weibo->setDelegate(next);
    weibo->onLogOutSuccess();
    EXPECT_EQ(1, next->redraws);
    weibo->setDelegate(nullptr);
    next->release();
}

TEST_F(WeiboShare, ShareTextsComeFromTheirFileAndAnythingMissingIsABlank)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    // The sample file: three rows of platform 0.
    EXPECT_NE(" ", weibo->getRandmessage(2, 0));
    // The second argument picks the service's text from the same row: 0 for Sina, 1 for Tencent.
    EXPECT_NE(weibo->getRandmessage(2, 0), weibo->getRandmessage(2, 1));
    // The file's content, the row and service asked for, and the text expected.
    struct Case {
        const char* file;
        int index;
        int kind;
        const char* text;
    };
    // The index counts weibo elements alone: the x between them is skipped, so index 1 finds "c"
    // and not "no". Attribute order does not matter. A row past the end, an unknown kind, a
    // missing attribute, a group without a platform and an unreadable file all give a single
    // blank, not an empty string.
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
        // Each case replaces the whole file. No explicit load follows, so getRandmessage() has to
        // read the new content on its own.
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
    // Platform 1 comes first, with a key of its own, so taking the first sina element would yield
    // "wrong". Under platform 0 the two services and their attributes are shuffled, and an unknown
    // attribute is mixed in.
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
    // Cut off in the middle of an attribute. The load has to leave the configuration empty instead
    // of keeping k1 and n2 from the file before.
    writable.write("Res/xml/weiboconfig.xml", "<c><platform id=\"0\"><sina appkey=");
    weibo->loadConfig();
    EXPECT_TRUE(weibo->sinaConfig().appKey.empty());
    EXPECT_TRUE(weibo->tcConfig().name.empty());
}

TEST_F(WeiboShare, TheShareWindowShowsTheRewardAndPostsToTheBoundService)
{
    // With a count of 0 the reward is hidden; the 3 set further down brings it back. It is set
    // before the window opens, which is when it is read.
    role()->setWeiboCount(0);
    QD_LayerWeiboShare* share = openShare();
    ASSERT_NE(nullptr, share);
    EXPECT_EQ(share, WeiboManager::getInstance()->getDelegate());
    EXPECT_FALSE(share->member("m_pShareDis")->isVisible());
    EXPECT_FALSE(share->member("text_money")->isVisible());
    share->setString("我升级了", "1300");
    EXPECT_EQ("我升级了", text(share, "text_message"));
    // The window adds the unit 金币 itself; callers pass the bare number.
    EXPECT_EQ("1300金币", text(share, "text_money"));
    // A share window clears the delegate slot when it is destroyed, even if another window holds
    // it by then. If this one went after the next had opened, the new window would lose its slot.
    share->removeFromParentAndCleanup(true);
    frame();  // gone, and with it the glue's delegate, before the next window opens

    role()->setWeiboCount(3);
    share = openShare();
    EXPECT_TRUE(share->member("text_money")->isVisible());
    share->setString("分享这句", "10");
    WeiboManager* weibo = WeiboManager::getInstance();
    // The stored service type, the authorisations saved for both services, and the outcome.
    struct Case {
        int type;
        bool sina, sinaExpired, tc, tcExpired;
        const char* posted;  ///< the peer path posted to; "" when the binding window is offered
    };
    // The service of the stored type has to have a valid authorisation itself. Type 2 with only
    // Sina saved offers the binding window, and so does type 0 although both are saved.
    const Case cases[] = {
        {2, false, false, true, false, "/tencent/t/add"},
        {1, true, false, false, false, "/sina/statuses/update.json"},
        {1, true, true, false, false, ""},
        {2, false, false, true, true, ""},
        {0, true, false, true, false, ""},
        {2, true, false, false, false, ""},
    };
    size_t claims = 0;
    for (const Case& c : cases) {
        // The clients as an earlier run left them.
        PelkUserDefaults::secureStore().removeObjectForKey("SinaWeiboAuthData");
        PelkUserDefaults::secureStore().removeObjectForKey(TencentWeiboClient::kAuthDataKey);
        weibo->resetForTests();
        // Set again after the reset, so that the post's success reaches this window and makes it
        // send the claim.
        weibo->setDelegate(share);
        if (c.sina) weibotest::MicroblogPeers::savedSina(!c.sinaExpired);
        if (c.tc) weibotest::MicroblogPeers::savedTencent(!c.tcExpired);
        defaults()->setIntegerForKey("LastWeiboType", c.type);
        // Both paths are added up, so a post to the wrong service would show as well.
        const size_t before = requestsAt("/tencent/t/add") + requestsAt("/sina/statuses/update.json");
        share->onConfirmClicked(nullptr, 0);
        QD_LayerWeiboBand* band = childOfScene<QD_LayerWeiboBand>();
        if (*c.posted) {
            EXPECT_EQ(nullptr, band);
            // The post's success claims the share's reward.
            ASSERT_TRUE(runUntil([&] { return framesWith(11812).size() == claims + 1; })) << c.posted;
            ++claims;
            const std::vector<Json::Value> posts = peers.bodiesAt(c.posted);
            ASSERT_FALSE(posts.empty());
            // The two services name the text differently: "content" for Tencent, "status" for
            // Sina.
            EXPECT_EQ("分享这句", posts.back()[c.type == 2 ? "content" : "status"].asString());
        } else {
            settle();
            EXPECT_EQ(before, requestsAt("/tencent/t/add") + requestsAt("/sina/statuses/update.json")) << c.type;
            ASSERT_NE(nullptr, band) << c.type;
            EXPECT_EQ("分享", text(band, "m_title"));
            EXPECT_EQ("训练师,您还没有绑定微博，绑定后分享更有海量金币奖励。", text(band, "text_message"));
            // Removed so that the next case does not find this binding window again.
            band->removeFromParentAndCleanup(true);
        }
        // A successful post alone does not close the window. It waits for the reward's answer,
        // which this test never sends.
        EXPECT_EQ(share, childOfScene<QD_LayerWeiboShare>()) << "the share window stays";
    }
}

TEST_F(WeiboShare, ASuccessfulPostClaimsTheRewardAndItsAnswerClosesTheWindow)
{
    // A window of type 0 claims the event of the role's level, so the first case expects 37 in its
    // request.
    role()->setLevel(37);
    struct Case {
        uint16_t type;
        uint16_t claimed;
        testsupport::ByteVector answer;
        const char* toast;
    };
    // The first answer byte decides: 2 means already shared, 3 means nothing to share, and 0, 1
    // and 7 alike count as success. An empty answer shows no toast but still closes the window.
    const Case cases[] = {
        {0, 37, {1}, "分享成功"},  {10005, 10005, {0}, "分享成功"},       {4, 4, {7}, "分享成功"},
        {4, 4, {2}, "不能重复分享"}, {4, 4, {3}, "没有可以分享的事件"}, {4, 4, {}, ""},
    };
    size_t claims = 0;
    for (const Case& c : cases) {
        clearPopups();
        QD_LayerWeiboShare* share = openShare(c.type);
        ASSERT_NE(nullptr, share);
        WeiboManager::getInstance()->onShareSuccess();
        ++claims;
        ASSERT_TRUE(runUntil([&] { return framesWith(11812).size() == claims; }));
        // The claimed number goes out as two bytes, high byte first: 10005 is 0x2715, so the body
        // is 0x27, 0x15.
        EXPECT_EQ((testsupport::ByteVector{uint8_t(c.claimed >> 8), uint8_t(c.claimed & 0xff)}),
                  framesWith(11812).back().body);
        QD_Message::sharedQD_Message()->showMessage("", 15);  // a waiting indicator the answer removes
        server.push(11813, c.answer);
        ASSERT_TRUE(runUntil([&] { return childOfScene<QD_LayerWeiboShare>() == nullptr; })) << int(c.type);
        EXPECT_EQ(c.toast, toastText()) << int(c.type);
        // The closed window has given up the slot, so the next case starts without a delegate.
        EXPECT_EQ(nullptr, WeiboManager::getInstance()->getDelegate());
    }
}

TEST_F(WeiboShare, AFailedPostOrBackClosesTheWindowWithoutAClaim)
{
    WeiboManager* weibo = WeiboManager::getInstance();
    QD_LayerWeiboShare* share = openShare();
    // The window ignores the longer text handed to it and shows its own. Further down, without a
    // window, the same call shows the text as given.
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
    // Called without a text, the glue falls back on its general failure message.
    weibo->onShareFail();
    EXPECT_EQ("分享失败", toastText());
    // With no window open there is nobody to name the event, so a success is toasted but claims
    // nothing.
    weibo->onShareSuccess();
    EXPECT_EQ("分享成功", toastText());
    settle();
    EXPECT_TRUE(framesWith(11812).empty());

    // A window destroyed while another holds the slot still clears it.
    share = openShare();
    auto* other = new Redrawn();
    // Takes the slot from the share window while that one is still on the scene.
    weibo->setDelegate(other);
    share->removeFromParentAndCleanup(true);
    frame();
    EXPECT_EQ(nullptr, weibo->getDelegate());
    other->release();
}

TEST_F(WeiboShare, TheSharingWindowsSwallowTouchesAndForwardThemToTheirButtons)
{
    TouchCounter* below = TouchCounter::create();
    // Added before the share window and at the default order, so it lies under the window, which
    // openShare() adds at order 5.
    scene->addChild(below);
    QD_LayerWeiboShare* share = openShare();
    ASSERT_NE(nullptr, share);
    frame();
    // The dispatcher serves lower numbers first, so -128 puts the window ahead of layers with the
    // default priority of 0.
    EXPECT_EQ(-128, share->getTouchPriority());
    tap(40, 40);
    EXPECT_EQ(0, below->began) << "outside the buttons: swallowed";
    EXPECT_NE(nullptr, childOfScene<QD_LayerWeiboShare>());

    // The share button with nothing bound offers the binding window.
    tap(220, 330);
    // The binding window opens on top of the share window, which stays and is used again below.
    QD_LayerWeiboBand* band = childOfScene<QD_LayerWeiboBand>();
    ASSERT_NE(nullptr, band);
    frame();
    EXPECT_EQ(-128, band->getTouchPriority());
    // Its Sina button starts the binding (the Sina page) and removes the window.
    tap(220, 420);
    WeiboManager* weibo = WeiboManager::getInstance();
    ASSERT_NE(nullptr, weibo->getWeiboOc());
    ASSERT_NE(nullptr, weibo->getWeiboOc()->authorizeView());
    EXPECT_TRUE(weibo->getWeiboOc()->authorizeView()->isPresented());
    // The button only starts the removal; the window is gone after this frame.
    frame();
    EXPECT_EQ(nullptr, childOfScene<QD_LayerWeiboBand>());
    // Cancelling closes Sina's page, so the next page to be answered is Tencent's.
    ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(false));

    // Its Tencent button, and its close item.
    share->onConfirmClicked(nullptr, 0);
    frame();
    tap(420, 420);
    ASSERT_NE(nullptr, weibo->getTCWeiBoOc());
    ASSERT_NE(nullptr, weibo->getTCWeiBoOc()->authorizeView());
    EXPECT_TRUE(weibo->getTCWeiBoOc()->authorizeView()->isPresented());
    ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(false));
    frame();
    share->onConfirmClicked(nullptr, 0);
    frame();
    ASSERT_NE(nullptr, childOfScene<QD_LayerWeiboBand>());
    tap(516, 650);
    frame();
    EXPECT_EQ(nullptr, childOfScene<QD_LayerWeiboBand>());

    // The share window's back button closes it.
    tap(420, 330);
    frame();
    EXPECT_EQ(nullptr, childOfScene<QD_LayerWeiboShare>());
    // Counts over the whole test: none of the taps on either window got through to the layer
    // underneath.
    EXPECT_EQ(0, below->began);
}

TEST_F(WeiboShare, AnHttpsPeerGetsTheSecretsOnlyWhenItsCertificateIsTrusted)
{
    // Both servers speak TLS and give the same valid answer. They differ in their certificates, of
    // which one is made known to the client.
    testsupport::LoopbackHttpServer trusted(testsupport::LoopbackHttpServer::Transport::Tls);
    testsupport::LoopbackHttpServer stranger(testsupport::LoopbackHttpServer::Transport::Tls);
    ASSERT_TRUE(trusted.ok());
    ASSERT_TRUE(stranger.ok());
    const std::string answer = R"({"access_token":"tls-token","expires_in":3600,"uid":"77","refresh_token":"r"})";
    trusted.route("/sina/oauth2/access_token", weibotest::reply(answer));
    stranger.route("/sina/oauth2/access_token", weibotest::reply(answer));
    trusted.route("/sina/friendships/create.json", weibotest::reply(R"({"id":5})"));
    testsupport::LogCapture log;
    // write() returns the path of the file. It has to be set before the first log-in, which
    // already depends on it.
    client::ClientSettings::shared().sdkCertificateAuthorityFile = writable.write("ca.pem", trusted.certificatePem());
    WeiboManager* weibo = WeiboManager::getInstance();

    client::ClientSettings::shared().sinaServer = stranger.url("/sina/");
    weibo->sinaLogin();
    ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(true));
    ASSERT_TRUE(runUntil([&] { return toastText() == "登录失败"; }));
    // The certificate is judged during the handshake, before any HTTP is sent, so the server never
    // sees a request with the app secret.
    EXPECT_TRUE(stranger.requests().empty()) << "nothing crosses a handshake that failed";

    // The server address takes effect with the next log-in, without a reset of the manager.
    client::ClientSettings::shared().sinaServer = trusted.url("/sina/");
    weibo->sinaLogin();
    ASSERT_TRUE(weibotest::MicroblogPeers::answerPage(true));
    ASSERT_TRUE(runUntil([&] { return toastText() == "登录成功"; }));
    ASSERT_FALSE(trusted.requests().empty());
    EXPECT_EQ("/sina/oauth2/access_token", trusted.requests()[0].path());
    // The token shows that the answer came from the trusted server and was stored like one
    // received over plain HTTP.
    EXPECT_EQ("tls-token", savedSinaAuthorisation()["AccessTokenKey"].asString());
    // The follow the log-in sends is answered before the test ends.
    EXPECT_TRUE(runUntil([&] { return log.contains("friendships/create.json done"); }));
}

}  // namespace
