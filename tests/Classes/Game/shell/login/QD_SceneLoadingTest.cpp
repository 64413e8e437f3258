/*
 * Runs the login's loading barrier against a scripted game server and checks the frames it sends,
 * the replies it counts and the ways its wait ends: the login notice, a refused login, the version
 * box or the time limit. The scenario sets how the server answers and records the frames, while
 * pumpUntil() and frames() advance the scene so that arrivals and timers take effect. The later
 * fixtures build on the first one to lose a connection or log in a second time. The socket
 * client's auto-connect level links the tests: at 2 a new barrier logs in by itself before its
 * requests.
 */
#include "shell/login/QD_SceneLoading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Game/features/login/EntryRoadFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "model/raid/QD_EventData2.h"
#include "model/raid/QD_EventManager.h"
#include "ui/frame/QD_MessageBox3.h"
#include "features/login/QD_LoginNotice.h"
#include "model/login/QD_PublicNoticeData.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "features/login/QD_SceneReconnect.h"
#include "features/login/QD_SceneServerList.h"
#include "features/login/QD_VKManager.h"
#include "shell/main/SocketHeartBit.h"
#include "model/player/QD_RoleData.h"
#include "features/publisher/WeiboManager.h"
#include "model/shop/QD_CallGeneralData.h"

namespace {

using testsupport::ByteVector;
using testsupport::RoadScenario;

// Shared ground of the barrier tests: helpers that add and drop a barrier, read the recorded ids
// and rebuild the expected bytes. Tests that want the whole road start from QD_SceneServerList
// instead and let cs_version() bring the barrier in.
class LoadingBarrier : public gametest::EntryRoadFixture {
protected:
    /// A new barrier in the running scene, kept alive by the test until release().
    QD_SceneLoading* addBarrier()
    {
        // retain() gives the test its own reference, so the counters can still be read if the
        // scene lets the barrier go meanwhile. Each caller owes a release(), directly or through
        // drop().
        QD_SceneLoading* barrier = QD_SceneLoading::create();
        EXPECT_NE(barrier, nullptr);
        barrier->retain();
        running()->addChild(barrier);
        return barrier;
    }
    static void drop(QD_SceneLoading* barrier)
    {
        barrier->removeFromParentAndCleanup(true);
        barrier->release();
    }
    bool noticeRunning() { return find<QD_LoginNotice>() != nullptr; }
    /// The ids sent after the last account login, in order.
    std::vector<uint16_t> afterLogin()
    {
        // Searches from the back, and base() of the reverse iterator points just behind the match:
        // {12301, 10001, 10101, 10013, 11801} gives {10101, 11801}. The 10013 frames are taken out
        // so that they cannot shift the compared order. Without a login the list is empty.
        std::vector<uint16_t> ids = scenario.sentIds();
        auto login = std::find(ids.rbegin(), ids.rend(), 10001);
        if (login == ids.rend()) return {};
        std::vector<uint16_t> out(login.base(), ids.end());
        out.erase(std::remove(out.begin(), out.end(), 10013), out.end());
        return out;
    }
    static long indexOf(const std::vector<uint16_t>& ids, uint16_t id)
    {
        // An absent id gives -1, which is greater than no index, so an EXPECT_GT with the missing
        // id on its left side fails and needs no separate check.
        auto found = std::find(ids.begin(), ids.end(), id);
        return found == ids.end() ? -1 : found - ids.begin();
    }
    static std::vector<ByteVector> bodies(const std::vector<testsupport::ReceivedFrame>& frames)
    {
        std::vector<ByteVector> out;
        for (const auto& frame : frames) out.push_back(frame.body);
        return out;
    }
    ByteVector accountLoginBody()
    {
        // The caller has to free the returned text. It is copied first, and null becomes an empty
        // text.
        char* mac = SocketClient::getMacAddress();
        const std::string hardware = mac ? mac : "";
        std::free(mac);
        ByteVector login;
        // The fields follow the order on the wire, because the re-login test compares the whole
        // body byte for byte; moving or widening one field makes that comparison fail.
        RoadScenario::put32(login, 4242);
        RoadScenario::put32(login, 3600);
        RoadScenario::putText(login, "player");
        RoadScenario::putText(login, "ticket-1");
        RoadScenario::putText(login, hardware);
        RoadScenario::put16(login, 7);
        RoadScenario::putText(login, OCandCppHelper::getUniString());
        RoadScenario::put16(login, 43);
        return login;
    }
    /// The first requests of a barrier, in the order they must leave.
    static std::vector<uint16_t> firstRequests()
    {
        // Forty ids, repeats included: 11601 stands three times and 12608 twice, as these requests
        // leave once per body value. A request added to the barrier has to be added here at its
        // place.
        return {10101, 11801, 10401, 10601, 10604, 10411, 10201, 10512, 10710, 10701, 12007, 12101, 10901,
                11001, 10302, 11420, 11901, 11943, 11360, 11250, 12450, 11301, 11601, 11601, 11601, 11701,
                10153, 10124, 10518, 10450, 10459, 10469, 10472, 12606, 12608, 12608, 12801, 11945, 10128,
                12920};
    }
};

TEST_F(LoadingBarrier, TheHappyRoadSendsTheFirstRequestsAndEndsAtTheLoginNotice)
{
    scenario.script({});
    // Seeds a name that would survive if the role store were kept; the empty name read below shows
    // that it was made anew.
    QD_RoleData::getInstance()->setName("left over");
    QD_SceneServerList* window = QD_SceneServerList::create();
    running()->addChild(window);
    window->cs_version();
    ASSERT_TRUE(pumpUntil([&] { return find<QD_SceneLoading>(window) != nullptr; }));
    QD_SceneLoading* barrier = find<QD_SceneLoading>(window);
    barrier->retain();
    EXPECT_STREQ(QD_RoleData::getInstance()->getName(), "");  // the managers were re-created
    EXPECT_NE(dynamic_cast<QD_MessageBox3*>(running()->getChildByTag(popup::kBoxTag)), nullptr);

    ASSERT_TRUE(pumpUntil([&] { return barrier->getReplyCount() >= QD_SceneLoading::kThreshold; }));
    int frames = 0;
    // The cap of 60 frames ends the loop when the notice does not come; the two checks after it
    // then tell a missing notice from a late one.
    while (!noticeRunning() && frames < 60) {
        frame();
        ++frames;
    }
    EXPECT_TRUE(noticeRunning());
    EXPECT_LE(frames, 31);  // within 0.5 s
    EXPECT_TRUE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("isGameInitOver"));
    EXPECT_EQ(SocketClient::getInstance()->getCanAutoConnect(), 2);
    ASSERT_FALSE(music().empty());
    EXPECT_EQ(music().back(), "play sounds/music_game.wav loop");

    // The order on the wire: the barrier's requests (with the registry's
    // hooks between the cross-server request and the item use information),
    // then the PVP list and the king event's quit, each after its trigger.
    ASSERT_TRUE(sent(10801));
    ASSERT_TRUE(sent(12106));
    // Taken after both waits: earlier, 10801 or 12106 might still be on the way and would show as
    // -1.
    std::vector<uint16_t> ids = afterLogin();
    const std::vector<uint16_t> expected = firstRequests();
    ASSERT_GE(ids.size(), expected.size());
    EXPECT_EQ(std::vector<uint16_t>(ids.begin(), ids.begin() + static_cast<long>(expected.size())), expected);
    const long useInfo = indexOf(ids, 10637);
    EXPECT_GT(useInfo, indexOf(ids, 12920));
    EXPECT_GT(indexOf(ids, 10801), useInfo);
    EXPECT_GT(indexOf(ids, 12106), useInfo);
    EXPECT_EQ(bodies(scenario.framesWithId(10302)), (std::vector<ByteVector>{{0, 0, 0, 0}}));
    // The repeated requests differ in their one-byte body, so their order among themselves is
    // checked here and not by the ids: 11601 goes out with 1, 2, 3 and 12608 with 1, 3.
    EXPECT_EQ(bodies(scenario.framesWithId(11601)), (std::vector<ByteVector>{{1}, {2}, {3}}));
    EXPECT_EQ(bodies(scenario.framesWithId(12920)), (std::vector<ByteVector>{{0}}));
    EXPECT_EQ(bodies(scenario.framesWithId(12608)), (std::vector<ByteVector>{{1}, {3}}));
    EXPECT_EQ(bodies(scenario.framesWithId(11701)), (std::vector<ByteVector>{{1}}));
    barrier->release();
}

// An id adds to the count no more often than it was requested, and the unsolicited 11102 and 12103
// add one each. Each case gets a barrier of its own, so its count starts at zero.
TEST_F(LoadingBarrier, CountsEachReplyAtMostAsOftenAsItAskedForIt)
{
    struct Case {
        std::vector<uint16_t> pushed;
        int counted;
        const char* what;
    };
    std::vector<uint16_t> twentyOne;
    // Leaves out four ids and then puts 11602 back once, however often kCountedIds lists it. The
    // size check after it guards the first case below if the id list changes.
    for (uint16_t id : QD_SceneLoading::kCountedIds)
        if (id != 10802 && id != 11102 && id != 12103 && id != 11602) twentyOne.push_back(id);
    twentyOne.push_back(11602);
    ASSERT_EQ(twentyOne.size(), 21u);
    // Two rows traced: four 11602 count 3, as three 11601 requests went out. In 10802, 10102,
    // 10802, 10802 the first arrival comes before the role information and is lost, 10102 and the
    // next 10802 make 2, and the last adds nothing.
    const Case cases[] = {
        {twentyOne, 21, "21 arrivals do not complete"},
        {{11602, 11602, 11602, 11602}, 3, "three handbook lists count three"},
        {{11102, 12103, 11102, 12103}, 2, "the unsolicited summon and king messages count once each"},
        {{10102, 10102, 10402, 10402, 10412, 10412}, 3, "repeated role, generals and line-up replies"},
        {{10802, 10102, 10802, 10802}, 2, "the PVP list counts only after the role information"},
        {{10303, 10001, 10013, 12106}, 1, "ids not counted"},
    };
    for (const Case& c : cases) {
        QD_SceneLoading* barrier = addBarrier();
        ASSERT_TRUE(game.waitForConnections(1));
        ASSERT_TRUE(sent(11001)) << c.what;  // every counted id is registered
        pushAll(c.pushed);
        // The result is ignored on purpose: a count that stays too low fails at the EXPECT_EQ, and
        // the extra second of frames lets a count that climbs too high show as well.
        pumpUntil([&] { return barrier->getReplyCount() >= c.counted; });
        frames(1.0);  // two ticks, and time for a stray arrival
        EXPECT_EQ(barrier->getReplyCount(), c.counted) << c.what;
        EXPECT_FALSE(noticeRunning()) << c.what;
        drop(barrier);
        frame();
    }
    // Destroyed barriers hear nothing more (a registration left behind would
    // call into freed memory).
    EXPECT_EQ(QD_SceneLoading::liveCount(), 0);
    std::vector<uint16_t> all(std::begin(QD_SceneLoading::kCountedIds), std::end(QD_SceneLoading::kCountedIds));
    all.push_back(10002);
    all.push_back(12302);
    pushAll(all, {1, 1, 1});
    frames(1.0);
}

TEST_F(LoadingBarrier, ReLogsInAtLevelTwoBeforeItAsksForAnything)
{
    scenario.script({});
    // Has to stand before the barrier is added: at level 2 the version check 12301 and the account
    // login 10001 go out ahead of the first request, 10101.
    SocketClient::getInstance()->canAutoConnect(2);
    QD_SceneLoading* barrier = addBarrier();
    ASSERT_TRUE(pumpUntil([&] { return noticeRunning(); }));
    std::vector<uint16_t> ids = scenario.sentIds();
    ids.erase(std::remove(ids.begin(), ids.end(), 10013), ids.end());
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], 12301);
    EXPECT_EQ(ids[1], 10001);
    EXPECT_EQ(ids[2], 10101);
    EXPECT_EQ(scenario.framesWithId(10001)[0].body, accountLoginBody());
    ByteVector version;
    RoadScenario::putText(version, "1.0.5");
    EXPECT_EQ(scenario.framesWithId(12301)[0].body, version);
    drop(barrier);
}

TEST_F(LoadingBarrier, ARefusedReLoginShowsItsTextAndNeverCompletes)
{
    struct Case {
        uint16_t result;
        uint8_t hasRole;
        const char* toast;
    };
    // The last row is the odd one: result 1 without a role gives no toast, yet the barrier must
    // not go on to its requests either.
    const Case cases[] = {
        {2, 1, "key错误请重试."},         {3, 1, "key超时请重试."},
        {4, 1, "帐号被封禁."},            {5, 1, "服务器人数已满,请稍后重试"},
        {9, 1, "服务器验证失败,请重试."}, {1, 0, ""},
    };
    SocketClient::getInstance()->canAutoConnect(2);
    size_t logins = 0;
    for (const Case& c : cases) {
        RoadScenario::Options options;
        options.loginResult = c.result;
        options.hasRole = c.hasRole;
        scenario.script(options);
        QD_Message::sharedQD_Message()->removeALLMessage();
        QD_SceneLoading* barrier = addBarrier();
        // The scenario's record runs through all the cases, so the wait is for login number 1, 2,
        // 3 and so on. A plain sent(10001) would be met by an earlier barrier's login from the
        // second case on.
        ASSERT_TRUE(sent(10001, ++logins)) << c.result;
        if (*c.toast) {
            EXPECT_TRUE(pumpUntil([&] { return toastText() == c.toast; })) << c.result;
        }
        frames(1.0);
        EXPECT_TRUE(scenario.framesWithId(10101).empty()) << c.result;
        EXPECT_EQ(SocketClient::getInstance()->getCanAutoConnect(), 2);
        drop(barrier);
    }
}

TEST_F(LoadingBarrier, AClientTooOldIsSentToTheVersionGateAndNeverCompletes)
{
    RoadScenario::Options options;
    options.version = 2;
    scenario.script(options);
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", true);
    SocketClient::getInstance()->canAutoConnect(2);
    QD_SceneLoading* barrier = addBarrier();
    ASSERT_TRUE(pumpUntil([&] { return barrier->isUpdateRequired(); }));
    QD_MessageBox2* update = box();
    ASSERT_NE(update, nullptr);
    EXPECT_STREQ(update->getTitleLabel()->getString(), "系统提示");
    EXPECT_STREQ(update->getTextLabel()->getString(), "客户端版本需要更新后才可以继续游戏！");
    EXPECT_STREQ(update->getOk2Button()->getTitleForState(engine::extension::CCControlStateNormal)->getCString(),
                 "更新");
    frames(1.0);
    // The version answer stops the road before the account login, hence no 10001 frame.
    EXPECT_TRUE(scenario.framesWithId(10001).empty());
    EXPECT_EQ(barrier->getReplyCount(), 0);

    music().clear();
    update->onConfirmClicked2(nullptr, 0);
    frame();
    EXPECT_NE(find<QD_SceneLoginBackground>(), nullptr);
    EXPECT_FALSE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("ischeckedupdate"));
    ASSERT_FALSE(music().empty());
    EXPECT_EQ(music().back(), "play sounds/music_game.wav loop");
    barrier->release();
}

TEST_F(LoadingBarrier, GivesUpAfterSixHundredSecondsAndLeadsBackToTheLogin)
{
    RoadScenario::Options options;
    // The server withholds the counted replies, so the wait can end through the time limit alone.
    options.answerCounted = false;
    scenario.script(options);
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", true);
    QD_SceneLoading* barrier = addBarrier();
    ASSERT_TRUE(sent(11001));
    // The timer's first step only starts its clock, so the barrier's own
    // count trails the frame clock by one frame.
    frames(598.0, 1.0);
    EXPECT_FALSE(barrier->isTimedOut());
    // Brings the total to 601 s in finer steps. Even a clock one second behind has then reached
    // 600, while the 598 s before it stay below the limit.
    frames(3.0, 0.5);
    ASSERT_TRUE(barrier->isTimedOut());
    QD_MessageBox2* failed = box();
    ASSERT_NE(failed, nullptr);
    EXPECT_STREQ(failed->getTitleLabel()->getString(), "");
    EXPECT_STREQ(failed->getTextLabel()->getString(), "连接服务器失败,请确认网络连接");
    EXPECT_STREQ(failed->getOk2Button()->getTitleForState(engine::extension::CCControlStateNormal)->getCString(),
                 "确定");

    music().clear();
    failed->onConfirmClicked2(nullptr, 0);
    frame();
    EXPECT_NE(find<QD_SceneLoginBackground>(), nullptr);
    // Unlike the version box's button, this one leaves the update flag set and starts the login
    // music.
    EXPECT_TRUE(engine::CCUserDefault::sharedUserDefault()->getBoolForKey("ischeckedupdate"));
    ASSERT_FALSE(music().empty());
    EXPECT_EQ(music().back(), "play sounds/music_login.wav loop");
    barrier->release();
}

// The limit covers the login phase as well: result 3 keeps the barrier from sending its requests,
// and 601 one-second steps still end in the timeout box.
TEST_F(LoadingBarrier, AReLoginThatNeverReachesTheRequestsGivesUpToo)
{
    RoadScenario::Options options;
    options.loginResult = 3;
    scenario.script(options);
    SocketClient::getInstance()->canAutoConnect(2);
    QD_SceneLoading* barrier = addBarrier();
    ASSERT_TRUE(pumpUntil([&] { return toastText() == "key超时请重试."; }));
    frames(601.0, 1.0);
    EXPECT_TRUE(barrier->isTimedOut());
    ASSERT_NE(box(), nullptr);
    EXPECT_STREQ(box()->getTextLabel()->getString(), "连接服务器失败,请确认网络连接");
    drop(barrier);
}

class Reconnect : public LoadingBarrier {
protected:
    void SetUp() override
    {
        // Put in place before the base set-up, so the factory is known before this fixture opens a
        // connection; one test below needs SocketHeartBit::current().
        SocketClient::setHeartbeatFactory(&SocketHeartBit::create);
        LoadingBarrier::SetUp();
    }
    /// The road from the account login to the login notice.
    void reachTheNotice()
    {
        scenario.script({});
        QD_SceneServerList* window = QD_SceneServerList::create();
        running()->addChild(window);
        window->cs_version();
        ASSERT_TRUE(pumpUntil([&] { return noticeRunning(); }));
        ASSERT_EQ(SocketClient::getInstance()->getCanAutoConnect(), 2);
    }
    void expectASecondLogin()
    {
        // sentIds(2) reads the frames of the second connection, so ids from the first login cannot
        // satisfy the checks. 12301 and 10101 together show that the version check and the
        // requests both ran again.
        ASSERT_TRUE(game.waitForConnections(2));
        ASSERT_TRUE(pumpUntil([&] { return find<QD_SceneReconnect>() != nullptr; }));
        EXPECT_NE(find<QD_SceneLoading>(), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return noticeRunning(); }));
        const std::vector<uint16_t> second = scenario.sentIds(2);
        ASSERT_GE(second.size(), 3u);
        EXPECT_EQ(second[0], 10013);
        EXPECT_NE(std::find(second.begin(), second.end(), 12301), second.end());
        EXPECT_NE(std::find(second.begin(), second.end(), 10101), second.end());
    }
};

TEST_F(Reconnect, ThePromptsButtonLogsInAgainThroughTheReconnectScene)
{
    reachTheNotice();
    game.closeConnection();
    ASSERT_TRUE(pumpUntil([&] { return box() != nullptr; }));
    QD_MessageBox2* prompt = box();
    EXPECT_STREQ(prompt->getTextLabel()->getString(), "服务器断开,请重新连接");
    prompt->onConfirmClicked2(nullptr, 0);
    frame();
    expectASecondLogin();
}

TEST_F(Reconnect, ComingBackAfterLongInTheBackgroundLogsInAgainWithoutATap)
{
    reachTheNotice();
    // Read before the connection is closed; read later, the thread could already have ended and
    // the wait for a change would run out.
    const unsigned int ended = SocketClient::getInstance()->getSendThreadEndCount();
    game.closeConnection();
    // The beat opens a new connection once the lost one's send thread ended.
    ASSERT_TRUE(
        pumpUntil([&] { return SocketClient::getInstance()->getSendThreadEndCount() != ended; }));
    // Removes the messages on show, so the second login comes from cs_autoconnect() and not from a
    // prompt's button.
    QD_Message::sharedQD_Message()->removeALLMessage();
    SocketHeartBit::current()->cs_autoconnect();
    expectASecondLogin();
}

/// A store, a push the game server sends it, and what the push leaves in it.
struct StorePush {
    const char* store;
    uint16_t id;
    ByteVector body;
    // Polled by pumpUntil() until it is true, so it has to bear repeated calls and be false before
    // the push.
    std::function<bool()> heard;
};

class NewPublisherLogin : public LoadingBarrier {
protected:
    void TearDown() override
    {
        // The manager outlives a test; a bind request still pending must not reach the next one.
        WeiboManager::getInstance()->resetForTests();
        LoadingBarrier::TearDown();
    }
    /// The road from the server list's version check to the login notice.
    void logIn()
    {
        QD_SceneServerList* window = QD_SceneServerList::create();
        running()->addChild(window);
        window->cs_version();
        ASSERT_TRUE(pumpUntil([&] { return noticeRunning(); }));
    }
};

// Guards the stores that listened on the old socket client: once that client is destroyed they
// have to listen on the new one, or their pushes go unheard.
TEST_F(NewPublisherLogin, EveryStoreHearsItsPushesOnTheNewConnection)
{
    scenario.script({});
    logIn();
    // A microblog binding reward asked for and not yet answered.
    WeiboManager::getInstance()->cs_invite_bind_weibo();
    // The publisher logs a player in while the game runs: the socket client
    // goes, and the login road starts again on a new one.
    QD_VKManager::getInstance()->login("player");
    ASSERT_FALSE(SocketClient::isAlive());
    frame();
    ASSERT_NE(find<QD_SceneLoginBackground>(), nullptr);
    // The road to the server list has tests of its own: here it starts there.
    running()->removeAllChildrenWithCleanup(true);
    listTheGameServer();
    logIn();
    ASSERT_TRUE(game.waitForConnections(2));
    // Asked again while the first request is still unanswered, so the old pending state must not
    // keep the reply from being heard on the new connection.
    WeiboManager::getInstance()->cs_invite_bind_weibo();
    // The loading made the card-draw store: the check below must not be
    // what makes it, before its push arrives.
    ASSERT_TRUE(QD_CallGeneralData::hasInstance());

    ByteVector coin;
    RoadScenario::put32(coin, 987654);
    ByteVector opening;
    RoadScenario::put32(opening, 2000000000u);
    // One card taken (position 2, a general), no hidden prize left.
    const ByteVector cards = {0, 1, 2, 1, 0, 0, 0x75, 0x31, 0, 0};
    const StorePush pushes[] = {
            {"role", 10109, coin, [] { return QD_RoleData::getInstance()->getCoin() == 987654; }},
            {"boss events", 11303, opening,
             [] { return QD_EventManager::getInstence()->endlessDungeon()->getBeginTime() == 2000000000; }},
            {"card draw", 11102, cards,
             [] { return QD_CallGeneralData::getInstance()->queryCurrentCallGeneralTurn() == 2; }},
            {"microblog binding", WeiboManager::kBindRewardReply, {1},
             [this] { return toastText() == "微博绑定成功，奖品已经发放到邮箱！"; }},
    };
    for (const StorePush& push : pushes) {
        ASSERT_TRUE(game.push(push.id, push.body)) << push.store;
        EXPECT_TRUE(pumpUntil(push.heard)) << "the " << push.store << " store never heard " << push.id;
    }
}

}  // namespace
