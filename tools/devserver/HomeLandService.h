#pragma once

// The Home Land side of the game server: per account while the server runs,
// the stead the data gives it (an empty stead when the data has none), its
// machines' end seconds fixed at the account's first request, and its log
// lines. It answers the stead (20205), the log (20226) and uprooting (20211);
// a stead or log request whose body is not empty is logged and left
// unanswered.

#include "Log.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <map>

namespace devserver {

class HomeLandService {
public:
    /// `world` is not owned and outlives the service.
    HomeLandService(const World& world, LogSink log);

    /// Answers 20205 and 20226 for the logged-in account. False for an id it
    /// does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

private:
    struct Machine {
        uint8_t number = 0;
        uint16_t seed = 0;
        uint32_t end = 0;
        uint32_t harvest = 0;
        uint32_t addEnergy = 0;
        uint32_t stop = 0;
        uint8_t productTimes = 0;
    };
    struct Log {
        HomeLandLog line;
        uint32_t when = 0;
    };
    struct SteadState {
        const HomeLandStead* data = nullptr;
        std::vector<Machine> machines;
        std::vector<Log> logs;
    };

    /// The account's stead, made from the data at its first request.
    SteadState& state(const AccountEntry& account);
    Bytes steadBody(const AccountEntry* account);
    Bytes logBody(const AccountEntry* account);
    /// 20211 {u8 number}: the machine emptied (20212 {u8 number}), or 20204
    /// code 7 for a number the stead lacks; a body without the number is logged.
    void uproot(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// True (and a log line) when the request carries a body it should not.
    bool refuseBody(const peernet::Frame& frame);

    const World& m_world;
    LogSink m_log;
    std::map<uint32_t, SteadState> m_steads;
};

}  // namespace devserver
