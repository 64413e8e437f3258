#pragma once

// The world bosses of the game server: the tower raid (112xx) and the lab
// raid (124xx, the same messages 1200 higher). Each opens at a time set from
// the server's start and runs until its length passes or its HP is gone;
// every player of the server attacks the same boss. Per account the service
// keeps the damage done, the inspiration, the revive time and what the
// fights gave; other players' hits arrive every second while a raid is open.
// Times are the server clock in seconds.

#include "Log.h"
#include "PlayerPush.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace devserver {

class RaidService {
public:
    /// The server clock; by default the system clock.
    using Clock = std::function<uint32_t()>;
    using Push = PlayerPush;

    RaidService(const World& world, LogSink log, Clock clock = nullptr);

    /// Answers a raid request of the logged-in account (null before login:
    /// every request is logged and left unanswered). False for an id it does
    /// not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

    /// One second of the raids for the players in the game: the other
    /// players' hits and the boss's HP while a raid is open, the online
    /// notice when it opens, and the stop when it ends.
    void tick(const std::vector<const AccountEntry*>& players, std::vector<Push>& out);

private:
    struct Player {
        uint64_t harm = 0;
        bool buffed = false;
        uint16_t buff = 0;
        uint32_t reborn = 0;
        uint32_t coins = 0;
        uint32_t badges = 0;
    };
    struct Raid {
        const RaidBoss* boss = nullptr;
        uint16_t base = 11200;
        uint8_t which = 1;
        uint32_t begin = 0;
        uint64_t hp = 0;
        bool announcedOpen = false;
        bool stopped = false;
        /// Damage by name, the other players' and the accounts'.
        std::map<std::string, uint64_t> harms;
        std::map<uint32_t, Player> players;
        size_t nextAttacker = 0;
    };

    bool isOpen(const Raid& raid, uint32_t now) const;
    Player& player(Raid& raid, const AccountEntry* account);
    /// The account's place in the damage ranking (1 = most), 0 without damage.
    static uint32_t rankOf(const Raid& raid, const std::string& name);
    void openState(Raid& raid, const AccountEntry* account, peernet::FrameServer::Replier& replier);
    Bytes inspire(Raid& raid, const AccountEntry* account, uint8_t kind, peernet::FrameServer::Replier& replier);
    void lastReport(const Raid& raid, uint32_t savedId, peernet::FrameServer::Replier& replier) const;
    void ranking(const Raid& raid, peernet::FrameServer::Replier& replier) const;
    /// A fight pays the role the coins and badges its answer announces.
    void fight(Raid& raid, AccountEntry* account, peernet::FrameServer::Replier& replier);
    Bytes revive(Raid& raid, const AccountEntry* account);

    const World& m_world;
    LogSink m_log;
    Clock m_clock;
    Raid m_raids[2];
};

}  // namespace devserver
