#pragma once

// The activity side of the game server: the configurable activities (the
// list 11901/11902, an activity's detail 11910/11911, a claim 11920/11921
// followed by the 11940 push of the claims left) and the day's two energy
// windows (11943/11944, a claim 10126/10127). What a role has claimed stays
// with it while the server runs; the windows lie on the server's local day.

#include <functional>
#include <map>

#include "Log.h"
#include "WorldState.h"
#include "net/FrameServer.h"

namespace devserver {

class ActivityService {
public:
    /// The server clock; by default the system clock.
    using Clock = std::function<uint32_t()>;

    /// `world` is not owned and outlives the service.
    ActivityService(const World& world, LogSink log, Clock clock = nullptr);

    /// Answers 11901, 11910, 11920, 11943 and 10126 for the logged-in account
    /// (null before login: an empty list, refusals). False for other ids.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

    /// After a payment to `account`: each open recharge activity's new
    /// progress (11941) and the claims of its entries (11940).
    std::vector<Broadcast> rechargePushes(const AccountEntry& account);

    /// The noon (0) or evening (1) window [start, end) of the day of `now`.
    std::pair<uint32_t, uint32_t> window(int index, uint32_t now) const;

private:
    /// What one role has done: claims per (activity, entry), claims left of
    /// reward entries, and the energy windows claimed by the day they began.
    struct RoleState {
        std::map<uint32_t, uint16_t> drawn;
        std::map<uint32_t, uint16_t> left;
        std::map<uint32_t, bool> energyTaken;
    };

    Bytes listBody(uint32_t now) const;
    Bytes detailBody(const Bytes& body, const Role* role, RoleState* state, uint32_t now) const;
    /// The activity's progress for `role`: a recharge activity counts what
    /// the role has paid, other kinds the data's value.
    uint32_t typeValue(const Activity& a, const Role* role) const;
    /// The claims of `e` left now; a recharge entry's open once the role's
    /// recharge reaches its need.
    uint16_t claimsLeft(const Activity& a, const ActivityEntry& e, const Role* role, RoleState& state) const;
    void draw(const Bytes& body, Role* role, RoleState* state, uint32_t now, peernet::FrameServer::Replier& replier);
    Bytes energyBody(const RoleState* state, uint32_t now) const;
    void getEnergy(Role* role, RoleState* state, uint32_t now, peernet::FrameServer::Replier& replier);
    const Activity* find(uint16_t id, uint32_t now) const;
    int64_t startOf(const Activity& a) const { return static_cast<int64_t>(m_started) + a.startAfter; }
    int64_t stopOf(const Activity& a) const { return static_cast<int64_t>(m_started) + a.stopAfter; }

    const Activities& m_data;
    /// The energy cap: below it the energy push names the next point's second.
    uint32_t m_energyMax = 0;
    LogSink m_log;
    Clock m_clock;
    uint32_t m_started;
    std::map<uint32_t, RoleState> m_roles;
};

}  // namespace devserver
