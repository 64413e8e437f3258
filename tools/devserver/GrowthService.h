#pragma once

// General growth on the game server: feeding generals to one another (10422),
// ranking one up with another of its star or with the god and saint steps'
// items (10424), restoring one rank (10475) and selling generals (10414). Each
// request changes the logged-in role and pushes what changed before its reply;
// a refused or malformed request gets the reply's failure code and changes
// nothing.

#include "Log.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>

namespace devserver {

class GrowthService {
public:
    GrowthService(const World& world, LogSink log);

    /// Answers a growth request of the logged-in account (null before login:
    /// logged and left unanswered). False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

    /// Reckons every general's attack, HP and fight power from its kind's
    /// base, level and rank and the attack and HP of the items it wears (when
    /// the data names the client's tables; otherwise nothing changes). With a
    /// replier each general whose figures changed is pushed (10405).
    void settle(Role& role, peernet::FrameServer::Replier* replier) const;

private:
    void eat(Role& role, const Bytes& body, peernet::FrameServer::Replier& replier) const;
    void rankUp(Role& role, const Bytes& body, peernet::FrameServer::Replier& replier) const;
    void restore(Role& role, const Bytes& body, peernet::FrameServer::Replier& replier) const;
    void sell(Role& role, const Bytes& body, peernet::FrameServer::Replier& replier) const;

    const GrowthKind* kind(uint16_t type) const;
    uint8_t starOf(uint16_t type) const;
    /// The level `exp` reaches by the level table (1 with no table).
    uint16_t levelOf(uint64_t exp) const;
    /// The coin of the rank row (star, rank); false when there is none.
    bool rankCoin(uint32_t star, uint32_t rank, int64_t& coin) const;

    const Growth& m_growth;
    LogSink m_log;
};

}  // namespace devserver
