#pragma once

// The dev server in one object: the game port, the HTTP port and the
// activation port, all on 127.0.0.1, and the thread that sends the data's
// broadcasts while a role is in the game. Stopping is the destructor.

#include "GameService.h"
#include "HttpRoutes.h"
#include "WorldState.h"
#include "net/FrameServer.h"
#include "net/HttpServer.h"

#include <condition_variable>
#include <memory>
#include <thread>

namespace devserver {

class DevServer {
public:
    /// Takes the checked world; `log` is called from the server threads.
    DevServer(World world, Salts salts, LogSink log);
    /// Stops the broadcasts and closes every port.
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    /// Binds the three ports (0: free ones) and starts serving; false with a
    /// message when a port cannot be bound (nothing then stays open).
    bool start(std::string& error, int gamePort = 0, int httpPort = 0, int activationPort = 0);

    /// Seconds a game connection has to log in before it is closed; set
    /// before start().
    void setLoginSeconds(double seconds) { m_loginSeconds = seconds; }
    /// Seconds a game connection without a login keeps its place before a
    /// new connection may take it when every place is taken; set before start().
    void setHandshakeSeconds(double seconds) { m_handshakeSeconds = seconds; }
    /// Opens the explorer's read of a role (ExplorerReads.h) with `key`; set
    /// before start().
    void setExplorerKey(std::string key) { m_explorerKey = std::move(key); }
    /// Seconds a player may do nothing but send the heartbeat before a new
    /// login may take its place when the players fill theirs.
    void setIdleSeconds(double seconds) { m_game.setIdleSeconds(seconds); }

    /// The clock by beats (the explorer's runs): the world clock stands
    /// except when a client's heartbeat comes, which moves it on by the
    /// client's beat interval, second by second, with the timed pushes and
    /// broadcasts of those seconds sent to their players ahead of the beat's
    /// answer; no push comes at any other time. A client whose heartbeat
    /// follows its own frames then meets the same server in every run,
    /// however fast the machine runs it. Set before start(); it holds the
    /// process's world clock (SystemClock.h) until the server stops.
    void setClockByBeats(bool byBeats) { m_clockByBeats = byBeats; }
    /// Seconds a heartbeat moves the clock by beats on (the client's beat interval).
    static constexpr uint32_t kBeatSeconds = 10;

    int gamePort() const { return m_frames ? m_frames->port() : 0; }
    int httpPort() const { return m_http ? m_http->port() : 0; }
    int activationPort() const { return m_activation ? m_activation->port() : 0; }

    /// The decoded queries of the recorded calls ("select", "record_dev", "active"), in arrival order.
    std::vector<std::pair<std::string, std::string>> recorded();
    /// The SDK server's recorded leave logs and pay-cancel messages.
    std::vector<std::string> sdkPayRecords();
    /// The text messages its gateway sent.
    std::vector<TextGatewayService::Message> textMessages();
    /// The microblog peers' posts so far ("sina: text", "tencent: text").
    std::vector<std::string> microblogPosts() {
        return m_routes ? m_routes->microblog().posts() : std::vector<std::string>();
    }

private:
    void broadcastLoop();
    /// Every second: the world bosses' and the Home Land's pushes.
    void timedPushLoop();
    /// The clock by beats: a heartbeat's seconds, their pushes sent by `replier`.
    void beat(peernet::FrameServer::Replier& replier);
    void stop();

    LogSink m_log;
    double m_loginSeconds = 30;
    double m_handshakeSeconds = 5;
    std::string m_explorerKey;
    bool m_clockByBeats = false;
    /// Seconds the clock by beats has moved on (its broadcasts every interval).
    uint32_t m_beatenSeconds = 0;
    WorldState m_state;
    GameService m_game;
    std::unique_ptr<HttpRoutes> m_routes;
    std::unique_ptr<peernet::FrameServer> m_frames;
    std::unique_ptr<peernet::HttpServer> m_http;
    std::unique_ptr<peernet::HttpServer> m_activation;
    std::thread m_broadcaster;
    std::thread m_pushTicker;
    std::mutex m_stopMutex;
    std::condition_variable m_stopChanged;
    bool m_stopping = false;
};

}  // namespace devserver
