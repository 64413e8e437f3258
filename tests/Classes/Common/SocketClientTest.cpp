/*
 * Drives the socket client end to end against a fake server in the same process. A request goes
 * through the client's queue to its send thread, which connects and writes it; replies come in on
 * a receive thread, are queued once for each registered owner, and reach their handlers when the
 * test runs scheduler frames. Frames run only when a test pumps them, so a test can hold responses
 * in the queue and look at them. The client is a singleton with static settings, which the fixture
 * puts back after each test, along with a check for leaked objects.
 */
#include "Common/SocketClient.h"
#include "Common/SocketResponsesHandled.h"

#include <gtest/gtest.h>

#include <netdb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CCScheduler.h"
#include "cocoa/CCPoolManager.h"
#include "Common/SocketClientHeartbeat.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "support/FakeGameServer.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"

namespace {

using testsupport::ByteVector;
using testsupport::FakeGameServer;
using testsupport::FramePump;

/// One reply as a handler saw it.
struct Delivery {
    std::string owner;
    uint16_t id = 0;
    /// The payload length field the handler found first.
    uint16_t payloadLength = 0;
    // What follows the 5-byte header of length, flag and id.
    ByteVector body;
    // Frames run so far at the moment of delivery; a difference of 1 between two deliveries proves
    // they came in consecutive frames.
    int frame = 0;
    std::thread::id thread;
};

/// A reply owner that records what reaches it, reading the payload the way
/// every handler of the game does.
class Recorder : public engine::CCObject {
public:
    // Both pointers are borrowed and belong to the fixture. The fixture later assigns a new value
    // to its pump, which keeps the address valid.
    Recorder(std::string name, std::vector<Delivery>* log, const FramePump* pump)
        : m_name(std::move(name)), m_log(log), m_pump(pump) {}

    void onReply(engine::CCNode*, void* data) { record(m_name, static_cast<SocketResponse*>(data)); }
    // The suffix on the owner name tells which of the two handlers was called.
    void onOtherReply(engine::CCNode*, void* data) { record(m_name + "/other", static_cast<SocketResponse*>(data)); }
    // Destroys the client from inside its own dispatch. The reply is recorded first, and the
    // response is not touched after the client is gone.
    void onReplyDestroyClient(engine::CCNode* node, void* data) {
        onReply(node, data);
        SocketClient::destroyInstance();
    }

    // The selector type is a member pointer of a base class, so the cast is needed; calling
    // through it is valid only on an object that really is a Recorder.
    static engine::NodeDataSelector handler() { return static_cast<engine::NodeDataSelector>(&Recorder::onReply); }

private:
    void record(const std::string& who, SocketResponse* response) {
        SerBuffer* buffer = response->getData();
        Delivery delivery;
        delivery.owner = who;
        // Rewinds so that parsing starts at the length field, wherever the position was left.
        buffer->m_nReadPos = 0;
        buffer->ReadUINT16(&delivery.payloadLength);
        buffer->SkipUINT8();
        buffer->ReadUINT16(&delivery.id);
        // The size comes from the bytes present, not from the length field, so a test can compare
        // the two independently. An empty body gives a read of zero bytes.
        delivery.body.resize(buffer->remaining());
        buffer->Read(delivery.body.data(), static_cast<uint32_t>(delivery.body.size()));
        delivery.frame = m_pump->framesRun();
        delivery.thread = std::this_thread::get_id();
        m_log->push_back(std::move(delivery));
    }

    std::string m_name;
    std::vector<Delivery>* m_log;
    const FramePump* m_pump;
};

// A heartbeat with a fixed time that notes whether the client could be reached while the heartbeat
// was being made and destroyed.
class FixedHeartbeat : public SocketClientHeartbeat {
public:
    FixedHeartbeat() {
        // A heartbeat reaches its client while being made (to register).
        s_sawClient = SocketClient::isAlive();
    }
    ~FixedHeartbeat() override {
        ++s_destroyed;
        s_clientAliveAtDestruction = SocketClient::isAlive();
    }
    unsigned int getServerTime() const override { return 1234; }
    // Static because the test reads these after the client has destroyed the heartbeat.
    static int s_destroyed;
    static bool s_sawClient;
    static bool s_clientAliveAtDestruction;
};
int FixedHeartbeat::s_destroyed = 0;
bool FixedHeartbeat::s_sawClient = false;
bool FixedHeartbeat::s_clientAliveAtDestruction = false;

/// Log lines holding the text; read only once the threads that log have ended.
long linesWith(const testsupport::LogCapture& log, const std::string& text) {
    // Counts lines, not occurrences, so a message logged once gives 1 even if the text repeats
    // within it.
    return std::count_if(log.lines().begin(), log.lines().end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

/// Answers 10013 (the beat) as the frame for every new connection.
class BeatingHeartbeat : public SocketClientHeartbeat {
public:
    unsigned int getServerTime() const override { return 0; }
    SocketRequest* onConnectionMade() override {
        ++s_calls;
        // The request leaves here with its reference from new; this method neither releases nor
        // autoreleases it.
        auto* beat = new SocketRequest();
        beat->getData()->WriteBegin();
        beat->getData()->WriteUINT8(0);
        beat->getData()->WriteUINT16(10013);
        beat->getData()->WriteEnd();
        beat->setReplyId(10014);
        return beat;
    }
    // Atomic because the test reads it while the client and its threads still exist.
    static std::atomic<int> s_calls;
};
std::atomic<int> BeatingHeartbeat::s_calls{0};

/// A resolver that blocks until the test lets it go, then asks getaddrinfo.
/// Its state is static: an abandoned lookup outlives the client and the test.
struct HeldResolver {
    // Guards the three flags below. The condition variable is shared by all of them, so each
    // waiter tests its own flag again after waking.
    static std::mutex mutex;
    static std::condition_variable changed;
    static bool entered;
    static bool released;
    static bool returned;

    // Has to run before each use: flags left set by an earlier lookup would let waitFor return at
    // once and the resolver pass without being held.
    static void reset() {
        std::lock_guard<std::mutex> lock(mutex);
        entered = released = returned = false;
    }
    static int resolve(const char* host, const char* service, const addrinfo* hints, addrinfo** result) {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        // The predicate covers both a spurious wake-up and a release that came before the wait
        // began.
        changed.wait(lock, [] { return released; });
        // The real lookup runs without the lock, so release(), waitFor() and a test reading the
        // flags are not held up by it.
        lock.unlock();
        const int status = ::getaddrinfo(host, service, hints, result);
        lock.lock();
        returned = true;
        changed.notify_all();
        return status;
    }
    static void release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    // The pointer must name one of the flags guarded by the mutex, because it is read under that
    // lock. The result is false if the flag is still unset when the time is up.
    static bool waitFor(bool* flag, std::chrono::milliseconds timeout = testsupport::kHangBound) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, [flag] { return *flag; });
    }
};
std::mutex HeldResolver::mutex;
std::condition_variable HeldResolver::changed;
bool HeldResolver::entered = false;
bool HeldResolver::released = false;
bool HeldResolver::returned = false;

// Gives each test a listening server, a scheduler with a pump that runs its frames, and a list of
// deliveries. The client itself is not made here; it comes into being on the first getInstance()
// call, after a test has had the chance to change static settings.
class SocketClientTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.listening());
        // The pool that the frames drain exists before counting starts.
        (new engine::CCObject())->autorelease();
        // Drains the pool so the object just made is gone before the baseline is taken.
        engine::CCPoolManager::sharedPoolManager()->pop();
        // Taken before the scheduler is made, so TearDown must release the scheduler before it
        // compares.
        liveAtStart = engine::CCObject::liveObjectCount();
        scheduler = new engine::CCScheduler();
        pump = FramePump::forScheduler(scheduler);
        SocketClient::setScheduler(scheduler);
    }

    void TearDown() override {
        // The client goes first: its threads and queued responses must be gone before the
        // recorders they may lead to are released and the static settings are cleared.
        SocketClient::destroyInstance();
        SocketClient::setScheduler(nullptr);
        SocketClient::setHeartbeatFactory(nullptr);
        SocketClient::setResolver(nullptr);
        SocketClient::setResponseQueueLimits(0, 0);
        // Gives up the reference each recorder has had since new.
        for (Recorder* recorder : recorders) recorder->release();
        recorders.clear();
        scheduler->release();
        scheduler = nullptr;
        // Objects autoreleased during the test still count as live until the pool is drained, so
        // this comes before the comparison.
        engine::CCPoolManager::sharedPoolManager()->pop();
        EXPECT_EQ(liveAtStart, engine::CCObject::liveObjectCount()) << "objects leaked";
    }

    SocketClient* client() { return SocketClient::getInstance(); }

    // Sets the address and returns without waiting; no connection need exist yet. Tests that need
    // one up call sendAndWait afterwards.
    SocketClient* connectedClient() {
        SocketClient* socket = client();
        socket->setServerIP(FakeGameServer::host());
        socket->setServerPort(server.port());
        return socket;
    }

    // The list keeps the creation reference, so a recorder lives until TearDown even after the
    // client has dropped its registration.
    Recorder* recorder(const std::string& name) {
        recorders.push_back(new Recorder(name, &deliveries, &pump));
        return recorders.back();
    }

    // Builds one whole frame: flag 0, the id, then the raw body bytes with no field length. A
    // replyId of 0 names no reply, so the client does not count the request as waiting for one.
    static void send(uint16_t id, const ByteVector& body = {}, uint16_t replyId = 0) {
        auto* request = new SocketRequest();
        SerBuffer* data = request->getData();
        data->WriteBegin();
        data->WriteUINT8(0);
        data->WriteUINT16(id);
        for (uint8_t byte : body) data->WriteUINT8(byte);
        data->WriteEnd();
        request->setReplyId(replyId);
        SocketClient::getInstance()->Send(request);
        // Gives up only the reference from new. The frame is written later by the send thread, so
        // the client's queue needs a reference of its own.
        request->release();
    }

    /// Sends a request and waits until the server holds `frames` frames, so
    /// the connection is known to be up.
    void sendAndWait(uint16_t id, size_t frames) {
        send(id);
        // The count is the total since the server started, not the number of new frames. A failing
        // ASSERT here leaves this helper only; the test itself goes on.
        ASSERT_TRUE(server.waitForFrames(frames));
    }

    // The count is a total as well: a test that already holds 2 deliveries and wants one more asks
    // for 3.
    bool pumpUntilDelivered(size_t count) {
        return pump.runUntil([&] { return deliveries.size() >= count; });
    }

    /// Waits without running frames, so nothing is delivered meanwhile.
    static bool waitWithoutFrames(const std::function<bool()>& ready) {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        // The condition is tested before the deadline, so one that already holds returns at once.
        // Polling is needed because the client's counters change on its own threads and offer
        // nothing to wait on here.
        while (!ready()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// Waits until the receive thread has routed `count` responses.
    bool waitForPending(size_t count) {
        // Counts responses, not frames: one frame for an id with two owners adds 2.
        return waitWithoutFrames([&] { return client()->getPendingResponseCount() >= count; });
    }

    FakeGameServer server;
    engine::CCScheduler* scheduler = nullptr;
    // A placeholder without a scheduler; SetUp replaces it by assignment, so pointers to this
    // member stay good.
    FramePump pump = FramePump::forScheduler(nullptr);
    std::vector<Delivery> deliveries;
    std::vector<Recorder*> recorders;
    unsigned int liveAtStart = 0;
};

}  // namespace

TEST_F(SocketClientTest, SendBeforeTheAddressIsSetIsDeliveredOnceItIs) {
    send(12301, {1, 2});
    // That nothing connects can only be observed over a span of time, hence a sleep instead of a
    // wait. A slow machine can make this check miss a fault but not fail wrongly.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(0, server.connectionCount());
    // The port alone is not enough; the host completes the address.
    client()->setServerPort(server.port());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(0, server.connectionCount());
    client()->setServerIP(FakeGameServer::host());
    ASSERT_TRUE(server.waitForFrames(1));
    const auto frames = server.received();
    EXPECT_EQ(12301, frames[0].id);
    EXPECT_EQ(ByteVector({1, 2}), frames[0].body);
}

TEST_F(SocketClientTest, RequestsGoOutInOrderOnOneConnection) {
    connectedClient();
    // The ids double as sequence numbers: id n must be frame n - 1, and connection 1 throughout
    // shows that no request opened a second one.
    for (uint16_t id = 1; id <= 50; ++id) send(id, {static_cast<uint8_t>(id)});
    ASSERT_TRUE(server.waitForFrames(50));
    const auto frames = server.received();
    for (uint16_t id = 1; id <= 50; ++id) {
        EXPECT_EQ(id, frames[id - 1u].id);
        EXPECT_EQ(1, frames[id - 1u].connection);
    }
}

// One frame from the server becomes two responses, one for each owner, queued in the order of
// registration. The dispatcher hands over one response per scheduler frame, so the two deliveries
// lie exactly one frame apart.
TEST_F(SocketClientTest, ReplyReachesEveryOwnerInRegistrationOrderOnePerFrameOnTheMainThread) {
    Recorder* first = recorder("first");
    Recorder* second = recorder("second");
    connectedClient()->registerResponseObject(10102, Recorder::handler(), first);
    client()->registerResponseObject(10102, Recorder::handler(), second);
    server.answer(10101, 10102, ByteVector{7, 8, 9});
    send(10101, {}, 10102);
    ASSERT_TRUE(pumpUntilDelivered(2));
    ASSERT_EQ(2u, deliveries.size());
    EXPECT_EQ("first", deliveries[0].owner);
    EXPECT_EQ("second", deliveries[1].owner);
    for (const Delivery& delivery : deliveries) {
        EXPECT_EQ(10102, delivery.id);
        // Flag (1), id (2) and body (3) make 6; the length field does not count itself in received
        // frames.
        EXPECT_EQ(6, delivery.payloadLength);
        EXPECT_EQ(ByteVector({7, 8, 9}), delivery.body);
        // Handlers run on the thread that pumps the frames, not on the receive thread.
        EXPECT_EQ(std::this_thread::get_id(), delivery.thread);
    }
    EXPECT_EQ(deliveries[0].frame + 1, deliveries[1].frame);
}

TEST_F(SocketClientTest, BurstOfRepliesIsDeliveredOnePerFrameInArrivalOrder) {
    Recorder* owner = recorder("owner");
    connectedClient()->registerResponseObject(500, Recorder::handler(), owner);
    sendAndWait(1, 1);
    // A timer's first frame only starts its clock.
    pump.runFrames(1);
    for (uint8_t i = 0; i < 5; ++i) ASSERT_TRUE(server.push(500, {i}));
    // All five must be queued first; otherwise the count after three frames would depend on how
    // fast they arrived.
    ASSERT_TRUE(waitForPending(5));
    pump.runFrames(3);
    // Three frames, three deliveries, two responses still waiting.
    EXPECT_EQ(3u, deliveries.size());
    ASSERT_TRUE(pumpUntilDelivered(5));
    for (uint8_t i = 0; i < 5; ++i) EXPECT_EQ(ByteVector({i}), deliveries[i].body);
}

TEST_F(SocketClientTest, RegisteringTheSameOwnerTwiceKeepsTheFirstHandler) {
    Recorder* owner = recorder("owner");
    connectedClient()->registerResponseObject(10212, Recorder::handler(), owner);
    // Same id and same owner with a different handler: the second registration must be ignored,
    // neither replacing the first nor adding a second delivery.
    client()->registerResponseObject(10212, static_cast<engine::NodeDataSelector>(&Recorder::onOtherReply), owner);
    sendAndWait(1, 1);
    ASSERT_TRUE(server.push(10212, {}));
    ASSERT_TRUE(pumpUntilDelivered(1));
    // Extra frames give a wrongly queued second response the time to show itself.
    pump.runFrames(10);
    ASSERT_EQ(1u, deliveries.size());
    EXPECT_EQ("owner", deliveries[0].owner);
}

TEST_F(SocketClientTest, UnregisteringPurgesOnlyThatOwnersResponsesForThatId) {
    Recorder* leaving = recorder("leaving");
    Recorder* staying = recorder("staying");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(201, Recorder::handler(), leaving);
    socket->registerResponseObject(202, Recorder::handler(), leaving);
    socket->registerResponseObject(201, Recorder::handler(), staying);
    sendAndWait(1, 1);
    ASSERT_TRUE(server.push(201, {1}));
    ASSERT_TRUE(server.push(202, {2}));
    // Frame 201 has two owners and frame 202 has one, which makes 3 responses.
    ASSERT_TRUE(waitForPending(3));

    // Must remove one response from the middle of three kinds: same id with another owner stays,
    // and same owner with another id stays. That leaves 2.
    socket->unregisterResponseObject(201, leaving);
    EXPECT_EQ(2u, socket->getPendingResponseCount());
    ASSERT_TRUE(pumpUntilDelivered(2));
    pump.runFrames(5);
    ASSERT_EQ(2u, deliveries.size());
    EXPECT_EQ("staying", deliveries[0].owner);
    EXPECT_EQ(201, deliveries[0].id);
    EXPECT_EQ("leaving", deliveries[1].owner);
    EXPECT_EQ(202, deliveries[1].id);

    // Its registration for 201 is gone; the other owner's stays.
    ASSERT_TRUE(server.push(201, {3}));
    ASSERT_TRUE(pumpUntilDelivered(3));
    pump.runFrames(5);
    ASSERT_EQ(3u, deliveries.size());
    EXPECT_EQ("staying", deliveries[2].owner);
}

TEST_F(SocketClientTest, TheHandledCountGrowsByEachResponseHandedOverPurgedOrDropped) {
    Recorder* leaving = recorder("leaving");
    Recorder* staying = recorder("staying");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(201, Recorder::handler(), leaving);
    socket->registerResponseObject(201, Recorder::handler(), staying);
    sendAndWait(1, 1);
    // Other tests in the same process add to this count too, so the checks work with differences.
    const unsigned long long before = socketResponsesHandled();
    ASSERT_TRUE(server.push(201, {1}));
    ASSERT_TRUE(server.push(201, {2}));
    // Two frames for two owners make 4 responses. From here the count goes up by 2 for the purge,
    // by 1 for each of the two deliveries, and by 1 more for the response dropped at the end.
    ASSERT_TRUE(waitForPending(4));
    EXPECT_EQ(before, socketResponsesHandled()) << "routed, not handled yet";
    // One owner's two responses purged, the other's two handed over, in order.
    socket->unregisterResponseObject(201, leaving);
    EXPECT_EQ(before + 2, socketResponsesHandled());
    ASSERT_TRUE(pumpUntilDelivered(1));
    EXPECT_EQ(before + 3, socketResponsesHandled());
    ASSERT_TRUE(pumpUntilDelivered(2));
    EXPECT_EQ(before + 4, socketResponsesHandled());
    // Dropped with every registration: handled as well.
    ASSERT_TRUE(server.push(201, {3}));
    ASSERT_TRUE(waitForPending(1));
    socket->removeAllResponseObjects();
    EXPECT_EQ(before + 5, socketResponsesHandled());
}

TEST_F(SocketClientTest, UnregisteringAnUnknownPairChangesNothing) {
    Recorder* owner = recorder("owner");
    Recorder* stranger = recorder("stranger");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(300, Recorder::handler(), owner);
    sendAndWait(1, 1);
    ASSERT_TRUE(server.push(300, {}));
    ASSERT_TRUE(waitForPending(1));
    // One call has the right id with the wrong owner, the next the right owner with the wrong id;
    // a match on either half alone would remove the waiting response.
    socket->unregisterResponseObject(300, stranger);
    socket->unregisterResponseObject(301, owner);
    EXPECT_EQ(1u, socket->getPendingResponseCount());
    EXPECT_TRUE(pumpUntilDelivered(1));
}

TEST_F(SocketClientTest, PushArrivingWhileTheDispatcherIsIdleIsDelivered) {
    Recorder* owner = recorder("owner");
    connectedClient()->registerResponseObject(30001, Recorder::handler(), owner);
    sendAndWait(1, 1);
    // Lets the dispatcher run with nothing to do, so the push that follows has to be noticed by
    // one that has gone idle.
    pump.runFrames(30);
    ASSERT_TRUE(server.push(30001, {4, 2}));
    ASSERT_TRUE(pumpUntilDelivered(1));
    EXPECT_EQ(ByteVector({4, 2}), deliveries[0].body);
}

TEST_F(SocketClientTest, ReplySplitIntoSeveralWritesIsDeliveredWhole) {
    Recorder* owner = recorder("owner");
    connectedClient()->registerResponseObject(10014, Recorder::handler(), owner);
    sendAndWait(1, 1);
    const ByteVector body = {0, 0, 1, 0, 9, 8, 7};
    // The one-byte pieces cut through the length field itself, so the receiver has to collect even
    // those two bytes over several reads.
    ASSERT_TRUE(server.pushSplit(10014, body, {1, 1, 2, 3}));
    ASSERT_TRUE(pumpUntilDelivered(1));
    EXPECT_EQ(body, deliveries[0].body);
}

TEST_F(SocketClientTest, LargeFrameArrivingInPiecesIsDeliveredWhole) {
    Recorder* owner = recorder("owner");
    connectedClient()->registerResponseObject(10402, Recorder::handler(), owner);
    sendAndWait(1, 1);
    ByteVector body(2995);
    // Since 31 is odd, the values pass through all 256 bytes before repeating, and neighbours
    // differ. Lost or doubled bytes would shift the pattern.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 31);
    ASSERT_TRUE(server.pushSplit(10402, body, {2, 1024, 1024}));
    ASSERT_TRUE(pumpUntilDelivered(1));
    // 2995 body bytes plus 3 for flag and id.
    EXPECT_EQ(2998, deliveries[0].payloadLength);
    EXPECT_EQ(body, deliveries[0].body);
}

TEST_F(SocketClientTest, FrameWithNoRegistrationIsDropped) {
    Recorder* owner = recorder("owner");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(600, Recorder::handler(), owner);
    sendAndWait(1, 1);
    ASSERT_TRUE(server.push(601, {1}));
    // Sent after the unknown id on the same connection, so its arrival proves that 601 has already
    // been handled; no sleep is needed to show that nothing came of it.
    ASSERT_TRUE(server.push(600, {2}));
    ASSERT_TRUE(pumpUntilDelivered(1));
    pump.runFrames(5);
    ASSERT_EQ(1u, deliveries.size());
    EXPECT_EQ(600, deliveries[0].id);
    EXPECT_EQ(0u, socket->getPendingResponseCount());
}

TEST_F(SocketClientTest, PeerClosingMidBodyEndsTheConnectionAndEmptiesTheQueues) {
    Recorder* owner = recorder("owner");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(700, Recorder::handler(), owner);
    sendAndWait(1, 1);
    ASSERT_TRUE(server.push(700, {1}));
    ASSERT_TRUE(waitForPending(1));
    ASSERT_TRUE(socket->isConnected());

    ByteVector half = FakeGameServer::frame(700, ByteVector(100, 5));
    // The whole frame would be 105 bytes; the peer sends 40 and hangs up, leaving the receiver in
    // the middle of the body.
    half.resize(40);
    ASSERT_TRUE(server.sendRaw(half));
    server.closeConnection();
    // Waits without frames on purpose. If frames ran, the queued response could be delivered, and
    // an empty queue would no longer prove that the lost connection cleared it.
    ASSERT_TRUE(waitWithoutFrames([&] { return socket->getSendThreadEndCount() == 1; }));
    EXPECT_FALSE(socket->isConnected());
    EXPECT_EQ(0u, socket->getPendingResponseCount());
    pump.runFrames(5);
    EXPECT_TRUE(deliveries.empty());
    EXPECT_TRUE(SocketClient::isAlive());

    // Registrations stay; the next request opens a new connection.
    server.answer(2, 700, ByteVector{9});
    send(2);
    ASSERT_TRUE(server.waitForConnections(2));
    ASSERT_TRUE(pumpUntilDelivered(1));
    EXPECT_EQ(ByteVector({9}), deliveries[0].body);
    // Connections are numbered from 1, so 2 means a new one was opened for this request.
    EXPECT_EQ(2, server.received().back().connection);
}

TEST_F(SocketClientTest, FrameShorterThanItsHeaderClosesTheConnection) {
    Recorder* owner = recorder("owner");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(0, Recorder::handler(), owner);
    sendAndWait(1, 1);
    ASSERT_TRUE(server.sendRaw({0x00, 0x03, 0x00, 0x00, 0x00}));
    ASSERT_TRUE(server.waitForPeerClose());
    ASSERT_TRUE(pump.runUntil([&] { return socket->getSendThreadEndCount() == 1; }));
    EXPECT_FALSE(socket->isConnected());
    EXPECT_TRUE(deliveries.empty());
}

// The receive thread is left waiting for 35 of 55 bytes that never come. Destroying the client has
// to interrupt that wait instead of sitting it out.
TEST_F(SocketClientTest, PeerStallingInsideABodyDoesNotHoldUpTeardown) {
    SocketClient* socket = connectedClient();
    sendAndWait(1, 1);
    ByteVector part = FakeGameServer::frame(800, ByteVector(50, 1));
    part.resize(20);
    ASSERT_TRUE(server.sendRaw(part));
    // Gives the receive thread time to take in the partial frame and settle into waiting for the
    // rest.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(socket->isConnected());
    const auto start = std::chrono::steady_clock::now();
    SocketClient::destroyInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_TRUE(server.waitForPeerClose());
}

TEST_F(SocketClientTest, ClosingTheConnectionEndsBothThreadsAndTheNextSendReconnects) {
    Recorder* owner = recorder("owner");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(40, Recorder::handler(), owner);
    sendAndWait(1, 1);
    ASSERT_TRUE(server.push(40, {1}));
    ASSERT_TRUE(waitForPending(1));
    socket->closeConnection();
    // Checked at once, without waiting: closeConnection() returns only after the send thread has
    // ended and the queue is empty.
    EXPECT_EQ(1u, socket->getSendThreadEndCount());
    EXPECT_FALSE(socket->isConnected());
    EXPECT_EQ(0u, socket->getPendingResponseCount());
    ASSERT_TRUE(server.waitForPeerClose());
    server.answer(2, 40, ByteVector{2});
    send(2);
    ASSERT_TRUE(server.waitForFrames(2));
    // Frame 0 is the request that opened the first connection.
    EXPECT_EQ(2, server.received()[1].connection);
    ASSERT_TRUE(pumpUntilDelivered(1));
    EXPECT_EQ(ByteVector({2}), deliveries[0].body);
}

TEST_F(SocketClientTest, ClosingWhileWaitingForTheAddressEndsTheSendThread) {
    SocketClient* socket = client();
    send(1);
    // The send thread is waiting for an address that is not set, so closing has to wake it;
    // otherwise this call would hang.
    socket->closeConnection();
    EXPECT_EQ(1u, socket->getSendThreadEndCount());
    // The dropped request does not go out once the address is set.
    socket->setServerIP(FakeGameServer::host());
    socket->setServerPort(server.port());
    send(2);
    ASSERT_TRUE(server.waitForFrames(1));
    // Had the first request survived the close, it would have gone out ahead of this one.
    EXPECT_EQ(2, server.received()[0].id);
}

TEST_F(SocketClientTest, FailedConnectEndsTheSendThreadAndDropsItsRequests) {
    SocketClient* socket = client();
    socket->setServerIP(FakeGameServer::host());
    {
        // A port that was just free: nothing listens there.
        FakeGameServer closed;
        socket->setServerPort(closed.port());
    }
    send(1);
    // The end of the first send thread must be seen before the port changes, or request 1 might
    // still go to the real server.
    ASSERT_TRUE(pump.runUntil([&] { return socket->getSendThreadEndCount() == 1; }));
    EXPECT_FALSE(socket->isConnected());
    socket->setServerPort(server.port());
    send(2);
    ASSERT_TRUE(server.waitForFrames(1));
    EXPECT_EQ(2, server.received()[0].id);
}

TEST_F(SocketClientTest, RequestThatIsNotOneWholeFrameIsDropped) {
    testsupport::LogCapture log;
    connectedClient();
    auto* overlong = new SocketRequest();
    overlong->getData()->WriteBegin();
    overlong->getData()->WriteUINT8(0);
    overlong->getData()->WriteUINT16(11501);
    const std::string text(70000, 'x');
    // This field is refused, which marks the buffer. WriteEnd then closes a frame that looks whole
    // but lacks its text, so the client has to go by the mark.
    overlong->getData()->Write(text.data(), static_cast<uint32_t>(text.size()));
    overlong->getData()->WriteEnd();
    client()->Send(overlong);
    overlong->release();

    auto* unfinished = new SocketRequest();
    unfinished->getData()->WriteBegin();
    unfinished->getData()->WriteUINT8(0);
    unfinished->getData()->WriteUINT16(11502);
    // Without WriteEnd the length bytes do not match the frame's size, so sending it would throw
    // the server out of step with the stream.
    client()->Send(unfinished);
    unfinished->release();
    client()->Send(nullptr);

    EXPECT_TRUE(log.contains("dropped request 11501"));
    EXPECT_TRUE(log.contains("dropped request 11502"));
    send(11503);
    ASSERT_TRUE(server.waitForFrames(1));
    // Time for anything wrongly sent to arrive, before counting exactly one frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(1u, server.received().size());
    EXPECT_EQ(11503, server.received()[0].id);
}

// Nothing may carry over into the new client: address, registrations, auto-connect setting and
// thread count all start afresh. Connection totals belong to the server and do go on, so the first
// client's connection still counts below.
TEST_F(SocketClientTest, DestroyThenGetInstanceGivesAFreshClient) {
    Recorder* owner = recorder("owner");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(900, Recorder::handler(), owner);
    socket->canAutoConnect(2);
    sendAndWait(1, 1);
    SocketClient::destroyInstance();
    EXPECT_FALSE(SocketClient::isAlive());
    ASSERT_TRUE(server.waitForPeerClose());

    SocketClient* fresh = SocketClient::getInstance();
    EXPECT_TRUE(SocketClient::isAlive());
    EXPECT_EQ(0, fresh->getCanAutoConnect());
    EXPECT_EQ(0u, fresh->getServerTime());
    EXPECT_FALSE(fresh->isConnected());
    EXPECT_EQ(0u, fresh->getSendThreadEndCount());
    // No address: a request waits and nothing connects.
    send(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(1, server.connectionCount());
    // No registration survived.
    fresh->setServerIP(FakeGameServer::host());
    fresh->setServerPort(server.port());
    // Completing the address lets the waiting request 2 go out, which opens the second connection.
    ASSERT_TRUE(server.waitForConnections(2));
    ASSERT_TRUE(server.waitForFrames(2));
    ASSERT_TRUE(server.push(900, {}));
    pump.runFrames(30);
    EXPECT_TRUE(deliveries.empty());
}

// The dispatcher is still on the call stack when its client is destroyed, so it must not use the
// client's members after the handler returns.
TEST_F(SocketClientTest, HandlerMayDestroyTheClient) {
    Recorder* owner = recorder("owner");
    connectedClient()->registerResponseObject(10002,
                                              static_cast<engine::NodeDataSelector>(&Recorder::onReplyDestroyClient), owner);
    server.answer(10001, 10002, ByteVector{1});
    send(10001);
    ASSERT_TRUE(pumpUntilDelivered(1));
    EXPECT_FALSE(SocketClient::isAlive());
    // A client that was still scheduled would be called here after its destruction.
    pump.runFrames(3);
    ASSERT_TRUE(server.waitForPeerClose());
}

TEST_F(SocketClientTest, RemovingAllRegistrationsDropsUndeliveredResponses) {
    Recorder* owner = recorder("owner");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(10, Recorder::handler(), owner);
    sendAndWait(1, 1);
    ASSERT_TRUE(server.push(10, {}));
    ASSERT_TRUE(waitForPending(1));
    socket->removeAllResponseObjects();
    EXPECT_EQ(0u, socket->getPendingResponseCount());
    ASSERT_TRUE(server.push(10, {}));
    // The second push finds no registration, so neither the dropped response nor the new one may
    // come out.
    pump.runFrames(30);
    EXPECT_TRUE(deliveries.empty());
}

TEST_F(SocketClientTest, ServerTimeComesFromTheInstalledHeartbeat) {
    EXPECT_EQ(0u, client()->getServerTime());
    // The first client was made without a heartbeat and reports 0. It has to go so that the next
    // getInstance() makes one with the factory installed below.
    SocketClient::destroyInstance();
    FixedHeartbeat::s_destroyed = 0;
    SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new FixedHeartbeat(); });
    EXPECT_EQ(1234u, client()->getServerTime());
    EXPECT_TRUE(FixedHeartbeat::s_sawClient);
    SocketClient::destroyInstance();
    EXPECT_EQ(1, FixedHeartbeat::s_destroyed);
    // The client must destroy its heartbeat while it can still be reached itself, since a
    // heartbeat may use the client to undo its registration.
    EXPECT_TRUE(FixedHeartbeat::s_clientAliveAtDestruction);
}

TEST_F(SocketClientTest, WithoutASchedulerNothingIsDeliveredButRequestsGoOut) {
    // Comes before the first getInstance() call, so the client is created without a scheduler. The
    // log capture also has to start before that, because the message appears when the client is
    // made.
    SocketClient::setScheduler(nullptr);
    testsupport::LogCapture log;
    SocketClient* socket = connectedClient();
    EXPECT_TRUE(log.contains("no scheduler"));
    sendAndWait(1, 1);
    EXPECT_TRUE(socket->isConnected());
}

// A host lookup cannot be interrupted, so closing has to leave it behind. The test holds the
// lookup, closes by each of the two ways, and then lets it finish to make sure its late answer
// does no harm.
TEST_F(SocketClientTest, ClosingDuringASlowHostLookupReturnsWithoutWaitingForIt) {
    struct Case {
        const char* name;
        bool destroy;
    };
    for (const Case& c : {Case{"closeConnection", false}, Case{"destroyInstance", true}}) {
        SCOPED_TRACE(c.name);
        HeldResolver::reset();
        SocketClient::setResolver(&HeldResolver::resolve);
        // Both rounds use the same server, so its totals are compared with their values at the
        // start of the round.
        const int connectionsBefore = server.connectionCount();
        connectedClient();
        send(1);
        // Closing before the lookup has begun would not test anything.
        ASSERT_TRUE(HeldResolver::waitFor(&HeldResolver::entered));

        // Should closing wait for the lookup, the watchdog lets it go after a
        // while, so the fault shows as a failed check instead of a hang.
        std::atomic<bool> closed{false};
        std::thread watchdog([&] {
            const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
            while (!closed && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            HeldResolver::release();
        });
        if (c.destroy) {
            SocketClient::destroyInstance();
        } else {
            client()->closeConnection();
        }
        bool releasedBeforeReturn = false;
        {
            // Must be read before closed is set: from then on the watchdog releases the resolver
            // as a matter of course, and the flag would no longer tell whether closing had waited.
            std::lock_guard<std::mutex> lock(HeldResolver::mutex);
            releasedBeforeReturn = HeldResolver::released;
        }
        closed = true;
        // The watchdog calls release() on its way out in either case, so the held lookup can
        // finish.
        watchdog.join();
        EXPECT_FALSE(releasedBeforeReturn) << "closing waited for the host-name lookup";

        // The abandoned lookup ends on its own; its answer opens nothing.
        ASSERT_TRUE(HeldResolver::waitFor(&HeldResolver::returned));
        SocketClient::setResolver(nullptr);
        EXPECT_EQ(connectionsBefore, server.connectionCount());
        if (!c.destroy) {
            EXPECT_EQ(1u, client()->getSendThreadEndCount());
        }
        const size_t framesBefore = server.received().size();
        connectedClient();
        send(2);
        ASSERT_TRUE(server.waitForFrames(framesBefore + 1));
        EXPECT_EQ(2, server.received().back().id);
        // Exactly one more connection: the one for request 2, none from the abandoned lookup.
        EXPECT_EQ(connectionsBefore + 1, server.connectionCount());
        // The next round must start with a client that has no address, no connection and a thread
        // count of 0.
        SocketClient::destroyInstance();
        ASSERT_TRUE(server.waitForPeerClose());
    }
}

// Three connections carry seven frames: the beat and two requests on the first, then the beat and
// one request on each of the others. The first ends through the server and the second through the
// client, so both ways of reconnecting are covered.
TEST_F(SocketClientTest, HeartbeatFrameIsTheFirstFrameOnEveryConnection) {
    BeatingHeartbeat::s_calls = 0;
    SocketClient::setHeartbeatFactory([]() -> SocketClientHeartbeat* { return new BeatingHeartbeat(); });
    // Requests queued before the connection exists still go after the beat.
    send(10101);
    send(10401);
    connectedClient();
    ASSERT_TRUE(server.waitForFrames(3));
    server.closeConnection();
    // A request sent before the old threads have ended could be dropped along with the old
    // connection.
    ASSERT_TRUE(waitWithoutFrames([&] { return client()->getSendThreadEndCount() == 1; }));
    send(10601);
    ASSERT_TRUE(server.waitForFrames(5));
    client()->closeConnection();
    send(10701);
    ASSERT_TRUE(server.waitForFrames(7));

    const auto frames = server.received();
    ASSERT_EQ(7u, frames.size());
    const std::vector<std::pair<int, uint16_t>> expected = {{1, 10013}, {1, 10101}, {1, 10401}, {2, 10013},
                                                            {2, 10601}, {3, 10013}, {3, 10701}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, frames[i].connection) << "frame " << i;
        EXPECT_EQ(expected[i].second, frames[i].id) << "frame " << i;
        if (frames[i].id == 10013) {
            EXPECT_TRUE(frames[i].body.empty());
        }
    }
    EXPECT_EQ(3, BeatingHeartbeat::s_calls.load());
}

TEST_F(SocketClientTest, RepliesPastTheQueueBoundCloseTheConnectionAndEmptyTheQueue) {
    struct Case {
        const char* name;
        size_t maxResponses;
        size_t maxBytes;
    };
    // Each frame below routes to two owners; each response holds 15 bytes
    // (payload length, flag, id, ten body bytes).
    const Case cases[] = {{"count", 6, 0}, {"bytes", 0, 6 * 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SocketClient::setResponseQueueLimits(c.maxResponses, c.maxBytes);
        Recorder* first = recorder("first");
        Recorder* second = recorder("second");
        SocketClient* socket = connectedClient();
        socket->registerResponseObject(10602, Recorder::handler(), first);
        socket->registerResponseObject(10602, Recorder::handler(), second);
        const unsigned int endsBefore = socket->getSendThreadEndCount();
        // The server keeps its frames from the first round, so the target is one more than it has
        // now.
        sendAndWait(1, server.received().size() + 1);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(server.push(10602, ByteVector(10, static_cast<uint8_t>(i))));
        ASSERT_TRUE(waitForPending(6));
        EXPECT_EQ(6u * 15u, socket->getPendingResponseBytes());
        EXPECT_TRUE(socket->isConnected());

        testsupport::LogCapture log;
        ASSERT_TRUE(server.push(10602, ByteVector(10, 3)));
        ASSERT_TRUE(server.waitForPeerClose());
        // No frames run here, so the empty queue below comes from closing the connection and not
        // from delivery.
        ASSERT_TRUE(waitWithoutFrames([&] { return socket->getSendThreadEndCount() == endsBefore + 1; }));
        EXPECT_FALSE(socket->isConnected());
        EXPECT_EQ(0u, socket->getPendingResponseCount());
        EXPECT_EQ(0u, socket->getPendingResponseBytes());
        // The fourth frame would add two responses, yet the message may appear only once.
        EXPECT_EQ(1, linesWith(log, "wait for delivery; closing the connection"));
        pump.runFrames(5);
        EXPECT_TRUE(deliveries.empty());
        SocketClient::destroyInstance();
    }
}

TEST_F(SocketClientTest, FloodingPeerLosesItsConnectionWhileQueuedBytesStayBounded) {
    testsupport::LogCapture log;
    Recorder* owner = recorder("owner");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(11601, Recorder::handler(), owner);
    sendAndWait(1, 1);
    // The dispatcher never runs: every frame of the flood stays queued.
    std::atomic<int> pushed{0};
    std::thread flood([&] {
        // With flag and id the payload is 65533 bytes, which still fits the two-byte length.
        const ByteVector body(65530, 0x5A);
        // A push fails once the client has closed the connection, which ends the loop early.
        // Without a bound, 5000 frames of 65535 bytes would queue about 328 MB.
        for (int i = 0; i < 5000 && server.push(11601, body); ++i) ++pushed;
    });
    size_t largest = 0;
    // Ends when the connection is lost or when the bound is broken, so a client that never closes
    // gives a failed check and not an endless loop.
    while (socket->getSendThreadEndCount() == 0 && largest <= SocketClient::kMaxQueuedResponseBytes) {
        largest = std::max(largest, socket->getPendingResponseBytes());
        std::this_thread::yield();
    }
    // Must come before the log is searched and before pushed is final.
    flood.join();
    EXPECT_LE(largest, SocketClient::kMaxQueuedResponseBytes);
    EXPECT_LT(pushed.load(), 5000);
    ASSERT_TRUE(waitWithoutFrames([&] { return socket->getSendThreadEndCount() == 1; }));
    EXPECT_FALSE(socket->isConnected());
    EXPECT_EQ(0u, socket->getPendingResponseCount());
    EXPECT_EQ(0u, socket->getPendingResponseBytes());
    EXPECT_EQ(1, linesWith(log, "wait for delivery; closing the connection"));
}

TEST(SocketClientMacAddress, NamedInterfaceGivesTwelveHexDigits) {
    SocketClient::setMacAddressInterface("lo");
    char* text = SocketClient::getMacAddress();
    // Put back before the assertions, so a failing one cannot leave the static setting in place
    // for later tests.
    SocketClient::setMacAddressInterface(nullptr);
    ASSERT_NE(nullptr, text);
    // The loopback interface has an all-zero hardware address: six bytes, two hex digits each,
    // with no separators.
    EXPECT_STREQ("000000000000", text);
    // The caller owns the returned text and frees it.
    std::free(text);
}

TEST(SocketClientMacAddress, MissingInterfaceGivesNullAndSaysSo) {
    testsupport::LogCapture log;
    SocketClient::setMacAddressInterface("nosuchif9");
    EXPECT_EQ(nullptr, SocketClient::getMacAddress());
    SocketClient::setMacAddressInterface(nullptr);
    EXPECT_TRUE(log.contains("Error: if_nametoindex error/n"));
}

TEST(SocketClientMacAddress, DefaultInterfaceIsNeverLoopback) {
    char* text = SocketClient::getMacAddress();
    // A machine may have no interface besides loopback, in which case null is a valid answer. With
    // one present, the zeros of loopback must not come back.
    if (text != nullptr) {
        EXPECT_EQ(12u, std::string(text).size());
        EXPECT_STRNE("000000000000", text);
    }
    std::free(text);
}

TEST_F(SocketClientTest, TrafficSettlesARequestByItsReplyNotByAPushAndLosesTheRestWithTheConnection) {
    Recorder* owner = recorder("owner");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(901, Recorder::handler(), owner);
    server.answer(900, 901, ByteVector{1});
    // Answered; no reply named (not waited for); waits for 903, never answered.
    send(900, {}, 901);
    send(910);
    send(902, {}, 903);
    ASSERT_TRUE(server.waitForFrames(3));
    // Runs no frames, so the response is still queued when the counters are read and undelivered
    // can be seen at 1.
    ASSERT_TRUE(waitWithoutFrames([&] { return socket->getTraffic().settled == 1; })) << "the answered one";
    SocketClient::Traffic traffic = socket->getTraffic();
    // The request naming no reply is not counted; the ones waiting for 901 and 903 are.
    EXPECT_EQ(2u, traffic.requests);
    EXPECT_EQ(1u, traffic.received);
    EXPECT_EQ(1u, traffic.undelivered) << "its response is queued before it counts as settled";
    ASSERT_TRUE(pumpUntilDelivered(1));
    EXPECT_EQ(0u, socket->getTraffic().undelivered);

    // A frame of another id settles nothing.
    ASSERT_TRUE(server.push(904, {2}));
    // Waiting for the received count proves the push was processed before the settled count is
    // checked.
    ASSERT_TRUE(waitWithoutFrames([&] { return socket->getTraffic().received == 2; }));
    EXPECT_EQ(1u, socket->getTraffic().settled);

    // The lost connection settles the request still waiting.
    socket->closeConnection();
    traffic = socket->getTraffic();
    EXPECT_EQ(2u, traffic.requests);
    // After a close, settled equals requests, so nothing can go on waiting for a reply that the
    // lost connection would have brought.
    EXPECT_EQ(2u, traffic.settled);
}

// The exception needs both conditions: the reply id equals the request's own id, and no owner is
// registered for it. The second and third requests each break one of them and are counted, which
// gives 2.
TEST_F(SocketClientTest, ARequestNamingItsOwnIdThatNobodyHearsIsANoticeNobodyWaitsFor) {
    Recorder* owner = recorder("owner");
    SocketClient* socket = connectedClient();
    socket->registerResponseObject(921, Recorder::handler(), owner);
    send(920, {}, 920);  // a leave notice: no answer comes, nothing listens
    send(921, {}, 921);  // its own id, but someone listens: waited for
    send(922, {}, 923);  // another id, even unheard: waited for
    ASSERT_TRUE(server.waitForFrames(3));
    const SocketClient::Traffic traffic = socket->getTraffic();
    EXPECT_EQ(2u, traffic.requests);
    EXPECT_EQ(0u, traffic.settled);
}

TEST_F(SocketClientTest, AnAnswerInPlaceSettlesTheOldestRequestWaitingForTheNamedReply) {
    SocketClient* socket = connectedClient();
    send(930, {}, 931);
    send(930, {}, 931);
    send(932, {}, 933);
    ASSERT_TRUE(server.waitForFrames(3));
    // Two requests wait for 931, and one call settles just one of them.
    socket->settleAnsweredInPlace(931);
    EXPECT_EQ(1u, socket->getTraffic().settled);
    socket->settleAnsweredInPlace(939);  // nothing waits for it
    EXPECT_EQ(1u, socket->getTraffic().settled);

    // The reply that was answered in place, coming after all, settles the
    // other one, and nothing more.
    ASSERT_TRUE(server.push(931, {}));
    ASSERT_TRUE(waitWithoutFrames([&] { return socket->getTraffic().received == 1; }));
    EXPECT_EQ(2u, socket->getTraffic().settled);
    // By now nothing waits for 931. A further reply counts as received but settles nothing, and
    // the request waiting for 933 stays open, so the total remains 2 of 3.
    ASSERT_TRUE(server.push(931, {}));
    ASSERT_TRUE(waitWithoutFrames([&] { return socket->getTraffic().received == 2; }));
    EXPECT_EQ(2u, socket->getTraffic().settled);
}
