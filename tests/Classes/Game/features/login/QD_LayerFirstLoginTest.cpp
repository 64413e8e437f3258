/*
 * Takes the login panel through its channel-dependent logins, with a local HTTP server for the
 * account requests and a fake game server for the socket login. A test sets its routes, saves an
 * account file where it needs one, calls enter() with a channel and then calls the click handlers,
 * pumping frames until the replies are handled. On channel 0 creating the panel already asks for
 * the server list; on channel 43 the panel waits for the SDK's login and gets the list with the
 * session reply. Outcomes are read from labels, the QD_ServerList singleton and the recorded
 * requests, whose order matters.
 */
#include "features/login/QD_LayerFirstLogin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Game/StartupFixture.h"
#include "OCandCppHelper.h"
#include "Utility/PelkDispatch.h"
#include "UIWindow/PelkKeyWindow.h"
#include "ViewControllers/UserLogin/PelkLoginViewController.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/login/AccountProtocol.h"
#include "model/login/QD_LocalAccountFile.h"
#include "features/login/QD_SceneServerList.h"
#include "model/login/QD_ServerList.h"
#include "net/HttpServer.h"
#include "features/login/QD_VKManager.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "support/FakeGameServer.h"
#include "support/LoopbackHttpServer.h"
#include "Classes/Game/features/publisher/SdkToasts.h"

namespace {

using testsupport::ScriptedReply;
using Pairs = std::vector<std::pair<std::string, std::string>>;

ScriptedReply reply(const std::string& body, int status = 200)
{
    ScriptedReply scripted;
    scripted.status = status;
    scripted.body = body;
    return scripted;
}

/// The game server the offered servers point at.
int g_gamePort = 9000;

std::string loginBody(const std::string& list = "")
{
    if (list.empty()) return loginBody("2,ServerName,7,127.0.0.1," + std::to_string(g_gamePort));
    return "{\"result\":0,\"accid\":4242,\"valid_time\":\"3600\",\"login_ticket\":\"tk\",\"server_list\":\"" + list +
           "\"}";
}

// Decodes the part after "?" into pairs in their order, so tests compare plain values whatever
// escaping the request used.
Pairs queryOf(const std::string& target)
{
    Pairs pairs;
    const size_t mark = target.find('?');
    EXPECT_NE(mark, std::string::npos) << target;
    EXPECT_TRUE(peernet::parseForm(target.substr(mark + 1), pairs)) << target;
    return pairs;
}

// Returns the first pair with the key. A missing key fails the test but still gives an empty
// string, so the remaining checks run.
std::string valueOf(const Pairs& pairs, const std::string& key)
{
    for (const auto& pair : pairs)
        if (pair.first == key) return pair.second;
    ADD_FAILURE() << "no " << key;
    return "";
}

// Owns both servers and points the client settings at them. The servers are members, so they still
// run while TearDown ends the outstanding work.
class FirstLogin : public gametest::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ASSERT_TRUE(http.ok());
        ASSERT_TRUE(game.listening());
        // The port is known once the game server listens, and loginBody() needs it before a test
        // scripts its first reply.
        g_gamePort = game.port();
        client::ClientSettings& settings = client::ClientSettings::shared();
        // The three services share one server, so http.requests() holds their requests in a single
        // sequence that tests index by position.
        settings.accountServer = http.url("/");
        settings.versionServer = http.url("/");
        settings.pushServer = http.url("/");
        // Fixed salts make the login keys reproducible: the tests recompute them from these same
        // literals.
        settings.passwordSalt = "0123456789abcde";
        settings.loginSalt = "fedcba987654";
        settings.bundleShortVersion = "1.0.5";
        // A static member, so destroying the QD_ServerList instance does not reset the selection;
        // it is cleared by hand before and after a test.
        QD_ServerList::m_nSelectServerid = 0;
        QD_VKManager::getInstance()->clearForTests();
        OCandCppHelper::resetForTests();
    }
    void TearDown() override
    {
        // The SDK's requests the publisher channel started (its login and pay
        // messages) end here, and what they post to the main queue runs now,
        // not in a later test; a toast they show goes with this test.
        for (int round = 0; round < 50; ++round) {
            // Jobs and main-queue work can start each other, so the loop alternates between them:
            // wait for the background jobs, run what they posted, and stop once a drain finds
            // nothing. The limit of 50 rounds keeps an endless exchange from hanging the teardown.
            EXPECT_TRUE(PelkBackgroundQueue::shared().waitUntilIdle(testsupport::kHangBound)) << "an SDK job hangs";
            if (PelkMainQueue::shared().drain() == 0) break;
        }
        sdktoasts::dropAll();
        // The panel may still hold the record: it goes with the scene first.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        QD_ServerList::destroyInstance();
        // The SDK's login screen the publisher channel opened goes too.
        QD_VKManager::getInstance()->clearForTests();
        StartupFixture::TearDown();
        QD_ServerList::m_nSelectServerid = 0;
        QD_VKManager::getInstance()->clearForTests();
    }

    // The channel is set before create() because the panel acts on it while it is being built, for
    // example by asking for the server list on channel 0.
    QD_LayerFirstLogin* enter(int channel)
    {
        client::ClientSettings::shared().channelType = channel;
        QD_LayerFirstLogin* panel = QD_LayerFirstLogin::create();
        EXPECT_NE(panel, nullptr);
        scene->addChild(panel);
        return panel;
    }
    // The replies come over the network, at the machine's pace: the waits
    // end on the reply (bounded in real time only as hang detectors) and
    // step the game clock by a millisecond a frame, so the waiting indicator
    // cannot time out before a slow reply.
    bool requestsReach(size_t count)
    {
        return pumpUntil([&] { return http.requests().size() >= count; }, testsupport::kHangBound, 0.001);
    }
    /// Frames until the waiting indicator is gone (a reply was handled).
    bool handled()
    {
        return pumpUntil([&] { return !waiting(); }, testsupport::kHangBound, 0.001);
    }
    // The type is checked as well as the tag, so a different node under the box tag does not count
    // as waiting.
    bool waiting() { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
    // Gives an empty string when no toast is up, which lets callers compare without a null check.
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    /// Version messages the game server received.
    int versionRequests()
    {
        int count = 0;
        for (const auto& frame : game.received()) count += frame.id == QD_SceneServerList::kVersionRequest;
        return count;
    }
    // Waits for exactly one message, so it suits the first socket login of a test.
    bool versionSent()
    {
        return pumpUntil([&] { return versionRequests() == 1; });
    }

    testsupport::LoopbackHttpServer http;
    testsupport::FakeGameServer game;
};

// Follows a whole login on channel 43: SDK screen, session request, server line, then the button
// that starts the socket login.
TEST_F(FirstLogin, ThePublisherChannelWaitsForTheSdkAndShowsTheServerLine)
{
    // An account is saved on purpose: the empty account below then proves that this channel leaves
    // the file alone, not that there was nothing to read.
    ASSERT_TRUE(QD_LocalAccountFile::save("remembered", "pw", false));
    QD_LayerFirstLogin* panel = enter(43);
    EXPECT_TRUE(PelkKeyWindow::sharedInstance()->isVisible()) << "the SDK's login screen slides in";
    EXPECT_NE(dynamic_cast<PelkLoginViewController*>(PelkKeyWindow::sharedInstance()->rootViewController()), nullptr);
    EXPECT_EQ(panel->getAccount(), "") << "no account file is read";
    EXPECT_FALSE(panel->getAccountNode()->isVisible());
    frames(0.2);
    EXPECT_TRUE(http.requests().empty());

    http.route("/login_wrmp_ios", reply(loginBody()));
    // Reports a finished SDK login through the manager; the panel reacts by hiding its layout and
    // sending the session request.
    QD_VKManager::getInstance()->login("u1", "session-token-1");
    EXPECT_TRUE(waiting());
    EXPECT_FALSE(panel->getLayoutRoot()->isVisible());
    ASSERT_TRUE(requestsReach(1));
    ASSERT_TRUE(handled());
    // The session carries the proof of the SDK's login: the login key of the
    // name with its session token, never the token itself.
    const std::string target = http.requests()[0].target;
    // Adds 9, the length of "&curtime=", to land on the first digit of the time. If the key is
    // missing, npos + 9 wraps around to 8, a value no match can give, and the next check compares
    // with that same sum.
    const size_t curtimeAt = target.find("&curtime=") + 9;
    ASSERT_NE(curtimeAt, std::string::npos + 9) << target;
    const std::string curtime = target.substr(curtimeAt, target.find('&', curtimeAt) - curtimeAt);
    // The time is the client's own clock value, so it is taken from the request and the login key
    // recomputed with it. The full comparison also fixes the order of the parameters.
    const std::string expected = "/login_wrmp_ios?sessionID=u1&loginkey=" +
                                 AccountProtocol::loginKey("u1", "session-token-1", std::stol(curtime)) +
                                 "&curtime=" + curtime + "&devid=" +
                                 AccountProtocol::urlEncode(OCandCppHelper::getUniString()) + "&version=1.0.5";
    EXPECT_EQ(target, expected);
    EXPECT_EQ(target.find("session-token-1"), std::string::npos);
    EXPECT_STREQ(panel->getServerNameLabel()->getString(), "ServerName");
    EXPECT_STREQ(panel->getServerIdLabel()->getString(), "7区");
    EXPECT_STREQ(panel->getServerStatusLabel()->getString(), "新");
    const engine::ccColor3B green = panel->getServerStatusLabel()->getColor();
    EXPECT_EQ(green.r, 0);
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(green.b, 0);
    EXPECT_TRUE(panel->isLoggedIn());
    EXPECT_TRUE(panel->getLayoutRoot()->isVisible());
    EXPECT_EQ(QD_ServerList::getInstance()->getAccount(), "u1");
    EXPECT_EQ(QD_ServerList::getInstance()->getAccountId(), "4242");
    EXPECT_EQ(QD_ServerList::getInstance()->getValidTime(), 3600u);
    EXPECT_EQ(QD_ServerList::getInstance()->getLoginTicket(), "tk");

    // The session reply fills in the server line but opens no game connection; that waits for the
    // button.
    EXPECT_EQ(versionRequests(), 0);
    panel->onLoginClicked(nullptr, 0);
    EXPECT_TRUE(versionSent()) << "the login button starts the socket login";
    EXPECT_FALSE(panel->getSceneServerList()->isVisible());
}

// Runs the same login with three server states and checks the text and colour of the status label.
TEST_F(FirstLogin, TheServerStateShowsInItsColour)
{
    struct Case {
        const char* line;
        const char* text;
        engine::ccColor3B colour;
    };
    // The first field of a line is the state: 2 shows green, 1 grey and 3 red. The other fields
    // stay the same, so the state alone makes the difference.
    const Case cases[] = {
        {"2,S,7,127.0.0.1,9000", "新", {0, 255, 0}},
        {"1,S,7,127.0.0.1,9000", "维护", {166, 166, 166}},
        {"3,S,7,127.0.0.1,9000", "爆满", {255, 0, 0}},
    };
    for (const Case& c : cases) {
        // Drops the list kept from the previous case, so the label can come from this reply alone.
        QD_ServerList::destroyInstance();
        http.route("/login_wrmp_ios", reply(loginBody(c.line)));
        QD_LayerFirstLogin* panel = enter(43);
        const size_t before = http.requests().size();
        panel->onLoginStart("u1");
        ASSERT_TRUE(requestsReach(before + 1));
        ASSERT_TRUE(handled());
        EXPECT_STREQ(panel->getServerStatusLabel()->getString(), c.text);
        EXPECT_EQ(panel->getServerStatusLabel()->getColor().r, c.colour.r) << c.line;
        EXPECT_EQ(panel->getServerStatusLabel()->getColor().g, c.colour.g) << c.line;
        EXPECT_EQ(panel->getServerStatusLabel()->getColor().b, c.colour.b) << c.line;
        // The panel leaves the scene before the next one enters, so a single panel reacts to the
        // next case.
        panel->removeFromParentAndCleanup(true);
    }
}

// On channel 0 one press does two steps: it sends the account login, and its reply leads straight
// to the socket login.
TEST_F(FirstLogin, ARememberedAccountLogsInWithItsDigestAndGoesOnToTheSocketLogin)
{
    // The name holds "&", "=", a space, "#" and a two-byte UTF-8 letter. Unescaped, these would
    // break the query apart or cut it short, and the decoded account would differ.
    const std::string account = "a&b=c #\xC3\xA9";
    ASSERT_TRUE(QD_LocalAccountFile::save(account, "pw", false));
    // Two routes for two requests: creating the panel asks for "/server_list", and the login
    // button asks for "/baseinfo/".
    http.route("/server_list", reply("{\"result\":0,\"server_list\":\"2,First,3,127.0.0.1,9000\"}"));
    http.route("/baseinfo/", reply(loginBody()));
    QD_LayerFirstLogin* panel = enter(0);
    EXPECT_FALSE(PelkKeyWindow::sharedInstance()->isVisible()) << "no SDK screen";
    EXPECT_STREQ(panel->getAccountLabel()->getString(), account.c_str());
    EXPECT_TRUE(panel->getAccountNode()->isVisible());
    EXPECT_TRUE(waiting());
    ASSERT_TRUE(requestsReach(1));
    ASSERT_TRUE(handled());
    EXPECT_EQ(http.requests()[0].target, "/server_list?srctype=0&version=1.0.5");
    EXPECT_STREQ(panel->getServerNameLabel()->getString(), "First");
    ASSERT_NE(panel->getSceneServerList(), nullptr);
    EXPECT_FALSE(panel->getSceneServerList()->isVisible());

    panel->onLoginClicked(nullptr, 0);
    EXPECT_TRUE(waiting());
    ASSERT_TRUE(requestsReach(2));
    ASSERT_TRUE(pumpUntil([&] { return panel->isLoggedIn(); }));
    const Pairs query = queryOf(http.requests()[1].target);
    // The four pairs are account, curtime, loginkey and version, as the lookups below confirm.
    ASSERT_EQ(query.size(), 4u);
    EXPECT_EQ(http.requests()[1].path(), "/baseinfo/");
    EXPECT_EQ(valueOf(query, "account"), account);
    const long curtime = std::stol(valueOf(query, "curtime"));
    // The key is an MD5 over the account, the MD5 of password and password salt, the time and the
    // login salt. Here the inner digest is taken of "pw" followed by "0123456789abcde", so the
    // password itself stays out of the request.
    EXPECT_EQ(valueOf(query, "loginkey"),
              AccountProtocol::md5Hex(account + AccountProtocol::md5Hex("pw0123456789abcde") +
                                      std::to_string(curtime) + "fedcba987654"));
    EXPECT_EQ(valueOf(query, "version"), "1.0.5");

    QD_ServerList* list = QD_ServerList::getInstance();
    EXPECT_EQ(list->getAccount(), account);
    EXPECT_EQ(list->getPassword(), "pw");
    EXPECT_EQ(list->getAccountId(), "4242");
    EXPECT_EQ(list->getLoginTicket(), "tk");
    EXPECT_EQ(list->getValidTime(), 3600u);
    EXPECT_FALSE(list->getIsGuest());
    EXPECT_TRUE(versionSent()) << "the socket login starts without another press";
}

// The list window is opened while the server list request is still out; the reply must fill the
// open window and leave it in front.
TEST_F(FirstLogin, AServerListOpenedBeforeItArrivesShowsTheServersWhenTheyCome)
{
    // The doubled backslash puts the JSON escape for a newline into the body, and the decoded
    // newline separates the two servers.
    http.route("/server_list",
               reply("{\"result\":0,\"server_list\":\"2,First,3,127.0.0.1,9000\\n2,Second,4,127.0.0.1,9000\"}"));
    QD_LayerFirstLogin* panel = enter(0);
    // The player opens the list before its reply is handled (a slow
    // network, or the waiting indicator gone by its own time).
    panel->onClickServerList(nullptr);
    QD_SceneServerList* window = panel->getSceneServerList();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    ASSERT_TRUE(requestsReach(1));
    ASSERT_TRUE(handled());
    EXPECT_TRUE(window->isVisible()) << "the open list is not taken from the player, leaving nothing shown";
    EXPECT_FALSE(panel->getLayoutRoot()->isVisible());
    ASSERT_NE(window->getTableView(), nullptr);
    EXPECT_GT(window->numberOfCellsInTableView(window->getTableView()), 0u) << "its rows came with the list";
    EXPECT_STRNE(panel->getServerNameLabel()->getString(), "") << "and the server line";
}

// Sends one login per reply from the same panel, so a refusal must also leave the panel ready for
// the next press.
TEST_F(FirstLogin, RefusedLoginsShowTheirText)
{
    // Results 1 to 3 have their own texts. An unlisted result, an empty body, text that is not
    // JSON and a success that lacks its other fields share the connection text.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"result\":1}", "帐号不存在"},
        {"{\"result\":2}", "账号或密码不正确"},
        {"{\"result\":3}", "格式错误"},
        {"{\"result\":8}", "连接服务器失败,请确认网络连接"},
        {"", "连接服务器失败,请确认网络连接"},
        {"{\"result\":0,\"accid\":\"1\"}", "连接服务器失败,请确认网络连接"},
        {"<html>", "连接服务器失败,请确认网络连接"},
    };
    ASSERT_TRUE(QD_LocalAccountFile::save("A", "pw", false));
    // The server list is refused too, which shows that the account login is sent even without one.
    http.route("/server_list", reply("{\"result\":1}"));
    QD_LayerFirstLogin* panel = enter(0);
    ASSERT_TRUE(requestsReach(1));
    ASSERT_TRUE(handled());
    EXPECT_EQ(toastText(), "服务器列表获取失败");
    for (const auto& c : cases) {
        http.route("/baseinfo/", reply(c.first));
        // Requests pile up over the cases, so the count before the press marks where this login's
        // request begins.
        const size_t before = http.requests().size();
        panel->onLoginClicked(nullptr, 0);
        ASSERT_TRUE(requestsReach(before + 1));
        ASSERT_TRUE(handled());
        EXPECT_EQ(toastText(), c.second) << c.first;
        EXPECT_FALSE(panel->isLoggedIn()) << c.first;
    }
}

// With no account file, the login button first asks for a guest and then logs in with the account
// it got, giving three requests in order: server list, guest, login.
TEST_F(FirstLogin, AGuestAccountLogsInWithItsOwnPasswordAndIsNotRemembered)
{
    http.route("/server_list", reply("{\"result\":0,\"server_list\":\"2,First,3,127.0.0.1,9000\"}"));
    // For "/guest" the result 1 means success, unlike the other replies in these tests, where 0
    // does.
    http.route("/guest", reply("{\"result\":1,\"account\":\"g1\",\"password\":\"gp\"}"));
    http.route("/baseinfo/", reply(loginBody()));
    QD_LayerFirstLogin* panel = enter(0);
    EXPECT_STREQ(panel->getAccountLabel()->getString(), "游客体验");
    ASSERT_TRUE(requestsReach(1));
    ASSERT_TRUE(handled());

    // A single press carries through to the version message; the account reply, the login reply
    // and the socket login follow without another one.
    panel->onLoginClicked(nullptr, 0);
    EXPECT_TRUE(panel->isGuest());
    ASSERT_TRUE(requestsReach(3));
    ASSERT_TRUE(versionSent());
    // The same device string goes out as both "macaddr" and "devid".
    const std::string device = OCandCppHelper::getUniString();
    const Pairs guest = queryOf(http.requests()[1].target);
    EXPECT_EQ(http.requests()[1].path(), "/guest");
    ASSERT_EQ(guest.size(), 3u);
    EXPECT_EQ(valueOf(guest, "macaddr"), device);
    EXPECT_EQ(valueOf(guest, "devid"), device);
    EXPECT_EQ(valueOf(guest, "version"), "1.0.5");

    const Pairs login = queryOf(http.requests()[2].target);
    EXPECT_EQ(http.requests()[2].path(), "/baseinfo/");
    EXPECT_EQ(valueOf(login, "account"), "g1");
    // A guest's password enters the key as it came, without the inner salted digest of a
    // remembered account: the text is "g1", "gp", the time and the login salt.
    EXPECT_EQ(valueOf(login, "loginkey"),
              AccountProtocol::md5Hex("g1gp" + valueOf(login, "curtime") + "fedcba987654"));
    EXPECT_EQ(QD_ServerList::getInstance()->getAccount(), "g1");
    EXPECT_EQ(QD_ServerList::getInstance()->getPassword(), "gp");
    EXPECT_TRUE(QD_ServerList::getInstance()->getIsGuest());
    // The guest lives in QD_ServerList for this session and is not written to the account file.
    EXPECT_FALSE(QD_LocalAccountFile::exists());
}

// Unlike the login button, the guest button stops after the account login: the panel comes back
// with the guest's name, and the socket login needs another press.
TEST_F(FirstLogin, TheGuestButtonShowsTheNewGuestOnTheAccountLineAndTheLoginGoesOnWithIt)
{
    struct Case {
        const char* name;
        /// The remembered account, or none.
        const char* remembered;
        const char* labelBefore;
    } const cases[] = {{"no remembered account", "", "游客体验"}, {"a remembered account", "alice", "alice"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        http.route("/server_list", reply("{\"result\":0,\"server_list\":\"2,First,3,127.0.0.1,9000\"}"));
        http.route("/guest", reply("{\"result\":1,\"account\":\"g1\",\"password\":\"gp\"}"));
        http.route("/baseinfo/", reply(loginBody()));
        if (*c.remembered) {
            ASSERT_TRUE(QD_LocalAccountFile::save(c.remembered, "pw", false));
        }
        // Both servers keep their records across the two cases, so this case's requests and
        // version messages are counted from here.
        const size_t before = http.requests().size();
        const int versionsBefore = versionRequests();
        QD_LayerFirstLogin* panel = enter(0);
        ASSERT_TRUE(requestsReach(before + 1));
        ASSERT_TRUE(handled());
        EXPECT_STREQ(panel->getAccountLabel()->getString(), c.labelBefore);

        panel->onGusetLoginClicked(nullptr, 0);
        EXPECT_FALSE(panel->getLayoutRoot()->isVisible()) << "the panel waits for the guest";
        // Three more requests than at the start of the case: the server list, the guest and the
        // login that follows it by itself.
        ASSERT_TRUE(requestsReach(before + 3));
        ASSERT_TRUE(handled());
        // The panel is back, logged in with the guest: its account line says
        // so, the server line shows, and the login goes on with that account.
        EXPECT_TRUE(panel->getLayoutRoot()->isVisible());
        EXPECT_TRUE(panel->isLoggedIn());
        EXPECT_STREQ(panel->getAccountLabel()->getString(), "g1");
        EXPECT_TRUE(panel->getServerNode()->isVisible());
        EXPECT_EQ(QD_ServerList::getInstance()->getAccount(), "g1");
        EXPECT_EQ(versionRequests(), versionsBefore) << "the login waits for the button";
        panel->onLoginClicked(nullptr, 0);
        // One more version message than before the case, which shows that the press started one
        // socket login.
        ASSERT_TRUE(pumpUntil([&] { return versionRequests() == versionsBefore + 1; }));

        panel->removeFromParentAndCleanup(true);
        // Removes the saved account so that it does not carry over to whatever creates a panel
        // next.
        std::remove(QD_LocalAccountFile::filePath().c_str());
    }
}

// The panel hides while it waits for a guest, so a refusal has to bring it back along with its
// text; otherwise the player would be left with nothing to press.
TEST_F(FirstLogin, ARefusedGuestShowsItsTextAndThePanelAgain)
{
    // Result 0 is the refusal here. An account given as a number instead of a string is treated
    // like the failed transport of the last case.
    const std::pair<ScriptedReply, const char*> cases[] = {
        {reply("{\"result\":0}"), "被禁止使用游客帐号"},
        {reply("{\"result\":1,\"account\":1}"), "连接超时，检查网路"},
        {reply("", 500), "连接超时，检查网路"},
    };
    http.route("/server_list", reply("{\"result\":0,\"server_list\":\"2,First,3,127.0.0.1,9000\"}"));
    QD_LayerFirstLogin* panel = enter(0);
    ASSERT_TRUE(requestsReach(1));
    ASSERT_TRUE(handled());
    for (const auto& c : cases) {
        http.route("/guest", c.first);
        const size_t before = http.requests().size();
        panel->onGusetLoginClicked(nullptr, 0);
        EXPECT_FALSE(panel->getLayoutRoot()->isVisible());
        ASSERT_TRUE(requestsReach(before + 1));
        ASSERT_TRUE(handled());
        EXPECT_EQ(toastText(), c.second);
        EXPECT_TRUE(panel->getLayoutRoot()->isVisible());
    }
    // One list request and three guest requests make 4, so no refusal went on to "/baseinfo/".
    EXPECT_EQ(http.requests().size(), 4u) << "the server list, then the three guests";
}

// Checks the button's visibility per channel and, where it is hidden, that calling its handler
// directly has no effect either.
TEST_F(FirstLogin, OnlyTheChannelsWithTheGamesOwnAccountsOfferTheGuestLogin)
{
    struct Case {
        int channel;
        bool offered;
    } const cases[] = {{0, true}, {1, true}, {2, false}, {43, false}};
    http.route("/server_list", reply("{\"result\":0,\"server_list\":\"2,First,3,127.0.0.1,9000\"}"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        QD_LayerFirstLogin* panel = enter(c.channel);
        ASSERT_NE(panel->getGuestButton(), nullptr);
        EXPECT_EQ(panel->getGuestButton()->isVisible(), c.offered);
        if (c.offered) {
            // Channels 0 and 1 ask for the server list on creation; its reply is awaited so that
            // it is not still on its way when the panel is removed.
            ASSERT_TRUE(handled()) << "the server list's reply";
        } else {
            // Beside the SDK's account no guest account of the game starts.
            const size_t before = http.requests().size();
            panel->onGusetLoginClicked(nullptr, 0);
            EXPECT_FALSE(waiting());
            EXPECT_EQ(http.requests().size(), before);
            EXPECT_TRUE(panel->getLayoutRoot()->isVisible());
        }
        panel->removeFromParentAndCleanup(true);
        // Channel 43 opens the SDK's login screen, which must not stay open for a later case.
        QD_VKManager::getInstance()->clearForTests();
    }
}

// A 503 on the session request makes the panel fetch a notice and show its text in a toast, and
// the panel comes back without being logged in.
TEST_F(FirstLogin, ASessionTransportFailureFetchesTheNotice)
{
    http.route("/login_wrmp_ios", reply("", 503));
    http.route("/notice", reply("{\"notice\":\"维护公告\"}"));
    QD_LayerFirstLogin* panel = enter(43);
    panel->onLoginStart("u1");
    // The failed session request is the first and the notice the second; both come from the single
    // onLoginStart() call.
    ASSERT_TRUE(requestsReach(2));
    ASSERT_TRUE(pumpUntil([&] { return toastText() == "维护公告"; }));
    EXPECT_EQ(http.requests()[1].target, "/notice?type=1");
    EXPECT_TRUE(panel->getLayoutRoot()->isVisible());
    EXPECT_FALSE(panel->isLoggedIn());
}

// Compares the drawn panel with a frame painted from rectangles. Text cannot be predicted pixel by
// pixel, so labels are checked for ink and then masked in both frames.
TEST_F(FirstLogin, ScreenshotOfThePanelWithItsServerLine)
{
    using namespace testsupport::layoutframe;
    using testsupport::Rgba8;
    const Rgba8 sceneColour{40, 120, 200, 255};
    // Order -1 puts the flat colour beneath the panel, giving the translucent line art a known
    // background to be computed against.
    scene->addChild(engine::CCLayerColor::create({sceneColour.r, sceneColour.g, sceneColour.b, 255}), -1);
    http.route("/login_wrmp_ios", reply(loginBody()));
    QD_LayerFirstLogin* panel = enter(43);
    panel->onLoginStart("u1");
    ASSERT_TRUE(requestsReach(1));
    ASSERT_TRUE(handled());
    ASSERT_TRUE(panel->getLayoutRoot()->isVisible());
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The layout: the server line ("images/login/login_line.png", 440 x 64 at
    // 320, 330) with its three labels, the guest button (blue) and the login
    // button (yellow), 220 x 64 at (190, 252) and (450, 252). The account
    // line stays hidden on the publisher channel.
    const Rgba8 lineFill = overTexture(sceneColour, {0x10, 0x18, 0x2a, 0xc0});
    const Rgba8 yellowFill = overTexture(sceneColour, {0xe0, 0xa9, 0x3a, 0xff});
    // A box is given by its centre and size: the line covers x from 100 to 540 and y from 298 to
    // 362.
    const Box line{320, 330, 440, 64};
    const Box guest{190, 252, 220, 64};
    const Box login{450, 252, 220, 64};
    // The three label boxes lie inside the line without touching: x from 138 to 212, 248 to 422
    // and 480 to 520.
    const Box serverId{175, 330, 74, 40};
    const Box serverName{335, 330, 174, 40};
    const Box serverStatus{500, 330, 40, 40};
    const Box guestTitle{190, 252, 150, 44};
    const Box loginTitle{450, 252, 90, 44};

    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, sceneColour);
    paint(expected, line, 0, lineFill);
    // The line and the login button are painted, but not the guest button: it is hidden on channel
    // 43, so its place must show the scene colour.
    paint(expected, login, 0, yellowFill);
    const Rgba8 mask{255, 0, 255, 255};
    // Both frames get the same mask at the same places, so the masked pixels compare equal and the
    // rest decides the result.
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, line, 14, mask);
        maskEdges(*frame, guest, 16, mask);
        maskEdges(*frame, login, 16, mask);
    }
    // Ink means pixels that differ from the fill behind the label, so these checks have to run
    // before the labels are painted over. The hidden guest button's title has no such check.
    EXPECT_TRUE(hasInk(actual, serverId, lineFill)) << "the zone is drawn";
    EXPECT_TRUE(hasInk(actual, serverName, lineFill)) << "the server name is drawn";
    EXPECT_TRUE(hasInk(actual, serverStatus, lineFill)) << "the state is drawn";
    EXPECT_TRUE(hasInk(actual, loginTitle, yellowFill)) << "the login button's title is drawn";
    for (testsupport::Frame* frame : {&actual, &expected})
        for (const Box* label : {&serverId, &serverName, &serverStatus, &guestTitle, &loginTitle})
            paint(*frame, *label, 0, mask);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
