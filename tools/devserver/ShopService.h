#pragma once

// The shop side of the game server: purchases in the shops of the client's
// "shop.xml" and in the mystery shop (price, VIP level and limit checked, the
// price taken and the goods given), the bought counts and shop lists that
// also carry the open explore shops, the mystery stock with its refreshes,
// the summon boxes with their draws, box items opened into rewards, and the
// card draw's list. State is kept per account while the server runs; times
// are the server clock in seconds.

#include "ExplorationService.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace devserver {

class BodyWriter;

class ShopService {
public:
    /// The server clock; by default the system clock.
    using Clock = std::function<uint32_t()>;

    ShopService(const World& world, ExplorationService& exploration, Clock clock = nullptr);

    /// Answers a shop, box or summon request of the logged-in account (null
    /// before login: refusals and empty lists). False for an id it does not
    /// handle, and for a purchase or refresh of an open explore shop, which
    /// the exploration service answers.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// What follows the role information: the card draw's list (11102).
    void afterRoleInfo(peernet::FrameServer::Replier& replier);

    /// The mystery shop's id (also the exploration general shop's).
    static constexpr uint16_t kMysteryShop = 6666;
    /// The mystery page shows generals in its first four slots, items after.
    static constexpr size_t kMysteryGeneralSlots = 4;

private:
    struct RoleState {
        bool started = false;
        /// Bought counts by (shop << 16 | goods).
        std::map<uint32_t, uint16_t> bought;
        std::vector<uint16_t> mystery;
        uint32_t mysteryRefresh = 0;
        size_t rotation = 0;
        /// Index of the next prize of each summon box.
        std::vector<size_t> nextPrize;
    };

    RoleState& state(const AccountEntry* account);
    const ShopGoods* goods(uint16_t shop, uint16_t goodsId) const;
    bool sellsShop(uint16_t shop) const;
    bool mysteryStocked() const { return !m_world.shops.mystery.empty(); }
    /// Whether the role's mystery shop is stocked (the data's list, the role's level).
    bool mysteryFor(const Role* role) const;
    bool exploreShopOpen(const std::vector<ExplorationService::OpenShop>& open, uint16_t shop) const;
    /// Restocks the mystery shop: the stock turned by one, counts cleared.
    void restockMystery(RoleState& s);
    /// Pushes the mystery restock (10730) when its time has come.
    void expire(RoleState& s, peernet::FrameServer::Replier& replier);
    void writeMystery(BodyWriter& out, const RoleState& s) const;

    Bytes boughtCounts(RoleState& s, const std::vector<ExplorationService::OpenShop>& open) const;
    Bytes shopList(const RoleState& s, const std::vector<ExplorationService::OpenShop>& open, bool mysteryHere) const;
    Bytes buy(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    /// A ticket 20003 goes without a push (the client's exploration model
    /// takes it); diamonds, without one, are pushed.
    Bytes refresh(RoleState& s, Role* role, peernet::FrameServer::Replier& replier);
    Bytes boxList() const;
    Bytes openBox(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes draw(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    /// Draws of box `box` left until its guaranteed prize: its "need_calls"
    /// less the role's draws since the last one (0 when the box has none).
    uint32_t drawsToGuarantee(const RoleState& s, size_t box) const;
    /// Pushes both boxes' counters and summon items (12012) when there are
    /// exactly two boxes, as the client reads them.
    void pushBoxCounters(const RoleState& s, peernet::FrameServer::Replier& replier) const;
    /// Gives the prizes to the role and pushes what changed: currencies,
    /// new items (10613), new generals (10474).
    void give(Role& role, const std::vector<Prize>& prizes, peernet::FrameServer::Replier& replier);

    const World& m_world;
    ExplorationService& m_exploration;
    Clock m_clock;
    uint32_t m_start = 0;
    std::map<uint32_t, RoleState> m_roles;
};

}  // namespace devserver
