#pragma once

// The exploration side of the game server: explore times, the open
// encounters with their close and collect times, the dungeon progress of
// dungeon encounters, and the two explore shops. State is kept per account
// while the server runs; times are the server clock in seconds.

#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include <utility>

namespace devserver {

class BodyWriter;

class ExplorationService {
public:
    /// The server clock; by default the system clock.
    using Clock = std::function<uint32_t()>;

    explicit ExplorationService(const World& world, Clock clock = nullptr);

    /// Answers an exploration or explore-shop request of the logged-in
    /// account (null before login: refusals and empty lists). False for an
    /// id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);
    /// The explorations made since the last call.
    uint32_t takeExplores() { return std::exchange(m_explores, 0); }

    /// One open explore shop as the shop list and the bought counts carry it.
    struct OpenShop {
        uint16_t shop = 0;
        uint32_t refreshTime = 0;
        std::vector<uint16_t> goods;
        std::map<uint16_t, uint16_t> bought;
    };
    /// The account's open explore shops, after pushing what fell due.
    std::vector<OpenShop> openShops(AccountEntry* account, peernet::FrameServer::Replier& replier);

private:
    struct Encounter {
        uint16_t chapter = 0;
        uint32_t closeTime = 0;
        uint32_t collectTime = 0;
        bool collected = false;
        /// Best score per dungeon of the chapter (dungeon encounters).
        std::vector<uint8_t> best;
        bool perfectRewarded = false;
    };
    struct Shop {
        const ExploreShop* data = nullptr;
        bool active = false;
        uint32_t refreshTime = 0;
        std::vector<uint16_t> goods;
        std::map<uint16_t, uint16_t> bought;
        /// Rotation of the goods list on each refresh.
        size_t rotation = 0;
    };
    struct RoleState {
        bool started = false;
        std::vector<Encounter> active;
        std::vector<Shop> shops;
        size_t nextOpen = 0;
        /// Explores the role has made, the ones before the server started included.
        size_t explores = 0;
    };

    RoleState& state(const AccountEntry* account);
    const ExploreChapter* chapter(uint16_t id) const;
    Encounter* findActive(RoleState& s, uint16_t chapter);
    /// Closes due encounters (10509) and refreshes due shops (10730).
    void expire(RoleState& s, peernet::FrameServer::Replier& replier);
    Bytes exploreOnce(RoleState& s, Role* role, peernet::FrameServer::Replier& replier);
    Bytes dungeonList(RoleState& s, const Bytes& body);
    /// A won dungeon pays its reward to the role, pushed (10108, 10109)
    /// before the reply, whose reward record carries the same figures.
    Bytes challenge(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes giveUp(RoleState& s, const Bytes& body);
    Bytes listBody(const RoleState& s) const;
    /// A levy's coins go to the role, pushed (10109) before the reply.
    Bytes collect(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes forceCollect(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes passReward(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes buyCounts(const RoleState& s) const;
    /// Sells an open shop's goods as its goods record in the world's shops says.
    Bytes buy(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    Bytes shopList(const RoleState& s) const;
    Bytes refresh(RoleState& s, Role* role, const Bytes& body, peernet::FrameServer::Replier& replier);
    void writeShop(BodyWriter& out, const Shop& shop) const;
    void rotate(Shop& shop);
    /// Activates the first inactive shop serving a shop chapter of `type`
    /// (2 or 3), its refresh due from `now`; null when none is left to open.
    static Shop* openShop(RoleState& s, uint8_t type, uint32_t now);
    /// Appends the encounter of chapter `c` opened at `now`, no dungeon won yet.
    static Encounter& openEncounter(RoleState& s, const ExploreChapter& c, uint32_t now);

    const World& m_world;
    Clock m_clock;
    std::map<uint32_t, RoleState> m_roles;
    uint32_t m_explores = 0;
};

}  // namespace devserver
