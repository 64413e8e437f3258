#pragma once

// The king tournament's side of the game server as far as the loading barrier
// needs it: 12101 answered with 12102, the event's state from the world's
// "king" data (its begin time counted from the request), and the 12106 that
// follows logged and answered with an empty 12106 (it names its own id as
// the reply), and the sign-up 12110, answered 12111 with 1 (signed; later
// states say joined) while the sign-up is open (state 1), else 3 (its time
// is over), and the encouragement 12120 {u8 kind}, answered 12121 with 1
// and the new level (at most 10) once paid (kind 1: 5000 coins, kind 2: 20
// diamonds, with the pushes of the new counts), 2 when full, 3 when the role
// has too little (or the kind is another), 4 when not signed up; the
// last period's fights of a round (12150, 12151) and rank list (12160,
// 12161) from the data's `last_fights` and `last_ranks` (the current
// period's are empty), and a fight's replay (12140, 12141) played by its two
// players' teams, won as its row says. A request with a body is logged and
// left unanswered.

#include "Log.h"
#include "WorldData.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace devserver {

class KingService {
public:
    /// `world` is not owned and outlives the service; `now` gives the server's seconds (the wall clock when null).
    KingService(const World& world, LogSink log, std::function<uint32_t()> now = nullptr);

    /// Answers 12101, 12106 and 12110 for the account `accid` (0: none).
    /// False for an id it does not handle.
    /// `role` (not owned, may be null) pays for the encouragement.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, uint32_t accid, Role* role);

private:
    /// 12151: the fights of a period's round from `start`, at most `count`.
    Bytes history(uint8_t type, uint8_t round, uint16_t start, uint8_t count) const;
    /// 12161: a period's rank list from `start`, at most `count` rows.
    Bytes ranks(uint8_t type, uint16_t start, uint8_t count) const;
    /// 12141: the fight record of the fight with that replay id.
    Bytes replay(uint64_t id) const;
    /// The listed player's name; empty for none.
    std::string nameOf(uint32_t roleId) const;
    /// Takes one level's price of `kind` (1 coins, 2 diamonds) and pushes the
    /// new count; false, with nothing taken, when the role has too little.
    static bool pay(Role& role, uint8_t kind, peernet::FrameServer::Replier& replier);

    const World& m_world;
    LogSink m_log;
    std::function<uint32_t()> m_now;
    /// The accounts signed up in this run.
    std::set<uint32_t> m_signed;
    /// Encouragement levels bought, by account.
    std::map<uint32_t, uint8_t> m_buff;
};

}  // namespace devserver
