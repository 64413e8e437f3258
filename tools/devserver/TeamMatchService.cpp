/*
 * Answers the team match messages. answer() picks a handler by frame id; the handler checks the
 * request, and most of them then work on the account's entry, which entry() builds from the world
 * data on first use and keeps in m_entries. The entry's rivals index marks where the present
 * opponents start in the world's rival list: opposing() reads it, refresh() and fight() move it
 * on. No fight is simulated: writeFights() copies one recorded fight, for new matches and replays
 * alike.
 */
#include "TeamMatchService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "SystemClock.h"
#include "detail/RoleHelpers.h"

#include <algorithm>

namespace devserver {

using detail::roleOf;

namespace {

// 13506's results and 13522's reasons.
constexpr uint8_t kRefreshed = 0;
constexpr uint8_t kNoDiamonds = 1;
constexpr uint8_t kRefreshClosed = 2;
// Shares the value 2 with kRefreshClosed without a clash, because this one travels in 13522 and
// the other in 13506.
constexpr uint8_t kBadData = 2;
constexpr uint8_t kNoEnergy = 3;
constexpr uint8_t kTeamFightClosed = 4;
// 13520's results.
constexpr uint8_t kMoved = 0;
constexpr uint8_t kBadPositions = 1;
/// What a won match brings.
constexpr uint32_t kTeamMatchCoin = 300;
constexpr uint32_t kExp = 12;
constexpr uint32_t kPoints = 5;
/// The energy a match takes.
constexpr uint16_t kEnergyCost = 1;
/// The fight ids of matches played while the server runs start here.
constexpr uint64_t kFirstFightId = 1ull << 41;

// The order of these fields is the wire layout of a member in each reply that lists one. Callers
// that need more, such as the beaten flag or the ladder's score, write it straight after the
// member.
void writeMember(BodyWriter& w, const TeamMatchMember& m) {
    w.u32(m.roleId).u64(m.power).u8(m.male).u8(m.title).u32(m.head).u16(m.level).string(m.name);
}

void writeTeam(BodyWriter& w, const std::vector<TeamMatchMember>& team) {
    w.u16(team.size());
    for (const TeamMatchMember& m : team) writeMember(w, m);
}

/// A fought team: the members, each beaten or not.
void writeFought(BodyWriter& w, const std::vector<TeamMatchMember>& team, bool beaten) {
    w.u16(team.size());
    for (const TeamMatchMember& m : team) {
        writeMember(w, m);
        // One flag covers the whole team: its members all fall or all stand.
        w.u8(beaten ? 1 : 0);
    }
}

uint64_t powerOf(const std::vector<TeamMatchMember>& team) {
    uint64_t sum = 0;
    for (const TeamMatchMember& m : team) sum += m.power;
    return sum;
}

std::vector<std::string> namesOf(const std::vector<TeamMatchMember>& team) {
    std::vector<std::string> names;
    for (const TeamMatchMember& m : team) names.push_back(m.name);
    return names;
}

void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

}  // namespace

// An empty `now` falls back to systemNow. m_started takes its value by calling m_now, so m_now has
// to be declared before it in the class. The opening, closing and report times sent later are all
// counted from m_started, so they stay put from one request to the next.
TeamMatchService::TeamMatchService(const World& world, LogSink log, std::function<uint32_t()> now)
    : m_world(world), m_log(std::move(log)), m_now(now ? std::move(now) : std::function<uint32_t()>(systemNow)),
      m_started(m_now()) {}

// True means the id belongs to this service, even when the handler only logged the frame and sent
// nothing back. False is left for ids not listed here.
bool TeamMatchService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                              AccountEntry* account) {
    switch (frame.id) {
        case 13531:
            if (!frame.body.empty()) {
                m_log("tcp 13531 with a body, not answered");
                return true;
            }
            // Needs no account, so this is answered before a role is in the game too.
            replier.send(13532, BodyWriter().u8(m_world.teamMatch.open ? 1 : 0).bytes());
            return true;
        case 13501: teams(frame, replier, account); return true;
        case 13505: refresh(frame, replier, account); return true;
        case 13519: move(frame, replier, account); return true;
        case 13507: fight(frame, replier, account); return true;
        case 13510: ladder(frame, replier, account); return true;
        case 13513: reports(frame, replier); return true;
        case 13516: ownReports(frame, replier, account); return true;
        case 13523:
        case 13525: replay(frame, replier, account); return true;
        default: return false;
    }
}

// The account must be non-null and hold a role, since the role is dereferenced at once; handlers
// check this with roleOf() or refuseEmpty() before calling. The result is a reference into
// m_entries, so what a handler changes in it is there for the next request.
TeamMatchService::Entry& TeamMatchService::entry(const AccountEntry& account) {
    const Role& role = *account.account.role;
    auto found = m_entries.find(account.account.accid);
    // The own card is looked up by role id and not by place, because move() may have put it
    // anywhere in the team.
    if (found != m_entries.end()) {
        // The role's own card follows its level and line-up as they change.
        for (TeamMatchMember& m : found->second.team)
            if (m.roleId == account.account.accid) {
                m.level = role.level;
                m.power = lineupPower(role);
            }
        return found->second;
    }
    const TeamMatch& t = m_world.teamMatch;
    Entry e;
    TeamMatchMember self;
    self.roleId = account.account.accid;
    self.name = role.name;
    self.male = role.sex == 1 ? 1 : 0;
    self.title = role.title;
    self.head = role.head;
    self.level = role.level;
    self.power = lineupPower(role);
    // The own card starts in the first position, with the mates behind it in the world's order.
    e.team.push_back(self);
    e.team.insert(e.team.end(), t.mates.begin(), t.mates.end());
    // Both counters start from the same number but are used up separately, one per team.
    e.refreshSelf = t.freeRefreshes;
    e.refreshOther = t.freeRefreshes;
    e.rank = t.rank;
    e.score = t.score;
    return m_entries.emplace(account.account.accid, std::move(e)).first->second;
}

// Takes up to three rivals from the entry's index on. The window does not wrap: with 7 rivals and
// an index of 6 it holds one member, and fight() refuses to start unless there are three.
std::vector<TeamMatchMember> TeamMatchService::opposing(const Entry& e) const {
    const std::vector<TeamMatchMember>& rivals = m_world.teamMatch.rivals;
    std::vector<TeamMatchMember> team;
    for (size_t i = 0; i < 3 && e.rivals + i < rivals.size(); ++i) team.push_back(rivals[e.rivals + i]);
    return team;
}

// True tells the caller to stop: the frame had a body, or there is no role in the game. It only
// logs, and the client gets no reply. After false the caller may pass the account to entry().
bool TeamMatchService::refuseEmpty(const peernet::Frame& frame, const AccountEntry* account) {
    if (!frame.body.empty()) {
        m_log("tcp " + std::to_string(frame.id) + " with a body, not answered");
        return true;
    }
    if (roleOf(account) == nullptr) {
        m_log("tcp " + std::to_string(frame.id) + " without a role in the game, not answered");
        return true;
    }
    return false;
}

void TeamMatchService::teams(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    if (refuseEmpty(frame, account)) return;
    Entry& e = entry(*account);
    const TeamMatch& t = m_world.teamMatch;
    BodyWriter w;
    if (!t.open) {
        // Closed: u64 power, u32 points, u32 rank, u32 next opening, the ladder's top three.
        w.u64(powerOf(e.team)).u32(e.score).u32(e.rank).u32(m_started + t.opensIn);
        // The minimum keeps the end of the range inside a ladder of fewer than three rows.
        std::vector<TeamMatchMember> top(t.ladder.begin(), t.ladder.begin() + std::min<size_t>(3, t.ladder.size()));
        writeTeam(w, top);
        replier.send(13504, w.bytes());
        return;
    }
    // Rank comes before score here, the other way round from the closed reply above.
    w.u64(powerOf(e.team)).u32(e.rank).u32(e.score).u8(e.refreshSelf).u8(e.refreshOther);
    writeTeam(w, e.team);
    writeTeam(w, opposing(e));
    w.u32(m_started + t.closesIn);
    replier.send(13502, w.bytes());
}

void TeamMatchService::refresh(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                               AccountEntry* account) {
    BodyReader in(frame.body);
    uint8_t which = 0;
    // The body has to be exactly one byte: 1 for the own team, 2 for the opposing one.
    if (!in.u8(which) || frame.body.size() != 1 || (which != 1 && which != 2)) {
        m_log("tcp 13505 without a team of 1 or 2, not answered");
        return;
    }
    if (roleOf(account) == nullptr) {
        m_log("tcp 13505 without a role in the game, not answered");
        return;
    }
    Entry& e = entry(*account);
    const TeamMatch& t = m_world.teamMatch;
    if (!t.open) {
        replier.send(13506, BodyWriter().u8(which).u8(kRefreshClosed).bytes());
        return;
    }
    // A reference, so the decrement below lands in the entry itself.
    uint8_t& free = which == 1 ? e.refreshSelf : e.refreshOther;
    if (free == 0) {
        // Bonus diamonds go first here; the pushes of both counts keep the
        // header showing the diamonds left.
        if (!spendDiamonds(*account->account.role, t.refreshPrice, replier, DiamondsFirst::Bonus)) {
            replier.send(13506, BodyWriter().u8(which).u8(kNoDiamonds).bytes());
            return;
        }
    } else {
        --free;
    }
    BodyWriter w;
    w.u8(which).u8(kRefreshed);
    if (which == 1) {
        // The mates change places; the role keeps its own.
        std::rotate(e.team.begin() + 1, e.team.begin() + 2, e.team.end());
        writeTeam(w, e.team);
    } else {
        // Moves on to the next three rivals and wraps at the end: with 6 rivals the index goes 0,
        // 3, 0. The lower bound of 3 avoids a division by zero on an empty list and keeps the
        // index at 0 for a list shorter than three.
        e.rivals = (e.rivals + 3) % std::max<size_t>(3, t.rivals.size());
        writeTeam(w, opposing(e));
    }
    replier.send(13506, w.bytes());
}

void TeamMatchService::move(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                            AccountEntry* account) {
    if (roleOf(account) == nullptr) {
        m_log("tcp 13519 without a role in the game, not answered");
        return;
    }
    BodyReader in(frame.body);
    uint8_t first = 0;
    uint8_t second = 0;
    // Fetched before the positions are checked, because their upper limit is the size of this
    // team.
    Entry& e = entry(*account);
    const bool read = in.u8(first) && in.u8(second) && frame.body.size() == 2;
    if (!read || first < 1 || second < 1 || first > e.team.size() || second > e.team.size() || first == second) {
        m_log("tcp 13519 with positions outside the team, refused");
        replier.send(13520, BodyWriter().u8(kBadPositions).bytes());
        return;
    }
    // Positions on the wire count from 1: a request for 1 and 3 swaps elements 0 and 2.
    std::swap(e.team[first - 1], e.team[second - 1]);
    replier.send(13520, BodyWriter().u8(kMoved).bytes());
}

// Appends a count of three and then three copies of the recorded arena fight, already in wire
// form. Without a recording it returns false and leaves `out` untouched, so callers can still send
// a refusal.
bool TeamMatchService::writeFights(Bytes& out) const {
    const Bytes& fight = m_world.arena.fight;
    if (fight.empty()) return false;
    BodyWriter count;
    count.u16(3);
    append(out, count.bytes());
    for (uint8_t result : {1, 0, 0}) {
        // The record's last byte is its result: 1 when the attacking side won.
        append(out, fight);
        // The copy was just appended, so its last byte is also the last byte of `out`. The
        // recording is known not to be empty here.
        out[out.size() - 1] = result;
    }
    return true;
}

void TeamMatchService::fight(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    if (roleOf(account) == nullptr) {
        m_log("tcp 13507 without a role in the game, not answered");
        return;
    }
    if (!frame.body.empty()) {
        m_log("tcp 13507 with a body, refused");
        replier.send(13522, BodyWriter().u8(kBadData).bytes());
        return;
    }
    Entry& e = entry(*account);
    Role& role = *account->account.role;
    // The first reason that applies is sent: closed, then energy, then data. Every check, the
    // copying of the fights included, comes before the role or the entry changes, so a refused
    // match costs nothing.
    uint8_t refusal = 0;
    if (!m_world.teamMatch.open) refusal = kTeamFightClosed;
    else if (role.energy < kEnergyCost) refusal = kNoEnergy;
    else if (opposing(e).size() != 3) refusal = kBadData;
    Bytes fights;
    if (refusal == 0 && !writeFights(fights)) refusal = kBadData;
    if (refusal != 0) {
        m_log("tcp 13507 refused with " + std::to_string(refusal));
        replier.send(13522, BodyWriter().u8(refusal).bytes());
        return;
    }
    role.energy -= kEnergyCost;
    // The role's first fight wins all three: the opposing team falls.
    const std::vector<TeamMatchMember> fought = opposing(e);
    const uint32_t oldRank = e.rank;
    // A win moves the role up one place and stops at the top: 5 becomes 4, 1 stays 1.
    e.rank = std::max<uint32_t>(1, e.rank - 1);
    e.score += kPoints;
    // The header hears the energy spent and the experience and coins won before the fights play.
    replier.send(10114, BodyWriter().u16(role.energy).u32(energyDue(role, m_world, systemNow())).bytes());
    gainExpAndCoins(role, kExp, kTeamMatchCoin, m_world.campaign.levels, replier);
    Match match;
    match.time = m_now();
    match.own = namesOf(e.team);
    match.other = namesOf(fought);
    // Each match takes three consecutive ids, numbered by the matches already in the entry: the
    // first gets offsets 0 to 2, the second 3 to 5. This must run before the match is added to the
    // list.
    for (uint64_t i = 0; i < 3; ++i) match.fights.push_back(kFirstFightId + e.matches.size() * 3 + i);
    e.matches.push_back(match);
    // The next opponents are chosen now. `fought` is a copy made earlier because the reply shows
    // both: the beaten team before the fights and the new one at the end.
    e.rivals = (e.rivals + 3) % std::max<size_t>(3, m_world.teamMatch.rivals.size());

    BodyWriter head;
    head.u8(1).u32(kTeamMatchCoin).u32(kExp).u32(kPoints).u32(oldRank).u32(e.rank).u8(e.refreshSelf).u8(e.refreshOther);
    writeFought(head, fought, true);
    writeFought(head, e.team, false);
    // The fights are ready-made bytes, so the body is joined from three pieces: head, fights,
    // tail.
    Bytes body = head.bytes();
    append(body, fights);
    BodyWriter tail;
    writeTeam(tail, e.team);
    writeTeam(tail, opposing(e));
    append(body, tail.bytes());
    replier.send(13508, body);
}

void TeamMatchService::ladder(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                              AccountEntry* account) {
    if (refuseEmpty(frame, account)) return;
    const Entry& e = entry(*account);
    const std::vector<TeamMatchMember>& rows = m_world.teamMatch.ladder;
    BodyWriter w;
    w.u32(e.rank).u16(rows.size());
    // The client lists the rows in the reverse of their wire order: the last place goes first.
    for (size_t i = rows.size(); i > 0; --i) {
        writeMember(w, rows[i - 1]);
        w.u32(rows[i - 1].score).u32(static_cast<uint32_t>(i));
    }
    replier.send(13511, w.bytes());
}

// The reports come from the world data and are the same for everyone, so no account is needed.
void TeamMatchService::reports(const peernet::Frame& frame, peernet::FrameServer::Replier& replier) {
    if (!frame.body.empty()) {
        m_log("tcp 13513 with a body, not answered");
        return;
    }
    const std::vector<TeamMatchReport>& list = m_world.teamMatch.reports;
    BodyWriter w;
    w.u16(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const TeamMatchReport& r = list[i];
        // The age is capped at m_started, so a report older than the clock's zero gets time 0 and
        // the unsigned subtraction cannot wrap.
        w.u8(r.won).u32(m_started - std::min(m_started, r.age)).string(r.winName).string(r.godName);
        w.u16(3);
        // Three ids per report: the first has 1000 to 1002, the second 1003 to 1005.
        for (uint64_t f = 0; f < 3; ++f) w.u64(1000 + i * 3 + f);
    }
    replier.send(13514, w.bytes());
}

void TeamMatchService::ownReports(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                  AccountEntry* account) {
    if (refuseEmpty(frame, account)) return;
    const Entry& e = entry(*account);
    BodyWriter w;
    w.u16(e.matches.size());
    for (const Match& m : e.matches) {
        // fight() records only won matches with fixed rewards, so the win flag and the amounts are
        // constants and are not kept in Match.
        w.u32(m.time).u8(1).u32(kExp).u32(kTeamMatchCoin).u32(kPoints);
        for (const std::vector<std::string>* names : {&m.own, &m.other}) {
            w.u16(names->size());
            for (const std::string& name : *names) w.string(name);
        }
        w.u16(m.fights.size());
        for (uint64_t id : m.fights) w.u64(id);
    }
    replier.send(13517, w.bytes());
}

void TeamMatchService::replay(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                              AccountEntry* account) {
    const uint16_t answerId = frame.id == 13523 ? 13524 : 13526;
    BodyReader in(frame.body);
    uint16_t count = 0;
    // The length must fit the count exactly: two ids make 18 bytes.
    if (!in.u16(count) || frame.body.size() != 2 + 8ull * count) {
        m_log("tcp " + std::to_string(frame.id) + " with a cut list of fight ids, not answered");
        return;
    }
    if (roleOf(account) == nullptr) {
        m_log("tcp " + std::to_string(frame.id) + " without a role in the game, not answered");
        return;
    }
    Bytes fights;
    // The ids are not looked up: any non-empty list gets the same recorded fights. An empty list,
    // or a world without a recording, gets the result 2 alone.
    if (count == 0 || !writeFights(fights)) {
        replier.send(answerId, BodyWriter().u8(2).bytes());
        return;
    }
    const Entry& e = entry(*account);
    Bytes body = BodyWriter().u8(1).bytes();
    append(body, fights);
    BodyWriter teams;
    // Both teams are taken from the entry as it stands now.
    writeFought(teams, opposing(e), true);
    writeFought(teams, e.team, false);
    append(body, teams.bytes());
    replier.send(answerId, body);
}

}  // namespace devserver
