#pragma once

// An HTTP/1.1 peer on 127.0.0.1: listens on a port (0 picks a free one); each
// connection carries one request, which is parsed (request line, headers,
// Content-Length body; lines may end in CRLF or a bare LF) and handed to a
// handler whose reply is sent with "Connection: close". A request that cannot
// be parsed reaches the handler with `error` set, so the owner decides the 400
// it answers. A handler that throws gets its client a 500.
//
// Bounded against clients that misbehave: a connection thread each, up to a
// limit beyond which the oldest connection still sending its request is cut
// off; a request not whole within its time is closed; request bodies held at
// once are capped by the bytes that have arrived, so a head that announces a
// large body holds nothing, and a body still coming in gives way to a smaller
// one that needs the room (503 when none is larger); running out of
// descriptors pauses accepting.
//
// The byte stream is plain by default; a stream factory may wrap each accepted
// socket (the test peer's TLS mode does). Used by the dev server and the tests.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include <utility>

namespace peernet {

struct HttpRequest {
    std::string method;
    /// Path and query exactly as sent.
    std::string target;
    /// Header lines in arrival order, as sent ("Name: value").
    std::vector<std::string> headerLines;
    std::string body;
    /// Why the request could not be parsed; empty for a well-formed one.
    std::string error;
    /// Who sent it (see peerSource): what a bound on one source counts by.
    std::string source;

    /// The target up to "?" (the whole target without one).
    std::string path() const { return target.substr(0, target.find('?')); }
    /// Value of the first header with this name (any case); "" when absent.
    std::string header(const std::string& name) const;
};

struct HttpReply {
    int status = 200;
    /// Extra header lines, "Name: value" each.
    std::vector<std::string> headers;
    std::string body;
    /// Wait before answering, in seconds.
    double delaySeconds = 0.0;
    /// Read the request, then send nothing until the client hangs up.
    bool silent = false;
    /// Announce the whole body but close after this many body bytes (-1: send all).
    long long closeAfterBodyBytes = -1;

    static HttpReply redirect(int status, const std::string& location) {
        HttpReply reply;
        reply.status = status;
        reply.headers.push_back("Location: " + location);
        return reply;
    }
};

/// One accepted connection's byte stream.
class HttpStream {
public:
    virtual ~HttpStream() = default;
    /// Bytes can be read without waiting for the socket (a decoder holds some).
    virtual bool buffered() const { return false; }
    /// Reads up to `size` bytes; 0 or less when the peer is gone.
    virtual ssize_t readSome(char* buffer, size_t size) = 0;
    virtual bool sendAll(const char* data, size_t size) = 0;
    /// Ends the stream; `orderly` first says the reply is complete. Closes the socket.
    virtual void close(bool orderly) = 0;
};

/// What the HTTP peer holds at once.
struct HttpLimits {
    /// Connections served at once; at most a quarter of the process's
    /// descriptor limit.
    size_t connections = 256;
    /// Seconds a client has to send its whole request, and to take each part
    /// of the reply.
    double requestSeconds = 10.0;
    /// Request body bytes held at once, in all, counted as they arrive.
    size_t bodyBytes = size_t{64} << 20;
};

class HttpServer {
public:
    /// Runs on the connection's thread, possibly on several at once.
    using Handler = std::function<HttpReply(const HttpRequest& request)>;
    /// Wraps an accepted socket; null refuses it (the factory then closed it).
    using StreamFactory = std::function<std::unique_ptr<HttpStream>(int fd)>;

    /// Largest header block and body accepted; larger requests are malformed.
    static constexpr size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;

    /// Binds 127.0.0.1:`port` (0: a free port) and starts at once; check listening().
    explicit HttpServer(Handler handler, int port = 0, StreamFactory streams = nullptr,
                        HttpLimits limits = HttpLimits());
    /// Hangs up every connection and stops.
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool listening() const { return m_listenFd >= 0; }
    const std::string& error() const { return m_error; }
    int port() const { return m_port; }

    /// The plain stream over a socket.
    static std::unique_ptr<HttpStream> plainStream(int fd);

private:
    struct Connection {
        std::thread thread;
        /// Guarded by m_mutex: the socket (-1 once closed), whether the
        /// request is still coming in, whether the thread has ended.
        int fd = -1;
        bool reading = true;
        bool done = false;
        /// Cut off to make room; its descriptor goes when its thread sees it.
        bool cutOff = false;
        /// Until its socket is closed (a cut-off one still holds it).
        bool holdsDescriptor = true;
        /// Body bytes it holds of the budget.
        size_t heldBody = 0;
    };

    void acceptLoop();
    /// Joins the connection threads that have ended (lock held).
    void reapLocked();
    /// Cuts off the oldest connection still sending its request; false when none is.
    bool cutOffOldestReadingLocked();
    /// Takes `bytes` more of the body budget for `connection`. When they do
    /// not fit, the body still coming in that holds the most gives way, if it
    /// holds more than this one would: no body holds the budget against a
    /// smaller one. False when they cannot be had by `deadline`.
    bool chargeBody(Connection& connection, size_t bytes, std::chrono::steady_clock::time_point deadline);
    /// Connections whose socket is still open (lock held).
    size_t holdingLocked() const;
    /// Waits up to `milliseconds` for room among the open sockets; false once
    /// the server is stopping.
    bool awaitRelease(int milliseconds);
    /// Whether a cut-off connection still holds its descriptor.
    bool releasingLocked() const;
    void serve(Connection& connection);
    /// Reads one request; false when the connection is to close unanswered.
    /// The body bytes are charged to the connection's `heldBody` as they
    /// arrive; `busy` is set when the next bytes cannot be had within the
    /// limit, or the announced length alone passes it (the rest is then not
    /// read).
    bool readRequest(Connection& connection, HttpStream& stream, HttpRequest& request, bool& busy);
    /// Marks the socket closed and closes the stream.
    void finish(Connection& connection, HttpStream& stream, bool orderly);
    /// Sleeps up to the time or until the server stops; false when stopping.
    bool pause(double seconds);
    /// Waits until the socket is readable; false on time-out or stop.
    bool waitReadable(int fd, int timeoutMs);

    Handler m_handler;
    StreamFactory m_streams;
    HttpLimits m_limits;
    int m_listenFd = -1;
    int m_port = 0;
    std::string m_error;
    int m_wakePipe[2] = {-1, -1};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    /// Request body bytes held now.
    size_t m_bodyBytesHeld = 0;
    /// Oldest first; finished threads are joined by the acceptor as it goes.
    std::list<Connection> m_connections;
};

/// Where the blank line ending a request head ends in `data` (CR LF CR LF,
/// LF LF or a mix), searched from `from`; npos while it has not come.
/// `headEnd` receives the head's size (without its last line end).
size_t findRequestBodyStart(const std::string& data, size_t from, size_t& headEnd);

/// Parses a request head (request line and header lines) into `request`;
/// sets its error when the head is not HTTP/1.x. Returns the announced body
/// length (0 with an error).
size_t parseRequestHead(const std::string& head, HttpRequest& request);

/// Decodes "%XX" escapes ("+" stays as it is: the client never encodes, so a
/// literal "+" is data). False for a "%" not followed by two hex digits.
bool percentDecode(const std::string& text, std::string& out);

/// Splits "a=1&b=2" into decoded pairs in order. False when a value or name
/// holds a bad escape.
bool parseForm(const std::string& text, std::vector<std::pair<std::string, std::string>>& out);

/// Whether every "%" of the text starts a "%XX" escape.
bool validEscapes(const std::string& text);

/// The decoded value of the first pair of "a=1&b=2" text whose decoded name is
/// `name`, without copying the rest; false when there is none (or its value
/// holds a bad escape).
bool formValue(const std::string& text, const std::string& name, std::string& out);

}  // namespace peernet
