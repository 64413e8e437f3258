/*
 * Runs two boss raids from the same code, each with its own HP, damage table by name and records
 * by account id. Requests come in through answer, which picks the raid from the id and hands over
 * to one method per request; tick adds the other players' hits and the opening and closing
 * notices. Both paths lower the same HP and fill the same damage table, so ranking and closing
 * follow from either. Whether a raid is open is not stored but worked out from the clock and the
 * HP on each call. State lives in memory and starts afresh with each service object.
 */
#include "RaidService.h"

#include "SystemClock.h"

#include "BodyReader.h"
#include "FightBuilder.h"
#include "GameService.h"
#include "RoleWallet.h"

#include <algorithm>
#include <chrono>

namespace devserver {
namespace {

/// The lab raid's ids are the tower raid's plus this.
constexpr uint16_t kLabOffset = 1200;
/// Other players hitting the boss each second.
constexpr size_t kHitsPerSecond = 3;
/// What the inspiration of kind 1, 2 and 3 adds, in percent.
constexpr uint16_t kBuffOfKind[] = {1, 5, 30};

/// The ranking, most damage first (ties by name).
std::vector<std::pair<std::string, uint64_t>> sorted(const std::map<std::string, uint64_t>& harms) {
    // The map hands its rows over in name order and the comparison looks at damage alone, so the
    // sort has to be stable for equal damage to stay ordered by name.
    std::vector<std::pair<std::string, uint64_t>> rows(harms.begin(), harms.end());
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return rows;
}

// Returns a reference, so the empty name is a static that outlives the call.
const std::string& nameOf(const AccountEntry* account) {
    static const std::string none;
    return account != nullptr && account->account.role ? account->account.role->name : none;
}

}  // namespace

// Both raids start at full HP. The second gets base 11200 + 1200 = 12400 and number 2; replies are
// addressed as offsets from that base.
RaidService::RaidService(const World& world, LogSink log, Clock clock)
    : m_world(world), m_log(std::move(log)), m_clock(clock ? std::move(clock) : Clock(systemNow)) {
    const uint32_t start = m_clock();
    const RaidBoss* bosses[] = {&world.raids.tower, &world.raids.lab};
    for (size_t i = 0; i < 2; ++i) {
        Raid& raid = m_raids[i];
        raid.boss = bosses[i];
        raid.base = static_cast<uint16_t>(11200 + (i == 1 ? kLabOffset : 0));
        raid.which = static_cast<uint8_t>(i + 1);
        // Summed in signed 64 bits: an offset reaching back past zero gives a negative begin,
        // clamped to 0 below, instead of wrapping to a far future second.
        const int64_t begin = static_cast<int64_t>(start) + raid.boss->beginAfter;
        raid.begin = world.raids.present ? static_cast<uint32_t>(std::max<int64_t>(begin, 0)) : 0;
        raid.hp = raid.boss->hp;
    }
}

// The begin second counts, the end second does not: begin 1000 with length 600 is open from 1000
// to 1599. The sum is widened to 64 bits so a late begin cannot wrap. HP at 0 closes the raid
// early.
bool RaidService::isOpen(const Raid& raid, uint32_t now) const {
    return m_world.raids.present && raid.hp > 0 && now >= raid.begin &&
           static_cast<uint64_t>(now) < static_cast<uint64_t>(raid.begin) + raid.boss->length;
}

// Creates an empty record on an account's first request. The account must not be null. The
// reference stays valid while other accounts are added, since map nodes do not move.
RaidService::Player& RaidService::player(Raid& raid, const AccountEntry* account) {
    return raid.players[account->account.accid];
}

// Sorts the whole table again on each call and counts from 1, so the rank matches the row order
// that ranking sends.
uint32_t RaidService::rankOf(const Raid& raid, const std::string& name) {
    const auto rows = sorted(raid.harms);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].first == name) return static_cast<uint32_t>(i + 1);
    return 0;
}

// True means the id belongs to this service, even when the request was only logged; false leaves
// the frame to the caller.
bool RaidService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    // Without raids in the data every request is still answered: no raid
    // opens, none has a report.
    const bool lab = frame.id >= 11200 + kLabOffset;
    // Lab ids are folded onto the tower's so one switch serves both: 12431 becomes 11231, with the
    // raid remembered in `lab`.
    const int id = lab ? frame.id - kLabOffset : frame.id;
    switch (id) {
        case 11201: case 11204: case 11205: case 11211: case 11216: case 11231: case 11241: case 11250: break;
        default: return false;
    }
    Raid& raid = m_raids[lab ? 1 : 0];
    const uint16_t base = raid.base;
    if (account == nullptr || !account->account.role) {
        m_log("tcp " + std::to_string(frame.id) + " before a role is logged in, not answered");
        return true;
    }
    BodyReader in(frame.body);
    switch (id) {
        case 11250: replier.send(base + 51, BodyWriter().u32(raid.begin).bytes()); break;
        case 11201: openState(raid, account, replier); break;
        case 11204: m_log("tcp " + std::to_string(frame.id) + " " + nameOf(account) + " left the raid"); break;
        case 11205: {
            uint8_t kind = 0;
            // The range check has to stay ahead of inspire, which indexes its bonus table with
            // kind - 1 unchecked.
            if (!in.u8(kind) || kind < 1 || kind > 3) {
                m_log("tcp " + std::to_string(frame.id) + " without an inspiration kind 1-3, not answered");
                break;
            }
            // The result goes out before the bonus. A refused second inspiration also leaves
            // `buffed` set, so the unchanged bonus is sent again.
            replier.send(base + 6, inspire(raid, account, kind, replier));
            // The new bonus follows as its push.
            if (player(raid, account).buffed) replier.send(base + 24, BodyWriter().u16(player(raid, account).buff).bytes());
            break;
        }
        case 11211: {
            uint32_t savedId = 0;
            if (!in.u32(savedId)) {
                m_log("tcp " + std::to_string(frame.id) + " without the saved report id, not answered");
                break;
            }
            lastReport(raid, savedId, replier);
            break;
        }
        case 11216: ranking(raid, replier); break;
        case 11231: fight(raid, account, replier); break;
        case 11241: replier.send(base + 42, revive(raid, account)); break;
        default: break;
    }
    return true;
}

// A closed raid gets the first message only. The clock is read once, so the open flag and the
// revive time refer to the same second.
void RaidService::openState(Raid& raid, const AccountEntry* account, peernet::FrameServer::Replier& replier) {
    const uint32_t now = m_clock();
    const bool open = isOpen(raid, now);
    Player& p = player(raid, account);
    // This HP is the boss's full HP; what is left of it follows in the second message.
    replier.send(raid.base + 2, BodyWriter()
                                    .u8(open ? 1 : 0)
                                    .u64(raid.boss->hp)
                                    .u16(raid.boss->level)
                                    .u8(p.buffed ? 1 : 0)
                                    .u16(p.buff)
                                    .u8(0)
                                    .u32(raid.begin)
                                    .bytes());
    if (!open) return;
    // The rank is 0 until the account has done damage, and a revive time already reached is sent
    // as 0.
    replier.send(raid.base + 3, BodyWriter()
                                    .u64(raid.hp)
                                    .u64(p.harm)
                                    .u32(rankOf(raid, nameOf(account)))
                                    .u32(p.reborn > now ? p.reborn : 0)
                                    .bytes());
}

// One inspiration per account and raid: the first answers 1 and adds its percentage (kind 3 adds
// 30), later ones answer 3 and change nothing.
Bytes RaidService::inspire(Raid& raid, const AccountEntry* account, uint8_t kind, peernet::FrameServer::Replier&) {
    Player& p = player(raid, account);
    if (p.buffed) return BodyWriter().u8(kind).u8(3).bytes();
    p.buffed = true;
    p.buff = static_cast<uint16_t>(p.buff + kBuffOfKind[kind - 1]);
    return BodyWriter().u8(kind).u8(1).bytes();
}

// Reads the finished raid from the boss's data, not from the running raid's damage table.
void RaidService::lastReport(const Raid& raid, uint32_t savedId, peernet::FrameServer::Replier& replier) const {
    const RaidBoss& boss = *raid.boss;
    if (boss.reportId == 0) {
        // No raid has ended yet: a report without rows.
        replier.send(raid.base + 14, BodyWriter().u16(0).u32(0).u32(0).bytes());
        return;
    }
    // The client already holds this report, so an empty message replaces the rows.
    if (savedId == static_cast<uint32_t>(boss.reportId)) {
        replier.send(raid.base + 12, Bytes());
        return;
    }
    BodyWriter w;
    w.u16(boss.reportLevel).u32(boss.reportSeconds).u64(boss.reportHp).u16(boss.reportRanking.size());
    for (const auto& row : boss.reportRanking) w.string(row.first).u64(row.second);
    w.u16(boss.reportLucky.size());
    for (const std::string& name : boss.reportLucky) w.string(name);
    replier.send(raid.base + 13, w.bytes());
}

// An empty table has its own message without a body; otherwise the full table is sent, uncut.
void RaidService::ranking(const Raid& raid, peernet::FrameServer::Replier& replier) const {
    if (raid.harms.empty()) {
        replier.send(raid.base + 17, Bytes());
        return;
    }
    const auto rows = sorted(raid.harms);
    BodyWriter w;
    w.u16(rows.size());
    for (const auto& row : rows) w.string(row.first).u64(row.second);
    replier.send(raid.base + 18, w.bytes());
}

// Checks for refusal first, then books the damage, rebuilds the recorded fight around it, pays the
// role and sends the result.
void RaidService::fight(Raid& raid, AccountEntry* account, peernet::FrameServer::Replier& replier) {
    const uint32_t now = m_clock();
    Player& p = player(raid, account);
    uint8_t refusal = 0;
    // Zero HP is tested before isOpen, which is also false then; the other way round a dead boss
    // would be refused with 4 instead of 3.
    if (raid.hp == 0) refusal = 3;
    else if (!isOpen(raid, now)) refusal = 4;
    else if (p.reborn > now) refusal = 2;
    if (refusal != 0) {
        replier.send(raid.base + 32, BodyWriter().u8(refusal).bytes());
        return;
    }
    // Whole-number percent: 1000 damage with a bonus of 30 gives 300 more, 1300 in all. The cap at
    // the HP left keeps the subtraction from wrapping and credits a last hit with no more than it
    // took.
    const uint64_t bonus = raid.boss->fightDamage * p.buff / 100;
    const uint64_t damage = std::min(raid.hp, raid.boss->fightDamage + bonus);
    raid.hp -= damage;
    p.harm += damage;
    // Assigned, not added, because p.harm is already the account's running total.
    raid.harms[nameOf(account)] = p.harm;
    p.reborn = now + raid.boss->reviveAfter;
    p.coins += raid.boss->coins;
    p.badges += raid.boss->badges;
    // The recorded fight with this fight's reborn time, coins and badges.
    Bytes body = raid.boss->fight;
    // The role's line-up strikes the boss (the raid's own kind when the data
    // names one), standing at the HP it had out of its whole HP, for this
    // fight's damage, and falls to it as the record does.
    RecordedFight record;
    const FightBuilder builder(m_world);
    const bool hasRole = account != nullptr && account->account.role;
    const std::vector<FightSeat> own = hasRole ? builder.lineup(*account->account.role) : std::vector<FightSeat>{};
    // Without a line-up or a readable record the recorded fight is sent with its own seats.
    if (!own.empty() && readFightRecord(body, 3, record) == nullptr) {
        std::vector<FightSeat> boss;
        // Only the first seat with a negative position is taken as the boss.
        for (const FightSeat& seat : record.seats)
            if (seat.position < 0 && boss.empty()) boss.push_back(seat);
        if (!boss.empty()) {
            // The damage is already off raid.hp, so it is added back to show the HP before the
            // blow: 3700 left after 1300 shows 5000. Both HP values are capped to fit a signed
            // 32-bit number.
            boss.front().hp = static_cast<uint32_t>(std::min<uint64_t>(raid.hp + damage, 0x7FFFFFFF));
            boss.front().maxHp = static_cast<uint32_t>(std::min<uint64_t>(raid.boss->hp, 0x7FFFFFFF));
            if (raid.boss->bossType != 0) {
                boss.front().type = raid.boss->bossType;
                boss.front().rank = 0;
            }
            body = FightBuilder::splice(body, record, FightBuilder::build(own, boss, record.result == 1, damage));
        }
    }
    // Overwrites the end of the body, so it must come after the splice, and the body must be at
    // least as long as these three values.
    const Bytes tail = BodyWriter().u32(p.reborn).u32(raid.boss->coins).u32(raid.boss->badges).bytes();
    std::copy(tail.begin(), tail.end(), body.end() - static_cast<long>(tail.size()));
    // The role gets what the result shows: its header counts them at once.
    if (hasRole) gainCurrencies(*account->account.role, raid.boss->coins, 0, raid.boss->badges, replier);
    replier.send(raid.base + 32, body);
    // HP and rank are read after the damage was booked and go to the fighter alone; tick sends the
    // HP to the other players.
    replier.send(raid.base + 20, BodyWriter().u64(raid.hp).bytes());
    replier.send(raid.base + 27, BodyWriter().u16(rankOf(raid, nameOf(account))).bytes());
}

// Clearing the time lets the next fight pass its revive check at once. A dead boss answers 3 and
// leaves the time alone.
Bytes RaidService::revive(Raid& raid, const AccountEntry* account) {
    if (raid.hp == 0) return BodyWriter().u8(3).bytes();
    player(raid, account).reborn = 0;
    return BodyWriter().u8(1).bytes();
}

// Each push names its receiver by index into `players`, so the caller must resolve it against that
// same list.
void RaidService::tick(const std::vector<const AccountEntry*>& players, std::vector<Push>& out) {
    if (!m_world.raids.present) return;
    const uint32_t now = m_clock();
    for (Raid& raid : m_raids) {
        const bool open = isOpen(raid, now);
        if (open && !raid.announcedOpen) {
            raid.announcedOpen = true;
            for (size_t i = 0; i < players.size(); ++i) out.push_back({i, 12501, BodyWriter().u8(raid.which).u8(1).bytes()});
        }
        if (open && !raid.boss->attackers.empty()) {
            BodyWriter hits;
            const size_t count = std::min(kHitsPerSecond, raid.boss->attackers.size());
            hits.u16(count);
            for (size_t n = 0; n < count && raid.hp > 0; ++n) {
                // The index carries on between ticks, so the attackers take turns: with five of
                // them, one tick uses 0, 1, 2 and the next 3, 4, 0.
                const std::string& name = raid.boss->attackers[raid.nextAttacker++ % raid.boss->attackers.size()];
                const uint64_t damage = std::min(raid.hp, raid.boss->attackerDamage);
                raid.hp -= damage;
                raid.harms[name] += damage;
                hits.string(name).u64(damage);
            }
            for (size_t i = 0; i < players.size(); ++i) {
                out.push_back({i, static_cast<uint16_t>(raid.base + 21), hits.bytes()});
                out.push_back({i, static_cast<uint16_t>(raid.base + 20), BodyWriter().u64(raid.hp).bytes()});
            }
        }
        // Asked again rather than reusing `open`, because the hits above may have just killed the
        // boss. A raid whose opening was never announced sends no stop, and `stopped` keeps the
        // stop to one time.
        const bool ended = raid.announcedOpen && !isOpen(raid, now);
        if (!ended || raid.stopped) continue;
        raid.stopped = true;
        for (size_t i = 0; i < players.size(); ++i) {
            out.push_back({i, 12501, BodyWriter().u8(raid.which).u8(0).bytes()});
            // Uses find instead of player so that closing a raid adds no records. Totals go out
            // when the boss died and the account has a record; when time ran out everyone gets the
            // plain 0.
            const auto found = raid.players.find(players[i]->account.accid);
            if (raid.hp == 0 && found != raid.players.end()) {
                const Player& p = found->second;
                out.push_back({i, static_cast<uint16_t>(raid.base + 25),
                               BodyWriter().u8(1).u64(p.harm).u32(p.coins).u32(p.badges).bytes()});
            } else {
                out.push_back({i, static_cast<uint16_t>(raid.base + 25), BodyWriter().u8(0).bytes()});
            }
        }
    }
}

}  // namespace devserver
