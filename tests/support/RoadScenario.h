#pragma once

// The login road's two peers scripted for whole-road tests: the game server
// (FakeGameServer) answers the version, the account login, every first
// request of the loading barrier, role creation and the starter choice, and
// the heartbeat; the account server (LoopbackHttpServer) answers the notes
// the socket login sends. Variants are options: a client too old, refused
// logins, no role, story first, withheld replies. A test that wants a loss
// closes the game server's connection itself.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/FakeGameServer.h"

namespace testsupport {

class LoopbackHttpServer;

class RoadScenario {
public:
    struct Options {
        /// 12302: 1 accepted, 2 the client must update.
        uint8_t version = 1;
        /// 10002: the result, then (result 1) has role, entry flag, invite flag.
        uint16_t loginResult = 1;
        uint8_t hasRole = 1;
        uint8_t entry = 1;
        uint8_t invite = 0;
        /// Whether the barrier's counted requests are answered.
        bool answerCounted = true;
        /// 10017, 10004 and 10183 results.
        uint8_t nameCheck = 1;
        uint8_t create = 1;
        uint8_t selectGer = 1;
        /// The 10303 body; empty: notices() with two short notices.
        ByteVector noticeReply;
        /// The server time of every 10014.
        uint32_t serverTime = 1000;
    };

    /// A counted request and the reply that answers it.
    struct Exchange {
        uint16_t request;
        uint16_t reply;
    };

    explicit RoadScenario(FakeGameServer& game, LoopbackHttpServer* http = nullptr);

    /// Installs every answer for `options`, on a fresh server (answers it
    /// leaves out are not removed from an earlier script).
    void script(const Options& options);
    const Options& options() const { return m_options; }

    /// The 22 requests whose replies the loading barrier counts (11601 once;
    /// it is answered on every one of its three sends).
    static const std::vector<Exchange>& countedExchanges();
    /// A 10303 body: the ids (top first), then the notices (id, "", text).
    static ByteVector notices(const std::vector<uint32_t>& ids,
                              const std::vector<std::pair<uint32_t, std::string>>& texts);
    static void put16(ByteVector& out, unsigned value);
    static void put32(ByteVector& out, unsigned value);
    static void putText(ByteVector& out, const std::string& text);

    /// The ids the client sent on `connection` (0: every connection), oldest first.
    std::vector<uint16_t> sentIds(int connection = 0) const;
    /// The frames with `id`, oldest first.
    std::vector<ReceivedFrame> framesWithId(uint16_t id) const;

private:
    FakeGameServer& m_game;
    LoopbackHttpServer* m_http;
    Options m_options;
};

}  // namespace testsupport
