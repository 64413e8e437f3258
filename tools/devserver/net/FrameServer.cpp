#include "net/FrameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace peernet {
namespace {

constexpr int kPollMilliseconds = 10;
constexpr size_t kHeaderSize = 5;

}  // namespace

int listenOnLoopback(int port, int backlog, int& boundPort, std::string& error) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        error = "cannot bind 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (::listen(fd, backlog) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = std::string("listen: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    boundPort = ntohs(address.sin_port);
    return fd;
}

bool FrameServer::Replier::send(uint16_t id, const ByteVector& body) {
    const ByteVector bytes = FrameServer::frame(id, body);
    return m_server.sendLocked(bytes.data(), bytes.size());
}

bool FrameServer::Replier::sendRaw(const ByteVector& bytes) { return m_server.sendLocked(bytes.data(), bytes.size()); }

FrameServer::FrameServer(FrameHandler onFrame, ConnectionHandler onConnection, int port)
    : m_onFrame(std::move(onFrame)), m_onConnection(std::move(onConnection)) {
    m_listenFd = listenOnLoopback(port, 8, m_port, m_error);
    if (m_listenFd >= 0) m_thread = std::thread([this] { serve(); });
}

FrameServer::~FrameServer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    closeCurrentLocked();
    if (m_listenFd >= 0) ::close(m_listenFd);
}

ByteVector FrameServer::frame(uint16_t id, const ByteVector& body, uint8_t flag) {
    const size_t length = kHeaderSize + body.size();
    ByteVector bytes;
    bytes.reserve(length);
    bytes.push_back(static_cast<uint8_t>(length >> 8));
    bytes.push_back(static_cast<uint8_t>(length));
    bytes.push_back(flag);
    bytes.push_back(static_cast<uint8_t>(id >> 8));
    bytes.push_back(static_cast<uint8_t>(id));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

bool FrameServer::push(uint16_t id, const ByteVector& body) {
    const ByteVector bytes = frame(id, body);
    std::lock_guard<std::mutex> lock(m_mutex);
    return sendLocked(bytes.data(), bytes.size());
}

bool FrameServer::sendRaw(const ByteVector& bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return sendLocked(bytes.data(), bytes.size());
}

bool FrameServer::sendLocked(const uint8_t* data, size_t size) {
    if (m_connFd < 0) return false;
    while (size > 0) {
        const ssize_t sent = ::send(m_connFd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

void FrameServer::closeConnection() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread.joinable()) return;
    // Only the server thread closes the socket, so it never polls a closed one.
    m_closeRequested = true;
    m_closed.wait_for(lock, std::chrono::seconds(5), [this] { return !m_closeRequested; });
}

int FrameServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

bool FrameServer::connectionOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connFd >= 0;
}

void FrameServer::serve() {
    while (!m_stop) {
        // m_connFd changes only on this thread, so reading it here needs no lock.
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_connFd, POLLIN, 0}};
        const nfds_t count = m_connFd >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, kPollMilliseconds);
        if (m_closeRequested) {
            std::lock_guard<std::mutex> lock(m_mutex);
            closeCurrentLocked();
            m_closeRequested = false;
            m_closed.notify_all();
            continue;
        }
        if (ready <= 0) continue;
        if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !readAvailable()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            closeCurrentLocked();
        }
        if (fds[0].revents & POLLIN) acceptOne();
    }
}

void FrameServer::acceptOne() {
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    std::lock_guard<std::mutex> lock(m_mutex);
    closeCurrentLocked();
    m_connFd = fd;
    ++m_connections;
    if (m_onConnection) m_onConnection(m_connections, true);
}

bool FrameServer::readAvailable() {
    uint8_t chunk[65536];
    const ssize_t got = ::recv(m_connFd, chunk, sizeof(chunk), MSG_DONTWAIT);
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (got == 0) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inbox.insert(m_inbox.end(), chunk, chunk + got);
    cutFramesLocked();
    return m_connFd >= 0;
}

void FrameServer::cutFramesLocked() {
    Replier replier(*this);
    size_t offset = 0;
    while (m_inbox.size() - offset >= 2) {
        const size_t length = (static_cast<size_t>(m_inbox[offset]) << 8) | m_inbox[offset + 1];
        if (length < kHeaderSize) {
            closeCurrentLocked();
            return;
        }
        if (m_inbox.size() - offset < length) break;
        Frame frame;
        frame.connection = m_connections;
        frame.flag = m_inbox[offset + 2];
        frame.id = static_cast<uint16_t>((m_inbox[offset + 3] << 8) | m_inbox[offset + 4]);
        frame.body.assign(m_inbox.begin() + static_cast<long>(offset + kHeaderSize),
                          m_inbox.begin() + static_cast<long>(offset + length));
        offset += length;
        if (m_onFrame) m_onFrame(frame, replier);
    }
    m_inbox.erase(m_inbox.begin(), m_inbox.begin() + static_cast<long>(offset));
}

void FrameServer::closeCurrentLocked() {
    if (m_connFd >= 0) {
        ::shutdown(m_connFd, SHUT_RDWR);
        ::close(m_connFd);
        m_connFd = -1;
        if (m_onConnection) m_onConnection(m_connections, false);
    }
    m_inbox.clear();
}

}  // namespace peernet
