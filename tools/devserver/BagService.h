#pragma once

// The bag side of the game server: uniting a piece stack into a general or an
// item (the stack's pieces, completed by universal pieces up to the piece's
// limit, are taken; the result is pushed as a new general or item), and
// selling owned, unworn items for coin. Every change is applied to the
// account's role; a short or malformed body is answered with the message's
// failure code, and a sale names no item that is not owned or is worn.

#include "WorldState.h"
#include "net/FrameServer.h"

namespace devserver {

class BagService {
public:
    explicit BagService(const World& world) : m_world(world) {}

    /// Answers 10631 and 10607 of the logged-in account (null before login:
    /// refusals). False for any other id.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

private:
    Bytes unite(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes sell(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);

    const World& m_world;
};

}  // namespace devserver
