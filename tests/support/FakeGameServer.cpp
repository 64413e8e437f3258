/*
 * Plays the game server for client tests: it answers requests from a script, pushes frames on
 * demand and records what arrives. A peernet::FrameServer does the network work and calls back
 * into onFrame() and onConnection(), which update the state under m_mutex and signal m_changed.
 * The waiting methods sleep on that signal, so a test can wait for an event instead of a fixed
 * time.
 */
#include "support/FakeGameServer.h"

#include <algorithm>
#include <utility>

namespace testsupport {

FakeGameServer::FakeGameServer()
    : m_server(std::make_unique<peernet::FrameServer>(
          [this](const peernet::Frame& frame, peernet::FrameServer::Replier& replier) { onFrame(frame, replier); },
          [this](int connection, bool open) { onConnection(connection, open); })) {}

// The server goes first, while the script, mutex and records its callbacks use still exist.
FakeGameServer::~FakeGameServer() { m_server.reset(); }

ByteVector FakeGameServer::frame(uint16_t id, const ByteVector& body, uint8_t flag) {
    return peernet::FrameServer::frame(id, body, flag);
}

void FakeGameServer::answer(uint16_t requestId, uint16_t replyId, BodyBuilder builder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second answer for the same request id replaces the first.
    m_script[requestId] = Script{replyId, std::move(builder)};
}

void FakeGameServer::answer(uint16_t requestId, uint16_t replyId, ByteVector body) {
    answer(requestId, replyId, [body = std::move(body)](const ByteVector&) { return body; });
}

bool FakeGameServer::push(uint16_t id, const ByteVector& body) { return m_server->push(id, body); }

// Sends one frame in pieces to exercise reassembly in the client. With 10 bytes and pieces {3, 4}
// it sends 3, pauses, sends 4, pauses, then sends the last 3. Stops with false at the first failed
// send.
bool FakeGameServer::pushSplit(uint16_t id, const ByteVector& body, const std::vector<size_t>& pieces,
                               std::chrono::milliseconds pause) {
    const ByteVector bytes = frame(id, body);
    size_t offset = 0;
    for (size_t piece : pieces) {
        // Caps a piece that asks for more than is left, so the offset never passes the end.
        const size_t count = std::min(piece, bytes.size() - offset);
        if (!m_server->sendRaw(ByteVector(bytes.begin() + static_cast<long>(offset),
                                          bytes.begin() + static_cast<long>(offset + count)))) {
            return false;
        }
        offset += count;
        std::this_thread::sleep_for(pause);
    }
    if (offset == bytes.size()) return true;
    return m_server->sendRaw(ByteVector(bytes.begin() + static_cast<long>(offset), bytes.end()));
}

bool FakeGameServer::sendRaw(const ByteVector& bytes) { return m_server->sendRaw(bytes); }

void FakeGameServer::closeConnection() { m_server->closeConnection(); }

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
    return m_open;
}

// The predicate runs with m_mutex held, so it must read the members directly: received() or
// connectionCount() would lock the same mutex again. On a timeout the result is the predicate's
// last value.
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
    return waitUntil([&] { return !m_open; }, timeout);
}

void FakeGameServer::onFrame(const peernet::Frame& frame, peernet::FrameServer::Replier& replier) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto script = m_script.find(frame.id);
    // The builder also runs under m_mutex and must not call this object's locking methods. A
    // request without a script gets no reply but is still recorded.
    if (script != m_script.end()) replier.send(script->second.replyId, script->second.builder(frame.body));
    // Recorded after the reply went out, so a test that sees the frame knows its answer was sent.
    m_received.push_back(ReceivedFrame{frame.connection, frame.id, frame.body});
    m_changed.notify_all();
}

void FakeGameServer::onConnection(int connection, bool open) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = open;
    // Keeps the highest connection number seen, so the close of connection 2 leaves the count at
    // 2.
    m_connections = std::max(m_connections, connection);
    m_changed.notify_all();
}

}  // namespace testsupport
