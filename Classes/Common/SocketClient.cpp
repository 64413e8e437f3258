#include "Common/SocketClient.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "CCScheduler.h"
#include "Common/SocketCallback.h"
#include "Common/SocketClientHeartbeat.h"
#include "Common/SocketFrameReader.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "Common/SocketResponsesHandled.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"

using engine::CCLog;

namespace {

/// Responses handed over or dropped by every client (socketResponsesHandled).
std::atomic<unsigned long long> g_responsesHandled{0};

}  // namespace

unsigned long long socketResponsesHandled() { return g_responsesHandled.load(std::memory_order_acquire); }

namespace {

/// Receive time-out: how often a waiting receive re-tests the quit and
/// connection flags.
constexpr int kReceiveTimeoutSeconds = 1;
/// How often a connect in progress re-tests the quit flag.
constexpr int kConnectPollMilliseconds = 100;
constexpr size_t kMacAddressBytes = 6;
constexpr size_t kMacTextSize = 32;

/// The interface getMacAddress reads; empty for the default choice.
std::string& macInterfaceName() {
    static std::string name;
    return name;
}

/// True when the buffer holds exactly one frame whose length field is right.
bool holdsOneFrame(const SerBuffer& buffer) {
    const size_t size = buffer.m_vecData.size();
    if (size < SocketFrameReader::kMinFrameLength || size > SerBuffer::kMaxLength) return false;
    const size_t length = (static_cast<size_t>(buffer.m_vecData[0]) << 8) | buffer.m_vecData[1];
    return length == size;
}

uint16_t frameId(const SerBuffer& buffer) {
    if (buffer.m_vecData.size() < SocketFrameReader::kMinFrameLength) return 0;
    return static_cast<uint16_t>((buffer.m_vecData[3] << 8) | buffer.m_vecData[4]);
}

bool isTimeout(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

std::atomic<SocketClient::Resolver> s_resolver{nullptr};
std::atomic<size_t> s_maxQueuedResponses{SocketClient::kMaxQueuedResponses};
std::atomic<size_t> s_maxQueuedResponseBytes{SocketClient::kMaxQueuedResponseBytes};

}  // namespace

/// One host-name lookup, shared by the send thread and the helper thread that
/// runs the resolver. Whoever comes last frees an unused answer: the helper
/// when the send thread has given up, the send thread otherwise.
struct SocketClient::PendingLookup {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool abandoned = false;
    int status = EAI_FAIL;
    addrinfo* result = nullptr;

    /// Wakes the send thread waiting for this lookup to re-test its flags.
    void wake() {
        { std::lock_guard<std::mutex> lock(mutex); }
        answered.notify_all();
    }
};

SocketClient* SocketClient::s_pInstance = nullptr;
engine::CCScheduler* SocketClient::s_pScheduler = nullptr;
SocketClient::HeartbeatFactory SocketClient::s_heartbeatFactory = nullptr;

// ---------------------------------------------------------------------------
// Life cycle

SocketClient* SocketClient::getInstance() {
    if (s_pInstance == nullptr) {
        s_pInstance = new SocketClient();
        // Made once the singleton is known, so the heartbeat may reach it.
        if (s_heartbeatFactory) s_pInstance->m_pHeartbeat = s_heartbeatFactory();
    }
    return s_pInstance;
}

bool SocketClient::isAlive() { return s_pInstance != nullptr; }

void SocketClient::setScheduler(engine::CCScheduler* scheduler) {
    if (scheduler) scheduler->retain();
    if (s_pScheduler) s_pScheduler->release();
    s_pScheduler = scheduler;
}

void SocketClient::setHeartbeatFactory(HeartbeatFactory factory) { s_heartbeatFactory = factory; }

SocketClient::HeartbeatFactory SocketClient::heartbeatFactory() { return s_heartbeatFactory; }

void SocketClient::setResolver(Resolver resolver) { s_resolver = resolver; }

void SocketClient::setResponseQueueLimits(size_t maxResponses, size_t maxBytes) {
    s_maxQueuedResponses = maxResponses ? maxResponses : kMaxQueuedResponses;
    s_maxQueuedResponseBytes = maxBytes ? maxBytes : kMaxQueuedResponseBytes;
}

SocketClient::SocketClient() {
    m_pCallbacks = new engine::CCArray();
    m_awaitedReplies.reserve(kMaxAwaitedReplies);
    m_pScheduler = s_pScheduler;
    if (m_pScheduler) {
        m_pScheduler->retain();
        // Runs every frame; while no response waits it only tests one flag.
        m_pScheduler->scheduleSelector(static_cast<engine::ScheduleSelector>(&SocketClient::dispatchResponseCallbacks),
                                       this, 0.0f, false);
    } else {
        CCLog("SocketClient: no scheduler; replies will not be delivered");
    }
}

SocketClient::~SocketClient() {
    stopThreads();
    dropRequests();
    dropResponses();
    if (m_pCallbacks) m_pCallbacks->release();
    if (m_pScheduler) m_pScheduler->release();
}

void SocketClient::destroyInstance() {
    SocketClient* client = s_pInstance;
    if (client == nullptr) return;
    if (client->m_pScheduler) {
        client->m_pScheduler->unscheduleSelector(
            static_cast<engine::ScheduleSelector>(&SocketClient::dispatchResponseCallbacks), client);
    }
    client->stopThreads();
    // The heartbeat goes while the client is still alive, so it can unregister;
    // stopped first, as its timer on the scheduler holds it too.
    if (client->m_pHeartbeat) {
        client->m_pHeartbeat->stop();
        client->m_pHeartbeat->release();
        client->m_pHeartbeat = nullptr;
    }
    s_pInstance = nullptr;
    client->release();
}

void SocketClient::stopThreads() {
    m_quit = true;
    m_connected = false;
    {
        std::lock_guard<std::mutex> lock(m_socketMutex);
        if (m_socket >= 0) ::shutdown(m_socket, SHUT_RDWR);
    }
    wakeSendThread();
    if (m_sendThread.joinable()) m_sendThread.join();
}

void SocketClient::wakeSendThread() {
    // Taking the lock orders the flag changes before the waiter's next test.
    std::shared_ptr<PendingLookup> lookup;
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        lookup = m_lookup;
    }
    m_wake.notify_all();
    if (lookup) lookup->wake();
}

void SocketClient::dropRequests() {
    std::deque<SocketRequest*> dropped;
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        dropped.swap(m_requests);
        settleAwaitedReplies();
    }
    for (SocketRequest* request : dropped) request->release();
}

void SocketClient::dropResponses() {
    std::deque<SocketResponse*> dropped;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        dropped.swap(m_responses);
        m_responseBytes = 0;
        m_responsesWaiting = false;
    }
    g_responsesHandled.fetch_add(dropped.size(), std::memory_order_release);
    for (SocketResponse* response : dropped) response->release();
}

// ---------------------------------------------------------------------------
// Main-thread interface

void SocketClient::setServerIP(const char* host) {
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_host = host ? host : "";
    }
    m_wake.notify_all();
}

void SocketClient::setServerPort(int port) {
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_port = port;
    }
    m_wake.notify_all();
}

void SocketClient::Send(SocketRequest* request) {
    if (request == nullptr) return;
    SerBuffer* data = request->getData();
    if (data->writeFailed() || !holdsOneFrame(*data)) {
        CCLog("SocketClient: dropped request %u: its buffer does not hold one whole frame",
              static_cast<unsigned>(frameId(*data)));
        return;
    }
    // A request naming its own id as its reply, which nobody listens for, is
    // a notice: the game server may answer it or not, and nothing waits.
    const bool awaited = request->getReplyId() != 0 &&
                         (request->getReplyId() != frameId(*data) || hasRegistration(request->getReplyId()));
    request->retain();
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        if (m_sendThreadActive) {
            // The running thread either sends it or, if its connection ends
            // first, drops it with the rest of the queue.
            m_requests.push_back(request);
            ++m_requestsQueued;
            if (awaited) awaitReply(request->getReplyId());
            m_wake.notify_all();
            return;
        }
    }
    // No thread takes requests. Once the old one is joined nothing else
    // touches the queue, so the new thread starts with this request in it.
    if (m_sendThread.joinable()) m_sendThread.join();
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_requests.push_back(request);
        ++m_requestsQueued;
        if (awaited) awaitReply(request->getReplyId());
    }
    if (!lazyInitThreadSemphore()) {
        CCLog("SocketClient: dropped request %u: the send thread cannot start",
              static_cast<unsigned>(frameId(*data)));
        dropRequests();
    }
}

bool SocketClient::lazyInitThreadSemphore() {
    if (m_sendThreadActive) return true;
    // A send thread that has begun to end is joined first: it empties the
    // queues on its way out, and the new one must not share the old socket.
    if (m_sendThread.joinable()) m_sendThread.join();
    m_quit = false;
    m_sendThreadActive = true;
    try {
        m_sendThread = std::thread(&SocketClient::sendThreadMain, this);
    } catch (const std::system_error& error) {
        CCLog("SocketClient: cannot start the send thread: %s", error.what());
        m_sendThreadActive = false;
        return false;
    }
    return true;
}

void SocketClient::registerResponseObject(int proto, engine::NodeDataSelector handler, engine::CCObject* owner) {
    for (engine::CCObject* object : *m_pCallbacks) {
        auto* callback = static_cast<SocketCallback*>(object);
        if (callback->getProto() == proto && callback->getOwner() == owner) return;
    }
    auto* callback = new SocketCallback(proto, handler, owner);
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        m_pCallbacks->addObject(callback);
    }
    callback->release();
}

void SocketClient::unregisterResponseObject(int proto, engine::CCObject* owner) {
    SocketCallback* found = nullptr;
    for (engine::CCObject* object : *m_pCallbacks) {
        auto* callback = static_cast<SocketCallback*>(object);
        if (callback->getProto() == proto && callback->getOwner() == owner) {
            found = callback;
            break;
        }
    }
    if (found == nullptr) return;
    std::deque<SocketResponse*> purged;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        std::deque<SocketResponse*> kept;
        for (SocketResponse* response : m_responses) {
            SocketRequest* record = response->getRequest();
            const bool match = record->getReplyId() == proto && record->getOwner() == owner;
            if (match) m_responseBytes -= response->getData()->m_vecData.size();
            (match ? purged : kept).push_back(response);
        }
        m_responses.swap(kept);
        m_responsesWaiting = !m_responses.empty();
        m_pCallbacks->removeObject(found);
    }
    g_responsesHandled.fetch_add(purged.size(), std::memory_order_release);
    for (SocketResponse* response : purged) response->release();
}

void SocketClient::removeAllResponseObjects() {
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        m_pCallbacks->removeAllObjects();
    }
    // Without registrations no owner would unregister, so none may stay queued.
    dropResponses();
}

unsigned int SocketClient::getServerTime() const { return m_pHeartbeat ? m_pHeartbeat->getServerTime() : 0; }

void SocketClient::closeConnection() { stopThreads(); }

size_t SocketClient::getPendingResponseCount() {
    std::lock_guard<std::mutex> lock(m_responseMutex);
    return m_responses.size();
}

size_t SocketClient::getPendingResponseBytes() {
    std::lock_guard<std::mutex> lock(m_responseMutex);
    return m_responseBytes;
}

void SocketClient::dispatchResponseCallbacks(float) {
    if (!m_responsesWaiting.load(std::memory_order_acquire)) return;
    SocketResponse* response = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        if (!m_responses.empty()) {
            response = m_responses.front();
            m_responses.pop_front();
            m_responseBytes -= response->getData()->m_vecData.size();
        }
        m_responsesWaiting = !m_responses.empty();
    }
    if (response == nullptr) return;
    // A handler may destroy the client (a login reply does); stay alive until
    // this step is over.
    retain();
    SocketRequest* record = response->getRequest();
    engine::CCObject* owner = record->getOwner();
    engine::NodeDataSelector handler = record->getHandler();
    if (owner && handler) (owner->*handler)(nullptr, response);
    response->release();
    g_responsesHandled.fetch_add(1, std::memory_order_release);
    release();
}

// ---------------------------------------------------------------------------
// Traffic

std::vector<uint16_t> SocketClient::awaitedReplyIds() {
    std::lock_guard<std::mutex> lock(m_requestMutex);
    return m_awaitedReplies;
}

SocketClient::Traffic SocketClient::getTraffic() {
    Traffic traffic;
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        traffic.requests = m_requestsAwaitingReplies;
        traffic.sent = m_requestsQueued;
        traffic.settled = m_requestsSettled;
        traffic.received = m_framesReceived;
    }
    std::lock_guard<std::mutex> lock(m_responseMutex);
    traffic.undelivered = m_responses.size();
    return traffic;
}

bool SocketClient::hasRegistration(uint16_t id) {
    std::lock_guard<std::mutex> lock(m_responseMutex);
    for (engine::CCObject* object : *m_pCallbacks)
        if (static_cast<SocketCallback*>(object)->getProto() == id) return true;
    return false;
}

void SocketClient::awaitReply(uint16_t replyId) {
    if (m_awaitedReplies.size() >= kMaxAwaitedReplies) {
        m_awaitedReplies.erase(m_awaitedReplies.begin());
        ++m_requestsSettled;
    }
    m_awaitedReplies.push_back(replyId);
    ++m_requestsAwaitingReplies;
}

void SocketClient::settleAnsweredInPlace(uint16_t replyId) {
    std::lock_guard<std::mutex> lock(m_requestMutex);
    settleOldest(replyId);
}

bool SocketClient::settleOldest(uint16_t replyId) {
    for (auto awaited = m_awaitedReplies.begin(); awaited != m_awaitedReplies.end(); ++awaited) {
        if (*awaited != replyId) continue;
        m_awaitedReplies.erase(awaited);
        ++m_requestsSettled;
        return true;
    }
    return false;
}

void SocketClient::settleAwaitedReplies() {
    m_requestsSettled += m_awaitedReplies.size();
    m_awaitedReplies.clear();
}

void SocketClient::noteReceived(uint16_t id) {
    std::lock_guard<std::mutex> lock(m_requestMutex);
    ++m_framesReceived;
    settleOldest(id);
}

// ---------------------------------------------------------------------------
// Send thread

void SocketClient::sendThreadMain() {
    std::string host;
    int port = 0;
    {
        std::unique_lock<std::mutex> lock(m_requestMutex);
        // Both halves of the address must be in: callers set the host and the
        // port one after the other, and this thread may wake in between.
        m_wake.wait(lock, [this] { return m_quit || (!m_host.empty() && m_port > 0 && m_port <= 0xFFFF); });
        host = m_host;
        port = m_port;
    }
    const int fd = m_quit ? -1 : connectToServer(host, port);
    if (fd >= 0) {
        {
            std::lock_guard<std::mutex> lock(m_socketMutex);
            m_socket = fd;
        }
        m_connected = true;
        bool receiving = true;
        try {
            m_receiveThread = std::thread(&SocketClient::receiveThreadMain, this, fd);
        } catch (const std::system_error& error) {
            CCLog("SocketClient: cannot start the receive thread: %s", error.what());
            receiving = false;
            m_connected = false;
        }
        if (receiving) writeConnectionFrame(fd);
        while (receiving) {
            SocketRequest* request = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_requestMutex);
                m_wake.wait(lock, [this] { return m_quit || !m_connected || !m_requests.empty(); });
                if (m_quit || !m_connected) break;
                request = m_requests.front();
                m_requests.pop_front();
            }
            writeFrame(fd, request);
            request->release();
        }
        m_connected = false;
        {
            std::lock_guard<std::mutex> lock(m_socketMutex);
            ::shutdown(fd, SHUT_RDWR);
        }
        if (m_receiveThread.joinable()) m_receiveThread.join();
        {
            std::lock_guard<std::mutex> lock(m_socketMutex);
            ::close(fd);
            m_socket = -1;
        }
    }
    // Under the request lock: a request queued before this point belongs to
    // the connection that ended and is dropped here; one queued after it
    // starts a new thread, which first joins this one.
    std::deque<SocketRequest*> dropped;
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_sendThreadActive = false;
        dropped.swap(m_requests);
        // No reply of the ended connection comes any more.
        settleAwaitedReplies();
    }
    for (SocketRequest* request : dropped) request->release();
    dropResponses();
    ++m_sendThreadEnds;
}

int SocketClient::connectToServer(const std::string& host, int port) {
    addrinfo* found = nullptr;
    if (!resolve(host, port, &found)) return -1;
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        CCLog("SocketClient: cannot create a socket: %s", std::strerror(errno));
        ::freeaddrinfo(found);
        return -1;
    }
    timeval timeout{kReceiveTimeoutSeconds, 0};
    const int on = 1;
    bool ok = ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) == 0;
    // Frames are small and written whole; waiting to coalesce them only adds latency.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    int error = 0;
    if (ok && ::connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
        // Connect without blocking, so a quit request is noticed while waiting.
        if (errno != EINPROGRESS) {
            error = errno;
            ok = false;
        }
        while (ok) {
            pollfd watch{fd, POLLOUT, 0};
            const int ready = ::poll(&watch, 1, kConnectPollMilliseconds);
            if (m_quit) {
                ok = false;
                break;
            }
            if (ready < 0 && errno != EINTR) {
                error = errno;
                ok = false;
            } else if (ready > 0) {
                socklen_t length = sizeof(error);
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                ok = error == 0;
                break;
            }
        }
    }
    ::freeaddrinfo(found);
    if (ok) ok = ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0;
    if (!ok) {
        if (!m_quit) CCLog("SocketClient: cannot connect to %s:%d: %s", host.c_str(), port, std::strerror(error));
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SocketClient::resolve(const std::string& host, int port, addrinfo** found) {
    auto lookup = std::make_shared<PendingLookup>();
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_lookup = lookup;
    }
    const Resolver resolver = s_resolver.load();
    try {
        // The helper owns copies of everything it reads: the client may be
        // gone by the time an abandoned lookup returns.
        std::thread([lookup, resolver, host, service = std::to_string(port)] {
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* result = nullptr;
            const int status = resolver ? resolver(host.c_str(), service.c_str(), &hints, &result)
                                        : ::getaddrinfo(host.c_str(), service.c_str(), &hints, &result);
            bool unused = false;
            {
                std::lock_guard<std::mutex> lock(lookup->mutex);
                lookup->done = true;
                lookup->status = status;
                unused = lookup->abandoned;
                if (!unused) lookup->result = result;
            }
            lookup->answered.notify_all();
            if (unused && result) ::freeaddrinfo(result);
        }).detach();
    } catch (const std::system_error& error) {
        CCLog("SocketClient: cannot start the host-name lookup: %s", error.what());
        lookup->done = true;
    }
    bool answered = false;
    {
        std::unique_lock<std::mutex> lock(lookup->mutex);
        lookup->answered.wait(lock, [&] { return lookup->done || m_quit; });
        answered = lookup->done;
        if (!answered) lookup->abandoned = true;
        *found = lookup->result;
        lookup->result = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_requestMutex);
        m_lookup.reset();
    }
    if (!answered) return false;
    if (lookup->status != 0 || *found == nullptr) {
        CCLog("SocketClient: cannot resolve %s: %s", host.c_str(), ::gai_strerror(lookup->status));
        if (*found) ::freeaddrinfo(*found);
        *found = nullptr;
        return false;
    }
    return true;
}

void SocketClient::writeConnectionFrame(int fd) {
    if (m_pHeartbeat == nullptr) return;
    SocketRequest* first = m_pHeartbeat->onConnectionMade();
    if (first == nullptr) return;
    const SerBuffer& data = *first->getData();
    if (data.writeFailed() || !holdsOneFrame(data)) {
        CCLog("SocketClient: dropped the heartbeat's connection frame %u: its buffer does not hold one whole frame",
              static_cast<unsigned>(frameId(data)));
    } else {
        writeFrame(fd, first);
    }
    first->release();
}

void SocketClient::writeFrame(int fd, SocketRequest* request) {
    const std::vector<uint8_t>& bytes = request->getData()->m_vecData;
    size_t offset = 0;
    while (offset < bytes.size()) {
        const ssize_t sent = ::send(fd, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        // The rest of this request is abandoned; a broken connection is
        // noticed by the receive thread.
        if (sent <= 0) return;
        offset += static_cast<size_t>(sent);
    }
}

// ---------------------------------------------------------------------------
// Receive thread

void SocketClient::receiveThreadMain(int fd) {
    SocketFrameReader reader;
    uint8_t area[SocketFrameReader::kChunkSize];
    while (m_connected && !m_quit) {
        const ssize_t got = ::recv(fd, area, reader.wanted(), 0);
        if (got < 0 && isTimeout(errno)) continue;
        if (got <= 0) break;
        reader.feed(area, static_cast<uint32_t>(got));
        if (reader.state() == SocketFrameReader::State::BadLength) {
            CCLog("SocketClient: frame length %u is below the header size; closing the connection",
                  static_cast<unsigned>(reader.frameLength()));
            break;
        }
        if (reader.state() == SocketFrameReader::State::FrameReady) {
            if (!routeFrame(reader)) {
                CCLog("SocketClient: more than %zu replies or %zu bytes wait for delivery; closing the connection",
                      s_maxQueuedResponses.load(), s_maxQueuedResponseBytes.load());
                break;
            }
            // Counted once its responses are queued: a caller that sees the
            // reply settled also sees them waiting (or delivered).
            noteReceived(reader.messageId());
            reader.next();
        }
    }
    m_connected = false;
    ::shutdown(fd, SHUT_RDWR);
    wakeSendThread();
}

bool SocketClient::routeFrame(const SocketFrameReader& reader) {
    const uint16_t id = reader.messageId();
    std::lock_guard<std::mutex> lock(m_responseMutex);
    size_t routes = 0;
    for (engine::CCObject* object : *m_pCallbacks) {
        if (static_cast<SocketCallback*>(object)->getProto() == id) ++routes;
    }
    // Checked before anything is made: a flood must not cost memory first.
    // Each response's buffer holds the u16 payload length, then the payload.
    const size_t bytes = routes * (2u + static_cast<size_t>(reader.payloadSize()));
    if (m_responses.size() + routes > s_maxQueuedResponses.load() ||
        m_responseBytes + bytes > s_maxQueuedResponseBytes.load()) {
        return false;
    }
    for (engine::CCObject* object : *m_pCallbacks) {
        auto* callback = static_cast<SocketCallback*>(object);
        if (callback->getProto() != id) continue;
        auto* record = new SocketRequest();
        record->setReplyId(id);
        record->setOwner(callback->getOwner());
        record->setHandler(callback->getFunc());
        auto* response = new SocketResponse(record);
        record->release();
        // The payload length, then the flag, the id and the body.
        response->getData()->Write(reader.payload(), reader.payloadSize());
        m_responseBytes += response->getData()->m_vecData.size();
        m_responses.push_back(response);
    }
    if (!m_responses.empty()) m_responsesWaiting.store(true, std::memory_order_release);
    return true;
}

// ---------------------------------------------------------------------------
// Hardware address

void SocketClient::setMacAddressInterface(const char* name) { macInterfaceName() = name ? name : ""; }

char* SocketClient::getMacAddress() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        CCLog("Error: sysctl, take 1/n");
        return nullptr;
    }
    const std::string& wanted = macInterfaceName();
    bool interfaceSeen = false;
    const uint8_t* address = nullptr;
    for (ifaddrs* entry = list; entry != nullptr && address == nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr) continue;
        if (wanted.empty() ? (entry->ifa_flags & IFF_LOOPBACK) != 0 : wanted != entry->ifa_name) continue;
        interfaceSeen = true;
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen == kMacAddressBytes) address = link->sll_addr;
    }
    char* text = nullptr;
    if (address == nullptr) {
        CCLog(interfaceSeen ? "Error: sysctl, take 2" : "Error: if_nametoindex error/n");
    } else if ((text = static_cast<char*>(std::calloc(kMacTextSize, 1))) == nullptr) {
        CCLog("Could not allocate memory. error!/n");
    } else {
        std::snprintf(text, kMacTextSize, "%02x%02x%02x%02x%02x%02x", address[0], address[1], address[2], address[3],
                      address[4], address[5]);
    }
    ::freeifaddrs(list);
    return text;
}
