#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

using ByteVector = std::vector<uint8_t>;

/// One frame the fake server received from the client.
struct ReceivedFrame {
    /// 1 for the first accepted connection, 2 for the next, ...
    int connection = 0;
    uint16_t id = 0;
    /// The bytes after the message id.
    ByteVector body;
};

/// A scripted game server on 127.0.0.1 and an ephemeral port, for tests.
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

    bool listening() const { return m_listenFd >= 0; }
    static const char* host() { return "127.0.0.1"; }
    int port() const { return m_port; }

    /// Answers every frame `requestId` with one frame `replyId` whose body the
    /// builder makes. A later call for the same request id replaces it. The
    /// builder runs on the server thread under its lock: it must not call the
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
    /// time-out passes; answers whether it held.
    bool waitUntil(const std::function<bool()>& ready,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    bool waitForFrames(size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    bool waitForConnections(int count, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    /// Waits until the client has closed the current connection.
    bool waitForPeerClose(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

    /// A whole frame: u16 big-endian length, the flag, u16 big-endian id, body.
    static ByteVector frame(uint16_t id, const ByteVector& body, uint8_t flag = 0);

private:
    struct Script {
        uint16_t replyId = 0;
        BodyBuilder builder;
    };

    void serve();
    void acceptOne();
    /// Reads what is waiting on the current connection; false when it closed.
    bool readAvailable();
    void cutFrames();
    void closeCurrentLocked();
    bool sendLocked(const uint8_t* data, size_t size);

    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_closeRequested{false};
    std::thread m_thread;

    /// Guards everything below and every write to the connection.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_connFd = -1;
    int m_connections = 0;
    ByteVector m_inbox;
    std::vector<ReceivedFrame> m_received;
    std::map<uint16_t, Script> m_script;
};

}  // namespace testsupport
