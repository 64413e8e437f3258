#include "RobService.h"

#include "BodyReader.h"
#include "FightBuilder.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "SystemClock.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace devserver {
namespace {

constexpr uint16_t kRobInfoRequest = 10901;
constexpr uint16_t kRobInfoReply = 10902;
constexpr uint16_t kBeginRequest = 10907;
constexpr uint16_t kBeginReply = 10908;
/// 10908's refusals ("compose_result.xml"): pieces short, composing already.
constexpr uint8_t kPiecesShort = 2;
constexpr uint8_t kComposing = 3;
constexpr uint16_t kFightRequest = 10915;
constexpr uint16_t kFightReply = 10916;
constexpr uint8_t kFought = 1;
/// 10916's refusals ("fight_result.xml"): no robs left, the piece not held.
constexpr uint8_t kFightNoRobs = 2;
constexpr uint8_t kFightPieceGone = 3;
/// Badges a rob earns: the figures the client's result layer shows.
constexpr uint32_t kWinReputation = 20;
constexpr uint32_t kLossReputation = 16;
/// The role record's push of the robs left and the next one's second.
constexpr uint16_t kPlunderTimesPush = 10117;
constexpr uint16_t kTargetsRequest = 10920;
constexpr uint16_t kTargetsReply = 10921;
/// 10921's results: the list, no robs left, a compose entry the data does not know.
constexpr uint8_t kTargetsListed = 1;
constexpr uint8_t kNoRobsLeft = 2;
constexpr uint8_t kTargetsUnknown = 4;
/// The mail table of robbery reports, and the flag byte of the role's own won rob.
constexpr uint8_t kRobReports = 5;
constexpr uint8_t kOwnRobReport = 0;

}  // namespace

RobService::RobService(const World& world, LogSink log, ReportSink reports)
    : m_world(world), m_log(std::move(log)), m_reports(std::move(reports)) {}

bool RobService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                        const AccountEntry* account, Role* role) {
    if (frame.id == kTargetsRequest) {
        uint16_t composeId = 0;
        if (frame.body.size() != 2 || !BodyReader(frame.body).u16(composeId)) {
            m_log("tcp 10920 needs a compose id alone, not answered");
            return true;
        }
        replier.send(kTargetsReply, targets(composeId, role));
        return true;
    }
    if (frame.id == kFightRequest) {
        // A rob of a listed player's piece plays the data's recorded replay
        // fight. It takes one rob; a win takes the piece into the bag, and
        // either way the role earns its badges. The pushes go first, so the
        // client's stores hold the new counts when the reply starts the
        // battle and the rob page recomputes its slot.
        uint32_t roleId = 0;
        uint16_t piece = 0;
        BodyReader in(frame.body);
        if (frame.body.size() != 6 || !in.u32(roleId) || !in.u16(piece)) {
            m_log("tcp 10915 needs {u32 role id, u16 piece}, not answered");
            return true;
        }
        const bool listed = holds(roleId, piece) &&
                            std::any_of(m_world.rob.targets.begin(), m_world.rob.targets.end(),
                                        [&](const RobTarget& t) { return t.roleId == roleId && t.piece == piece; });
        RecordedFight record;
        const bool recorded = !m_world.arena.replay.empty() && readFightRecord(m_world.arena.replay, 0, record) == nullptr;
        if (!listed || role == nullptr || role->plunder == 0 || !recorded) {
            m_log("tcp 10915 refused: " + std::string(listed ? "no robs left or no recorded fight" : "not a listed piece"));
            const bool noRobs = listed && role != nullptr && role->plunder == 0;
            replier.send(kFightReply, BodyWriter().u32(roleId).u8(noRobs ? kFightNoRobs : kFightPieceGone).bytes());
            return true;
        }
        const bool won = record.result == 1;
        --role->plunder;
        replier.send(kPlunderTimesPush, BodyWriter().u8(role->plunder).u32(plunderDue(*role, systemNow())).bytes());
        gainCurrencies(*role, 0, 0, won ? kWinReputation : kLossReputation, replier);
        if (won) {
            grantItems(*role, {{piece, 1}}, m_world.itemGrowth, replier);
            m_taken.insert(static_cast<uint64_t>(roleId) << 16 | piece);
        }
        Bytes out = BodyWriter().u32(roleId).u8(kFought).u16(1).bytes();
        const size_t at = out.size();
        out.insert(out.end(), m_world.arena.replay.begin(), m_world.arena.replay.end());
        // The recorded fight as the role's line-up plays it against the
        // target's own team.
        const FightBuilder builder(m_world);
        const std::optional<ListedPlayer> target = listedPlayer(m_world, roleId);
        const std::vector<FightSeat> against = target ? builder.team(target->generals) : std::vector<FightSeat>{};
        out = builder.withLineup(out, at, *role, &against);
        const uint16_t taken = won ? piece : 0;
        out.push_back(static_cast<uint8_t>(taken >> 8));
        out.push_back(static_cast<uint8_t>(taken));
        replier.send(kFightReply, out);
        // The rob that took the piece is the newest robbery report ("你从…手中抢到了…").
        if (won && account != nullptr && m_reports) {
            MailReport report;
            report.table = kRobReports;
            report.flags = kOwnRobReport;
            report.sender = roleId;
            report.value = piece;
            for (const RobTarget& t : m_world.rob.targets)
                if (t.roleId == roleId) report.name = t.name;
            m_reports(*account, report, replier);
        }
        return true;
    }
    if (frame.id == kBeginRequest) {
        // Composing a treasure takes one of each of its five pieces. The dev
        // server keeps no compose table to take them from, so a treasure not
        // yet composing is refused for its pieces (a stand-in's limit).
        if (frame.body.size() != 1) {
            m_log("tcp 10907 needs a compose id alone, not answered");
            return true;
        }
        const uint8_t composeId = frame.body[0];
        const auto state = std::find_if(m_world.rob.states.begin(), m_world.rob.states.end(),
                                        [composeId](const RobComposeState& s) { return s.composeId == composeId; });
        replier.send(kBeginReply,
                     BodyWriter().u8(state != m_world.rob.states.end() && state->state != 0 ? kComposing : kPiecesShort).bytes());
        return true;
    }
    if (frame.id != kRobInfoRequest) return false;
    if (!frame.body.empty()) {
        m_log("tcp " + std::to_string(frame.id) + " with a body of " + std::to_string(frame.body.size()) +
              " bytes where none belongs, not answered");
        return true;
    }
    const RobWorld& rob = m_world.rob;
    BodyWriter out;
    out.u32(rob.protection).u16(static_cast<uint16_t>(rob.states.size()));
    for (const RobComposeState& state : rob.states) out.u8(state.composeId).u8(state.state).u32(state.value);
    replier.send(kRobInfoReply, out.bytes());
    return true;
}

bool RobService::holds(uint32_t roleId, uint16_t piece) const {
    return m_taken.count(static_cast<uint64_t>(roleId) << 16 | piece) == 0;
}

Bytes RobService::targets(uint16_t composeId, const Role* role) const {
    const RobWorld& rob = m_world.rob;
    const bool known = std::any_of(rob.states.begin(), rob.states.end(),
                                   [composeId](const RobComposeState& s) { return s.composeId == composeId; });
    if (role == nullptr || !known) {
        m_log("tcp 10920: no robbing of compose " + std::to_string(composeId));
        return BodyWriter().u8(kTargetsUnknown).bytes();
    }
    if (role->plunder == 0) return BodyWriter().u8(kNoRobsLeft).bytes();
    std::vector<const RobTarget*> listed;
    for (const RobTarget& t : rob.targets)
        if (t.composeId == composeId && holds(t.roleId, t.piece)) listed.push_back(&t);
    BodyWriter out;
    out.u8(kTargetsListed).u16(static_cast<uint16_t>(listed.size()));
    for (const RobTarget* t : listed)
        out.u32(t->roleId).u8(t->male).u16(t->level).string(t->name).u8(t->title).u64(t->power).u32(0).u16(t->piece);
    return out.bytes();
}

}  // namespace devserver
