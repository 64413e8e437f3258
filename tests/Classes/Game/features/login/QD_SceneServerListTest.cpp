/*
 * Drives the server list window against a loopback HTTP server and a fake game server, then checks
 * the bytes sent, the texts shown and the scene that follows. The login tests pick a server id,
 * call cs_version and pump frames until the replies have had their effect; the table tests swap in
 * server lists of their own and check rows, selection and drawing. State is shared through
 * singletons and the static m_nSelectServerid, so the fixture fills them before a window is
 * created and clears them after each test.
 */
#include "features/login/QD_SceneServerList.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Game/StartupFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "OCandCppHelper.h"
#include "features/login/QD_SceneStory.h"
#include "cocoa/CCString.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/login/QD_LayerFirstLogin.h"
#include "features/login/QD_NodeServerInfo.h"
#include "shell/login/QD_SceneLoading.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "features/login/QD_SceneRoleCreate.h"
#include "model/login/QD_ServerList.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "platform/CCFileUtils.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "support/FakeGameServer.h"
#include "support/LoopbackHttpServer.h"

namespace {

using testsupport::ByteVector;

// Writes the length as two bytes, high byte first, then the text without a terminator: "1.0.5"
// becomes 0, 5 and its five characters. The length field holds 16 bits, so a text must stay below
// 65536 bytes.
void putText(ByteVector& out, const std::string& text)
{
    out.push_back(static_cast<uint8_t>(text.size() >> 8));
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}
// High byte first, and bits above the low 16 are dropped: 43 becomes 0, 43.
void put16(ByteVector& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}
// The high half goes first, so the four bytes run from highest to lowest: 4242 is 0x1092 and
// becomes 0, 0, 0x10, 0x92.
void put32(ByteVector& out, unsigned value)
{
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

/// The child of `node` of type T, or null.
template <typename T>
T* childOf(engine::CCNode* node)
{
    // Only direct children are searched, and the first match wins. The array pointer is null for a
    // null node and may be null for a node without children, so the loop tests it before reading
    // the count.
    engine::CCArray* children = node ? node->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (T* typed = dynamic_cast<T*>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return typed;
    return nullptr;
}

// GoogleTest builds a new fixture object for each test, so each test talks to its own pair of
// servers. The ports are known only once they listen, which is why the settings are filled in
// SetUp.
class SocketLogin : public gametest::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // A fatal failure here ends SetUp and skips the test body, since everything below needs
        // the addresses of both servers.
        ASSERT_TRUE(http.ok());
        ASSERT_TRUE(game.listening());
        client::ClientSettings& settings = client::ClientSettings::shared();
        settings.accountServer = http.url("/");
        settings.pushServer = http.url("/");
        settings.bundleShortVersion = "1.0.5";
        settings.channelType = 43;
        OCandCppHelper::resetForTests();
        OCandCppHelper::setDeviceTocken("");

        QD_ServerList* list = QD_ServerList::getInstance();
        const std::string port = std::to_string(game.port());
        Json::Value reply;
        // One line per server, with state, name, id, host and port. Id 5 has state 1 and is the
        // one in maintenance, id 7 has state 2 and can be entered; both point at the same fake
        // game server.
        reply["server_list"] = "1,Closed,5,127.0.0.1," + port + "\n2,Open,7,127.0.0.1," + port;
        reply["login_ticket"] = "ticket-1";
        ASSERT_TRUE(list->initList(reply));
        list->setAccount("player");
        // Kept as text here, but the login request carries it as a 32-bit number.
        list->setAccountId("4242");
        list->setValidTime(3600);
        // The open server is the default choice. A test that needs another one must set the id
        // before it calls cs_version.
        QD_ServerList::m_nSelectServerid = 7;
        SocketClient::getInstance()->setServerIP("127.0.0.1");
        SocketClient::getInstance()->setServerPort(game.port());
    }
    void TearDown() override
    {
        // The windows leave the scene while the server list singleton still exists; it is
        // destroyed only afterwards. There may be no running scene if setup failed early.
        if (engine::CCScene* scene = running()) scene->removeAllChildrenWithCleanup(true);
        QD_ServerList::destroyInstance();
        StartupFixture::TearDown();
        // This is a static, so destroying the instance does not reset it, and the chosen id would
        // carry over into tests of other fixtures.
        QD_ServerList::m_nSelectServerid = 0;
    }

    /// A new window in the running scene.
    QD_SceneServerList* open()
    {
        // The running scene keeps the window alive, not the caller. A test that goes on using the
        // window after it may have left the scene has to retain it first. The null check is an
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        QD_SceneServerList* window = QD_SceneServerList::create();
        EXPECT_NE(window, nullptr);
        running()->addChild(window);
        return window;
    }
    // Filters copies out of everything received since the test began and keeps their order, so
    // index 0 is the first frame with that id.
    std::vector<testsupport::ReceivedFrame> framesWithId(uint16_t id)
    {
        std::vector<testsupport::ReceivedFrame> out;
        for (const auto& frame : game.received())
            if (frame.id == id) out.push_back(frame);
        return out;
    }
    // Pumps frames until the total for this id reaches count. The total is never reset within a
    // test, so a test that logs in repeatedly must pass a growing count, or an old frame would
    // satisfy the wait.
    bool received(uint16_t id, size_t count = 1)
    {
        return pumpUntil([&] { return framesWithId(id).size() >= count; });
    }
    // Gives an empty text when no toast hangs under its tag, so comparing with "" checks that
    // nothing was shown.
    std::string toastText()
    {
        auto* toast = dynamic_cast<QD_MessageBox4*>(running()->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }
    // Builds the five-byte reply of a successful login: result 1 in two bytes, then three one-byte
    // fields that choose the next scene. Refusals in these tests are one or two bytes long.
    static ByteVector accepted(uint8_t hasRole, uint8_t entry, uint8_t invite)
    {
        return {0, 1, hasRole, entry, invite};
    }

    testsupport::LoopbackHttpServer http;
    testsupport::FakeGameServer game;
};

// Id 5 is listed but in maintenance, id 99 is not in the list at all. Neither may cause a game
// frame or an HTTP request.
TEST_F(SocketLogin, AServerInMaintenanceOrNotOfferedSendsNothing)
{
    QD_ServerList::m_nSelectServerid = 5;
    open()->cs_version();
    EXPECT_EQ(toastText(), "服务器维护中,请稍后重试");
    QD_ServerList::m_nSelectServerid = 99;
    open()->cs_version();
    // There is no event to wait for when nothing should happen, so a fixed stretch of frames gives
    // a wrongly sent request the time to arrive.
    frames(0.3);
    EXPECT_TRUE(game.received().empty());
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(SocketLogin, TheVersionThenTheAccountLoginWithEveryField)
{
    // Reply 1 lets the window go on to the account login; the test for an old client answers 2
    // instead.
    game.answer(QD_SceneServerList::kVersionRequest, QD_SceneServerList::kVersionReply, ByteVector{1});
    QD_SceneServerList* window = open();
    window->cs_version();
    auto* indicator = dynamic_cast<QD_MessageBox3*>(running()->getChildByTag(popup::kBoxTag));
    ASSERT_NE(indicator, nullptr);
    // The login is sent only after the version reply, so once it has arrived the version frame is
    // there too and index 0 below is valid for both ids.
    ASSERT_TRUE(received(QD_SceneServerList::kAccountLoginRequest));

    ByteVector version;
    putText(version, "1.0.5");
    EXPECT_EQ(framesWithId(QD_SceneServerList::kVersionRequest)[0].body, version);

    // The returned buffer belongs to the caller and is released with free, so its text is copied
    // first. A null result is expected to be sent as an empty text.
    char* mac = SocketClient::getMacAddress();
    const std::string hardware = mac ? mac : "";
    std::free(mac);
    // The body has no field names or separators, so the order and width of each field matter:
    // account id, valid time, account, ticket, hardware address, server id, device string,
    // channel.
    ByteVector login;
    put32(login, 4242);
    put32(login, 3600);
    putText(login, "player");
    putText(login, "ticket-1");
    putText(login, hardware);
    put16(login, 7);
    putText(login, OCandCppHelper::getUniString());
    put16(login, 43);
    EXPECT_EQ(framesWithId(QD_SceneServerList::kAccountLoginRequest)[0].body, login);

    // The HTTP requests travel apart from the game frames and may come later, so they need a wait
    // of their own. Their order is checked too: the server selection comes before the device
    // record.
    ASSERT_TRUE(http.waitForRequests(2));
    EXPECT_EQ(http.requests()[0].target, "/select?accid=4242&serverID=7");
    EXPECT_EQ(http.requests()[1].target, "/record_dev?accid=4242&devid=");
}

TEST_F(SocketLogin, TheAccountLoginReplyLeadsOnOrShowsItsText)
{
    // The predicate is polled frame by frame until it holds. It receives the window because the
    // loading barrier is a child of the window, while the other scenes are children of the running
    // scene.
    struct Case {
        ByteVector reply;
        std::function<bool(QD_SceneServerList*)> done;
        const char* what;
    };
    // Neighbouring cases show different texts, so a toast left over from the
    // case before never passes for the next one.
    const Case cases[] = {
        {{0}, [this](QD_SceneServerList*) { return toastText() == "服务器验证失败,请重试."; },
         "short"},
        {{0, 2}, [this](QD_SceneServerList*) { return toastText() == "key错误请重试."; }, "2"},
        {{0, 3}, [this](QD_SceneServerList*) { return toastText() == "key超时请重试."; }, "3"},
        {{0, 4}, [this](QD_SceneServerList*) { return toastText() == "帐号被封禁."; }, "4"},
        {{0, 5},
         [this](QD_SceneServerList*) { return toastText() == "服务器人数已满,请稍后重试"; }, "5"},
        {{0, 7}, [this](QD_SceneServerList*) { return toastText() == "服务器验证失败,请重试."; }, "7"},
        {accepted(1, 1, 0),
         [](QD_SceneServerList* window) { return childOf<QD_SceneLoading>(window) != nullptr; },
         "loading barrier"},
        {accepted(1, 0, 0),
         [this](QD_SceneServerList*) {
             // With a role and entry 0 the login leads to part 2 of the story, not to the loading
             // barrier that entry 1 brings.
             auto* story = childOf<QD_SceneStory>(running());
             return story && story->getPart() == 2;
         },
         "story"},
        {accepted(0, 0, 2),
         [this](QD_SceneServerList*) {
             // Invite value 2 turns the code display on. This case comes before the one with value
             // 1, so the last case also shows that the flag goes off again.
             return childOf<QD_SceneRoleCreate>(running()) && QD_ServerList::getInstance()->getIsShowCode() &&
                    !QD_ServerList::getInstance()->getisCreateRole();
         },
         "role creation with the invite code"},
        {accepted(0, 0, 1),
         [this](QD_SceneServerList*) {
             return childOf<QD_SceneRoleCreate>(running()) && !QD_ServerList::getInstance()->getIsShowCode();
         },
         "role creation"},
    };
    // Set once, as the version answer is the same for all cases; only the login answer changes
    // inside the loop.
    game.answer(QD_SceneServerList::kVersionRequest, QD_SceneServerList::kVersionReply, ByteVector{1});
    size_t attempts = 0;
    for (const Case& c : cases) {
        // Puts the flag back to 0, so that a 1 found after the reply comes from this case and not
        // from an accepted one before it.
        SocketClient::getInstance()->canAutoConnect(0);
        game.answer(QD_SceneServerList::kAccountLoginRequest, QD_SceneServerList::kAccountLoginReply, c.reply);
        QD_SceneServerList* window = open();
        // The login may lead to another scene, and the window is still needed for the predicate
        // and the removal below, so the test holds its own reference until then.
        window->retain();
        window->cs_version();
        ++attempts;
        ASSERT_TRUE(received(QD_SceneServerList::kAccountLoginRequest, attempts)) << c.what;
        EXPECT_TRUE(pumpUntil([&] { return c.done(window); })) << c.what;
        // Only the accepted replies have five bytes, so the size tells the two kinds apart.
        // Reconnecting is switched on by an accepted login and stays at 0 after a refusal such as
        // {0, 7}.
        const bool accepted = c.reply.size() == 5;
        EXPECT_EQ(SocketClient::getInstance()->getCanAutoConnect(), accepted ? 1 : 0) << c.what;
        window->removeFromParentAndCleanup(true);
        window->release();
        // The next case starts on a scene of its own: the story goes on to the
        // starter choice by itself, which must not replace the next case's scene.
        director()->replaceScene(engine::CCScene::create());
        // The director swaps scenes on the next frame, so without this one the next window would
        // be added to the old scene.
        frame();
    }
}

TEST_F(SocketLogin, AClientTooOldIsSentBackToTheVersionGate)
{
    // Starts as true so that the false read at the end must have been written by the confirmation.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", true);
    game.answer(QD_SceneServerList::kVersionRequest, QD_SceneServerList::kVersionReply, ByteVector{2});
    QD_SceneServerList* window = open();
    window->cs_version();
    ASSERT_TRUE(pumpUntil([&] { return window->isUpdateRequired(); }));
    auto* box = dynamic_cast<QD_MessageBox2*>(running()->getChildByTag(popup::kBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->getTitleLabel()->getString(), "系统提示");
    EXPECT_STREQ(box->getTextLabel()->getString(), "客户端版本需要更新后才可以继续游戏！");
    EXPECT_STREQ(box->getOk2Button()->getTitleForState(engine::extension::CCControlStateNormal)->getCString(), "更新");
    EXPECT_TRUE(framesWithId(QD_SceneServerList::kAccountLoginRequest).empty());

    // A later account-login reply is ignored.
    window->sc_account_login(nullptr);
    // The reply was a null buffer, so the handler has to return before reading it. Neither a role
    // scene nor a toast may appear.
    EXPECT_EQ(childOf<QD_SceneRoleCreate>(running()), nullptr);
    EXPECT_EQ(toastText(), "");

    // Drops the sounds recorded so far, so that entry 0 below is the first one played after the
    // confirmation.
    music().clear();
    box->onConfirmClicked2(nullptr, 0);
    ASSERT_TRUE(pumpUntil([&] { return childOf<QD_SceneLoginBackground>(running()) != nullptr; }, 100));
    // The default is true, so a missing key would fail here as well; only a stored false passes.
    EXPECT_FALSE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("ischeckedupdate", true));
    ASSERT_FALSE(music().empty());
    EXPECT_EQ(music()[0], "play sounds/music_game.wav loop");
}

/// The server cells of a table row, in slot order.
std::vector<QD_NodeServerInfo*> serversIn(engine::CCNode* cell)
{
    // The nodes sit two levels below the table cell, so the children of each child are searched.
    // An empty slot adds nothing, which means an index counts the servers found and not the slots.
    // A null cell gives an empty result.
    std::vector<QD_NodeServerInfo*> out;
    engine::CCArray* rows = cell ? cell->getChildren() : nullptr;
    for (unsigned int i = 0; rows && i < rows->count(); ++i) {
        engine::CCArray* nodes = static_cast<engine::CCNode*>(rows->objectAtIndex(i))->getChildren();
        for (unsigned int j = 0; nodes && j < nodes->count(); ++j)
            if (auto* node = dynamic_cast<QD_NodeServerInfo*>(static_cast<engine::CCNode*>(nodes->objectAtIndex(j))))
                out.push_back(node);
    }
    return out;
}

// Keeps the login fixture's servers and account but replaces its two-server list through offer,
// which must run before a window is opened.
class ServerTable : public SocketLogin {
protected:
    /// Offers n servers with ids 1..n (state 2), then sets the recent ids.
    void offer(int n, const std::vector<int>& recent)
    {
        // For n = 2 this builds the lines "2,S1,1,..." and "2,S2,2,..."; for n = 0 the text stays
        // empty.
        std::string text;
        for (int i = 1; i <= n; ++i)
            text += "2,S" + std::to_string(i) + "," + std::to_string(i) + ",127.0.0.1," + std::to_string(game.port()) + "\n";
        Json::Value reply;
        reply["server_list"] = text;
        QD_ServerList* list = QD_ServerList::getInstance();
        list->initList(reply);
        // Start from no recent servers: the file goes and is read again.
        std::remove((engine::CCFileUtils::sharedFileUtils()->getWritablePath() + "RecentlyServerList.sl").c_str());
        list->loadRecentlyServerList();
        // Each added id goes to the front of the recent list, so they are added from last to
        // first: for {2, 1} first 1, then 2, which leaves 2 in front.
        for (auto it = recent.rbegin(); it != recent.rend(); ++it) list->addRecentlyServerId(static_cast<unsigned>(*it));
    }
};

TEST_F(ServerTable, RowsAreTitlesAndPairsOfServers)
{
    struct Case {
        int servers;
        std::vector<int> recent;
        unsigned int rows;
    };
    // All servers take one title row plus one row per started pair; recent servers, if there are
    // any, add a title and their own pairs. Five servers without recent ones give 1 + 3 = 4 rows,
    // and 200 servers with two recent ones give 1 + 1 + 1 + 100 = 103.
    const Case cases[] = {{5, {}, 4}, {4, {1}, 5}, {0, {}, 1}, {3, {2, 1}, 5}, {200, {3, 4}, 103}};
    for (const Case& c : cases) {
        offer(c.servers, c.recent);
        ASSERT_EQ(QD_ServerList::getInstance()->getRecentCount(), static_cast<int>(c.recent.size()));
        QD_SceneServerList* window = open();
        ASSERT_NE(window->getTableView(), nullptr);
        EXPECT_EQ(window->numberOfCellsInTableView(window->getTableView()), c.rows) << c.servers;
        // Rows count from 0, so this index is one past the end and has to yield no cell.
        EXPECT_EQ(window->tableCellAtIndex(window->getTableView(), c.rows), nullptr);
        window->removeFromParentAndCleanup(true);
    }
}

TEST_F(ServerTable, RecentServersComeFirstAndAGoneOneLeavesAGap)
{
    // Gives five rows: title, recent pair, title, servers 1 and 2, server 3. Id 9 is not among the
    // three offered but still counts as a recent entry.
    offer(3, {2, 9});
    QD_SceneServerList* window = open();
    engine::extension::CCTableView* table = window->getTableView();
    const engine::CCSize cell = window->cellSizeForTable(table);
    EXPECT_GT(cell.width, 0);
    // Each entry pairs a row index, held as text so that both fit one array, with the title
    // expected there.
    const char* titles[][2] = {{"0", "最近登陆过的服务器"}, {"2", "全部服务器"}};
    for (const auto& title : titles) {
        engine::extension::CCTableViewCell* row = window->tableCellAtIndex(table, std::atoi(title[0]));
        auto* label = childOf<engine::CCLabelTTF>(row);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->getString(), title[1]);
        EXPECT_STREQ(label->getFontName(), "Helvetica");
        EXPECT_EQ(label->getFontSize(), 28);
        EXPECT_EQ(label->getColor().r, 255);
        EXPECT_EQ(label->getColor().g, 255);
        EXPECT_EQ(label->getColor().b, 0);
        EXPECT_EQ(label->getPositionX(), cell.width / 2);
    }
    const auto recent = serversIn(window->tableCellAtIndex(table, 1));
    ASSERT_EQ(recent.size(), 1u) << "id 9 is no longer offered";
    EXPECT_EQ(recent[0]->getServerId(), 2u);
    EXPECT_EQ(recent[0]->getZoneText(), "2区");
    const auto pair = serversIn(window->tableCellAtIndex(table, 3));
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0]->getServerId(), 1u);
    EXPECT_EQ(pair[1]->getServerId(), 2u);
    // The two slots touch: the second node starts exactly one node width after the first.
    EXPECT_EQ(pair[1]->getPositionX() - pair[0]->getPositionX(), pair[0]->getNodeSize().width);
    const auto last = serversIn(window->tableCellAtIndex(table, 4));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0]->getServerName(), "S3");
}

TEST_F(ServerTable, ATappedServerBecomesTheSelectedOneOnThePanel)
{
    offer(3, {1});
    client::ClientSettings::shared().channelType = 2;
    QD_LayerFirstLogin* panel = QD_LayerFirstLogin::create();
    ASSERT_NE(panel, nullptr);
    running()->addChild(panel);
    // The panel shows either its own layout or the list window, so opening one hides the other.
    panel->onClickServerList(nullptr);
    QD_SceneServerList* window = panel->getSceneServerList();
    ASSERT_TRUE(window->isVisible());
    EXPECT_FALSE(panel->getLayoutRoot()->isVisible());
    // Takes the cell the table is showing, not a newly built one. With one recent server row 3
    // holds servers 1 and 2, so the second node is id 2. A null cell would give no nodes and stop
    // at the size check.
    engine::extension::CCTableViewCell* row = window->getTableView()->cellAtIndex(3);
    const auto nodes = serversIn(row);
    ASSERT_EQ(nodes.size(), 2u);
    nodes[1]->onZoneNodeClick(nullptr);
    EXPECT_EQ(QD_ServerList::m_nSelectServerid, 2);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(panel->getLayoutRoot()->isVisible());
    // The tapped id moves to the front and the earlier recent one slips to index 1.
    EXPECT_EQ(QD_ServerList::getInstance()->getLatestServerIDByIndex(0), 2);
    EXPECT_EQ(QD_ServerList::getInstance()->getLatestServerIDByIndex(1), 1);
    EXPECT_STREQ(panel->getServerNameLabel()->getString(), "S2");
    EXPECT_STREQ(panel->getServerIdLabel()->getString(), "2区");

    // The recent servers were saved: a fresh read finds them.
    ASSERT_TRUE(QD_ServerList::getInstance()->loadRecentlyServerList());
    EXPECT_EQ(QD_ServerList::getInstance()->getLatestServerIDByIndex(0), 2);

    // Opens the same window again and leaves by the back button, which must bring the panel back
    // without a server being tapped.
    panel->onClickServerList(nullptr);
    window->onBackClicked(nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(panel->getLayoutRoot()->isVisible());
}

TEST_F(ServerTable, ScreenshotWithARecentRowAndTwoServers)
{
    using namespace testsupport::layoutframe;
    using testsupport::Rgba8;
    // One recent server and two offered ones give four rows, whose centres lie at y 735, 645, 555
    // and 465, each 90 below the one before.
    offer(2, {1});
    const Rgba8 sceneColour{40, 120, 200, 255};
    // Lies below the window at order -1 and gives the area around the box a known colour to
    // compare.
    running()->addChild(engine::CCLayerColor::create({sceneColour.r, sceneColour.g, sceneColour.b, 255}), -1);
    open();
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The layout: the box (560 x 760 at the centre), its title at (320, 820)
    // and close button (40 x 40 at 560, 820, labelled); the table (520 x 640 from 60,
    // 140) fills from its top (y 780) with rows 90 high: title, the recent
    // server, title, servers 1 and 2. Server cells ("images/login/server_cell.png",
    // 240 x 80) sit at x 190 and 450 of their row.
    // The box stands on an opaque backing of its own colour, so nothing
    // behind the window shows through it.
    const Rgba8 boxFill{0x1e, 0x2a, 0x44, 0xff};
    const Rgba8 cellFill = overTexture(boxFill, {0x2a, 0x3a, 0x5c, 0xff});
    const Rgba8 closeFill = overTexture(boxFill, {0x3a, 0x78, 0xd0, 0xff});
    // A Box holds centre x, centre y, width and height, so this one spans x 40 to 600 and y 100 to
    // 860.
    const Box box{320, 480, 560, 760};
    const Box close{560, 820, 40, 40};
    const Box cells[] = {{190, 645, 240, 80}, {190, 465, 240, 80}, {450, 465, 240, 80}};
    const Box titles[] = {{320, 820, 200, 44}, {320, 735, 260, 60}, {320, 555, 260, 60}};

    // The expected picture is painted from back to front, since each fill covers what lies below
    // it.
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, sceneColour);
    paint(expected, box, 0, boxFill);
    paint(expected, close, 0, closeFill);
    for (const Box& cell : cells) paint(expected, cell, 0, cellFill);
    // Painting the same colour over the same area of both pictures makes that area equal, which
    // takes it out of the comparison.
    const Rgba8 mask{255, 0, 255, 255};
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, box, 18, mask);
        maskEdges(*frame, close, 14, mask);
        for (const Box& cell : cells) maskEdges(*frame, cell, 12, mask);
    }
    // The ink checks must come before the text areas are painted over below. Glyph pixels are not
    // compared; it is enough that something differs from the background.
    for (const Box& title : titles) EXPECT_TRUE(hasInk(actual, title, boxFill)) << "a title at " << title.cy;
    // The close button says what it does.
    const Box closeLabel{560, 820, 36, 28};
    EXPECT_TRUE(hasInk(actual, closeLabel, closeFill)) << "the close button's label";
    std::vector<Box> texts;
    for (const Box& cell : cells) {
        // Both areas are placed from the cell centre: for the cell at 190 the names cover x 80 to
        // 180 and the state x 260 to 300, inside the cell's 70 to 310.
        const Box names{cell.cx - 60, cell.cy, 100, 56};
        const Box status{cell.cx + 90, cell.cy, 40, 40};
        EXPECT_TRUE(hasInk(actual, names, cellFill)) << "zone and name at " << cell.cx << "," << cell.cy;
        EXPECT_TRUE(hasInk(actual, status, cellFill)) << "state at " << cell.cx << "," << cell.cy;
        texts.push_back(names);
        texts.push_back(status);
    }
    for (testsupport::Frame* frame : {&actual, &expected}) {
        for (const Box& title : titles) paint(*frame, title, 0, mask);
        for (const Box& text : texts) paint(*frame, text, 0, mask);
        paint(*frame, closeLabel, 0, mask);
    }
    // With edges and texts masked, this compares the plain fills and so the place and size of box,
    // button and cells.
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
