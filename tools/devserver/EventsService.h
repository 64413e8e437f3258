#pragma once

// The events screen's timed events on the game server.
//
// The worship sign-in: the state (11945/11946), the day's sign-in
// (11949/11950) and the five-day box (11947/11948). Each role keeps its days
// in a row, the local day it last signed and whether it opened the box while
// the server runs; the world gives the rewards, the days accounts start with
// and the emperor's name.
//
// The level race and the gift-money rebate (the world's "events" of the
// account) go out unasked with every activity list the client asks for
// (11901), as the pushes 11960 and 11952: the client hears them once its
// events screen has opened. The race answers the refresh 11962 with 11963;
// the role ranks among the rivals by its experience. The rebate answers
// 11951 with 11952, and 11955 collects a claimable activity (11956), paying
// the lines' rebates, after which the role push 11958 has the client ask for
// the new statuses.

#include <functional>
#include <map>
#include <set>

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
    /// sign-in and the box refused), 11962, 11951 and 11955. False for other
    /// ids.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

    /// Pushes the level race's standing (11960) while the role's race has
    /// not ended and its rebate event (11952) while it is open; called
    /// before the activity list's answer.
    void pushBesideActivityList(peernet::FrameServer::Replier& replier, const AccountEntry* account);

private:
    struct RoleState {
        uint8_t days = 0;
        /// The local day (days since the epoch, local time) of the last sign-in.
        int64_t lastDay = -2;
        bool boxTaken = false;
    };

    RoleState& state(const AccountEntry& account, int64_t today);
    Bytes signUp(Role* role, RoleState* state, int64_t today, peernet::FrameServer::Replier& replier);
    Bytes openBox(Role* role, RoleState* state, peernet::FrameServer::Replier& replier);
    /// Pays `rewards` to `role`: coins, diamonds, badges (pushed to the
    /// client) and items into the bag (pushed as well).
    void pay(Role& role, const std::vector<WorshipReward>& rewards, peernet::FrameServer::Replier& replier) const;

    const AccountEvents* eventsOf(const AccountEntry* account) const;
    Bytes raceUnits(const Role& role, const LevelRace& race) const;
    bool giftMoneyOpen(const GiftMoney& gift, uint32_t now) const;
    Bytes giftMoneyBody(const AccountEntry& account, const GiftMoney& gift, uint32_t now) const;
    void collect(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

    const World& m_world;
    LogSink m_log;
    Clock m_clock;
    std::map<uint32_t, RoleState> m_roles;
    /// Server start: the events' times are counted from it.
    uint32_t m_started;
    /// Rebate activities collected, by account id.
    std::map<uint32_t, std::set<uint8_t>> m_collected;
};

}  // namespace devserver
