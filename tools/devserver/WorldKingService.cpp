#include "WorldKingService.h"

#include "BodyReader.h"
#include "FightBuilder.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "SystemClock.h"
#include "detail/RoleHelpers.h"

#include <algorithm>

namespace devserver {

using detail::roleOf;

namespace {

// The sign-up's refusal codes (13622).
constexpr uint8_t kSignedUp = 0;
constexpr uint8_t kKingLevelTooLow = 1;
constexpr uint8_t kKingVipTooLow = 2;
constexpr uint8_t kSignUpClosed = 3;
constexpr uint8_t kKingAlreadySigned = 4;

// The fight's result codes (13620).
constexpr uint8_t kFought = 1;
constexpr uint8_t kRankChanged = 2;
constexpr uint8_t kNoAttempts = 3;
constexpr uint8_t kSelf = 6;
constexpr uint8_t kNoSuchFighter = 8;
constexpr uint8_t kSystemError = 12;
constexpr uint8_t kNotSigned = 13;
/// The tactical reset's refusal for a player who has not signed up (13618).
constexpr uint8_t kResetNotSigned = 3;
constexpr uint32_t kReputationPerFight = 35;
/// Seconds before the next tactical reset.
constexpr uint32_t kResetCooldown = 600;
/// The replay ids of fights played while the server runs start here.
constexpr uint64_t kFirstFightReplay = 1ull << 40;
// The guess's result codes (13616).
constexpr uint8_t kKingGuessPlaced = 0;
constexpr uint8_t kGuessBadStake = 1;
constexpr uint8_t kGuessPoor = 2;
constexpr uint8_t kKingGuessClosed = 3;
constexpr uint8_t kGuessOutOfTime = 4;
constexpr uint8_t kKingGuessTwice = 5;
/// Seconds until a spent attempt comes back.
constexpr uint32_t kRestoreSeconds = 1800;

}  // namespace

WorldKingService::WorldKingService(const World& world, LogSink log, std::function<uint32_t()> now)
    : m_world(world), m_log(std::move(log)), m_now(now ? std::move(now) : std::function<uint32_t()>(systemNow)),
      m_started(m_now()) {}

bool WorldKingService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                              AccountEntry* account) {
    switch (frame.id) {
        case 13642:
            if (!refuseBody(frame)) replier.send(13643, BodyWriter().u8(m_world.worldking.open ? 1 : 0).bytes());
            return true;
        case 13601: info(frame, replier, account); return true;
        case 13621: sign(frame, replier, account); return true;
        case 13640: buyTimes(frame, replier, account); return true;
        case 13637: viewOther(frame, replier, account); return true;
        case 13604: firstFive(frame, replier, account); return true;
        case 13619: fight(frame, replier, account); return true;
        case 13617: reset(frame, replier, account); return true;
        case 13607: rankPage(frame, replier, account, 13608); return true;
        case 13610: rankPage(frame, replier, account, 13611); return true;
        case 13613: guessInfo(frame, replier, account); return true;
        case 13615: guess(frame, replier, account); return true;
        case 13623:
        case 13625: records(frame, replier, account); return true;
        case 13630:
        case 13632: replay(frame, replier, account); return true;
        case 13635:
            if (!refuseBody(frame)) m_log("tcp 13635: the player left the battlefield");
            return true;
        default: return false;
    }
}

WorldKingService::Entry& WorldKingService::entry(const AccountEntry& account) {
    auto found = m_entries.find(account.account.accid);
    if (found != m_entries.end()) return found->second;
    Entry& e = m_entries[account.account.accid];
    const WorldKing& k = m_world.worldking;
    e.signedUp = std::find(k.signedAccounts.begin(), k.signedAccounts.end(), account.account.name) !=
                 k.signedAccounts.end();
    // The data's attempts and own records are those of the roles signed up
    // from the start; a role that signs up later starts with every attempt
    // and no fight of its own.
    e.attempts = e.signedUp ? k.attempts : k.attemptsTotal;
    // The data's ladder, then the player at the foot of it.
    for (const WorldKingFighter& f : k.ladder) e.order.push_back(f.roleId);
    e.order.push_back(account.account.accid);
    if (e.signedUp)
        for (const WorldKingRecordLine& line : k.ownRecords) e.ownRecords.emplace_back(line, m_started - line.age);
    return e;
}

const WorldKingFighter* WorldKingService::fighter(uint32_t roleId) const {
    for (const WorldKingFighter& f : m_world.worldking.ladder)
        if (f.roleId == roleId) return &f;
    return nullptr;
}

void WorldKingService::writeFighterHead(BodyWriter& w, const AccountEntry& account, uint32_t roleId, uint32_t rank) {
    if (const WorldKingFighter* f = fighter(roleId)) {
        w.u32(f->roleId).u64(f->power).u8(f->male).u8(f->title).u32(f->head).u16(f->level).string(f->name);
        w.u32(rank).u16(f->server);
        return;
    }
    const Role& role = *account.account.role;
    w.u32(account.account.accid).u64(lineupPower(role)).u8(role.sex == 1 ? 1 : 0).u8(role.title).u32(role.head).u16(role.level);
    w.string(role.name).u32(rank).u16(1);
}

void WorldKingService::writeLadder(BodyWriter& w, const AccountEntry& account) {
    // u16 count, then each fighter in rank order: head, u8 HP, u32 can-be-attacked time.
    const Entry& e = entry(account);
    w.u16(e.order.size());
    for (size_t i = 0; i < e.order.size(); ++i) {
        writeFighterHead(w, account, e.order[i], static_cast<uint32_t>(i + 1));
        const WorldKingFighter* f = fighter(e.order[i]);
        w.u8(f ? f->hp : 100).u32(0);
    }
}

void WorldKingService::firstFive(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                 AccountEntry* account) {
    if (refuseBody(frame)) return;
    if (roleOf(account) == nullptr) {
        m_log("tcp 13604 without a role in the game, not answered");
        return;
    }
    // The data's first five fighters, as they stand for this account.
    const Entry& e = entry(*account);
    const size_t rows = std::min<size_t>(5, e.order.size());
    BodyWriter w;
    w.u16(rows);
    for (size_t i = 0; i < rows; ++i) {
        writeFighterHead(w, *account, e.order[i], static_cast<uint32_t>(i + 1));
        const WorldKingFighter* f = fighter(e.order[i]);
        w.u8(f ? f->hp : 100).u32(0);
    }
    replier.send(13605, w.bytes());
}

void WorldKingService::fight(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    // u32 role id, u16 rank. The answer: u8 result, then for 1: u16 fights, the
    // fight, u16 new rank, u32 reputation, the new ladder page.
    BodyReader in(frame.body);
    uint32_t roleId = 0;
    uint16_t rank = 0;
    if (!in.u32(roleId) || !in.u16(rank) || frame.body.size() != 6) {
        m_log("tcp 13619 without a role id and a rank, not answered");
        return;
    }
    if (roleOf(account) == nullptr) {
        m_log("tcp 13619 without a role in the game, not answered");
        return;
    }
    Entry& e = entry(*account);
    const auto target = std::find(e.order.begin(), e.order.end(), roleId);
    const auto self = std::find(e.order.begin(), e.order.end(), account->account.accid);
    uint8_t result = kFought;
    if (!e.signedUp) result = kNotSigned;
    else if (roleId == account->account.accid) result = kSelf;
    else if (target == e.order.end() || fighter(roleId) == nullptr) result = kNoSuchFighter;
    else if (static_cast<size_t>(target - e.order.begin() + 1) != rank) result = kRankChanged;
    else if (e.attempts == 0) result = kNoAttempts;
    else if (m_world.arena.fight.empty()) result = kSystemError;
    if (result != kFought) {
        m_log("tcp 13619 refused with " + std::to_string(result));
        replier.send(13620, BodyWriter().u8(result).bytes());
        return;
    }
    --e.attempts;
    // The recorded fight is a win: it counts in the player's kills and streak
    // and breaks the target's streak.
    ++e.kills;
    if (std::find(e.beaten.begin(), e.beaten.end(), roleId) == e.beaten.end()) e.beaten.push_back(roleId);
    // The player takes the target's place when it stood higher.
    if (target < self) std::iter_swap(target, self);
    const auto now = std::find(e.order.begin(), e.order.end(), account->account.accid);
    WorldKingRecordLine record;
    record.attacker = fighter(roleId)->name;
    record.rank = static_cast<uint16_t>(now - e.order.begin() + 1);
    record.replayId = kFirstFightReplay + account->account.accid * 1000ull + e.ownRecords.size();
    e.ownRecords.emplace_back(record, m_now());
    BodyWriter head;
    head.u8(kFought).u16(1);
    Bytes body = head.bytes();
    // The record's fight as the player's line-up plays it against the target's team.
    const FightBuilder builder(m_world);
    const std::vector<FightSeat> against = builder.team(fighter(roleId)->generals);
    const Bytes fight = builder.withLineup(m_world.arena.fight, 0, *account->account.role, &against);
    body.insert(body.end(), fight.begin(), fight.end());
    BodyWriter tail;
    tail.u16(static_cast<uint16_t>(now - e.order.begin() + 1)).u32(kReputationPerFight);
    writeLadder(tail, *account);
    body.insert(body.end(), tail.bytes().begin(), tail.bytes().end());
    // The reputation the answer announces is the role's, and its header's, before the fight plays.
    gainCurrencies(*account->account.role, 0, 0, kReputationPerFight, replier);
    replier.send(13620, body);
    // The pushes after a fight: the attempts left and the next free one's
    // time, the ladder page, and a new own record (an empty body).
    replier.send(13629, BodyWriter().u8(e.attempts).u32(restoreTime(e)).bytes());
    BodyWriter page;
    writeLadder(page, *account);
    replier.send(13634, page.bytes());
    replier.send(13636, Bytes{});
}

void WorldKingService::reset(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    if (refuseBody(frame)) return;
    if (roleOf(account) == nullptr) {
        m_log("tcp 13617 without a role in the game, not answered");
        return;
    }
    Entry& e = entry(*account);
    if (!e.signedUp) {
        replier.send(13618, BodyWriter().u8(kResetNotSigned).bytes());
        return;
    }
    e.resetTime = m_now() + kResetCooldown;
    BodyWriter w;
    w.u8(0).u32(e.resetTime);
    writeLadder(w, *account);
    replier.send(13618, w.bytes());
}

bool WorldKingService::pageRequest(const peernet::Frame& frame, const AccountEntry* account, uint8_t& start,
                                   uint8_t& count) {
    BodyReader in(frame.body);
    if (!in.u8(start) || !in.u8(count) || frame.body.size() != 2) {
        m_log("tcp " + std::to_string(frame.id) + " without a start and a count, not answered");
        return false;
    }
    if (roleOf(account) == nullptr) {
        m_log("tcp " + std::to_string(frame.id) + " without a role in the game, not answered");
        return false;
    }
    return true;
}

void WorldKingService::rankPage(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                AccountEntry* account, uint16_t answerId) {
    // u8 start, u8 count. The kill table (13608): a head and u16 kills per
    // row; the streak table: a head, u16 streak and u8 in streak. The data's
    // fighters with their made-up counts (a beaten one's streak broken), and
    // the player once it has won, ordered by the table's count.
    uint8_t start = 0;
    uint8_t count = 0;
    if (!pageRequest(frame, account, start, count)) return;
    const Entry& e = entry(*account);
    const bool killTable = answerId == 13608;
    struct Row {
        uint32_t roleId;
        uint16_t count;
        uint8_t inStreak;
    };
    std::vector<Row> table;
    const std::vector<WorldKingFighter>& ladder = m_world.worldking.ladder;
    for (size_t i = 0; i < ladder.size(); ++i) {
        const uint16_t kills = static_cast<uint16_t>(3 * (ladder.size() - i));
        const bool beaten = std::find(e.beaten.begin(), e.beaten.end(), ladder[i].roleId) != e.beaten.end();
        table.push_back({ladder[i].roleId, killTable ? kills : static_cast<uint16_t>(kills / 2),
                         static_cast<uint8_t>(i % 2 == 0 && !beaten ? 1 : 0)});
    }
    if (e.kills > 0) table.push_back({account->account.accid, e.kills, 1});
    std::stable_sort(table.begin(), table.end(), [](const Row& a, const Row& b) { return a.count > b.count; });
    const size_t first = std::min<size_t>(start, table.size());
    const size_t rows = std::min<size_t>(count, table.size() - first);
    BodyWriter w;
    w.u16(rows);
    for (size_t i = first; i < first + rows; ++i) {
        writeFighterHead(w, *account, table[i].roleId, static_cast<uint32_t>(i + 1));
        w.u16(table[i].count);
        if (!killTable) w.u8(table[i].inStreak);
    }
    replier.send(answerId, w.bytes());
}

void WorldKingService::guessInfo(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                 AccountEntry* account) {
    if (refuseBody(frame)) return;
    if (roleOf(account) == nullptr) {
        m_log("tcp 13613 without a role in the game, not answered");
        return;
    }
    // u32 own stake, u8 side, u32 odd count, u32 even count (the own guess
    // among them), u16 stakes, u32 each.
    const WorldKing& k = m_world.worldking;
    const Entry& e = entry(*account);
    const bool placed = e.guessStake != 0;
    BodyWriter w;
    w.u32(e.guessStake).u8(e.guessSide);
    w.u32(k.guessOdd + (placed && e.guessSide == 0 ? 1 : 0)).u32(k.guessEven + (placed && e.guessSide == 1 ? 1 : 0));
    w.u16(k.guessStakes.size());
    for (uint32_t stake : k.guessStakes) w.u32(stake);
    replier.send(13614, w.bytes());
}

void WorldKingService::guess(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                             AccountEntry* account) {
    BodyReader in(frame.body);
    uint32_t stake = 0;
    uint8_t side = 0;
    if (!in.u32(stake) || !in.u8(side) || frame.body.size() != 5 || side > 1) {
        m_log("tcp 13615 without a stake and a side of 0 or 1, not answered");
        return;
    }
    if (roleOf(account) == nullptr) {
        m_log("tcp 13615 without a role in the game, not answered");
        return;
    }
    Role& role = *account->account.role;
    const WorldKing& k = m_world.worldking;
    Entry& e = entry(*account);
    // The side's three stakes: the first three odd, the last three even.
    const auto first = k.guessStakes.begin() + std::min<size_t>(side * 3u, k.guessStakes.size());
    const auto last = k.guessStakes.begin() + std::min<size_t>(side * 3u + 3u, k.guessStakes.size());
    uint8_t result = kKingGuessPlaced;
    if (!k.open) result = kKingGuessClosed;
    else if (m_now() >= m_started + k.guessEndsIn) result = kGuessOutOfTime;
    else if (e.guessStake != 0) result = kKingGuessTwice;
    else if (std::find(first, last, stake) == last) result = kGuessBadStake;
    else if (role.coin < stake) result = kGuessPoor;
    if (result == kKingGuessPlaced) {
        e.guessStake = stake;
        e.guessSide = side;
        // The stake leaves the role's coins, pushed before the answer.
        role.coin -= stake;
        replier.send(10109, BodyWriter().u32(role.coin).bytes());
    } else {
        m_log("tcp 13615 refused with " + std::to_string(result));
    }
    replier.send(13616, BodyWriter().u8(result).bytes());
}

void WorldKingService::records(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                               AccountEntry* account) {
    // u8 start, u8 count. Own lines (13624): u8 attacked, u8 won, enemy, u16
    // rank, u64 replay, u32 time; global lines (13626): u8 type, attacker,
    // defender, u16 streak, u16 kills, u64 replay, u32 time. Newest first.
    uint8_t start = 0;
    uint8_t count = 0;
    if (!pageRequest(frame, account, start, count)) return;
    const bool own = frame.id == 13623;
    std::vector<std::pair<WorldKingRecordLine, uint32_t>> lines;
    if (own) {
        lines = entry(*account).ownRecords;
    } else {
        for (const WorldKingRecordLine& line : m_world.worldking.records) lines.emplace_back(line, m_started - line.age);
    }
    std::reverse(lines.begin(), lines.end());
    const size_t first = std::min<size_t>(start, lines.size());
    const size_t rows = std::min<size_t>(count, lines.size() - first);
    BodyWriter w;
    w.u16(rows);
    for (size_t i = first; i < first + rows; ++i) {
        const WorldKingRecordLine& line = lines[i].first;
        if (own) w.u8(line.attack).u8(line.won).string(line.attacker).u16(line.rank);
        else w.u8(line.type).string(line.attacker).string(line.defender).u16(line.streak).u16(line.kills);
        w.u64(line.replayId).u32(lines[i].second);
    }
    replier.send(own ? 13624 : 13626, w.bytes());
}

void WorldKingService::replay(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                              AccountEntry* account) {
    BodyReader in(frame.body);
    uint64_t replayId = 0;
    if (!in.u64(replayId) || frame.body.size() != 8) {
        m_log("tcp " + std::to_string(frame.id) + " without its replay id, not answered");
        return;
    }
    if (roleOf(account) == nullptr) {
        m_log("tcp " + std::to_string(frame.id) + " without a role in the game, not answered");
        return;
    }
    const bool own = frame.id == 13630;
    bool known = false;
    const WorldKingRecordLine* ownLine = nullptr;
    if (own) {
        for (const auto& line : entry(*account).ownRecords)
            if (line.first.replayId == replayId) ownLine = &line.first;
        known = ownLine != nullptr;
    } else {
        for (const WorldKingRecordLine& line : m_world.worldking.records) known |= line.replayId == replayId;
    }
    if (!known || m_world.arena.fight.empty()) {
        m_log("tcp " + std::to_string(frame.id) + " for replay " + std::to_string(replayId) + " not recorded, not answered");
        return;
    }
    // Every recorded fight replays the one fight record the data holds; one's
    // own as it was played: the line-up against the other fighter's team.
    if (!own) {
        replier.send(13633, m_world.arena.fight);
        return;
    }
    const FightBuilder builder(m_world);
    std::vector<FightSeat> against;
    for (const WorldKingFighter& f : m_world.worldking.ladder)
        if (f.name == ownLine->attacker) against = builder.team(f.generals);
    replier.send(13631, builder.withLineup(m_world.arena.fight, 0, *account->account.role, &against));
}

void WorldKingService::info(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                            AccountEntry* account) {
    if (refuseBody(frame)) return;
    if (roleOf(account) == nullptr) {
        m_log("tcp 13601 without a role in the game, not answered");
        return;
    }
    const WorldKing& k = m_world.worldking;
    if (!entry(*account).signedUp) {
        // u8 needed VIP, u16 needed level, u8 signed, u32 sign-up end.
        replier.send(13603, BodyWriter().u8(k.signVip).u16(k.signLevel).u8(0).u32(m_started + k.signEndsIn).bytes());
        return;
    }
    replier.send(13602, infoBody(*account));
    // The battlefield answer carries no restore time: the next free attempt's
    // time follows it as the push a fight sends, while attempts are short.
    Entry& e = entry(*account);
    if (e.attempts < k.attemptsTotal) replier.send(13629, BodyWriter().u8(e.attempts).u32(restoreTime(e)).bytes());
}

uint32_t WorldKingService::restoreTime(Entry& e) {
    const uint32_t now = m_now();
    if (e.restoreTime <= now) e.restoreTime = now + kRestoreSeconds;
    return e.restoreTime;
}

Bytes WorldKingService::infoBody(const AccountEntry& account) {
    const WorldKing& k = m_world.worldking;
    const Entry& e = entry(account);
    BodyWriter w;
    w.u8(k.open ? 1 : 0).u32(m_started + k.endsIn).u8(k.group).u8(e.signedUp ? 1 : 0).u8(e.attempts);
    writeLadder(w, account);
    w.u32(e.resetTime).u16(k.resetPrice).u8(k.attemptsTotal).u8(k.attemptPrice);
    return w.bytes();
}

void WorldKingService::sign(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                            AccountEntry* account) {
    if (refuseBody(frame)) return;
    const Role* role = roleOf(account);
    if (role == nullptr) {
        m_log("tcp 13621 without a role in the game, not answered");
        return;
    }
    const WorldKing& k = m_world.worldking;
    Entry& e = entry(*account);
    uint8_t result = kSignedUp;
    if (e.signedUp) result = kKingAlreadySigned;
    else if (m_now() >= m_started + k.signEndsIn) result = kSignUpClosed;
    else if (role->level < k.signLevel) result = kKingLevelTooLow;
    else if (role->vip < k.signVip) result = kKingVipTooLow;
    if (result == kSignedUp) e.signedUp = true;
    replier.send(13622, BodyWriter().u8(result).bytes());
}

void WorldKingService::buyTimes(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                AccountEntry* account) {
    BodyReader in(frame.body);
    uint8_t count = 0;
    if (!in.u8(count) || frame.body.size() != 1 || count == 0) {
        m_log("tcp 13640 without a count of attempts from 1, not answered");
        return;
    }
    if (roleOf(account) == nullptr) {
        m_log("tcp 13640 without a role in the game, not answered");
        return;
    }
    Entry& e = entry(*account);
    e.attempts = static_cast<uint8_t>(std::min(255, e.attempts + count));
    // u8 result 0, then the attempts left.
    replier.send(13641, BodyWriter().u8(0).u8(e.attempts).bytes());
}

void WorldKingService::viewOther(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                                 AccountEntry* account) {
    BodyReader in(frame.body);
    uint32_t roleId = 0;
    if (!in.u32(roleId) || frame.body.size() != 4) {
        m_log("tcp 13637 without its role id, not answered");
        return;
    }
    const Role* role = roleOf(account);
    const WorldKingFighter* viewed = nullptr;
    for (const WorldKingFighter& f : m_world.worldking.ladder)
        if (f.roleId == roleId) viewed = &f;
    if (role == nullptr || viewed == nullptr) {
        m_log("tcp 13637 for role " + std::to_string(roleId) + " not on the ladder, not answered");
        return;
    }
    // The player's battlefield line-up first, then the viewed fighter's team.
    Bytes body = otherLineupBody(account->account.accid, role);
    BodyWriter other;
    other.u32(viewed->roleId).string(viewed->name).u16(viewed->level).u64(viewed->power).u16(viewed->generals.size());
    for (const auto& g : viewed->generals) other.u16(g[2]).u16(g[1]).u16(g[0]);
    body.insert(body.end(), other.bytes().begin(), other.bytes().end());
    replier.send(13638, body);
}

bool WorldKingService::refuseBody(const peernet::Frame& frame) {
    if (frame.body.empty()) return false;
    m_log("tcp " + std::to_string(frame.id) + " with a body of " + std::to_string(frame.body.size()) +
          " bytes where none belongs, not answered");
    return true;
}

}  // namespace devserver
