#pragma once

// A game-server peer on 127.0.0.1: listens on a port (0 picks a free one),
// accepts connections one after another (a new one replaces the current one),
// cuts the client's frames (u16 big-endian length of the whole frame, flag,
// u16 id, body) and hands each to a handler on its own thread. A frame whose
// length is below 5 closes the connection: the stream cannot be followed.
//
// Used by the dev server and by the test peers; nothing in it is scripted.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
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
    /// Writes to the connection a frame arrived on; valid only inside the handler.
    class Replier {
    public:
        /// Sends one frame; false when the connection is gone.
        bool send(uint16_t id, const ByteVector& body);
        bool sendRaw(const ByteVector& bytes);

    private:
        friend class FrameServer;
        explicit Replier(FrameServer& server) : m_server(server) {}
        FrameServer& m_server;
    };

    /// Runs on the server thread under the server's lock for every whole frame,
    /// in arrival order; it must not call the server except through `replier`.
    using FrameHandler = std::function<void(const Frame& frame, Replier& replier)>;
    /// Runs on the server thread under the server's lock when a connection opens
    /// (`open` true) or closes; `connection` counts from 1.
    using ConnectionHandler = std::function<void(int connection, bool open)>;

    /// Binds 127.0.0.1:`port` (0: a free port) and starts serving at once;
    /// `listening()` says whether that worked, `error()` why not.
    FrameServer(FrameHandler onFrame, ConnectionHandler onConnection = nullptr, int port = 0);
    /// Closes every socket and joins the server thread.
    ~FrameServer();
    FrameServer(const FrameServer&) = delete;
    FrameServer& operator=(const FrameServer&) = delete;

    bool listening() const { return m_listenFd >= 0; }
    const std::string& error() const { return m_error; }
    int port() const { return m_port; }

    /// Sends one frame on the current connection; false when none is open.
    bool push(uint16_t id, const ByteVector& body);
    /// Sends bytes as they are; false when no connection is open.
    bool sendRaw(const ByteVector& bytes);
    /// Closes the current connection (both directions) and waits until done.
    void closeConnection();
    /// Connections accepted so far.
    int connectionCount() const;
    /// Whether a connection is open (the client has not closed it).
    bool connectionOpen() const;

    /// A whole frame: u16 big-endian length, the flag, u16 big-endian id, body.
    static ByteVector frame(uint16_t id, const ByteVector& body, uint8_t flag = 0);

private:
    void serve();
    void acceptOne();
    /// Reads what is waiting on the current connection; false when it closed.
    bool readAvailable();
    void cutFramesLocked();
    void closeCurrentLocked();
    bool sendLocked(const uint8_t* data, size_t size);

    FrameHandler m_onFrame;
    ConnectionHandler m_onConnection;
    int m_listenFd = -1;
    int m_port = 0;
    std::string m_error;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_closeRequested{false};
    std::thread m_thread;

    /// Guards everything below and every write to the connection.
    mutable std::mutex m_mutex;
    std::condition_variable m_closed;
    int m_connFd = -1;
    int m_connections = 0;
    ByteVector m_inbox;
};

/// Binds a TCP socket to 127.0.0.1:`port` and listens; -1 and `error` set on
/// failure. `boundPort` receives the port actually bound.
int listenOnLoopback(int port, int backlog, int& boundPort, std::string& error);

}  // namespace peernet
