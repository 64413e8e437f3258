/*
 * Runs the client's heartbeat against a fake server over a real connection and checks what is
 * sent, how replies are taken and what the player sees after a loss. Tests that need a connection
 * open it with an ordinary request, then step frames until the server's record or the heartbeat's
 * state shows the result. The count of unanswered beats links the cases: a beat raises it, a reply
 * clears it, and at 30 the next beat declares a loss. A loss prompts only once canAutoConnect has
 * been called, and confirming that prompt starts the reconnect.
 */
#include "shell/main/SocketHeartBit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/StartupFixture.h"
#include "Common/SocketRequest.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox3.h"
#include "ui/frame/QD_MessageBox4.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "label_nodes/CCLabelTTF.h"
#include "cocoa/CCArray.h"
#include "shell/login/QD_SceneLoading.h"
#include "features/login/QD_SceneLoginBackground.h"
#include "features/login/QD_SceneReconnect.h"
#include "support/FakeGameServer.h"

namespace {

using testsupport::ByteVector;
using testsupport::FakeGameServer;

// Packs the value with its highest byte first, as the beat reply carries it: 50000 is 0x0000C350,
// so the bytes are 00 00 C3 50.
ByteVector u32(uint32_t value)
{
    // Each cast keeps the low byte of its shifted value; without the casts the braced list would
    // be a narrowing conversion and would not compile.
    return {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value)};
}

/// A reply owner that counts what reaches it.
class Probe : public engine::CCObject {
public:
    // Has the node-and-data signature so that it can be cast to engine::NodeDataSelector when
    // registered; the count alone matters, so both arguments are ignored.
    void onReply(engine::CCNode*, void*) { ++replies; }
    int replies = 0;
};

class Heartbeat : public gametest::StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that has no port.
        ASSERT_TRUE(server.listening());
        // The factory is set on the class, not on one client, so a client made again later in a
        // test gets its heartbeat from it too.
        SocketClient::setHeartbeatFactory(&SocketHeartBit::create);
        client()->setServerIP(FakeGameServer::host());
        client()->setServerPort(server.port());
    }

    SocketClient* client() { return SocketClient::getInstance(); }
    // Looked up afresh on each call, because the heartbeat goes with its client: it is null after
    // destroyInstance, and a pointer kept across that call would dangle.
    SocketHeartBit* heartbeat() { return SocketHeartBit::current(); }

    /// Opens the connection with an unrelated request and waits for it.
    void connect()
    {
        // The 16-bit value after the first byte is the id under which the server records the
        // frame. It must differ from kBeatId, or beatsOn would count this request as a beat.
        auto* request = new SocketRequest();
        SerBuffer* data = request->getData();
        data->WriteBegin();
        data->WriteUINT8(0);
        data->WriteUINT16(4242);
        data->WriteEnd();
        client()->Send(request);
        // Gives up the reference that came from new; the request must not be touched after this.
        request->release();
        // A failed ASSERT returns from this helper only, so the calling test still goes on to its
        // next line.
        ASSERT_TRUE(pumpUntil([&] { return client()->isConnected(); }));
    }

    /// Beats the server received on `connection`.
    int beatsOn(int connection)
    {
        // Connections are numbered from 1 in the order they open: after one reconnect the new
        // one's beats are found under 2, while those of the first stay under 1.
        int count = 0;
        for (const auto& frame : server.received())
            if (frame.connection == connection && frame.id == SocketHeartBit::kBeatId) ++count;
        return count;
    }

    std::string toastText()
    {
        // The cast gives null both when nothing has the tag and when the child is of another type,
        // so an empty string stands for no toast.
        auto* toast = dynamic_cast<QD_MessageBox4*>(running()->getChildByTag(popup::kToastTag));
        return toast ? toast->getTextLabel()->getString() : "";
    }

    // gtest builds a new fixture object for each test, so received frames, scripted answers and
    // connection numbers start over every time.
    FakeGameServer server;
};

TEST_F(Heartbeat, TheFirstFrameWithAConnectionBeatsThenEveryTenSecondsAndABit)
{
    connect();
    // The frame that saw the connection beat at once: the timer starts at 10.
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->getHeartBitCount() == 1; }, 5));
    // On the wire: the connection's own beat first (written by the send
    // thread before anything queued), then the request, then the tick's beat.
    ASSERT_TRUE(server.waitForFrames(3));
    ASSERT_FALSE(server.received().empty());
    EXPECT_EQ(server.received().front().id, SocketHeartBit::kBeatId) << "the first frame on the connection";
    // The connection's own beat does not raise the heartbeat's count, so the server has seen 2
    // beats while getHeartBitCount() is 1.
    EXPECT_EQ(beatsOn(1), 2);
    // Waiting in real time, without frames, keeps the beat timer where it is.
    const int sent = heartbeat()->getHeartBitCount();
    // The timer starts over near 0 after a beat. Nine one-second frames bring it to about 9, under
    // the limit; the 1.5 that follows makes about 10.5, which gives exactly one more beat.
    for (int i = 0; i < 9; ++i) frame(1.0);
    EXPECT_EQ(heartbeat()->getHeartBitCount(), sent) << "no beat within ten seconds";
    frame(1.5);
    EXPECT_EQ(heartbeat()->getHeartBitCount(), sent + 1) << "a beat once the timer passed ten seconds";
    EXPECT_TRUE(server.waitForFrames(4));
    EXPECT_EQ(beatsOn(1), 3);
}

TEST_F(Heartbeat, DestroyingTheClientStopsAndFreesItsHeartbeat)
{
    frame();
    // Baseline with one client and its heartbeat alive. The count must drop when the client is
    // destroyed and come back to exactly this value when one is made again; a higher value would
    // mean a leftover object or a second heartbeat.
    const unsigned int alive = engine::CCObject::liveObjectCount();
    ASSERT_NE(heartbeat(), nullptr);
    SocketClient::destroyInstance();
    frame();
    EXPECT_EQ(heartbeat(), nullptr) << "the heartbeat went with its client";
    EXPECT_LT(engine::CCObject::liveObjectCount(), alive) << "nothing keeps the heartbeat alive";
    // Called for its effect: getInstance() makes a new client when there is none.
    client();
    frame();
    EXPECT_EQ(engine::CCObject::liveObjectCount(), alive) << "one client, one heartbeat";
}

TEST_F(Heartbeat, AClientMadeAgainBeatsAloneAndPromptsOnceForALoss)
{
    // The first-login panel destroys and remakes the client within one run.
    for (int i = 0; i < 2; ++i) {
        // The address and port belong to the client, so each new one has to be given them again
        // before it can connect.
        SocketClient::destroyInstance();
        client()->setServerIP(FakeGameServer::host());
        client()->setServerPort(server.port());
        frame();
    }
    connect();
    client()->canAutoConnect(1);
    for (int i = 0; i < 25; ++i) frame(1.0);
    // A marker sent after the beats arrives after them: the count is final.
    const uint16_t kMarker = 4343;
    auto* marker = new SocketRequest();
    marker->getData()->WriteBegin();
    marker->getData()->WriteUINT8(0);
    marker->getData()->WriteUINT16(kMarker);
    marker->getData()->WriteEnd();
    client()->Send(marker);
    marker->release();
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto& f : server.received())
            if (f.id == kMarker) return true;
        return false;
    }));
    // The connection's own beat, then one on the first frame and one a
    // little over every ten seconds: at 0, 11 and 22.
    EXPECT_EQ(beatsOn(1), 4);

    server.closeConnection();
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->isPromptShown(); }));
    frames(1.0);
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 1);
    auto* box = dynamic_cast<QD_MessageBox2*>(running()->getChildByTag(popup::kBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTarget(), heartbeat()) << "the prompt is the live heartbeat's";
    // With the first prompt gone, a second one that had been waiting behind it would get its
    // chance to show in the next second of frames.
    QD_Message::sharedQD_Message()->removeALLMessage();
    frames(1.0);
    EXPECT_EQ(running()->getChildByTag(popup::kBoxTag), nullptr) << "one loss, one prompt";
}

TEST_F(Heartbeat, ARepliedTimeSetsTheClockWhichThenRunsSecondBySecond)
{
    // Scripted before connecting, because the connection sends its own beat as soon as it opens.
    server.answer(SocketHeartBit::kBeatId, SocketHeartBit::kBeatReplyId, u32(50000));
    connect();
    // Steps of a millisecond keep game time almost still while the reply travels. With longer
    // frames the clock could run past 50000 between two checks and the wait would miss it.
    ASSERT_TRUE(pumpUntil([&] { return client()->getServerTime() == 50000; }, testsupport::kHangBound, 0.001));
    EXPECT_EQ(heartbeat()->getHeartBitCount(), 0);
    // Whole seconds only; the fraction carries over (the reply's frame may
    // have added a millisecond).
    heartbeat()->Tick(0.4f);
    // The sums are 0.4 + 0.4 = 0.8, no step yet; a third 0.4 makes 1.2, so the clock moves to
    // 50001 and keeps 0.2; 0.9 more makes 1.1 and moves it to 50002.
    heartbeat()->Tick(0.4f);
    EXPECT_EQ(client()->getServerTime(), 50000u);
    heartbeat()->Tick(0.4f);
    EXPECT_EQ(client()->getServerTime(), 50001u);
    heartbeat()->Tick(0.9f);
    EXPECT_EQ(client()->getServerTime(), 50002u);
}

TEST_F(Heartbeat, AZeroOrShortReplyOnlyResetsTheUnansweredCount)
{
    struct Case {
        const char* name;
        ByteVector body;
    };
    const Case cases[] = {{"time 0", u32(0)}, {"two bytes", {0x01, 0x02}}, {"empty", {}}};
    // Gives the clock a known, non-zero value first, so that a reply wrongly taken as a time would
    // show as a change from 777.
    server.answer(SocketHeartBit::kBeatId, SocketHeartBit::kBeatReplyId, u32(777));
    connect();
    ASSERT_TRUE(pumpUntil([&] { return client()->getServerTime() == 777; }, testsupport::kHangBound, 0.001));
    for (const Case& c : cases) {
        server.answer(SocketHeartBit::kBeatId, SocketHeartBit::kBeatReplyId, c.body);
        // Starting from 5 makes both effects visible: the beat takes the count to 6, and only the
        // reply can bring it down to 0.
        heartbeat()->setHeartBitCount(5);
        heartbeat()->cs_account_heart();
        EXPECT_EQ(heartbeat()->getHeartBitCount(), 6) << c.name;
        // The very small step keeps the clock from reaching its next whole second during the wait,
        // which would change 777 without any help from the reply.
        EXPECT_TRUE(pumpUntil([&] { return heartbeat()->getHeartBitCount() == 0; }, testsupport::kHangBound, 0.0001)) << c.name;
        EXPECT_EQ(client()->getServerTime(), 777u) << c.name;
    }
}

TEST_F(Heartbeat, ForcedOfflineShowsTheReasonAsAToastAndKeepsTheConnection)
{
    struct Case {
        uint8_t reason;
        const char* text;
    };
    const Case cases[] = {{1, "帐号异地登录强制下线"}, {2, "帐号被封禁强制下线"}, {7, "帐号强制下线，未知原因"}, {0, "帐号强制下线，未知原因"}};
    connect();
    // Lets the opening settle: the first tick's beat is counted and both opening beats have
    // reached the server, so neither is still under way when the test acts.
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->getHeartBitCount() >= 1 && beatsOn(1) >= 2; }));
    for (const Case& c : cases) {
        ASSERT_TRUE(server.push(SocketHeartBit::kForcedOfflineId, {c.reason}));
        // The reason is turned into an int for the message because a uint8_t would be printed as a
        // character.
        EXPECT_TRUE(pumpUntil([&] { return toastText() == c.text; })) << int(c.reason) << ": " << toastText();
    }
    EXPECT_TRUE(client()->isConnected());
}

// Unlike the tests in which a loss prompts, this one never calls canAutoConnect.
TEST_F(Heartbeat, BeforeTheAccountLoginALossShowsNothing)
{
    connect();
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->getHeartBitCount() >= 1 && beatsOn(1) >= 2; }));
    server.closeConnection();
    ASSERT_TRUE(pumpUntil([&] { return !client()->isConnected(); }));
    // Half a second of frames after the loss gives a prompt time to appear, so finding none means
    // something.
    frames(0.5);
    EXPECT_EQ(running()->getChildByTag(popup::kBoxTag), nullptr);
    EXPECT_FALSE(heartbeat()->isPromptShown());
}

TEST_F(Heartbeat, ALossAfterTheLoginPromptsAndTheButtonReconnectsToTheLoginBackground)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", true);
    connect();
    client()->canAutoConnect(1);
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->getHeartBitCount() >= 1 && beatsOn(1) >= 2; }));
    QD_Message::sharedQD_Message()->showMessage("", 15.0f);  // an indicator the prompt replaces
    server.closeConnection();
    // The tag alone is not enough, since the waiting indicator sits under the same one; the cast
    // tells the prompt from the indicator shown just before.
    ASSERT_TRUE(pumpUntil([&] { return running()->getChildByTag(popup::kBoxTag) &&
                                       dynamic_cast<QD_MessageBox2*>(running()->getChildByTag(popup::kBoxTag)); }));
    auto* box = dynamic_cast<QD_MessageBox2*>(running()->getChildByTag(popup::kBoxTag));
    EXPECT_STREQ(box->getTitleLabel()->getString(), "");
    EXPECT_STREQ(box->getTextLabel()->getString(), "服务器断开,请重新连接");
    EXPECT_EQ(childrenTagged(popup::kBoxTag), 1);

    Probe probe;
    // Registered on the first connection, before the reconnect, so that it is among the entries
    // the reconnect is expected to drop.
    client()->registerResponseObject(5555, static_cast<engine::NodeDataSelector>(&Probe::onReply), &probe);
    server.answer(SocketHeartBit::kBeatId, SocketHeartBit::kBeatReplyId, u32(1000));
    box->onConfirmClicked(nullptr, 0);
    EXPECT_NE(dynamic_cast<QD_MessageBox3*>(running()->getChildByTag(popup::kBoxTag)), nullptr)
        << "the 30 s waiting indicator";
    EXPECT_TRUE(heartbeat()->isReconnecting());
    ASSERT_TRUE(pumpUntil([&] { return beatsOn(2) >= 1; }));
    ASSERT_TRUE(pumpUntil([&] {
        engine::CCScene* scene = running();
        return scene && scene->getChildrenCount() > 0 &&
               dynamic_cast<QD_SceneLoginBackground*>(static_cast<engine::CCNode*>(scene->getChildren()->objectAtIndex(0)));
    }));
    EXPECT_FALSE(heartbeat()->isReconnecting());
    ASSERT_FALSE(music().empty());
    EXPECT_EQ(music().back(), "play sounds/music_login.wav loop");
    // The registration table was emptied: an earlier owner hears nothing,
    // while the beat's own registrations came back.
    ASSERT_TRUE(server.push(5555, {1}));
    // Pushed after the 5555 frame on the same connection, so that frame arrives first. Once this
    // toast shows, a reply count of 0 can be taken as final.
    ASSERT_TRUE(server.push(SocketHeartBit::kForcedOfflineId, {2}));
    EXPECT_TRUE(pumpUntil([&] { return toastText() == "帐号被封禁强制下线"; }));
    EXPECT_EQ(probe.replies, 0);
}

TEST_F(Heartbeat, AReconnectAtLevelTwoResumesInTheReconnectSceneWithALoadingBarrier)
{
    connect();
    client()->canAutoConnect(2);
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->getHeartBitCount() >= 1 && beatsOn(1) >= 2; }));
    server.closeConnection();
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->isPromptShown(); }));
    server.answer(SocketHeartBit::kBeatId, SocketHeartBit::kBeatReplyId, u32(1000));
    heartbeat()->onReconnectClicked(nullptr);
    // The reconnect layer and, beside it, the new loading barrier.
    auto childAt = [this](unsigned int i) {
        // The index must be within the scene's children, so callers check getChildrenCount()
        // first.
        return static_cast<engine::CCNode*>(running()->getChildren()->objectAtIndex(i));
    };
    ASSERT_TRUE(pumpUntil([&] {
        return running()->getChildrenCount() >= 1 && dynamic_cast<QD_SceneReconnect*>(childAt(0)) != nullptr;
    }));
    // Fatal on purpose: the next line reads child 1, which must exist.
    ASSERT_GE(running()->getChildrenCount(), 2u);
    EXPECT_NE(dynamic_cast<QD_SceneLoading*>(childAt(1)), nullptr);
    EXPECT_TRUE(music().empty()) << "the login music is for the login background only";
    EXPECT_GE(beatsOn(2), 1);
    // Looks at the first frame of connection 2 only and then stops. The check just above makes
    // sure there is one, so the loop cannot pass without comparing anything.
    for (const auto& frame : server.received()) {
        if (frame.connection != 2) continue;
        EXPECT_EQ(frame.id, SocketHeartBit::kBeatId) << "the new connection opens with a beat";
        break;
    }
}

TEST_F(Heartbeat, TheThirtyFirstUnansweredBeatDeclaresTheLossWithoutSending)
{
    connect();
    client()->canAutoConnect(1);
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->getHeartBitCount() >= 1 && beatsOn(1) >= 2; }));
    // Starts one short of the limit: the first call finds 29, sends and makes it 30; the second
    // finds 30, closes the connection instead of sending and leaves the count alone.
    heartbeat()->setHeartBitCount(29);
    heartbeat()->cs_account_heart();
    EXPECT_EQ(heartbeat()->getHeartBitCount(), 30);
    EXPECT_TRUE(client()->isConnected());
    heartbeat()->cs_account_heart();
    EXPECT_FALSE(client()->isConnected()) << "declared lost";
    EXPECT_EQ(heartbeat()->getHeartBitCount(), 30);
    // The prompt comes with a frame, not from within the call that declared the loss.
    frame();
    EXPECT_TRUE(heartbeat()->isPromptShown());
    // Sending without a connection opens one, as connect() relies on, so a beat sent after the
    // loss would show up here as a second connection.
    EXPECT_EQ(server.connectionCount(), 1) << "the declaring beat opened no connection";
}

TEST_F(Heartbeat, AfterASuccessfulReconnectANewLossPromptsAgain)
{
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("ischeckedupdate", true);
    connect();
    client()->canAutoConnect(1);
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->getHeartBitCount() >= 1 && beatsOn(1) >= 2; }));
    server.closeConnection();
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->isPromptShown(); }));

    server.answer(SocketHeartBit::kBeatId, SocketHeartBit::kBeatReplyId, u32(1000));
    heartbeat()->onReconnectClicked(nullptr);
    // The flag also drops when an attempt fails, so the server time is checked as well: it shows
    // that the reply arrived. It is compared with >= because the clock keeps running.
    ASSERT_TRUE(pumpUntil([&] { return !heartbeat()->isReconnecting() && client()->getServerTime() >= 1000; }));
    EXPECT_FALSE(heartbeat()->isPromptShown()) << "re-armed by the reply after the reconnect";

    // Clears what the first loss and the reconnect left on screen, so the box found below can only
    // belong to the second loss.
    QD_Message::sharedQD_Message()->removeALLMessage();
    server.closeConnection();
    EXPECT_TRUE(pumpUntil([&] {
        return dynamic_cast<QD_MessageBox2*>(running()->getChildByTag(popup::kBoxTag)) != nullptr;
    })) << "the second loss is prompted too";
}

TEST_F(Heartbeat, AReconnectThatCannotConnectEndsWithItsSendThread)
{
    connect();
    client()->canAutoConnect(1);
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->getHeartBitCount() >= 1 && beatsOn(1) >= 2; }));
    // Set before the reconnect starts, as that is the next connection the client opens.
    client()->setServerPort(1);  // nothing listens there
    server.closeConnection();
    ASSERT_TRUE(pumpUntil([&] { return heartbeat()->isPromptShown(); }));
    heartbeat()->onReconnectClicked(nullptr);
    // Checked before the wait; otherwise a reconnect that never began would pass as one that
    // ended.
    EXPECT_TRUE(heartbeat()->isReconnecting());
    EXPECT_TRUE(pumpUntil([&] { return !heartbeat()->isReconnecting(); }));
}

}  // namespace
