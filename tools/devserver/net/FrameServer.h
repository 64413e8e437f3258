#pragma once

// A game-server peer on 127.0.0.1: listens on a port (0 picks a free one),
// cuts each client's frames (u16 big-endian length of the whole frame, flag,
// u16 id, body) and hands each to a handler on its own thread. A frame whose
// length is below 5 closes the connection: the stream cannot be followed.
//
// By default it holds one connection at a time (a new one replaces the
// current one) and a push waits while the client does not read, as the test
// peers want; the dev server holds several, drops a client whose queue
// passes the bound, closes one that does not log in within its time and,
// when every place is taken, has the one longest without a login give its
// place to a new one. The sockets never block: what a client does not read
// waits in its connection's queue. One thread does the accepting, reading and
// writing, and holds no lock while it writes.
//
// Used by the dev server and by the test peers; nothing in it is scripted.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peernet {

using ByteVector = std::vector<uint8_t>;

/// One frame received from the client.
struct Frame {
    /// 1 for the first accepted connection, 2 for the next, ...
    int connection = 0;
    uint8_t flag = 0;
    uint16_t id = 0;
    /// The bytes after the message id.
    ByteVector body;
};

class FrameServer {
public:
    /// How many clients it serves and how much it keeps for each.
    struct Limits {
        /// Connections served at once; 1: a new connection replaces the
        /// current one. Beyond the limit a new connection is refused (closed).
        int connections = 1;
        /// Bytes waiting to go to one connection. Beyond them a push from
        /// another thread waits until the client reads (the handler's replies
        /// are queued regardless), or, with `dropOverBound`, the connection
        /// is dropped.
        size_t queuedBytes = size_t{4} << 20;
        bool dropOverBound = false;
        /// Replies go out while the handler runs (the handler's own locks are
        /// then held across a write that does not block); false sends them
        /// once it has returned, outside every lock.
        bool repliesAtOnce = true;
        /// Seconds a connection has to be settled (Replier::settle, the
        /// owner's word that its client logged in) before it is closed;
        /// 0: never closed for that.
        double settleSeconds = 0;
        /// With every place taken, a new connection waits (in the listen
        /// backlog) until the connection that has gone longest without
        /// settling has had this long, which then gives it its place; so
        /// connections that do not log in cannot keep a client that does
        /// out. 0: a new connection beyond the limit is refused (closed).
        double handshakeSeconds = 0;
    };
    /// Receives one line per connection refused or dropped; may be empty.
    using LogSink = std::function<void(const std::string& line)>;

    /// Writes to the connection a frame arrived on (and to others); valid only
    /// inside the handler.
    class Replier {
    public:
        /// Sends one frame; false when the connection is gone or dropped.
        bool send(uint16_t id, const ByteVector& body);
        bool sendRaw(const ByteVector& bytes);
        /// Sends one frame on another open connection.
        bool sendTo(int connection, uint16_t id, const ByteVector& body);
        /// Closes another connection once what was sent to it has gone out.
        void closeWhenSent(int connection);
        /// Marks the frame's connection settled: the settle time no longer
        /// applies to it.
        void settle();
        /// The address the frame's connection came from ("127.0.0.1"); ""
        /// when it is not known.
        std::string source() const;

        /// A replier for `connection` of `server`: made by the server for its
        /// handler, or by a caller that runs a handler itself (a fuzzer).
        Replier(FrameServer& server, int connection) : m_server(server), m_connection(connection) {}

    private:
        FrameServer& m_server;
        int m_connection;
    };

    /// Runs on the server thread for every whole frame, in arrival order, with
    /// no lock of the server held; it must not call the server except through
    /// `replier`.
    using FrameHandler = std::function<void(const Frame& frame, Replier& replier)>;
    /// Runs on the server thread when a connection opens (`open` true) or
    /// closes; `connection` counts from 1. No lock of the server is held.
    using ConnectionHandler = std::function<void(int connection, bool open)>;

    /// Binds 127.0.0.1:`port` (0: a free port) and starts serving at once;
    /// `listening()` says whether that worked, `error()` why not.
    FrameServer(FrameHandler onFrame, ConnectionHandler onConnection = nullptr, int port = 0);
    FrameServer(FrameHandler onFrame, ConnectionHandler onConnection, int port, Limits limits, LogSink log);
    /// Closes every socket and joins the server thread.
    ~FrameServer();
    FrameServer(const FrameServer&) = delete;
    FrameServer& operator=(const FrameServer&) = delete;

    bool listening() const { return m_listenFd >= 0; }
    const std::string& error() const { return m_error; }
    int port() const { return m_port; }

    /// Sends one frame on the connection accepted last; false when it is not open.
    bool push(uint16_t id, const ByteVector& body);
    /// Sends one frame on a given connection; false when it is not open.
    bool push(int connection, uint16_t id, const ByteVector& body);
    /// Sends bytes as they are on the connection accepted last; false when it is not open.
    bool sendRaw(const ByteVector& bytes);
    /// Closes the connection accepted last (both directions, after what was
    /// queued for it) and waits until done.
    void closeConnection();
    /// Connections accepted so far.
    int connectionCount() const;
    /// Whether the connection accepted last is open (the client has not closed it).
    bool connectionOpen() const;

    /// The longest body a frame carries: its whole length is a u16.
    static constexpr size_t kMaxBody = 0xFFFF - 5;
    /// A whole frame: u16 big-endian length, the flag, u16 big-endian id,
    /// body; empty for a body longer than kMaxBody (its length would not fit).
    static ByteVector frame(uint16_t id, const ByteVector& body, uint8_t flag = 0);
    /// Cuts the whole frames at the start of `bytes` and hands each to
    /// `onFrame`; returns the bytes they took. `malformed` is set at a frame
    /// whose length is below 5 (the stream cannot be followed past it).
    static size_t cutFrames(const uint8_t* bytes, size_t size, int connection,
                            const std::function<void(const Frame& frame)>& onFrame, bool& malformed);

private:
    struct Connection {
        int id = 0;
        int fd = -1;
        /// The peer's address, as text (set at accept, never changed).
        std::string source;
        /// Received bytes not yet cut into frames (server thread only).
        ByteVector inbox;
        /// When it opened, when it has to be settled by, and whether it is
        /// (server thread only).
        std::chrono::steady_clock::time_point openedAt;
        std::chrono::steady_clock::time_point settleBy;
        bool settled = false;
        /// Bytes being written and how far (server thread only).
        ByteVector sending;
        size_t sent = 0;
        /// Guarded by m_mutex: bytes waiting behind `sending`, bytes queued
        /// in all, and why the server thread is to close it.
        ByteVector outbox;
        size_t queued = 0;
        bool overBound = false;
        bool closeWhenSent = false;
    };

    void serve();
    void acceptOne();
    /// Reads what is waiting; false when the connection is to close.
    bool readAvailable(Connection& connection);
    /// Cuts whole frames and hands them over; false for a frame too short.
    bool cutFrames(Connection& connection);
    /// Writes what is queued without blocking; false when the socket failed.
    bool flush(Connection& connection);
    /// Whether the connection has bytes waiting (takes the lock).
    bool hasOutput(Connection& connection);
    /// Whether the connection went over its bound and is to be dropped (takes the lock).
    bool dropping(const Connection& connection) const;
    /// Closes and forgets a connection (server thread).
    void closeConnection(int id);
    /// Closes the connections not settled in time; returns the milliseconds
    /// until the next one is due, -1 when none is (server thread).
    int closeUnsettled();
    /// With every place taken: the connection that has gone longest without
    /// settling, 0 when none has; `due` receives the milliseconds until it
    /// may give its place (0 when it may now). Server thread.
    int oldestUnsettled(int& due) const;
    /// Whether every place of several is taken (server thread).
    bool full() const;
    /// The frame of `id` and `body`; for a body longer than a frame holds,
    /// one log line and the frame of `id` with an empty body, so the client
    /// gets a reply it can read and nothing past it is misread.
    ByteVector frameOrEmpty(uint16_t id, const ByteVector& body) const;
    /// Queues bytes for a connection; `mayWait`: the caller is not the server
    /// thread and may wait for room.
    bool enqueue(int connection, const uint8_t* data, size_t size, bool mayWait);
    void wake();

    FrameHandler m_onFrame;
    ConnectionHandler m_onConnection;
    Limits m_limits;
    LogSink m_log;
    int m_listenFd = -1;
    int m_wakeFd = -1;
    int m_port = 0;
    std::string m_error;
    std::atomic<bool> m_stop{false};
    /// Accepting waits until then after running out of descriptors (server thread only).
    std::chrono::steady_clock::time_point m_acceptPausedUntil;
    std::thread m_thread;

    /// Guards the map's membership, the counters and each connection's
    /// guarded members. Only the server thread adds, removes or closes.
    mutable std::mutex m_mutex;
    std::condition_variable m_closed;
    /// Notified when queued bytes went out or a connection closed.
    std::condition_variable m_drained;
    std::map<int, std::unique_ptr<Connection>> m_connectionsById;
    int m_connections = 0;
    bool m_closeRequested = false;
};

/// Binds a TCP socket to 127.0.0.1:`port` and listens; -1 and `error` set on
/// failure. `boundPort` receives the port actually bound.
int listenOnLoopback(int port, int backlog, int& boundPort, std::string& error);

}  // namespace peernet
