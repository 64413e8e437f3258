#pragma once

// The worship sign-in of the game server: the state (11945/11946), the day's
// sign-in (11949/11950) and the five-day box (11947/11948). Each role keeps
// its days in a row, the local day it last signed and whether it opened the
// box while the server runs; the world gives the rewards, the days accounts
// start with and the emperor's name.

#include <functional>
#include <map>

#include "Log.h"
#include "WorldState.h"
#include "net/FrameServer.h"

namespace devserver {

class EventsService {
public:
    /// The server clock; by default the system clock.
    using Clock = std::function<uint32_t()>;

    /// `world` is not owned and outlives the service.
    EventsService(const World& world, LogSink log, Clock clock = nullptr);

    /// Answers 11945, 11947 and 11949 (before login: nothing signed, the
    /// sign-in and the box refused). False for other ids.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

private:
    struct RoleState {
        uint8_t days = 0;
        /// The local day (days since the epoch, local time) of the last sign-in.
        int64_t lastDay = -2;
        bool boxTaken = false;
    };

    RoleState& state(const AccountEntry& account, int64_t today);
    Bytes signUp(Role* role, RoleState* state, int64_t today);
    Bytes openBox(Role* role, RoleState* state);
    void pay(Role& role, const std::vector<WorshipReward>& rewards) const;

    const World& m_world;
    LogSink m_log;
    Clock m_clock;
    std::map<uint32_t, RoleState> m_roles;
};

}  // namespace devserver
