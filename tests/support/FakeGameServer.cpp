#include "support/FakeGameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace testsupport {
namespace {

constexpr int kPollMilliseconds = 10;
constexpr size_t kHeaderSize = 5;

}  // namespace

FakeGameServer::FakeGameServer() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    m_listenFd = fd;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

FakeGameServer::~FakeGameServer() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    closeCurrentLocked();
    if (m_listenFd >= 0) ::close(m_listenFd);
}

ByteVector FakeGameServer::frame(uint16_t id, const ByteVector& body, uint8_t flag) {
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

void FakeGameServer::answer(uint16_t requestId, uint16_t replyId, BodyBuilder builder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script[requestId] = Script{replyId, std::move(builder)};
}

void FakeGameServer::answer(uint16_t requestId, uint16_t replyId, ByteVector body) {
    answer(requestId, replyId, [body = std::move(body)](const ByteVector&) { return body; });
}

bool FakeGameServer::push(uint16_t id, const ByteVector& body) {
    const ByteVector bytes = frame(id, body);
    std::lock_guard<std::mutex> lock(m_mutex);
    return sendLocked(bytes.data(), bytes.size());
}

bool FakeGameServer::pushSplit(uint16_t id, const ByteVector& body, const std::vector<size_t>& pieces,
                               std::chrono::milliseconds pause) {
    const ByteVector bytes = frame(id, body);
    size_t offset = 0;
    for (size_t piece : pieces) {
        const size_t count = std::min(piece, bytes.size() - offset);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!sendLocked(bytes.data() + offset, count)) return false;
        }
        offset += count;
        std::this_thread::sleep_for(pause);
    }
    if (offset == bytes.size()) return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    return sendLocked(bytes.data() + offset, bytes.size() - offset);
}

bool FakeGameServer::sendRaw(const ByteVector& bytes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return sendLocked(bytes.data(), bytes.size());
}

bool FakeGameServer::sendLocked(const uint8_t* data, size_t size) {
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

void FakeGameServer::closeConnection() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Only the server thread closes the socket, so it never polls a closed one.
    m_closeRequested = true;
    m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return !m_closeRequested; });
}

std::vector<ReceivedFrame> FakeGameServer::received() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

int FakeGameServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

bool FakeGameServer::connectionOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connFd >= 0;
}

bool FakeGameServer::waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, ready);
}

bool FakeGameServer::waitForFrames(size_t count, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return m_received.size() >= count; }, timeout);
}

bool FakeGameServer::waitForConnections(int count, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return m_connections >= count; }, timeout);
}

bool FakeGameServer::waitForPeerClose(std::chrono::milliseconds timeout) {
    return waitUntil([&] { return m_connFd < 0; }, timeout);
}

void FakeGameServer::serve() {
    while (!m_stop) {
        // m_connFd changes only on this thread, so reading it here needs no lock.
        pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_connFd, POLLIN, 0}};
        const nfds_t count = m_connFd >= 0 ? 2 : 1;
        const int ready = ::poll(fds, count, kPollMilliseconds);
        if (m_closeRequested) {
            std::lock_guard<std::mutex> lock(m_mutex);
            closeCurrentLocked();
            m_closeRequested = false;
            m_changed.notify_all();
            continue;
        }
        if (ready <= 0) continue;
        if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !readAvailable()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            closeCurrentLocked();
            m_changed.notify_all();
        }
        if (fds[0].revents & POLLIN) acceptOne();
    }
}

void FakeGameServer::acceptOne() {
    const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    std::lock_guard<std::mutex> lock(m_mutex);
    closeCurrentLocked();
    m_connFd = fd;
    ++m_connections;
    m_changed.notify_all();
}

bool FakeGameServer::readAvailable() {
    uint8_t chunk[65536];
    const ssize_t got = ::recv(m_connFd, chunk, sizeof(chunk), MSG_DONTWAIT);
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (got == 0) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inbox.insert(m_inbox.end(), chunk, chunk + got);
    cutFrames();
    m_changed.notify_all();
    return m_connFd >= 0;
}

void FakeGameServer::cutFrames() {
    size_t offset = 0;
    while (m_inbox.size() - offset >= 2) {
        const size_t length = (static_cast<size_t>(m_inbox[offset]) << 8) | m_inbox[offset + 1];
        if (length < kHeaderSize) {
            closeCurrentLocked();
            return;
        }
        if (m_inbox.size() - offset < length) break;
        ReceivedFrame frame;
        frame.connection = m_connections;
        frame.id = static_cast<uint16_t>((m_inbox[offset + 3] << 8) | m_inbox[offset + 4]);
        frame.body.assign(m_inbox.begin() + static_cast<long>(offset + kHeaderSize),
                          m_inbox.begin() + static_cast<long>(offset + length));
        offset += length;
        const auto script = m_script.find(frame.id);
        if (script != m_script.end()) {
            const ByteVector reply = FakeGameServer::frame(script->second.replyId, script->second.builder(frame.body));
            sendLocked(reply.data(), reply.size());
        }
        m_received.push_back(std::move(frame));
    }
    m_inbox.erase(m_inbox.begin(), m_inbox.begin() + static_cast<long>(offset));
}

void FakeGameServer::closeCurrentLocked() {
    if (m_connFd >= 0) {
        ::shutdown(m_connFd, SHUT_RDWR);
        ::close(m_connFd);
        m_connFd = -1;
    }
    m_inbox.clear();
}

}  // namespace testsupport
