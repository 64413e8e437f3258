#pragma once

// The treasure-robbing side of the game server as far as the loading barrier
// needs it: 10901 answered with 10902 {u32 protection; u16 n; n x (u8 compose
// id, u8 state, u32 value)} from the world's "rob" data. A 10901 that carries
// a body is logged and left unanswered. 10920 {u16 compose id} is answered
// 10921 with the data's players who hold a piece of that treasure (result 1),
// 2 when the role has no robs left, 4 for a compose entry the data does not
// know. 10915 {u32 role id, u16 piece} of a listed target takes one rob
// (pushed, 10117, with the second the next rob comes back) and earns 20 badges for a won fight, 16 for a lost one
// (10110); a win puts the piece in the bag (10614/10613) and takes it from
// the target, who is then no longer listed for it and cannot be robbed of it
// again while the server runs. Then 10916 {u32
// role id, u8 1, u16 1, the data's recorded replay fight played by the
// role's line-up against the target's own team, u16 the piece taken (0 after
// a loss)}; 2 without robs left, 3 for a piece not listed (or no recorded
// fight). A won rob is filed as the newest robbery report of the role's mail.

#include "Log.h"
#include "WorldData.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <functional>
#include <set>

namespace devserver {

class RobService {
public:
    /// Files a battle report in the account's mailbox (and tells its unread count).
    using ReportSink =
            std::function<void(const AccountEntry&, const MailReport&, peernet::FrameServer::Replier&)>;

    /// `world` is not owned and outlives the service.
    RobService(const World& world, LogSink log, ReportSink reports = nullptr);

    /// Answers 10901, 10907, 10915 and 10920 for the logged-in account (null
    /// before login). False for an id it does not handle.
    bool answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, const AccountEntry* account,
                Role* role);

private:
    Bytes targets(uint16_t composeId, const Role* role) const;
    /// Whether the target still holds the piece (no won rob took it).
    bool holds(uint32_t roleId, uint16_t piece) const;

    const World& m_world;
    LogSink m_log;
    ReportSink m_reports;
    /// The pieces won robs took, by (role id << 16 | piece).
    std::set<uint64_t> m_taken;
};

}  // namespace devserver
