#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace testsupport {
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
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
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

LoopbackHttpServer::LoopbackHttpServer() {
    if (pipe(wakePipe_) != 0) return;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    listenFd_ = fd;
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread(&LoopbackHttpServer::acceptLoop, this);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (wakePipe_[1] >= 0) {
        const char byte = 'x';
        (void)!::write(wakePipe_[1], &byte, 1);
    }
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    for (int end : wakePipe_) {
        if (end >= 0) ::close(end);
    }
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::route(const std::string& path, const ScriptedReply& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : routes_) {
        if (entry.first == path) {
            entry.second = reply;
            return;
        }
    }
    routes_.emplace_back(path, reply);
}

std::vector<RecordedRequest> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool LoopbackHttpServer::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void LoopbackHttpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) continue;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        connections_.emplace_back(&LoopbackHttpServer::serve, this, client);
    }
}

bool LoopbackHttpServer::pause(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return !changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping_; });
}

void LoopbackHttpServer::serve(int fd) {
    // Reads until the headers end, then the Content-Length body.
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t bodyLength = 0;
    RecordedRequest request;
    bool continued = false;
    char buffer[16384];
    for (;;) {
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) break;
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, 10000) <= 0 || fds[1].revents) {
            ::close(fd);
            return;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            ::close(fd);
            return;
        }
        data.append(buffer, static_cast<size_t>(got));
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            size_t lineStart = data.find("\r\n") + 2;
            const std::string requestLine = data.substr(0, lineStart - 2);
            const size_t space1 = requestLine.find(' ');
            const size_t space2 = requestLine.rfind(' ');
            request.method = requestLine.substr(0, space1);
            request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
            while (lineStart < headerEnd + 2) {
                const size_t lineEnd = data.find("\r\n", lineStart);
                request.headerLines.push_back(data.substr(lineStart, lineEnd - lineStart));
                lineStart = lineEnd + 2;
            }
            const std::string length = request.header("Content-Length");
            bodyLength = length.empty() ? 0 : static_cast<size_t>(std::stoull(length));
            if (!continued && lower(request.header("Expect")) == "100-continue") {
                continued = true;
                const char* goOn = "HTTP/1.1 100 Continue\r\n\r\n";
                sendAll(fd, goOn, std::strlen(goOn));
            }
        }
    }
    request.body = data.substr(headerEnd + 4, bodyLength);
    const std::string path = request.target.substr(0, request.target.find('?'));

    ScriptedReply reply;
    reply.status = 404;
    reply.body = "no route";
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& entry : routes_) {
            if (entry.first == path) reply = entry.second;
        }
        requests_.push_back(request);
    }
    changed_.notify_all();

    if (reply.silent) {
        // Holds the connection open without a byte until the client gives up.
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            if (fds[1].revents || (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                if (fds[1].revents || ::recv(fd, buffer, sizeof(buffer), 0) <= 0) break;
            }
        }
        ::close(fd);
        return;
    }
    if (reply.delaySeconds > 0 && !pause(reply.delaySeconds)) {
        ::close(fd);
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonFor(reply.status) + "\r\n";
    for (const std::string& line : reply.headers) head += line + "\r\n";
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    size_t bodyToSend = reply.body.size();
    if (reply.closeAfterBodyBytes >= 0) {
        bodyToSend = std::min(bodyToSend, static_cast<size_t>(reply.closeAfterBodyBytes));
    }
    if (sendAll(fd, head.data(), head.size())) sendAll(fd, reply.body.data(), bodyToSend);
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}

}  // namespace testsupport
