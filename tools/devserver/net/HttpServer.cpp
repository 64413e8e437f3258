#include "net/HttpServer.h"

#include "net/FrameServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace peernet {
namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* reasonFor(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 500: return "Internal Server Error";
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

/// Parses the head (request line and headers) into `request`; sets its error
/// when the head is not HTTP/1.x. Returns the announced body length.
size_t parseHead(const std::string& head, HttpRequest& request) {
    const size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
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
    size_t lineStart = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (lineStart < head.size()) {
        size_t end = head.find("\r\n", lineStart);
        if (end == std::string::npos) end = head.size();
        const std::string line = head.substr(lineStart, end - lineStart);
        if (line.find(':') == std::string::npos && request.error.empty()) request.error = "malformed header line";
        request.headerLines.push_back(line);
        lineStart = end + 2;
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

}  // namespace

bool percentDecode(const std::string& text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const int high = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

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

HttpServer::HttpServer(Handler handler, int port, StreamFactory streams)
    : m_handler(std::move(handler)), m_streams(std::move(streams)) {
    if (::pipe2(m_wakePipe, O_CLOEXEC) != 0) {
        m_error = "cannot make the wake pipe";
        return;
    }
    m_listenFd = listenOnLoopback(port, 16, m_port, m_error);
    if (m_listenFd >= 0) m_acceptor = std::thread(&HttpServer::acceptLoop, this);
}

HttpServer::~HttpServer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_wakePipe[1] >= 0) {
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

void HttpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        // Joins the threads that have ended, so a long run keeps few of them.
        for (auto it = m_connections.begin(); it != m_connections.end();) {
            if (*it->done) {
                it->thread.join();
                it = m_connections.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<bool>(false);
        std::thread thread([this, client, done] {
            serve(client);
            std::lock_guard<std::mutex> doneLock(m_mutex);
            *done = true;
        });
        m_connections.push_back(Connection{std::move(thread), std::move(done)});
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

void HttpServer::serve(int fd) {
    std::unique_ptr<HttpStream> stream = m_streams ? m_streams(fd) : plainStream(fd);
    if (!stream) return;
    // Reads until the headers end, then the Content-Length body.
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t bodyLength = 0;
    HttpRequest request;
    bool continued = false;
    char buffer[16384];
    for (;;) {
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) break;
        if (!stream->buffered() && !waitReadable(fd, 10000)) {
            stream->close(false);
            return;
        }
        const ssize_t got = stream->readSome(buffer, sizeof(buffer));
        if (got <= 0) {
            stream->close(false);
            return;
        }
        data.append(buffer, static_cast<size_t>(got));
        if (headerEnd != std::string::npos) continue;
        headerEnd = data.find("\r\n\r\n");
        if (headerEnd == std::string::npos) {
            if (data.size() > kMaxHeaderBytes) {
                request.error = "request head too large";
                headerEnd = data.size() - 4;
                break;
            }
            continue;
        }
        bodyLength = parseHead(data.substr(0, headerEnd), request);
        if (!request.error.empty()) break;
        if (!continued && lower(request.header("Expect")) == "100-continue") {
            continued = true;
            const char* goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            stream->sendAll(goOn, std::strlen(goOn));
        }
    }
    if (request.error.empty()) request.body = data.substr(headerEnd + 4, bodyLength);

    const HttpReply reply = m_handler(request);
    if (reply.silent) {
        // Holds the connection open without a byte until the client gives up.
        while (waitReadable(fd, -1) && stream->readSome(buffer, sizeof(buffer)) > 0) {
        }
        stream->close(false);
        return;
    }
    if (reply.delaySeconds > 0 && !pause(reply.delaySeconds)) {
        stream->close(false);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonFor(reply.status) + "\r\n";
    for (const std::string& line : reply.headers) head += line + "\r\n";
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    size_t bodyToSend = reply.body.size();
    if (reply.closeAfterBodyBytes >= 0) bodyToSend = std::min(bodyToSend, static_cast<size_t>(reply.closeAfterBodyBytes));
    if (stream->sendAll(head.data(), head.size())) stream->sendAll(reply.body.data(), bodyToSend);
    stream->close(true);
}

}  // namespace peernet
