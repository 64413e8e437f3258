#pragma once

// The item side of the game server: using a refill item (one unit taken, the
// resource refilled and pushed, the day's uses counted), reinforcing an
// equipment once or automatically with coin up to the trainer level, ranking
// an equipment up by eating another, and refining a treasure by eating up to
// four others. Every change is applied to the account's role in the world
// state; a short body is answered with the message's failure code.

#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>

namespace devserver {

class ItemService {
public:
    explicit ItemService(const World& world) : m_world(world) {}

    /// Answers 10617, 10620, 10622, 10625 and 10633 of the logged-in account
    /// (null before login: refusals). False for any other id.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

private:
    /// An owned item, worn or not: the fields the growth messages change.
    struct Owned {
        uint16_t id = 0;
        uint8_t* level = nullptr;
        uint8_t* rank = nullptr;
        uint16_t* exp = nullptr;
        uint64_t wearer = 0;
    };
    static bool find(Role& role, uint64_t uid, Owned& out);
    /// Takes the item (one stack or the worn record) out of the role.
    static void remove(Role& role, uint64_t uid);

    Bytes use(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes reinforce(Role* role, const Bytes& body, bool automatic, peernet::FrameServer::Replier& replier);
    Bytes rankUp(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes refine(Role* role, const Bytes& body);
    /// The rank (0 to 9) a treasure of template `id` holds with `exp`.
    uint8_t treasureRank(uint16_t id, uint32_t exp) const;
    /// The coins of an equipment of template `id` going from `rank` to
    /// `next` by eating a food of the same template at `foodRank`.
    uint64_t rankPrice(uint16_t id, uint8_t rank, uint8_t next, uint8_t foodRank) const;
    /// The coins of one reinforce step of item template `id` at `level`.
    uint64_t stepCost(uint16_t id, uint8_t level) const;

    const World& m_world;
};

}  // namespace devserver
