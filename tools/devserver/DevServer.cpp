/*
 * Runs the game port, the two HTTP ports and the pushes. Frames go to m_game and HTTP requests to
 * m_routes, both working on the one m_state. Pushes have two drivers, chosen in start(): normally
 * two threads wake on their own intervals and push through m_frames, while with the clock by beats
 * neither thread exists and the frame handler sends everything through the replier. m_stopMutex,
 * m_stopping and m_stopChanged end the threads.
 */
#include "DevServer.h"

#include "SystemClock.h"

#include <algorithm>

namespace devserver {
namespace {

/// A few clients at once (a developer's, a script's, a second login); a
/// client that leaves a megabyte of replies unread is dropped, and one that
/// has not logged in within its time is closed. Sockets that do not log in
/// cannot keep a client that does out: with every place taken, the one
/// longest without a login gives its place to a new connection once it has
/// had `handshakeSeconds`; and logged-in players hold at most
/// GameService::kPlayersAtOnce places, so the rest stay for logins.
peernet::FrameServer::Limits gameLimits(double loginSeconds, double handshakeSeconds) {
    peernet::FrameServer::Limits limits;
    limits.connections = 32;
    limits.handshakeSeconds = handshakeSeconds;
    limits.queuedBytes = size_t{1} << 20;
    limits.dropOverBound = true;
    limits.repliesAtOnce = false;
    limits.settleSeconds = loginSeconds;
    return limits;
}

/// The client's heartbeat.
constexpr uint16_t kBeatId = 10013;

}  // namespace

DevServer::DevServer(World world, Salts salts, LogSink log)
    : m_log(std::move(log)), m_state(std::move(world), std::move(salts)), m_game(m_state, m_log) {}

DevServer::~DevServer() { stop(); }

// Also runs when start() fails half way and again from the destructor, so each step copes with a
// thread that was never started or a server already gone.
void DevServer::stop() {
    {
        // The flag changes under the mutex the loops wait with; otherwise a loop that had just
        // tested it could miss the notification and sleep on for a whole interval.
        std::lock_guard<std::mutex> lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopChanged.notify_all();
    // Both loops use m_frames, so they are joined before it is reset.
    if (m_broadcaster.joinable()) m_broadcaster.join();
    if (m_pushTicker.joinable()) m_pushTicker.join();
    m_activation.reset();
    m_http.reset();
    m_frames.reset();
    if (m_clockByBeats) holdWorldClock(false);
}

bool DevServer::start(std::string& error, int gamePort, int httpPort, int activationPort) {
    m_frames = std::make_unique<peernet::FrameServer>(
        [this](const peernet::Frame& frame, peernet::FrameServer::Replier& replier) {
            if (m_clockByBeats) {
                // A payment credited since comes ahead of the answer (no timed loop sends it).
                std::vector<std::pair<int, Broadcast>> paid;
                m_game.takePaymentPushes(paid);
                for (const auto& push : paid) replier.sendTo(push.first, push.second.id, push.second.body);
                // The beat runs before onFrame(), so the heartbeat is answered with the clock
                // already moved on and after the pushes of those seconds.
                if (frame.id == kBeatId) beat(replier);
            }
            m_game.onFrame(frame, replier);
        },
        [this](int connection, bool open) { m_game.onConnection(connection, open); }, gamePort, gameLimits(m_loginSeconds, m_handshakeSeconds),
        m_log);
    if (!m_frames->listening()) {
        error = "game port: " + m_frames->error();
        stop();
        return false;
    }
    // The routes take the game port's real number, known only once the frame server listens (a
    // requested port 0 becomes a free one). They must exist before either HTTP server, whose
    // handlers use m_routes.
    m_routes = std::make_unique<HttpRoutes>(m_state, m_game, m_frames->port(), m_log, m_explorerKey);
    m_http = std::make_unique<peernet::HttpServer>(
        [this](const peernet::HttpRequest& request) { return m_routes->answer(request); }, httpPort);
    if (!m_http->listening()) {
        error = "HTTP port: " + m_http->error();
        stop();
        return false;
    }
    m_activation = std::make_unique<peernet::HttpServer>(
        [this](const peernet::HttpRequest& request) { return m_routes->answerActivation(request); }, activationPort);
    if (!m_activation->listening()) {
        error = "activation port: " + m_activation->error();
        stop();
        return false;
    }
    if (m_clockByBeats) {
        holdWorldClock(true);
        return true;
    }
    m_broadcaster = std::thread([this] { broadcastLoop(); });
    m_pushTicker = std::thread([this] { timedPushLoop(); });
    return true;
}

void DevServer::beat(peernet::FrameServer::Replier& replier) {
    // At least 1, since the interval divides below.
    const uint32_t interval = static_cast<uint32_t>(std::max(1, m_state.world().broadcastInterval));
    for (uint32_t second = 0; second < kBeatSeconds; ++second) {
        advanceWorldClock(1);
        ++m_beatenSeconds;
        std::vector<std::pair<int, Broadcast>> pushes;
        // m_beatenSeconds runs on from beat to beat, so the interval need not divide the beat:
        // with an interval of 4, the first beat of 10 seconds broadcasts at 4 and 8, the second at
        // 12, 16 and 20.
        if (m_beatenSeconds % interval == 0) {
            Broadcast broadcast;
            std::vector<int> connections;
            if (m_game.nextBroadcast(broadcast, connections)) {
                for (int connection : connections) pushes.emplace_back(connection, broadcast);
                m_log("tcp push " + std::to_string(broadcast.id));
            }
        }
        m_game.timedPushes(pushes);
        m_game.speakerPushes(pushes);
        // Sent within the loop, so the pushes of one second leave before the clock moves to the
        // next.
        for (const auto& push : pushes) replier.sendTo(push.first, push.second.id, push.second.body);
    }
}

// Empty until start() has built the routes.
std::vector<std::string> DevServer::sdkPayRecords() {
    return m_routes ? m_routes->sdk().payRecords() : std::vector<std::string>{};
}

std::vector<TextGatewayService::Message> DevServer::textMessages() {
    return m_routes ? m_routes->textGateway().sent() : std::vector<TextGatewayService::Message>{};
}

std::vector<std::pair<std::string, std::string>> DevServer::recorded() {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    return m_state.recorded;
}

void DevServer::broadcastLoop() {
    const auto interval = std::chrono::seconds(m_state.world().broadcastInterval);
    std::unique_lock<std::mutex> lock(m_stopMutex);
    while (!m_stopChanged.wait_for(lock, interval, [this] { return m_stopping; })) {
        // Released while the broadcast is sent, so stop() can set its flag meanwhile; wait_for()
        // needs it held again at the end of the round.
        lock.unlock();
        Broadcast broadcast;
        std::vector<int> connections;
        if (m_game.nextBroadcast(broadcast, connections)) {
            for (int connection : connections) m_frames->push(connection, broadcast.id, broadcast.body);
            m_log("tcp push " + std::to_string(broadcast.id));
        }
        lock.lock();
    }
}

void DevServer::timedPushLoop() {
    std::unique_lock<std::mutex> lock(m_stopMutex);
    // The wait is a second long and the work comes on top, so rounds are slightly more than a
    // second apart.
    while (!m_stopChanged.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopping; })) {
        lock.unlock();
        std::vector<std::pair<int, Broadcast>> pushes;
        m_game.timedPushes(pushes);
        m_game.speakerPushes(pushes);
        for (const auto& push : pushes) m_frames->push(push.first, push.second.id, push.second.body);
        lock.lock();
    }
}

}  // namespace devserver
