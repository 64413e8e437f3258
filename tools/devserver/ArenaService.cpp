#include "ArenaService.h"

#include "BodyReader.h"
#include "FightBuilder.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "SystemClock.h"

#include <algorithm>

namespace devserver {
namespace {

/// The top-eight list carries at most ten rows.
constexpr size_t kTopRows = 10;
/// The reputation a won challenge pays: what the client's result window
/// announces for a win (every fight the ladder plays is one).
constexpr uint32_t kWinReputation = 20;
/// The ladder report of an own challenge that raised the rank.
constexpr uint8_t kRoseReport = 0x90;
constexpr uint8_t kLadderReports = 4;
/// The rank a challenge names when it does not know the target's.
constexpr uint16_t kAnyRank = 65535;

}  // namespace

ArenaService::ArenaService(const World& world, LogSink log, ReportSink reports)
    : m_world(world), m_log(std::move(log)), m_reports(std::move(reports)) {}

bool ArenaService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                          AccountEntry* account) {
    Ladder* l = account != nullptr && account->account.role ? &ladder(*account) : nullptr;
    Role* role = l != nullptr ? &*account->account.role : nullptr;
    switch (frame.id) {
        case 10801: replier.send(10802, listBody(l)); return true;
        case 10804: {
            const uint8_t before = role != nullptr ? role->pvp : 0;
            const uint16_t rankBefore = l != nullptr ? l->rank : 0;
            Bytes fight;
            Bytes answer = challenge(l, role, frame.body, fight);
            // The win's reputation reaches the role, and its header, before the fight plays.
            if (role != nullptr && role->pvp != before) gainCurrencies(*role, 0, 0, kWinReputation, replier);
            replier.send(10805, std::move(answer));
            if (role != nullptr && role->pvp != before)
                replier.send(10116, BodyWriter()
                                            .u8(role->pvp)
                                            .u32(pvpDue(*role, systemNow()))
                                            .bytes());
            // A win that moved the ranks sends the new ladder: the open lists
            // redraw on it and never ask again after a fight.
            if (l != nullptr && l->rank != rankBefore) replier.send(10802, listBody(l));
            // The win that raised the rank is the newest ladder report: the
            // target now stands at the role's old rank.
            if (l != nullptr && l->rank != rankBefore && m_reports) {
                for (const ArenaPlayer& p : l->players) {
                    if (p.rank != rankBefore) continue;
                    MailReport report;
                    report.table = kLadderReports;
                    report.flags = kRoseReport;
                    report.name = p.name;
                    report.sender = p.roleId;
                    report.value = l->rank;
                    report.fight = fight;
                    m_reports(*account, report, replier);
                }
            }
            return true;
        }
        case 10806: replier.send(10807, topEight()); return true;
        case 10809: replier.send(10810, replay(frame.body)); return true;
        default: return false;
    }
}

ArenaService::Ladder& ArenaService::ladder(const AccountEntry& account) {
    auto found = m_ladders.find(account.account.accid);
    if (found != m_ladders.end()) return found->second;
    Ladder& l = m_ladders[account.account.accid];
    l.rank = m_world.arena.rank;
    l.players = m_world.arena.players;
    return l;
}

Bytes ArenaService::listBody(const Ladder* l) const {
    // u16 own rank, u16 count x {u32 role id, u8 male, u8 level, u8 title,
    // string name, u64 fight power, u16 rank, u32 head}, best rank first.
    BodyWriter w;
    if (l == nullptr) return w.u16(0).u16(0).bytes();
    std::vector<const ArenaPlayer*> sorted;
    for (const ArenaPlayer& p : l->players) sorted.push_back(&p);
    std::sort(sorted.begin(), sorted.end(), [](const ArenaPlayer* a, const ArenaPlayer* b) { return a->rank < b->rank; });
    w.u16(l->rank).u16(sorted.size());
    for (const ArenaPlayer* p : sorted)
        w.u32(p->roleId).u8(p->male).u8(p->level).u8(p->title).string(p->name).u64(p->power).u16(p->rank).u32(p->head);
    return w.bytes();
}

Bytes ArenaService::challenge(Ladder* l, Role* role, const Bytes& body, Bytes& played) {
    // u32 target role id, u16 target rank. 1: flag 1, the fight, the new
    // rank; 2: no such player at that rank (or no role, or a short body);
    // 3: no challenges left.
    BodyReader in(body);
    uint32_t roleId = 0;
    uint16_t rank = 0;
    const bool read = in.u32(roleId) && in.u16(rank);
    ArenaPlayer* target = nullptr;
    if (read && l != nullptr)
        for (ArenaPlayer& p : l->players)
            if (p.roleId == roleId) target = &p;
    // A mail report's counter-attack does not know the rank: 65535 stands
    // for the player wherever he stands now.
    if (!read || l == nullptr || role == nullptr || target == nullptr || (target->rank != rank && rank != kAnyRank) ||
        m_world.arena.fight.empty()) {
        m_log("tcp 10804 refused: " + std::string(read ? "no listed player " + std::to_string(roleId) + " at rank " +
                                                             std::to_string(rank)
                                                       : "short body"));
        return BodyWriter().u8(kRankChanged).bytes();
    }
    if (role->pvp == 0) {
        m_log("tcp 10804 refused: no challenges left");
        return BodyWriter().u8(kNoChallenges).bytes();
    }
    --role->pvp;
    if (target->rank < l->rank) std::swap(target->rank, l->rank);
    BodyWriter w;
    w.u8(kFought).u16(1);
    Bytes out = w.bytes();
    // The record's fight as the challenger's line-up plays it against the
    // target's own team.
    const FightBuilder builder(m_world);
    const std::vector<FightSeat> against = builder.team(target->generals);
    const Bytes fight = builder.withLineup(m_world.arena.fight, 0, *role, &against);
    out.insert(out.end(), fight.begin(), fight.end());
    played = fight;
    out.push_back(static_cast<uint8_t>(l->rank >> 8));
    out.push_back(static_cast<uint8_t>(l->rank));
    return out;
}

Bytes ArenaService::topEight() const {
    // u16 count x {string first, string second, u16 first number, u16 second
    // number, u64 replay id, u32 time}.
    const size_t rows = std::min(m_world.arena.replays.size(), kTopRows);
    const uint32_t now = systemNow();
    BodyWriter w;
    w.u16(rows);
    for (size_t i = 0; i < rows; ++i) {
        const ArenaReplay& r = m_world.arena.replays[i];
        w.string(r.first).string(r.second).u16(r.firstNumber).u16(r.secondNumber).u64(r.id).u32(now - std::min(now, r.age));
    }
    return w.bytes();
}

Bytes ArenaService::replay(const Bytes& body) const {
    // u64 replay id. 1 and the fight for a listed id; 2 otherwise.
    uint64_t id = 0;
    const bool read = BodyReader(body).u64(id);
    const bool listed = read && !m_world.arena.replay.empty() &&
                        std::any_of(m_world.arena.replays.begin(), m_world.arena.replays.end(),
                                    [id](const ArenaReplay& r) { return r.id == id; });
    if (!listed) {
        m_log("tcp 10809 refused: " + std::string(read ? "no replay " + std::to_string(id) : "short body"));
        return BodyWriter().u8(kReplayExpired).bytes();
    }
    Bytes out = BodyWriter().u8(1).bytes();
    out.insert(out.end(), m_world.arena.replay.begin(), m_world.arena.replay.end());
    return out;
}

}  // namespace devserver
