#include "net/HttpServer.h"

#include "net/PeerSource.h"

#include "net/FrameServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace peernet {
namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// Connections the kernel completes ahead of the acceptor (a burst of them
/// arrives faster than threads start); the pause when accepting cannot go on.
constexpr int kHttpBacklog = 1024;
constexpr int kPauseMilliseconds = 100;
constexpr int kFreeingMilliseconds = 5;

const char* reasonFor(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 413: return "Payload Too Large";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class PlainStream : public HttpStream {
public:
    explicit PlainStream(int fd) : m_fd(fd) {}
    ssize_t readSome(char* buffer, size_t size) override { return ::recv(m_fd, buffer, size, 0); }
    bool sendAll(const char* data, size_t size) override {
        while (size > 0) {
            const ssize_t sent = ::send(m_fd, data, size, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data += sent;
            size -= static_cast<size_t>(sent);
        }
        return true;
    }
    void close(bool orderly) override {
        if (orderly) ::shutdown(m_fd, SHUT_WR);
        ::close(m_fd);
    }

private:
    int m_fd;
};

/// The line of `head` starting at `start` without its end (LF, CR LF or the
/// head's end); `next` receives where the following line starts.
std::string lineAt(const std::string& head, size_t start, size_t& next) {
    size_t end = head.find('\n', start);
    next = end == std::string::npos ? head.size() : end + 1;
    if (end == std::string::npos) end = head.size();
    if (end > start && head[end - 1] == '\r') --end;
    return head.substr(start, end - start);
}

}  // namespace

size_t findRequestBodyStart(const std::string& data, size_t from, size_t& headEnd) {
    for (size_t at = data.find('\n', from); at != std::string::npos; at = data.find('\n', at + 1)) {
        if (at + 1 < data.size() && data[at + 1] == '\n') {
            headEnd = at;
            return at + 2;
        }
        if (at + 2 < data.size() && data[at + 1] == '\r' && data[at + 2] == '\n') {
            headEnd = at;
            return at + 3;
        }
    }
    return std::string::npos;
}

size_t parseRequestHead(const std::string& head, HttpRequest& request) {
    size_t lineStart = 0;
    const std::string requestLine = lineAt(head, 0, lineStart);
    const size_t space1 = requestLine.find(' ');
    const size_t space2 = requestLine.rfind(' ');
    if (space1 == std::string::npos || space2 == space1 || space1 == 0 ||
        requestLine.compare(space2 + 1, 7, "HTTP/1.") != 0) {
        request.error = "malformed request line";
        return 0;
    }
    request.method = requestLine.substr(0, space1);
    request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
    if (request.target.empty() || request.target[0] != '/') request.error = "request target must start with /";
    while (lineStart < head.size()) {
        const std::string line = lineAt(head, lineStart, lineStart);
        if (line.find(':') == std::string::npos && request.error.empty()) request.error = "malformed header line";
        request.headerLines.push_back(line);
    }
    const std::string encoding = lower(request.header("Transfer-Encoding"));
    if (!encoding.empty() && encoding != "identity" && request.error.empty()) {
        request.error = "only Content-Length bodies are read";
        return 0;
    }
    const std::string length = request.header("Content-Length");
    if (length.empty()) return 0;
    size_t value = 0;
    for (char c : length) {
        if (c < '0' || c > '9' || value > HttpServer::kMaxBodyBytes) {
            if (request.error.empty()) request.error = "bad Content-Length";
            return 0;
        }
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    if (value > HttpServer::kMaxBodyBytes && request.error.empty()) request.error = "body too large";
    return request.error.empty() ? value : 0;
}


namespace {

bool decodeRange(const char* text, size_t size, std::string& out) {
    out.clear();
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const int high = i + 1 < size ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < size ? hexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

}  // namespace

bool percentDecode(const std::string& text, std::string& out) { return decodeRange(text.data(), text.size(), out); }

bool parseForm(const std::string& text, std::vector<std::pair<std::string, std::string>>& out) {
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const size_t equals = piece.find('=');
            std::string name;
            std::string value;
            if (!percentDecode(piece.substr(0, equals), name)) return false;
            if (equals != std::string::npos && !percentDecode(piece.substr(equals + 1), value)) return false;
            out.emplace_back(std::move(name), std::move(value));
        }
        start = end + 1;
    }
    return true;
}

bool validEscapes(const std::string& text) {
    for (size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i + 3)) {
        if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0) return false;
    }
    return true;
}

bool formValue(const std::string& text, const std::string& name, std::string& out) {
    std::string decoded;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        size_t equals = text.find('=', start);
        if (equals == std::string::npos || equals > end) equals = end;
        // Names are short; only the wanted value is decoded.
        if (equals > start && decodeRange(text.data() + start, equals - start, decoded) && decoded == name) {
            if (equals == end) {
                out.clear();
                return true;
            }
            return decodeRange(text.data() + equals + 1, end - equals - 1, out);
        }
        start = end + 1;
    }
    return false;
}

std::string HttpRequest::header(const std::string& name) const {
    const std::string wanted = lower(name);
    for (const std::string& line : headerLines) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || lower(line.substr(0, colon)) != wanted) continue;
        size_t start = colon + 1;
        while (start < line.size() && line[start] == ' ') ++start;
        return line.substr(start);
    }
    return std::string();
}

std::unique_ptr<HttpStream> HttpServer::plainStream(int fd) { return std::make_unique<PlainStream>(fd); }


HttpServer::HttpServer(Handler handler, int port, StreamFactory streams, HttpLimits limits)
    : m_handler(std::move(handler)), m_streams(std::move(streams)), m_limits(limits) {
    // Connections stay well inside the process's descriptors, which the
    // other ports and the files also need.
    rlimit descriptors{};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) == 0 && descriptors.rlim_cur != RLIM_INFINITY)
        m_limits.connections = std::min<size_t>(m_limits.connections, std::max<rlim_t>(4, descriptors.rlim_cur / 4));
    if (::pipe2(m_wakePipe, O_CLOEXEC) != 0) {
        m_error = "cannot make the wake pipe";
        return;
    }
    m_listenFd = listenOnLoopback(port, kHttpBacklog, m_port, m_error);
    if (m_listenFd >= 0) m_acceptor = std::thread(&HttpServer::acceptLoop, this);
}

HttpServer::~HttpServer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // A thread blocked writing to a client that does not read wakes up.
        for (Connection& connection : m_connections)
            if (connection.fd >= 0) ::shutdown(connection.fd, SHUT_RDWR);
    }
    m_changed.notify_all();
    if (m_wakePipe[1] >= 0) {
        // Never drained: every poll on the pipe sees it from now on.
        const char byte = 'x';
        (void)!::write(m_wakePipe[1], &byte, 1);
    }
    if (m_acceptor.joinable()) m_acceptor.join();
    for (Connection& connection : m_connections) connection.thread.join();
    if (m_listenFd >= 0) ::close(m_listenFd);
    for (int end : m_wakePipe) {
        if (end >= 0) ::close(end);
    }
}

void HttpServer::reapLocked() {
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (it->done) {
            it->thread.join();
            it = m_connections.erase(it);
        } else {
            ++it;
        }
    }
}

bool HttpServer::cutOffOldestReadingLocked() {
    for (Connection& connection : m_connections) {
        if (connection.done || !connection.reading || connection.fd < 0) continue;
        // Its thread sees the end of the stream and closes it.
        ::shutdown(connection.fd, SHUT_RDWR);
        connection.reading = false;
        connection.cutOff = true;
        return true;
    }
    return false;
}

size_t HttpServer::holdingLocked() const {
    size_t holding = 0;
    for (const Connection& connection : m_connections) holding += connection.holdsDescriptor ? 1 : 0;
    return holding;
}

bool HttpServer::releasingLocked() const {
    for (const Connection& connection : m_connections)
        if (connection.cutOff && connection.holdsDescriptor) return true;
    return false;
}

bool HttpServer::awaitRelease(int milliseconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                       [&] { return m_stopping || holdingLocked() < m_limits.connections; });
    return !m_stopping;
}

void HttpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        bool freeing = false;
        bool full = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            reapLocked();
            // Full when every socket allowed is open, a cut-off one included
            // until its thread closes it: the slowest request still coming in
            // gives way to the new one (one at a time); with every connection
            // busy answering, the new one waits its turn.
            full = holdingLocked() >= m_limits.connections;
            if (full) freeing = releasingLocked() || cutOffOldestReadingLocked();
        }
        if (full) {
            if (!awaitRelease(freeing ? kFreeingMilliseconds : kPauseMilliseconds)) return;
            continue;
        }
        const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors all the same (the other ports and files
                // hold some): free one if a slow request holds it, and wait a
                // moment instead of spinning on the backlog.
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    reapLocked();
                    freeing = releasingLocked() || cutOffOldestReadingLocked();
                }
                if (!awaitRelease(freeing ? kFreeingMilliseconds : kPauseMilliseconds)) return;
            }
            continue;
        }
        // A reply the client does not take gives up after the request time.
        const long micros = static_cast<long>(m_limits.requestSeconds * 1e6);
        timeval timeout{micros / 1000000, micros % 1000000};
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        std::unique_lock<std::mutex> lock(m_mutex);
        m_connections.emplace_back();
        Connection& connection = m_connections.back();
        connection.fd = client;
        try {
            connection.thread = std::thread([this, &connection] {
                serve(connection);
                std::lock_guard<std::mutex> doneLock(m_mutex);
                connection.done = true;
            });
        } catch (const std::system_error&) {
            // No thread to be had (out of memory or descriptors): this client
            // is turned away and accepting pauses a moment.
            m_connections.pop_back();
            ::close(client);
            lock.unlock();
            if (!awaitRelease(kPauseMilliseconds)) return;
        }
    }
}

bool HttpServer::pause(double seconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return m_stopping; });
}

bool HttpServer::waitReadable(int fd, int timeoutMs) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
    return ::poll(fds, 2, timeoutMs) > 0 && !fds[1].revents;
}

void HttpServer::finish(Connection& connection, HttpStream& stream, bool orderly) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connection.fd = -1;
        connection.reading = false;
    }
    stream.close(orderly);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connection.holdsDescriptor = false;
    }
    m_changed.notify_all();
}

bool HttpServer::chargeBody(Connection& connection, size_t bytes, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (connection.cutOff || m_stopping) return false;
        if (bytes <= m_limits.bodyBytes - m_bodyBytesHeld) {
            m_bodyBytesHeld += bytes;
            connection.heldBody += bytes;
            return true;
        }
        // A body being given up still holds its bytes until its thread lets
        // them go; otherwise the largest body still coming in gives way.
        bool releasing = false;
        Connection* largest = nullptr;
        for (Connection& other : m_connections) {
            if (&other == &connection || other.heldBody == 0) continue;
            if (other.cutOff) releasing = true;
            if (other.cutOff || !other.reading || other.fd < 0) continue;
            if (other.heldBody > connection.heldBody + bytes && (largest == nullptr || other.heldBody > largest->heldBody))
                largest = &other;
        }
        if (largest != nullptr) {
            // Its thread sees the end of the stream and lets its bytes go.
            ::shutdown(largest->fd, SHUT_RDWR);
            largest->reading = false;
            largest->cutOff = true;
            releasing = true;
            // Wakes it should it be waiting for room itself.
            m_changed.notify_all();
        }
        if (!releasing) return false;
        if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout) return false;
    }
}

bool HttpServer::readRequest(Connection& connection, HttpStream& stream, HttpRequest& request, bool& busy) {
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = connection.fd;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(m_limits.requestSeconds));
    // Waits for bytes within what is left of the request's time.
    auto readable = [&] {
        if (stream.buffered()) return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        return left > 0 && waitReadable(fd, static_cast<int>(left));
    };
    std::string data;
    size_t headEnd = 0;
    size_t bodyStart = std::string::npos;
    char buffer[16384];
    while (bodyStart == std::string::npos) {
        if (!readable()) return false;
        const ssize_t got = stream.readSome(buffer, sizeof(buffer));
        if (got <= 0) return false;
        // The blank line may straddle two reads: look again from just before.
        const size_t from = data.size() < 3 ? 0 : data.size() - 3;
        data.append(buffer, static_cast<size_t>(got));
        bodyStart = findRequestBodyStart(data, from, headEnd);
        if (bodyStart == std::string::npos && data.size() > kMaxHeaderBytes) {
            request.error = "request head too large";
            return true;
        }
    }
    const size_t bodyLength = parseRequestHead(data.substr(0, headEnd), request);
    if (!request.error.empty()) return true;
    // A body that could never fit is turned away at once.
    if (bodyLength > m_limits.bodyBytes) {
        busy = true;
        return true;
    }
    // The budget is charged by the bytes that have come, never by the length
    // a head announces: heads alone hold nothing.
    auto charge = [&](size_t bytes) { return chargeBody(connection, bytes, deadline); };
    const size_t early = std::min(bodyLength, data.size() - bodyStart);
    if (!charge(early)) {
        busy = true;
        return true;
    }
    if (bodyLength > early && lower(request.header("Expect")) == "100-continue") {
        const char* goOn = "HTTP/1.1 100 Continue\r\n\r\n";
        stream.sendAll(goOn, std::strlen(goOn));
    }
    // The body is read straight into the request: no copy of it is kept. It
    // grows as it comes, so memory follows the bytes received too.
    request.body.assign(data, bodyStart, early);
    std::string().swap(data);
    while (request.body.size() < bodyLength) {
        if (!readable()) return false;
        const ssize_t got = stream.readSome(buffer, std::min(sizeof(buffer), bodyLength - request.body.size()));
        if (got <= 0) return false;
        if (!charge(static_cast<size_t>(got))) {
            busy = true;
            return true;
        }
        request.body.append(buffer, static_cast<size_t>(got));
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connection.reading = false;
    }
    return true;
}

void HttpServer::serve(Connection& connection) {
    int fd = -1;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = connection.fd;
    }
    std::unique_ptr<HttpStream> stream = m_streams ? m_streams(fd) : plainStream(fd);
    if (!stream) {
        // The factory closed the socket.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            connection.fd = -1;
            connection.holdsDescriptor = false;
        }
        m_changed.notify_all();
        return;
    }
    HttpRequest request;
    request.source = peerSource(fd);
    bool busy = false;
    const bool whole = readRequest(connection, *stream, request, busy);
    auto release = [&] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bodyBytesHeld -= connection.heldBody;
            connection.heldBody = 0;
        }
        m_changed.notify_all();
    };
    if (!whole) {
        release();
        finish(connection, *stream, false);
        return;
    }
    HttpReply reply;
    if (busy) {
        reply.status = 503;
        reply.body = "too many request bodies at once";
    } else {
        // A handler that throws costs its own request, never the server.
        try {
            reply = m_handler(request);
        } catch (...) {
            reply = HttpReply();
            reply.status = 500;
            reply.body = "the request could not be answered";
        }
    }
    // The body is not needed for the answer.
    std::string().swap(request.body);
    release();
    char buffer[4096];
    if (reply.silent) {
        // Holds the connection open without a byte until the client gives up.
        while (waitReadable(fd, -1) && stream->readSome(buffer, sizeof(buffer)) > 0) {
        }
        finish(connection, *stream, false);
        return;
    }
    if (reply.delaySeconds > 0 && !pause(reply.delaySeconds)) {
        finish(connection, *stream, false);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonFor(reply.status) + "\r\n";
    for (const std::string& line : reply.headers) head += line + "\r\n";
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    size_t bodyToSend = reply.body.size();
    if (reply.closeAfterBodyBytes >= 0) bodyToSend = std::min(bodyToSend, static_cast<size_t>(reply.closeAfterBodyBytes));
    if (stream->sendAll(head.data(), head.size())) stream->sendAll(reply.body.data(), bodyToSend);
    finish(connection, *stream, true);
}

}  // namespace peernet
