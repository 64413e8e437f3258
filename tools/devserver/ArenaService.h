#pragma once

// The ladder arena side of the game server: per account while the server
// runs, the role's rank and the data's players with their ranks. A
// challenge of a listed player at his listed rank, while the role has
// challenges left, is won with the data's recorded fight: the two swap
// ranks when the target stood better, one challenge is spent, and the
// challenges left are pushed (10116) after the reply. The top eight are the
// data's replays; each listed replay id plays the data's replay record.
// A win that raises the role's rank files a ladder report of it with the
// mail (given at construction), which replays the fight played.

#include "Log.h"
#include "WorldState.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace devserver {

class ArenaService {
public:
    /// Files a battle report in the account's mailbox (and tells its unread count).
    using ReportSink =
            std::function<void(const AccountEntry&, const MailReport&, peernet::FrameServer::Replier&)>;

    /// `world` is not owned and outlives the service.
    ArenaService(const World& world, LogSink log, ReportSink reports = nullptr);

    /// Answers 10801, 10804, 10806 and 10809 for the logged-in account (null
    /// before login: an empty list and refusals). False for another id.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account);

    /// Challenge results.
    static constexpr uint8_t kFought = 1;
    static constexpr uint8_t kRankChanged = 2;
    static constexpr uint8_t kNoChallenges = 3;
    /// Replay results.
    static constexpr uint8_t kReplayExpired = 2;

private:
    struct Ladder {
        uint16_t rank = 0;
        std::vector<ArenaPlayer> players;
    };

    Ladder& ladder(const AccountEntry& account);
    Bytes listBody(const Ladder* ladder) const;
    /// The reply to a challenge; `fight` gets the record of a fight played.
    Bytes challenge(Ladder* ladder, Role* role, const Bytes& body, Bytes& fight);
    Bytes topEight() const;
    Bytes replay(const Bytes& body) const;

    const World& m_world;
    LogSink m_log;
    ReportSink m_reports;
    std::map<uint32_t, Ladder> m_ladders;
};

}  // namespace devserver
