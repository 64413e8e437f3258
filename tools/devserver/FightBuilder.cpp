/*
 * Builds fight bodies and puts them in place of the recorded fight inside a reply. Both sides are
 * first made into seats, with positive positions for the first side and negative ones for the
 * second; build() then scripts the rows backwards from a winner that is already decided, and
 * splice() swaps the result into the reply's bytes. The rows name fighters by position alone, so
 * the sign is what tells the sides apart. Nothing here is random: the same input gives the same
 * fight.
 */
#include "FightBuilder.h"

#include "GameService.h"

#include <algorithm>

namespace devserver {
namespace {

// The action ids of the client's action table the rows play.
constexpr uint8_t kStrike = 2;
constexpr uint8_t kHit = 3;
/// A row whose fighter falls with it.
constexpr uint8_t kFalls = 0x10;
constexpr int8_t kStrikeSp = 25;
constexpr uint32_t kStartSp = 50;
/// The ids of the second side's fighters start above this.
constexpr uint64_t kOpponentIds = 200;
/// The HP of a fighter whose kind the general table does not give.
constexpr uint32_t kDefaultHp = 500;

// One step of the fight in play order. A target of 0 means none, and hp is a signed change,
// negative for damage.
struct Row {
    int8_t position = 0;
    uint8_t action = 0;
    int8_t target = 0;
    int8_t sp = 0;
    int32_t hp = 0;
    uint8_t flags = 0;
};

/// A fighter as the rows leave it.
struct Standing {
    // Keeps the starting HP, while `hp` beside it runs down as the rows are made.
    FightSeat seat;
    uint32_t hp = 0;
};

}  // namespace

FightBuilder::FightBuilder(const World& world) : m_world(world) {}

// A table entry with 0 HP counts as missing and gives the fallback too.
uint32_t FightBuilder::kindHp(uint16_t type, uint32_t fallback) const {
    const auto found = m_world.growth.kindBase.find(type);
    return found != m_world.growth.kindBase.end() && found->second.second > 0 ? found->second.second : fallback;
}

// Empty slots and uids the role does not own are skipped without closing the gap: generals in
// slots 0 and 3 stand at positions 1 and 4.
std::vector<FightSeat> FightBuilder::lineup(const Role& role) const {
    std::vector<FightSeat> seats;
    for (size_t pos = 0; pos < 6; ++pos) {
        const uint64_t uid = role.lineup[pos];
        if (uid == 0) continue;
        const auto g = std::find_if(role.generals.begin(), role.generals.end(),
                                    [uid](const General& general) { return general.uid == uid; });
        if (g == role.generals.end()) continue;
        FightSeat seat;
        seat.id = g->uid;
        seat.type = g->type;
        seat.position = static_cast<int8_t>(pos + 1);
        seat.hp = g->hp > 0 ? g->hp : kindHp(g->type, kDefaultHp);
        // Limited before the cast, which would turn a rank of 300 into 44.
        seat.rank = static_cast<uint8_t>(std::min<uint16_t>(g->rank, 127));
        seats.push_back(seat);
    }
    return seats;
}

std::vector<FightSeat> FightBuilder::opponents(const RecordedFight& record, const std::vector<FightSeat>& own) const {
    const size_t count = own.size();
    std::vector<FightSeat> recorded;
    for (const FightSeat& seat : record.seats)
        if (seat.position < 0) recorded.push_back(seat);
    // The kinds that fight: those of the general table with more than one HP
    // (an experience card has one), the record's own first.
    std::vector<uint16_t> kinds;
    for (const FightSeat& seat : recorded) kinds.push_back(seat.type);
    for (const auto& [type, base] : m_world.growth.kindBase)
        if (base.second > 1 && std::find(kinds.begin(), kinds.end(), type) == kinds.end()) kinds.push_back(type);
    if (kinds.empty())
        for (const FightSeat& seat : own) kinds.push_back(seat.type);
    std::vector<FightSeat> out;
    // At most six opponents; the check on `kinds` also keeps the modulo below from dividing by
    // zero.
    for (size_t i = 0; i < count && i < 6 && !kinds.empty(); ++i) {
        FightSeat seat;
        if (i < recorded.size()) {
            seat = recorded[i];
        } else {
            // The record's kinds lead the list, so with two recorded seats i = 2 picks the first
            // further kind from the table, or wraps to the first recorded kind when there is none.
            seat.type = kinds[i % kinds.size()];
            seat.rank = recorded.empty() ? own[i].rank : recorded.front().rank;
            seat.hp = kindHp(seat.type, recorded.empty() ? own[i].hp : recorded.front().hp);
        }
        // Id and position are set anew even for a recorded seat, so the side is numbered without
        // gaps: i = 0 gives id 201 at -1, i = 2 gives 203 at -3.
        seat.id = kOpponentIds + i + 1;
        seat.position = static_cast<int8_t>(-static_cast<int>(i) - 1);
        out.push_back(seat);
    }
    return out;
}

std::vector<FightSeat> FightBuilder::team(const std::vector<std::array<uint16_t, 3>>& generals) const {
    // A player's team stands in its listed order at positions 1, 2, ...
    std::vector<std::array<uint16_t, 4>> foes;
    for (size_t i = 0; i < generals.size() && i < 6; ++i)
        foes.push_back({generals[i][0], generals[i][1], generals[i][2], static_cast<uint16_t>(i + 1)});
    return placed(foes);
}

std::vector<FightSeat> FightBuilder::placed(const std::vector<std::array<uint16_t, 4>>& foes) const {
    std::vector<FightSeat> out;
    for (size_t i = 0; i < foes.size() && i < 6; ++i) {
        FightSeat seat;
        seat.id = kOpponentIds + i + 1;
        seat.type = foes[i][0];
        // Positions outside 1 to 6 are pulled to the nearest end before the sign is turned: 0
        // becomes -1 and 9 becomes -6.
        seat.position = static_cast<int8_t>(-static_cast<int>(std::clamp<uint16_t>(foes[i][3], 1, 6)));
        seat.hp = kindHp(seat.type, kDefaultHp);
        seat.rank = static_cast<uint8_t>(std::min<uint16_t>(foes[i][2], 127));
        out.push_back(seat);
    }
    return out;
}

Bytes FightBuilder::build(const std::vector<FightSeat>& first, const std::vector<FightSeat>& second, bool firstWins,
                          uint64_t strikeDamage) {
    std::vector<Standing> winners, losers;
    // At least 1 HP each, so that the `winner.hp - 1` below cannot wrap round.
    for (const FightSeat& s : firstWins ? first : second) winners.push_back({s, std::max<uint32_t>(1, s.hp)});
    for (const FightSeat& s : firstWins ? second : first) losers.push_back({s, std::max<uint32_t>(1, s.hp)});
    // In play order: each loser strikes a winner in turn, then falls to it.
    std::vector<Row> rows;
    for (size_t k = 0; k < losers.size() && !winners.empty(); ++k) {
        Standing& loser = losers[k];
        Standing& winner = winners[k % winners.size()];
        // The first strike takes the remainder: 100 over three losers is 34, 33 and 33. Without a
        // given damage, the fifth is of the winner's starting HP, not of what it has left.
        uint64_t damage = strikeDamage > 0 ? strikeDamage / losers.size() + (k == 0 ? strikeDamage % losers.size() : 0)
                                           : std::max<uint32_t>(1, winner.seat.hp / 5);
        // Leaves the winner at least 1 HP and fits the signed row field. A lone winner with 500 HP
        // facing six losers takes 100 four times, then 99, then 0.
        damage = std::min<uint64_t>({damage, uint64_t{winner.hp} - 1, uint64_t{0x7FFFFFFF}});
        winner.hp -= static_cast<uint32_t>(damage);
        rows.push_back({loser.seat.position, kStrike, winner.seat.position, kStrikeSp, 0, 0});
        rows.push_back({winner.seat.position, kHit, 0, 0, -static_cast<int32_t>(damage), 0});
        rows.push_back({winner.seat.position, kStrike, loser.seat.position, kStrikeSp, 0, 0});
        // One blow takes all the loser's HP, limited so that its negative fits the row.
        const auto fell = static_cast<int32_t>(std::min<uint32_t>(loser.hp, 0x7FFFFFFF));
        rows.push_back({loser.seat.position, kHit, 0, 0, -fell, kFalls});
        loser.hp = 0;
    }
    BodyWriter w;
    // The first side is written first whoever wins, with the HP from before the fight; the
    // client-side changes come from the rows.
    w.u16(first.size() + second.size());
    for (const std::vector<FightSeat>* side : {&first, &second})
        for (const FightSeat& s : *side)
            w.u64(s.id).u16(s.type).u8(static_cast<uint8_t>(s.position)).u32(s.hp).u32(std::max(s.hp, s.maxHp)).u32(kStartSp).u8(s.rank);
    // The wire carries the rows last first.
    w.u16(rows.size());
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        w.u8(static_cast<uint8_t>(row->position)).u8(row->action);
        // Targets go out as a counted list, so a row without one still writes its zero count.
        if (row->target != 0) w.u16(1).u8(static_cast<uint8_t>(row->target));
        else w.u16(0);
        w.u8(static_cast<uint8_t>(row->sp)).u32(static_cast<uint32_t>(row->hp)).u8(row->flags);
    }
    w.u8(firstWins ? 1 : 0);
    return w.bytes();
}

Bytes FightBuilder::withLineup(const Bytes& reply, size_t at, const Role& role,
                               const std::vector<FightSeat>* against) const {
    const std::vector<FightSeat> own = lineup(role);
    RecordedFight record;
    // readFightRecord returns null when it has read the record; anything else leaves the reply as
    // it was.
    if (own.empty() || readFightRecord(reply, at, record) != nullptr) return reply;
    const Bytes fight = build(own, against != nullptr && !against->empty() ? *against : opponents(record, own),
                              record.result == 1);
    return splice(reply, record, fight);
}

Bytes FightBuilder::between(const Bytes& reply, size_t at, const std::vector<std::array<uint16_t, 3>>& first,
                           const std::vector<std::array<uint16_t, 3>>& second, bool firstWins) const {
    RecordedFight record;
    if (first.empty() || second.empty() || readFightRecord(reply, at, record) != nullptr) return reply;
    std::vector<FightSeat> near = team(first);
    for (FightSeat& seat : near) {
        // team() places fighters at negative positions, so the first team is turned to the
        // positive side: -1 becomes 1.
        seat.position = static_cast<int8_t>(-seat.position);
        seat.id += 100;  // apart from the second side's ids
    }
    return splice(reply, record, build(near, team(second), firstWins));
}

// Replaces the bytes from record.begin up to, but not including, record.end. The new fight may be
// longer or shorter than the old one, and the record must have been read from this same reply for
// its offsets to fit.
Bytes FightBuilder::splice(const Bytes& reply, const RecordedFight& record, const Bytes& fight) {
    Bytes out(reply.begin(), reply.begin() + static_cast<std::ptrdiff_t>(record.begin));
    out.insert(out.end(), fight.begin(), fight.end());
    out.insert(out.end(), reply.begin() + static_cast<std::ptrdiff_t>(record.end), reply.end());
    return out;
}

}  // namespace devserver
