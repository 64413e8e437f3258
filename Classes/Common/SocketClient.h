#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cocoa/CCObject.h"

struct addrinfo;

namespace engine {
class CCArray;
class CCScheduler;
}  // namespace engine

class SocketClientHeartbeat;
class SocketFrameReader;
class SocketRequest;
class SocketResponse;

/// The client's one TCP connection to the game server, a process-wide
/// singleton. Every public operation is for the main thread.
///
/// Requests are queued and written by a send thread, which connects on the
/// first request sent after the address is set, and again on the first request
/// after the connection was lost. A receive thread cuts the incoming frames and
/// makes one response per owner registered for the frame's id. A dispatcher
/// (a timer of the scheduler handed in with `setScheduler`) delivers at most
/// one response per frame, in arrival order, on the main thread:
/// (owner->*handler)(nullptr, response). The response is released right after.
///
/// Threads: the send thread owns the socket and the receive thread (it starts,
/// shuts down, joins and closes them). Nothing on the network threads touches
/// the scheduler or calls a handler. Locks: the request lock guards the request
/// queue and the address; the response lock guards the response queue and the
/// registration table. No code holds both. A lost connection ends both threads
/// and drops both queues; registrations stay.
///
/// Host names are looked up on a helper thread of their own, so closing never
/// waits for a slow resolver: an abandoned lookup finishes detached and its
/// answer is dropped. Undelivered responses are bounded (count and bytes); a
/// peer that sends past the bound is a protocol fault and loses its connection.
class SocketClient : public engine::CCObject {
public:
    /// Makes a new heartbeat the client owns (reference count 1).
    using HeartbeatFactory = SocketClientHeartbeat* (*)();
    /// Looks a host up as getaddrinfo does (same arguments, same answers); a
    /// list it returns is freed with freeaddrinfo. May block for any time.
    using Resolver = int (*)(const char* host, const char* service, const addrinfo* hints, addrinfo** result);

    /// Undelivered responses allowed by default: far above the largest burst
    /// real play brings (the loading barrier's two dozen replies).
    static constexpr size_t kMaxQueuedResponses = 2048;
    /// Bytes held by undelivered responses allowed by default (about 512
    /// frames of the largest size).
    static constexpr size_t kMaxQueuedResponseBytes = 32u * 1024u * 1024u;
    /// Requests whose reply is still looked for; past it the oldest is no
    /// longer waited for (counted as settled).
    static constexpr size_t kMaxAwaitedReplies = 256;

    /// What the connections of this client have carried so far, for a caller
    /// that waits until the server has answered (the headless walk). The
    /// counts only grow while the client lives.
    struct Traffic {
        /// Requests sent that wait for a reply: they name a reply id other
        /// than 0, and other than their own id unless someone is registered
        /// for it (a request naming its own id that nobody hears is a notice).
        unsigned long long requests = 0;
        /// Requests queued for sending, those that wait for nothing (a
        /// notice, a request answered by a push) included.
        unsigned long long sent = 0;
        /// Of those waiting for a reply, the ones settled: their reply's id has arrived (each
        /// frame settles the oldest request waiting for that id), their
        /// connection was lost, or they were no longer waited for.
        unsigned long long settled = 0;
        /// Frames received, replies and pushes alike.
        unsigned long long received = 0;
        /// Responses routed but not yet delivered.
        size_t undelivered = 0;
    };

    /// The singleton, made on the first call. Construction starts no thread.
    static SocketClient* getInstance();
    /// True while the singleton exists; says nothing about the connection.
    static bool isAlive();
    /// Stops and joins both threads, drops both queues, the registrations and
    /// the heartbeat, and forgets the singleton. Safe inside a reply handler.
    static void destroyInstance();

    /// The scheduler whose timer runs the dispatcher of every client made from
    /// now on (retained); null for none (replies are then never delivered).
    static void setScheduler(engine::CCScheduler* scheduler);
    /// Makes the heartbeat of every client made from now on; null for none.
    static void setHeartbeatFactory(HeartbeatFactory factory);
    /// The factory installed; null when there is none.
    static HeartbeatFactory heartbeatFactory();
    /// The host-name lookup of every connection started from now on; null for
    /// getaddrinfo.
    static void setResolver(Resolver resolver);
    /// Bounds on undelivered responses (count, bytes held), for frames
    /// routed from now on; 0 for the default of either.
    static void setResponseQueueLimits(size_t maxResponses, size_t maxBytes);

    /// Host name or dotted address, and TCP port, of the next connection. A
    /// send thread waits until both are set (a host and a port of 1 to 65535).
    void setServerIP(const char* host);
    void setServerPort(int port);

    /// Queues a whole frame (retained until written or dropped) and starts a
    /// send thread when none runs. A request queued while a connection ends
    /// is dropped with it. Refused, with a log line, when its buffer is marked
    /// failed or does not hold exactly one frame, or when the send thread
    /// cannot be started; nothing for null.
    void Send(SocketRequest* request);
    /// Starts the send thread unless it runs; false when it cannot be started.
    bool lazyInitThreadSemphore();

    /// Routes every later frame `proto` to `owner`'s handler, after the
    /// owners registered before it. Nothing when (proto, owner) is already
    /// registered (the first handler stays). The owner is not retained: it
    /// unregisters before it is destroyed.
    void registerResponseObject(int proto, engine::NodeDataSelector handler, engine::CCObject* owner);
    /// Removes the (proto, owner) registration and that owner's undelivered
    /// responses for proto; its other registrations and responses stay.
    void unregisterResponseObject(int proto, engine::CCObject* owner);
    /// Empties the whole table and drops every undelivered response (the
    /// heartbeat's reconnect does this).
    void removeAllResponseObjects();

    /// Reconnect level: 0 at creation, 1 after an accepted account login, 2
    /// after the loading barrier.
    void canAutoConnect(int level) { m_nAutoConnectLevel = level; }
    int getCanAutoConnect() const { return m_nAutoConnectLevel; }

    /// The heartbeat's server clock in whole seconds; 0 without a heartbeat.
    unsigned int getServerTime() const;

    /// True from a successful connect until the connection is lost or torn down.
    bool isConnected() const { return m_connected.load(); }
    /// Declares the connection lost (the heartbeat's miss limit). Returns once
    /// both network threads have ended and both queues are dropped, so the
    /// next `Send` opens a new connection; a host-name lookup in progress is
    /// abandoned, not waited for. Registrations stay.
    void closeConnection();
    /// How many send threads have ended (connection lost or never made); the
    /// heartbeat watches it to end a reconnect attempt.
    unsigned int getSendThreadEndCount() const { return m_sendThreadEnds.load(); }

    /// The hardware address of the configured interface (by default the first
    /// non-loopback one with a link-level address) as 12 lower-case hex
    /// digits, in a new 32-byte array the caller frees with `free`; null, with
    /// a log line, when there is no such interface or address.
    static char* getMacAddress();
    /// Interface `getMacAddress` reads; empty or null for the default choice.
    static void setMacAddressInterface(const char* name);

    /// Responses routed but not yet delivered (for diagnostics and tests).
    size_t getPendingResponseCount();
    /// Bytes those responses hold (each: u16 payload length, then the payload).
    size_t getPendingResponseBytes();

    /// The traffic so far (main thread).
    Traffic getTraffic();
    /// The reply ids the requests still waiting wait for, oldest first (a
    /// tool names what went unanswered with them).
    std::vector<uint16_t> awaitedReplyIds();
    /// The game server answered the oldest request waiting for `replyId`
    /// with another message in its place (a sign-up form instead of the
    /// field, an open match instead of a closed one): that request is
    /// settled. Called by the reply's reader; nothing when none waits.
    void settleAnsweredInPlace(uint16_t replyId);

    /// The dispatcher step, run by the scheduler every frame.
    void dispatchResponseCallbacks(float dt);

private:
    SocketClient();
    ~SocketClient() override;

    void sendThreadMain();
    void receiveThreadMain(int fd);
    struct PendingLookup;

    /// Connects to the current address; the socket or -1.
    int connectToServer(const std::string& host, int port);
    /// Resolves on a helper thread; false (nothing to free) when the lookup
    /// failed or a quit was asked before it answered.
    bool resolve(const std::string& host, int port, addrinfo** found);
    /// Writes the heartbeat's frame for a new connection, if it has one.
    void writeConnectionFrame(int fd);
    void writeFrame(int fd, SocketRequest* request);
    /// Queues the frame's responses; false, with nothing queued, when they
    /// would pass the queue bounds.
    bool routeFrame(const SocketFrameReader& reader);
    void stopThreads();
    /// Wakes the send thread to re-test its flags and queue.
    void wakeSendThread();
    void dropRequests();
    void dropResponses();
    /// True when some owner is registered for `id` (takes the response lock).
    bool hasRegistration(uint16_t id);
    /// Notes that a request being queued waits for `replyId`; the request
    /// lock is held.
    void awaitReply(uint16_t replyId);
    /// Settles the oldest request waiting for `replyId`, if any; false when
    /// none waits. The request lock is held.
    bool settleOldest(uint16_t replyId);
    /// Every awaited reply is settled without coming (the connection is
    /// gone); the request lock is held.
    void settleAwaitedReplies();
    /// Counts a received frame and settles the oldest request waiting for its id.
    void noteReceived(uint16_t id);

    static SocketClient* s_pInstance;
    static engine::CCScheduler* s_pScheduler;
    static HeartbeatFactory s_heartbeatFactory;

    /// The scheduler running the dispatcher; retained, may be null.
    engine::CCScheduler* m_pScheduler = nullptr;
    /// Owned; null without a heartbeat factory.
    SocketClientHeartbeat* m_pHeartbeat = nullptr;
    int m_nAutoConnectLevel = 0;

    /// Guards m_requests, m_host, m_port and m_lookup; the send thread waits on m_wake.
    std::mutex m_requestMutex;
    std::condition_variable m_wake;
    /// Retained requests, oldest first.
    std::deque<SocketRequest*> m_requests;
    std::string m_host;
    int m_port = 0;
    /// The lookup the send thread waits for, so a quit can wake it; may be null.
    std::shared_ptr<PendingLookup> m_lookup;
    /// Reply ids of the requests waiting for them, oldest first (at most
    /// kMaxAwaitedReplies), and the counts of getTraffic; also under the
    /// request lock.
    std::vector<uint16_t> m_awaitedReplies;
    unsigned long long m_requestsAwaitingReplies = 0;
    unsigned long long m_requestsQueued = 0;
    unsigned long long m_requestsSettled = 0;
    unsigned long long m_framesReceived = 0;

    /// Guards m_responses and m_pCallbacks' contents.
    std::mutex m_responseMutex;
    /// Retained responses, oldest first.
    std::deque<SocketResponse*> m_responses;
    /// Bytes held by the buffers of m_responses.
    size_t m_responseBytes = 0;
    /// The registrations (SocketCallback) in order; owned.
    engine::CCArray* m_pCallbacks = nullptr;
    /// Set (under the response lock) while m_responses is not empty, so the
    /// dispatcher costs one atomic load per idle frame.
    std::atomic<bool> m_responsesWaiting{false};

    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_quit{false};
    /// The send thread runs and takes requests; cleared first on its way out.
    std::atomic<bool> m_sendThreadActive{false};
    std::atomic<unsigned int> m_sendThreadEnds{0};
    /// The current socket, -1 when none. Only the send thread opens and closes
    /// it, under m_socketMutex, so shutting it down from elsewhere is safe.
    std::mutex m_socketMutex;
    int m_socket = -1;
    /// Started and joined by the main thread.
    std::thread m_sendThread;
    /// Started and joined by the send thread only.
    std::thread m_receiveThread;
};
