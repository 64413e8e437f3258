#pragma once

#include "net/FrameServer.h"
#include "support/HangBound.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

using ByteVector = peernet::ByteVector;

/// One frame the fake server received from the client.
struct ReceivedFrame {
    /// 1 for the first accepted connection, 2 for the next, ...
    int connection = 0;
    uint16_t id = 0;
    /// The bytes after the message id.
    ByteVector body;
};

/// A scripted game server on 127.0.0.1 and an ephemeral port, for tests,
/// built on the dev server's frame peer.
///
/// It accepts connections one after another (a new one replaces the current
/// one), cuts the client's frames (u16 big-endian length of the whole frame,
/// flag, u16 id, body), records them, and answers each request id the script
/// names. Tests can push frames at any time and misbehave on purpose: split
/// writes, raw bytes (short or bad frames, half frames), closing mid-frame.
/// A frame from the client whose length is below 5 closes the connection.
///
/// Its own thread does the accepting, reading and scripted answers; every
/// public call is safe from any thread.
class FakeGameServer {
public:
    /// Makes the reply body from the request body.
    using BodyBuilder = std::function<ByteVector(const ByteVector& requestBody)>;

    /// Listens and starts serving; `listening()` says whether that worked.
    FakeGameServer();
    /// Closes every socket and joins the server thread.
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    bool listening() const { return m_server->listening(); }
    static const char* host() { return "127.0.0.1"; }
    int port() const { return m_server->port(); }

    /// Answers every frame `requestId` with one frame `replyId` whose body the
    /// builder makes. A later call for the same request id replaces it. The
    /// builder runs on the server thread under this server's lock: it must not call the
    /// server.
    void answer(uint16_t requestId, uint16_t replyId, BodyBuilder builder);
    /// Same, with a fixed reply body.
    void answer(uint16_t requestId, uint16_t replyId, ByteVector body);

    /// Sends one frame on the current connection; false when none is open.
    bool push(uint16_t id, const ByteVector& body);
    /// Sends the frame in pieces of the given sizes (the rest in one last
    /// piece), pausing between pieces so they arrive as separate reads.
    bool pushSplit(uint16_t id, const ByteVector& body, const std::vector<size_t>& pieces,
                   std::chrono::milliseconds pause = std::chrono::milliseconds(20));
    /// Sends bytes as they are; false when no connection is open.
    bool sendRaw(const ByteVector& bytes);
    /// Closes the current connection (both directions) and waits until done.
    void closeConnection();

    /// Frames received so far, oldest first.
    std::vector<ReceivedFrame> received() const;
    /// Connections accepted so far.
    int connectionCount() const;
    /// Whether a connection is open (the client has not closed it).
    bool connectionOpen() const;
    /// Waits until `ready` (called under the server's lock) holds, or the
    /// time-out passes; answers whether it held. The default time-out is a
    /// hang detector: the wait ends when `ready` holds.
    bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout = kHangBound);
    bool waitForFrames(size_t count, std::chrono::milliseconds timeout = kHangBound);
    bool waitForConnections(int count, std::chrono::milliseconds timeout = kHangBound);
    /// Waits until the client has closed the current connection.
    bool waitForPeerClose(std::chrono::milliseconds timeout = kHangBound);

    /// A whole frame: u16 big-endian length, the flag, u16 big-endian id, body.
    static ByteVector frame(uint16_t id, const ByteVector& body, uint8_t flag = 0);

private:
    struct Script {
        uint16_t replyId = 0;
        BodyBuilder builder;
    };

    void onFrame(const peernet::Frame& frame, peernet::FrameServer::Replier& replier);
    void onConnection(int connection, bool open);

    /// Guards everything below; the peer calls in holding no lock of its own.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_connections = 0;
    bool m_open = false;
    std::vector<ReceivedFrame> m_received;
    std::map<uint16_t, Script> m_script;
    /// Declared last: it stops (and calls back for the last time) first.
    std::unique_ptr<peernet::FrameServer> m_server;
};

}  // namespace testsupport
