#pragma once

// The composition side of the game server: the lucky-star event of random
// composition (13207, answered 13208 with the event's end on the server
// clock, its description and the lucky stars of both kinds) and the compose
// request (13201). The event runs for the data's seconds from the server's
// start; without them the end is 0. A 13207 that carries a body is logged and
// left unanswered.
//
// 13201 {u8 mode (1 formula, 2 random), u16 formula id, u8 kind, u16 n,
// n x u64 uids} checks the materials against the logged-in role (owned,
// outside the line-up, not worn, no experience card, one star, the formula's
// ids and count, the formula item and the coins held) and answers 13202 with
// the refusal's code; on success it pushes the coins (10109), the materials
// gone (10430 generals, 10614/10619 items), the formula item used and the
// product (10474 or 10613), then 13202 code 0 and 13203 or 13204. A short or
// malformed body is refused, never read past its end.

#include "Log.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>

namespace devserver {

class ComposeService {
public:
    /// `world` is not owned and outlives the service; `now` gives the server's seconds (the wall clock when null).
    ComposeService(const World& world, LogSink log, std::function<uint32_t()> now = nullptr);

    /// Answers 13207 and 13201 (the latter for the logged-in account; before
    /// login it is logged and left unanswered). False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

private:
    void compose(Role& role, const Bytes& body, peernet::FrameServer::Replier& replier);

    const World& m_world;
    LogSink m_log;
    /// Random draws made: the next product of a random row is picked by it.
    uint32_t m_draws = 0;
    /// The server's start: the lucky event is counted from it.
    uint32_t m_started = 0;
};

}  // namespace devserver
