/*
 * Serves length-prefixed frames over loopback TCP from one thread, whose poll loop accepts
 * connections, reads and cuts their bytes into frames for the handler, and writes what is queued.
 * Other threads put bytes into a connection's outbox under m_mutex and wake the loop through an
 * eventfd. The limits decide whether a full queue makes a push wait or gets the connection
 * dropped. While the server thread runs, it alone changes the connection map and closes
 * connections, so it may read the map without the lock; other threads need the lock.
 */
#include "net/FrameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace peernet {
namespace {

/// How long accepting pauses when the process is out of descriptors.
constexpr int kPausedPollMilliseconds = 100;
constexpr int kFrameBacklog = 64;
// Two bytes of length, one of flag and two of id.
constexpr size_t kHeaderSize = 5;

}  // namespace

// Returns a listening descriptor that the caller closes, or -1 with `error` set. Port 0 lets the
// system pick a free port, which is why the bound one is read back with getsockname.
int listenOnLoopback(int port, int backlog, int& boundPort, std::string& error) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    // Lets a restarted server bind a fixed port while old connections on it are still in
    // TIME_WAIT.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        // The message is put together before the close, which could change errno.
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

bool FrameServer::Replier::send(uint16_t id, const ByteVector& body) { return sendRaw(m_server.frameOrEmpty(id, body)); }

bool FrameServer::Replier::sendRaw(const ByteVector& bytes) {
    // Must not wait for room: this is the server thread, the one that empties the queues, so it
    // would wait for itself.
    if (!m_server.enqueue(m_connection, bytes.data(), bytes.size(), false)) return false;
    if (m_server.m_limits.repliesAtOnce) {
        // The handler runs on the server thread, which alone changes the map.
        const auto it = m_server.m_connectionsById.find(m_connection);
        // The result can be ignored: if the write failed, the bytes are still pending, and the
        // loop's own flush after the handler fails too and closes the connection.
        if (it != m_server.m_connectionsById.end()) m_server.flush(*it->second);
    }
    return true;
}

// Queues without writing, even when replies go out at once; the loop writes the bytes after the
// wake-up. False when that connection is gone or takes no more.
bool FrameServer::Replier::sendTo(int connection, uint16_t id, const ByteVector& body) {
    const ByteVector bytes = m_server.frameOrEmpty(id, body);
    return m_server.enqueue(connection, bytes.data(), bytes.size(), false);
}

// From here on enqueue refuses further bytes for the connection, and the loop closes it once what
// was queued has been written. The wake matters when nothing is queued, as no socket event would
// then bring the loop round.
void FrameServer::Replier::closeWhenSent(int connection) {
    {
        std::lock_guard<std::mutex> lock(m_server.m_mutex);
        const auto it = m_server.m_connectionsById.find(connection);
        if (it != m_server.m_connectionsById.end()) it->second->closeWhenSent = true;
    }
    m_server.wake();
}

std::string FrameServer::Replier::source() const {
    // The handler runs on the server thread, which alone changes the map.
    const auto it = m_server.m_connectionsById.find(m_connection);
    return it != m_server.m_connectionsById.end() ? it->second->source : std::string();
}

// A settled connection is passed over by closeUnsettled and oldestUnsettled, so it has no login
// deadline and does not give up its place to a newcomer.
void FrameServer::Replier::settle() {
    // The handler runs on the server thread, which alone changes the map.
    const auto it = m_server.m_connectionsById.find(m_connection);
    if (it != m_server.m_connectionsById.end()) it->second->settled = true;
}

FrameServer::FrameServer(FrameHandler onFrame, ConnectionHandler onConnection, int port)
    : FrameServer(std::move(onFrame), std::move(onConnection), port, Limits(), nullptr) {}

FrameServer::FrameServer(FrameHandler onFrame, ConnectionHandler onConnection, int port, Limits limits, LogSink log)
    : m_onFrame(std::move(onFrame)), m_onConnection(std::move(onConnection)), m_limits(limits), m_log(std::move(log)) {
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        m_error = std::string("eventfd: ") + std::strerror(errno);
        return;
    }
    m_listenFd = listenOnLoopback(port, kFrameBacklog, m_port, m_error);
    // Started last, since serve() uses both descriptors. After a failure above there is no thread,
    // m_error says why, and the destructor still works.
    if (m_listenFd >= 0) m_thread = std::thread([this] { serve(); });
}

// The order matters: the stop flag is set under the lock, so a waiting push either sees it or gets
// the notification; the wake ends the poll; and after the join this thread may close connections
// itself. The connection handler is still called for each one left, so whatever it uses must be
// alive until then.
FrameServer::~FrameServer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_drained.notify_all();
    wake();
    if (m_thread.joinable()) m_thread.join();
    while (!m_connectionsById.empty()) closeConnection(m_connectionsById.begin()->first);
    if (m_listenFd >= 0) ::close(m_listenFd);
    if (m_wakeFd >= 0) ::close(m_wakeFd);
}

// The length counts the header and goes high byte first, as does the id: id 13642 with a 3-byte
// body starts 00 08, then the flag, then 35 4A. A body over the bound gives an empty result, which
// cannot be mistaken for a frame, as those have at least 5 bytes.
ByteVector FrameServer::frame(uint16_t id, const ByteVector& body, uint8_t flag) {
    if (body.size() > kMaxBody) return ByteVector();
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

ByteVector FrameServer::frameOrEmpty(uint16_t id, const ByteVector& body) const {
    ByteVector bytes = frame(id, body);
    if (!bytes.empty()) return bytes;
    if (m_log)
        m_log("frame " + std::to_string(id) + " of " + std::to_string(body.size()) +
              " bytes does not fit a frame; sent with an empty body");
    // The receiver still gets a frame with the expected id, though without its data.
    return frame(id, ByteVector());
}

// Goes to the latest connection and may wait for room in its queue. Unless the limits drop
// connections over the bound, it must not be called on the server thread, which is the one that
// makes that room.
bool FrameServer::push(uint16_t id, const ByteVector& body) { return sendRaw(frameOrEmpty(id, body)); }

bool FrameServer::push(int connection, uint16_t id, const ByteVector& body) {
    const ByteVector bytes = frameOrEmpty(id, body);
    return enqueue(connection, bytes.data(), bytes.size(), true);
}

bool FrameServer::sendRaw(const ByteVector& bytes) {
    int latest = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Ids count up from 1, so the count of accepted connections is also the latest id. Before
        // the first one it is 0, which enqueue does not find. The lock is released again because
        // enqueue takes it itself.
        latest = m_connections;
    }
    return enqueue(latest, bytes.data(), bytes.size(), true);
}

// Appends the bytes if they fit. Otherwise it marks the connection for dropping, goes over the
// bound for a caller that may not wait, or sleeps until something drains and tries again. False
// means that the bytes were not queued.
bool FrameServer::enqueue(int connection, const uint8_t* data, size_t size, bool mayWait) {
    bool queued = false;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // Looked up anew on each turn, because the connection may have been closed and freed
            // during the wait.
            const auto it = m_connectionsById.find(connection);
            if (it == m_connectionsById.end() || m_stop) return false;
            Connection& c = *it->second;
            if (c.overBound || c.closeWhenSent) return false;
            // A frame larger than the bound still goes to an empty queue.
            if (c.queued == 0 || c.queued + size <= m_limits.queuedBytes) {
                c.outbox.insert(c.outbox.end(), data, data + size);
                // `queued` covers the outbox and the unsent part of `sending`. With a bound of
                // 1000 and 900 queued, a frame of 200 does not fit, while an empty queue takes a
                // frame of 1200.
                c.queued += size;
                queued = true;
                break;
            }
            if (m_limits.dropOverBound) {
                // The client does not read what it is sent: the server thread drops it.
                c.overBound = true;
                break;
            }
            if (!mayWait) {
                c.outbox.insert(c.outbox.end(), data, data + size);
                c.queued += size;
                queued = true;
                break;
            }
            // Releases the lock while asleep; flush, closeConnection and the destructor notify it.
            m_drained.wait(lock);
        }
    }
    // Needed after a refusal for being over the bound as well, since the loop does the dropping.
    wake();
    return queued;
}

// The eventfd adds up its writes, so several wakes before the loop reads it count as one, and a
// wake sent before the poll begins is not lost.
void FrameServer::wake() {
    if (m_wakeFd < 0) return;
    const uint64_t one = 1;
    (void)!::write(m_wakeFd, &one, sizeof(one));
}

// Asks the server thread to close the latest connection and waits up to five seconds for it. To be
// called from another thread: on the server thread nobody would serve the request, and the wait
// would run its full time.
void FrameServer::closeConnection() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread.joinable()) return;
    // Only the server thread closes sockets, so it never polls a closed one.
    m_closeRequested = true;
    lock.unlock();
    wake();
    lock.lock();
    m_closed.wait_for(lock, std::chrono::seconds(5), [this] { return !m_closeRequested; });
}

// Counts connections accepted so far, closed ones included; it does not go down.
int FrameServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

// Looks at the latest connection alone; older ones may be open when this is false.
bool FrameServer::connectionOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connectionsById.count(m_connections) != 0;
}

bool FrameServer::dropping(const Connection& connection) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return connection.overBound;
}

// True until the system has taken the last byte, including bytes already moved from the outbox to
// `sending`.
bool FrameServer::hasOutput(Connection& connection) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return connection.queued > 0;
}

// One round closes late connections, builds the poll set, waits, reads and writes, then closes
// what has to go and accepts last. Closing waits until the ready connections have been walked, so
// the ids gathered for the poll set stay valid during that walk.
void FrameServer::serve() {
    std::vector<pollfd> fds;
    std::vector<int> ids;
    std::vector<int> closing;
    while (!m_stop) {
        // Closed before the poll set is made: it never holds a closed socket.
        const int settleDue = closeUnsettled();
        fds.clear();
        ids.clear();
        bool accepting = std::chrono::steady_clock::now() >= m_acceptPausedUntil;
        // Full: a new connection waits in the backlog until a place is free
        // or the connection longest without a login has had its time.
        bool waitingForPlace = false;
        int placeDue = -1;
        // When the oldest connection without a login has time left, the loop sleeps until that
        // runs out; with none, until some event comes. When its time is up, accepting stays on and
        // acceptOne replaces it. Without a handshake time accepting also stays on, and acceptOne
        // refuses the newcomer.
        if (accepting && full() && m_limits.handshakeSeconds > 0) {
            int due = -1;
            if (oldestUnsettled(due) == 0 || due > 0) {
                accepting = false;
                waitingForPlace = true;
                placeDue = due;
            }
        }
        fds.push_back({m_wakeFd, POLLIN, 0});
        // A negative descriptor is skipped by poll: no accepting while paused.
        fds.push_back({accepting ? m_listenFd : -1, POLLIN, 0});
        for (const auto& entry : m_connectionsById) {
            // POLLOUT is asked for only with bytes to write: an idle socket is nearly always
            // writable and would make the poll return at once, over and over.
            const short events = static_cast<short>(POLLIN | (hasOutput(*entry.second) ? POLLOUT : 0));
            fds.push_back({entry.second->fd, events, 0});
            ids.push_back(entry.first);
        }
        int timeout = accepting ? -1 : waitingForPlace ? placeDue : kPausedPollMilliseconds;
        // The earlier of the two deadlines wins; -1 stands for no deadline.
        if (settleDue >= 0 && (timeout < 0 || settleDue < timeout)) timeout = settleDue;
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
        if (fds[0].revents & POLLIN) {
            // Resets the counter, without which the next poll would return at once.
            uint64_t count = 0;
            (void)!::read(m_wakeFd, &count, sizeof(count));
        }
        if (m_stop) break;

        closing.clear();
        for (size_t i = 0; i < ids.size(); ++i) {
            Connection& c = *m_connectionsById.at(ids[i]);
            // The wake and listen descriptors take the first two places, so connection i is at i +
            // 2.
            const short events = fds[i + 2].revents;
            bool keep = true;
            // A hang-up or error goes through the read too, where recv reports it and any last
            // bytes are still handled.
            if (events & (POLLIN | POLLHUP | POLLERR)) keep = readAvailable(c);
            // Tried without asking for POLLOUT, so replies from the read just done leave in this
            // round; a full socket simply keeps the rest.
            if (keep) keep = flush(c);
            if (!keep) closing.push_back(c.id);
        }
        // Replies a handler sent to other connections, drops and closes asked for.
        std::vector<int> dropped;
        {
            // Ids are only gathered here, as closeConnection takes this same lock and erases from
            // the map being walked.
            std::lock_guard<std::mutex> lock(m_mutex);
            for (const auto& entry : m_connectionsById) {
                const Connection& c = *entry.second;
                if (c.overBound) dropped.push_back(c.id);
                if (c.closeWhenSent && c.queued == 0) closing.push_back(c.id);
            }
        }
        for (int id : dropped) {
            if (m_log)
                m_log("game connection " + std::to_string(id) + " dropped: it leaves its replies unread (over " +
                      std::to_string(m_limits.queuedBytes) + " bytes waiting)");
            closing.push_back(id);
        }
        // An id may be listed twice; the second close finds nothing and returns.
        for (int id : closing) closeConnection(id);

        bool closeAsked = false;
        int latest = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            closeAsked = m_closeRequested;
            latest = m_connections;
        }
        if (closeAsked) {
            const auto it = m_connectionsById.find(latest);
            if (it != m_connectionsById.end()) {
                // A last attempt to write what is queued; what the socket does not take now is
                // lost with the close.
                flush(*it->second);
                closeConnection(latest);
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            // Cleared after the close, so the waiting closeConnection() returns once the
            // connection is out of the map.
            m_closeRequested = false;
            m_closed.notify_all();
        }
        // Done last because the new connection has no place in this round's poll set. One is taken
        // per round; if more wait, the next poll returns at once.
        if (fds[1].revents & POLLIN) acceptOne();
    }
}

void FrameServer::acceptOne() {
    sockaddr_in peer{};
    socklen_t peerSize = sizeof(peer);
    const int fd = ::accept4(m_listenFd, reinterpret_cast<sockaddr*>(&peer), &peerSize, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // Out of descriptors: the waiting connection stays in the backlog
            // and accepting pauses instead of spinning.
            m_acceptPausedUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPausedPollMilliseconds);
            if (m_log) m_log(std::string("game port: cannot accept (") + std::strerror(errno) + "), pausing");
        }
        return;
    }
    // With a limit of one, the newcomer replaces whoever is connected instead of being refused.
    if (m_limits.connections <= 1) {
        while (!m_connectionsById.empty()) closeConnection(m_connectionsById.begin()->first);
    } else if (full()) {
        // The state is checked again here, since connections may have closed or settled since the
        // poll set was made. The newcomer is refused if all are settled, if the oldest unsettled
        // one has time left, or if no handshake time is set.
        int due = -1;
        const int oldest = m_limits.handshakeSeconds > 0 ? oldestUnsettled(due) : 0;
        if (oldest == 0 || due > 0) {
            ::close(fd);
            if (m_log) m_log("game connection refused: " + std::to_string(m_limits.connections) + " are open");
            return;
        }
        if (m_log)
            m_log("game connection " + std::to_string(oldest) +
                  " closed: its place goes to a new connection, as it has not logged in");
        closeConnection(oldest);
    }
    // Small frames go out at once instead of being held back to be joined with later ones.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    char address[INET_ADDRSTRLEN] = {};
    if (peer.sin_family == AF_INET && ::inet_ntop(AF_INET, &peer.sin_addr, address, sizeof(address)) != nullptr)
        connection->source = address;
    connection->openedAt = std::chrono::steady_clock::now();
    connection->settleBy = connection->openedAt +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(m_limits.settleSeconds));
    int id = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Ids are not reused, so a late send to a closed connection cannot reach a newer one, and
        // 0 is free to mean none.
        id = ++m_connections;
        connection->id = id;
        m_connectionsById.emplace(id, std::move(connection));
    }
    // Called outside the lock, so the handler may use methods that take it.
    if (m_onConnection) m_onConnection(id, true);
}

bool FrameServer::full() const {
    return m_limits.connections > 1 && m_connectionsById.size() >= static_cast<size_t>(m_limits.connections);
}

// Gives the id of the connection open longest without being settled, or 0 if there is none. `due`
// is -1 for none, 0 when it may be replaced now, else the milliseconds until then: with a
// handshake time of 5 seconds and 2 gone, about 3001.
int FrameServer::oldestUnsettled(int& due) const {
    const Connection* oldest = nullptr;
    for (const auto& entry : m_connectionsById) {
        const Connection& c = *entry.second;
        if (!c.settled && (oldest == nullptr || c.openedAt < oldest->openedAt)) oldest = &c;
    }
    due = -1;
    if (oldest == nullptr) return 0;
    const auto givesWay = oldest->openedAt + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                 std::chrono::duration<double>(m_limits.handshakeSeconds));
    const auto now = std::chrono::steady_clock::now();
    // Rounded up, so the wake-up finds it due.
    due = givesWay <= now ? 0
                          : static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(givesWay - now).count()) + 1;
    return oldest->id;
}

// Closes connections that passed their login deadline and returns the milliseconds until the next
// deadline, or -1 when there is none, which serve() uses as its poll timeout.
int FrameServer::closeUnsettled() {
    if (m_limits.settleSeconds <= 0) return -1;
    const auto now = std::chrono::steady_clock::now();
    // Gathered first, because closing erases from the map under the walk.
    std::vector<int> late;
    auto next = std::chrono::steady_clock::time_point::max();
    for (const auto& entry : m_connectionsById) {
        const Connection& c = *entry.second;
        if (c.settled) continue;
        if (c.settleBy <= now) late.push_back(c.id);
        else next = std::min(next, c.settleBy);
    }
    for (int id : late) {
        if (m_log) m_log("game connection " + std::to_string(id) + " closed: no login within its time");
        closeConnection(id);
    }
    if (next == std::chrono::steady_clock::time_point::max()) return -1;
    // Rounded up, so the wake-up finds it due.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()) + 1;
}

// Reads one chunk per round, so a busy connection does not keep the others waiting; what is left
// makes the next poll return. False means that the connection is to be closed.
bool FrameServer::readAvailable(Connection& connection) {
    uint8_t chunk[65536];
    const ssize_t got = ::recv(connection.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
    // No data yet, or an interrupted call, is not the end of the connection.
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    if (got == 0) return false;
    connection.inbox.insert(connection.inbox.end(), chunk, chunk + got);
    return cutFrames(connection);
}

// Hands over each whole frame and returns the bytes used up; a cut frame at the end stays for the
// next read. With 12 bytes holding a frame of 8 and the start of one of 9, one frame is handed
// over and 8 is returned.
size_t FrameServer::cutFrames(const uint8_t* bytes, size_t size, int connection,
                              const std::function<void(const Frame& frame)>& onFrame, bool& malformed) {
    malformed = false;
    size_t offset = 0;
    while (size - offset >= 2) {
        const size_t length = (static_cast<size_t>(bytes[offset]) << 8) | bytes[offset + 1];
        // The length includes the header, so less than 5 cannot be right, and a length of 0 would
        // keep the loop in place for good.
        if (length < kHeaderSize) {
            malformed = true;
            break;
        }
        if (size - offset < length) break;
        Frame frame;
        frame.connection = connection;
        frame.flag = bytes[offset + 2];
        frame.id = static_cast<uint16_t>((bytes[offset + 3] << 8) | bytes[offset + 4]);
        frame.body.assign(bytes + offset + kHeaderSize, bytes + offset + length);
        offset += length;
        onFrame(frame);
    }
    return offset;
}

bool FrameServer::cutFrames(Connection& connection) {
    ByteVector& inbox = connection.inbox;
    Replier replier(*this, connection.id);
    bool malformed = false;
    const size_t taken = cutFrames(inbox.data(), inbox.size(), connection.id, [&](const Frame& frame) {
        // A connection over its bound is dropped after this read: the rest of
        // what it asked for is not worked out, since it would never be sent.
        if (m_onFrame && !dropping(connection)) m_onFrame(frame, replier);
    }, malformed);
    // Erased in one go after the loop, since the cutting reads straight from this buffer.
    inbox.erase(inbox.begin(), inbox.begin() + static_cast<long>(taken));
    // Frames ahead of a malformed one have already been handled; the false result then closes the
    // connection, as the start of the next frame can no longer be told.
    return !malformed;
}

// Writes until nothing is left or the socket takes no more, both of which return true; false means
// that the connection is broken.
bool FrameServer::flush(Connection& connection) {
    for (;;) {
        if (connection.sent == connection.sending.size()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (connection.outbox.empty()) return true;
            connection.sending.clear();
            // Swapping lets other threads go on filling the outbox while `sending`, which only the
            // server thread touches, is written without the lock.
            connection.sending.swap(connection.outbox);
            connection.sent = 0;
        }
        // Written outside the lock; the socket never blocks.
        const ssize_t sent = ::send(connection.fd, connection.sending.data() + connection.sent,
                                    connection.sending.size() - connection.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && errno == EINTR) continue;
        // The rest stays in `sending`, and the loop asks for POLLOUT until it is gone.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (sent <= 0) return false;
        connection.sent += static_cast<size_t>(sent);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Lowered only by what the system took, so a partial write frees just that much room:
            // 300 of 1000 bytes leaves 700 queued.
            connection.queued -= static_cast<size_t>(sent);
        }
        m_drained.notify_all();
    }
}

// Takes the connection out of the map under the lock, then closes it and tells the handler
// outside. References to the connection are invalid afterwards. An unknown id is ignored.
void FrameServer::closeConnection(int id) {
    std::unique_ptr<Connection> gone;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_connectionsById.find(id);
        if (it == m_connectionsById.end()) return;
        gone = std::move(it->second);
        m_connectionsById.erase(it);
    }
    // A push waiting for room on this connection wakes, no longer finds it and returns false.
    m_drained.notify_all();
    ::shutdown(gone->fd, SHUT_RDWR);
    ::close(gone->fd);
    if (m_onConnection) m_onConnection(id, false);
}

}  // namespace peernet
