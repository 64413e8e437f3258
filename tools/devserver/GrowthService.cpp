/*
 * Trains a role's generals on four requests: feeding, ranking up, undoing a rank and selling.
 * `answer` picks out their frame ids and hands the logged-in role to one handler. Each handler
 * refuses before it changes anything, so a refused request leaves the role as it was, and sends
 * its pushes before the closing reply. Feeding, ranking and restoring then run `settle`, which
 * reckons attack, HP and fight power again from kind, level, rank and worn items. Pointers into
 * `role.generals` go stale once a general is added or removed, so handlers copy the general or
 * look it up again.
 */
#include "GrowthService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "RoleWallet.h"
#include "detail/RoleHelpers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace devserver {
namespace {

// Counts the uids as sent: the limit is checked before repeated ones are dropped.
constexpr size_t kMaxFood = 8;
constexpr uint16_t kMaxRank = 20;

/// Feeding refusals (10423).
constexpr uint8_t kEatInLineup = 2;
constexpr uint8_t kEatTooMany = 3;
constexpr uint8_t kEatAtRoleLevel = 4;
// Covers an unreadable body, a trainee the role lacks, an empty food list, a food the role lacks
// and a trainee named as its own food.
constexpr uint8_t kEatNoData = 6;
constexpr uint8_t kEatByCard = 8;
/// Rank-up refusals (10425).
constexpr uint8_t kRankAtTop = 2;
constexpr uint8_t kRankNoGeneral = 3;
// Also the answer when the food is the trainee itself or stands in the line-up.
constexpr uint8_t kRankNoFood = 4;
constexpr uint8_t kRankOtherStar = 5;
constexpr uint8_t kRankNoCoin = 6;
constexpr uint8_t kRankNoItems = 8;
// Sent both ways round: for a step without food at a rank not ending in 9, and for a food offered
// at rank 9 or 19, where only items lead on.
constexpr uint8_t kRankCrossBand = 9;
/// Restore refusals (10476).
constexpr uint8_t kRestoreNoCard = 1;
constexpr uint8_t kRestoreCard = 2;
constexpr uint8_t kRestoreRankZero = 3;
constexpr uint8_t kRestoreNoGold = 4;
/// Sale refusals (10415).
constexpr uint8_t kSaleNoGeneral = 2;
constexpr uint8_t kSaleCannot = 3;
constexpr uint8_t kSaleUnknown = 4;


General* findGrowthGeneral(Role& role, uint64_t uid) {
    for (General& g : role.generals)
        if (g.uid == uid) return &g;
    return nullptr;
}

// A uid of 0 is no general, so zeros in the line-up never match.
bool inLineup(const Role& role, uint64_t uid) {
    return uid != 0 && std::find(std::begin(role.lineup), std::end(role.lineup), uid) != std::end(role.lineup);
}

void removeGeneral(Role& role, uint64_t uid) {
    role.generals.erase(std::remove_if(role.generals.begin(), role.generals.end(),
                                       [uid](const General& g) { return g.uid == uid; }),
                        role.generals.end());
}

// One above the highest uid held, and 1 for a role without generals, so 0 stays free: the line-up
// check and the rank-up request both read 0 as no general.
uint64_t nextGrowthUid(const Role& role) {
    uint64_t top = 0;
    for (const General& g : role.generals) top = std::max(top, g.uid);
    return top + 1;
}

/// The general update push (10405) of one general.
void pushUpdate(const General& g, peernet::FrameServer::Replier& replier) {
    replier.send(10405,
                 BodyWriter().u64(g.uid).u16(g.rank).u16(g.level).u32(g.attack).u32(g.hp).u64(g.power).u64(g.exp).bytes());
}

/// A kind's base figure at a level and rank, in the client's own float steps
/// so both sides reckon the same whole number.
uint32_t grownGeneral(uint32_t base, uint16_t level, uint16_t rank) {
    const float byLevel = static_cast<float>(base) * (static_cast<float>(level - 1) * 0.1f + 1.0f);
    const float value = byLevel * std::exp2(static_cast<float>(rank) * 0.1f);
    return value <= 0.0f ? 0u : value >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
}

/// An item's attack or HP at its level and rank, as the item windows show it.
double grownItem(uint32_t base, uint8_t level, uint8_t rank) {
    const float value = static_cast<float>(static_cast<double>(base) * (1.0 + 0.1 * (level - 1)) *
                                           std::pow(4.0, 0.1 * rank));
    return value <= 0.0f ? 0.0 : std::floor(static_cast<double>(value));
}

/// What a held amount of an item or currency is.
uint64_t held(const Role& role, uint16_t id) {
    if (id == kCoinItem) return role.coin;
    if (id == kBadgeItem) return role.reputation;
    if (id == kDiamondItem) return role.gold;
    uint64_t count = 0;
    for (const Item& i : role.items)
        if (i.id == id) count += i.count;
    return count;
}

}  // namespace

GrowthService::GrowthService(const World& world, LogSink log) : m_growth(world.growth), m_log(std::move(log)) {}

bool GrowthService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier,
                           AccountEntry* account) {
    switch (frame.id) {
        case 10422: case 10424: case 10475: case 10414: break;
        // Foreign ids leave before the role check, so they return false without a log line even
        // when no role is logged in.
        default: return false;
    }
    if (account == nullptr || !account->account.role) {
        m_log("tcp " + std::to_string(frame.id) + " before a role is logged in, not answered");
        // True means the frame was one of these four, not that a reply went out.
        return true;
    }
    Role& role = *account->account.role;
    switch (frame.id) {
        case 10422: eat(role, frame.body, replier); break;
        case 10424: rankUp(role, frame.body, replier); break;
        case 10475: restore(role, frame.body, replier); break;
        case 10414: sell(role, frame.body, replier); break;
        default: break;
    }
    return true;
}

const GrowthKind* GrowthService::kind(uint16_t type) const {
    for (const GrowthKind& k : m_growth.kinds)
        if (k.type == type) return &k;
    return nullptr;
}

// 0 for a type the data does not list; feeding then counts it for no experience.
uint8_t GrowthService::starOf(uint16_t type) const {
    const GrowthKind* k = kind(type);
    return k ? k->star : 0;
}

// `levelExp[n]` is the total experience at which level n ends; entry 0 is not read. With {0, 100,
// 300}, 99 is level 1, 100 is level 2, and 300 or more stays at level 2, the last in the table. An
// empty table gives level 1.
uint16_t GrowthService::levelOf(uint64_t exp) const {
    for (size_t level = 1; level < m_growth.levelExp.size(); ++level)
        if (exp < m_growth.levelExp[level]) return static_cast<uint16_t>(level);
    return static_cast<uint16_t>(std::max<size_t>(1, m_growth.levelExp.empty() ? 1 : m_growth.levelExp.size() - 1));
}

// With a `replier`, each general whose figures changed is pushed; callers that send their own
// update pass null. Without stat tables nothing is reckoned and the stored figures stand.
void GrowthService::settle(Role& role, peernet::FrameServer::Replier* replier) const {
    if (!m_growth.statTables) return;
    // Attack and HP of the worn items, summed by the uid of the general wearing them, so the items
    // are walked only once.
    std::map<uint64_t, std::pair<double, double>> worn;
    for (const WornItem& item : role.worn) {
        auto base = m_growth.itemBase.find(item.id);
        if (base == m_growth.itemBase.end()) continue;
        auto& sum = worn[item.general];
        sum.first += grownItem(base->second.first, item.level, item.rank);
        sum.second += grownItem(base->second.second, item.level, item.rank);
    }
    for (General& g : role.generals) {
        auto base = m_growth.kindBase.find(g.type);
        // A kind without base figures keeps what it has, its worn items not added either.
        if (base == m_growth.kindBase.end()) continue;
        double attack = grownGeneral(base->second.first, g.level, g.rank);
        double hp = grownGeneral(base->second.second, g.level, g.rank);
        if (auto items = worn.find(g.uid); items != worn.end()) {
            attack += items->second.first;
            hp += items->second.second;
        }
        // The sums are kept in double until here, so adding items to a figure near the 32-bit
        // limit caps it instead of wrapping round.
        const auto clamp = [](double v) { return static_cast<uint32_t>(std::min(v, 4294967295.0)); };
        const uint32_t newAttack = clamp(attack);
        const uint32_t newHp = std::max<uint32_t>(1, clamp(hp));
        // Fight power: the attack plus a fifth of the HP.
        const uint64_t power = static_cast<uint64_t>(newAttack) + newHp / 5;
        if (newAttack == g.attack && newHp == g.hp && power == g.power) continue;
        g.attack = newAttack;
        g.hp = newHp;
        g.power = power;
        if (replier != nullptr) pushUpdate(g, *replier);
    }
}

// Rows hold star, rank and coins. `coin` is written only when a row matches.
bool GrowthService::rankCoin(uint32_t star, uint32_t rank, int64_t& coin) const {
    for (const auto& row : m_growth.rankCoin) {
        if (row[0] == star && row[1] == rank) {
            coin = row[2];
            return true;
        }
    }
    return false;
}

void GrowthService::eat(Role& role, const Bytes& body, peernet::FrameServer::Replier& replier) const {
    BodyReader in(body);
    uint64_t uid = 0;
    uint16_t count = 0;
    auto refuse = [&](uint8_t code) { replier.send(10423, BodyWriter().u8(code).u64(uid).bytes()); };
    if (!in.u64(uid) || !in.u16(count)) return refuse(kEatNoData);
    if (count > kMaxFood) return refuse(kEatTooMany);
    std::vector<uint64_t> foods;
    for (uint16_t i = 0; i < count; ++i) {
        uint64_t food = 0;
        if (!in.u64(food)) return refuse(kEatNoData);
        // A food named twice counts once, or its experience would be added twice for one general
        // eaten.
        if (std::find(foods.begin(), foods.end(), food) == foods.end()) foods.push_back(food);
    }
    General* trainee = findGrowthGeneral(role, uid);
    if (!trainee || foods.empty()) return refuse(kEatNoData);
    if (detail::isExperienceCard(trainee->type)) return refuse(kEatByCard);
    if (trainee->level >= role.level) return refuse(kEatAtRoleLevel);
    static constexpr uint64_t kBase[] = {10, 20, 50, 100, 200};
    // Gathered apart from the trainee, so a refusal at a later food leaves nothing half fed.
    uint64_t gained = 0;
    for (uint64_t food : foods) {
        General* g = findGrowthGeneral(role, food);
        if (!g || food == uid) return refuse(kEatNoData);
        if (inLineup(role, food)) return refuse(kEatInLineup);
        const uint8_t star = starOf(g->type);
        // A food gives its star's base and half its own experience: a three-star with 300 gives 50
        // + 150 = 200. A star outside 1 to 5 adds nothing, though the general is still eaten.
        if (star >= 1 && star <= 5) gained += kBase[star - 1] + g->exp / 2;
    }
    trainee->exp += gained;
    // Only the level is held at the role's; the experience above it is kept and counts again at
    // the next feeding.
    trainee->level = std::min<uint16_t>(levelOf(trainee->exp), role.level);
    settle(role, nullptr);
    // Copied before the foods go, because erasing from the vector shifts the generals behind them
    // and `trainee` may then point at another one.
    const General fed = *trainee;
    for (uint64_t food : foods) removeGeneral(role, food);
    replier.send(10421, BodyWriter().u64(fed.uid).u64(fed.exp).bytes());
    pushUpdate(fed, replier);
    replier.send(10423, BodyWriter().u8(1).u64(fed.uid).bytes());
}

void GrowthService::rankUp(Role& role, const Bytes& body, peernet::FrameServer::Replier& replier) const {
    BodyReader in(body);
    uint64_t uid = 0, foodUid = 0;
    auto refuse = [&](uint8_t code) { replier.send(10425, BodyWriter().u8(code).u64(uid).u64(foodUid).bytes()); };
    if (!in.u64(uid) || !in.u64(foodUid)) return refuse(kRankNoGeneral);
    General* trainee = findGrowthGeneral(role, uid);
    if (!trainee) return refuse(kRankNoGeneral);
    if (trainee->rank >= kMaxRank) return refuse(kRankAtTop);
    const uint8_t star = starOf(trainee->type);
    bool coinChanged = false, goldChanged = false, reputationChanged = false;
    std::vector<Item> itemsChanged;
    // A food uid of 0 asks for the step paid in items, which exists only at ranks 9 and 19.
    if (foodUid == 0) {
        // The god (9) and saint (19) steps take the kind's items.
        if (trainee->rank % 10 != 9) return refuse(kRankCrossBand);
        const GrowthKind* k = kind(trainee->type);
        static const std::vector<std::pair<uint16_t, uint32_t>> kNone;
        const auto& cost = !k ? kNone : trainee->rank == 9 ? k->god : k->saint;
        // The whole price is checked before any of it is taken, so a lack of the last item does
        // not cost the first ones.
        for (const auto& [id, number] : cost)
            if (held(role, id) < number) return refuse(kRankNoItems);
        for (const auto& [id, number] : cost) {
            if (id == kCoinItem) role.coin -= number, coinChanged = true;
            else if (id == kBadgeItem) role.reputation -= number, reputationChanged = true;
            else if (id == kDiamondItem) role.gold -= number, goldChanged = true;
            else {
                // The number is drawn from the stacks in order: 5 out of stacks of 3 and 4 leaves
                // 0 and 2.
                uint32_t left = number;
                for (Item& item : role.items) {
                    if (item.id != id || left == 0) continue;
                    const uint32_t taken = std::min<uint32_t>(left, item.count);
                    item.count = static_cast<uint16_t>(item.count - taken);
                    left -= taken;
                    // Copied after the deduction and before empty stacks are erased, so the push
                    // names a used-up stack with count 0.
                    itemsChanged.push_back(item);
                }
            }
        }
        role.items.erase(std::remove_if(role.items.begin(), role.items.end(), [](const Item& i) { return i.count == 0; }),
                         role.items.end());
        trainee->rank = static_cast<uint16_t>(trainee->rank + 1);
    } else {
        General* food = findGrowthGeneral(role, foodUid);
        if (!food || foodUid == uid || inLineup(role, foodUid)) return refuse(kRankNoFood);
        if (starOf(food->type) != star || detail::isExperienceCard(food->type)) return refuse(kRankOtherStar);
        if (trainee->rank % 10 == 9) return refuse(kRankCrossBand);
        // Eating cannot leave the band of ten ranks: rank 3 eating rank 4 reaches 8, while rank 6
        // eating rank 5 would reach 12 and stops at 9.
        const int band = trainee->rank / 10 + 1;
        int next = trainee->rank + food->rank + 1;
        if (next / 10 + 1 > band) next = band * 10 - 1;
        int64_t a = 0, b = 0, c = 0;
        const bool found = rankCoin(star, trainee->rank, a) && rankCoin(starOf(food->type), food->rank, b) &&
                           rankCoin(star, static_cast<uint32_t>(std::min(next, 19)), c);
        // The table's coins for the two generals' present ranks are credited against those of the
        // new rank: with 100, 200 and 500 the step costs 200. It never pays coins back.
        const int64_t cost = found ? std::max<int64_t>(0, c - (a + b)) : std::max<int64_t>(0, c);
        if (static_cast<int64_t>(role.coin) < cost) return refuse(kRankNoCoin);
        role.coin -= static_cast<uint32_t>(cost);
        coinChanged = cost > 0;
        trainee->rank = static_cast<uint16_t>(next);
        // The food's experience goes to the trainee, its level following by
        // the level table with no trainer cap: the rank-up window's preview.
        trainee->exp += food->exp;
        trainee->level = levelOf(trainee->exp);
        removeGeneral(role, foodUid);
        // Looked up again, as the erase may have moved the trainee within the vector.
        trainee = findGrowthGeneral(role, uid);
    }
    if (coinChanged) replier.send(10109, BodyWriter().u32(role.coin).bytes());
    if (goldChanged) replier.send(10111, BodyWriter().u32(role.gold).bytes());
    if (reputationChanged) replier.send(10110, BodyWriter().u32(role.reputation).bytes());
    if (!itemsChanged.empty()) {
        BodyWriter out;
        out.u16(itemsChanged.size());
        for (const Item& i : itemsChanged) out.u64(i.uid).u16(i.count);
        replier.send(10614, out.bytes());
    }
    // Settles silently because the update below is sent in any case, carrying the new rank, level
    // and experience along with the figures.
    settle(role, nullptr);
    pushUpdate(*trainee, replier);
    replier.send(10425, BodyWriter().u8(1).u64(uid).u64(foodUid).bytes());
}

void GrowthService::restore(Role& role, const Bytes& body, peernet::FrameServer::Replier& replier) const {
    BodyReader in(body);
    uint64_t uid = 0;
    const bool read = in.u64(uid);
    General* g = read ? findGrowthGeneral(role, uid) : nullptr;
    uint8_t code = 0;
    // An unreadable body ends here too, as it leaves no general. Codes from 1 up are refusals;
    // unlike the other three replies, this one reports success as 0.
    if (!g) code = kRestoreNoCard;
    else if (detail::isExperienceCard(g->type)) code = kRestoreCard;
    else if (g->rank == 0) code = kRestoreRankZero;
    else if (role.gold < m_growth.restoreGold) code = kRestoreNoGold;
    if (code != 0) {
        replier.send(10476, BodyWriter().u8(code).bytes());
        return;
    }
    // A rank reached by eating a general gives a general of the same kind
    // back; the god and saint steps into a band (ranks 10 and 20) ate none,
    // so undoing one gives nothing back.
    const bool ateGeneral = g->rank % 10 != 0;
    g->rank = static_cast<uint16_t>(g->rank - 1);
    role.gold -= m_growth.restoreGold;
    General back;
    if (ateGeneral) {
        back.uid = nextGrowthUid(role);
        back.type = g->type;
        // May reallocate the vector, so `g` must not be used from here on.
        role.generals.push_back(back);
    }
    settle(role, nullptr);
    const General restored = *findGrowthGeneral(role, uid);
    // Taken again after `settle`, which filled in the returned general's attack, HP and power; the
    // earlier copy lacks them.
    if (ateGeneral) back = role.generals.back();
    pushUpdate(restored, replier);
    if (m_growth.restoreGold > 0) replier.send(10111, BodyWriter().u32(role.gold).bytes());
    if (!ateGeneral) {
        replier.send(10476, BodyWriter().u8(0).u16(0).bytes());
        return;
    }
    BodyWriter added;
    added.u16(1);
    writeGeneral(added, back);
    replier.send(10474, added.bytes());
    replier.send(10476, BodyWriter().u8(0).u16(1).u16(back.rank).u16(back.level).u16(back.type).bytes());
}

void GrowthService::sell(Role& role, const Bytes& body, peernet::FrameServer::Replier& replier) const {
    BodyReader in(body);
    uint16_t count = 0;
    auto refuse = [&](uint8_t code) { replier.send(10415, BodyWriter().u8(code).bytes()); };
    if (!in.u16(count) || count == 0) return refuse(kSaleUnknown);
    std::vector<uint64_t> uids;
    for (uint16_t i = 0; i < count; ++i) {
        uint64_t uid = 0;
        if (!in.u64(uid)) return refuse(kSaleUnknown);
        // Keeps a uid sent twice from being paid for twice.
        if (std::find(uids.begin(), uids.end(), uid) == uids.end()) uids.push_back(uid);
    }
    uint64_t coin = 0;
    for (uint64_t uid : uids) {
        const General* g = findGrowthGeneral(role, uid);
        if (!g) return refuse(kSaleNoGeneral);
        if (inLineup(role, uid)) return refuse(kSaleCannot);
        const uint8_t star = starOf(g->type);
        // The price goes by star alone, whatever the level or rank; a star beyond the table sells
        // for nothing.
        if (star < m_growth.saleCoin.size()) coin += m_growth.saleCoin[star];
    }
    for (uint64_t uid : uids) removeGeneral(role, uid);
    // The sum is made in 64 bits and stops at the counter's highest value instead of wrapping to a
    // small one.
    role.coin = static_cast<uint32_t>(std::min<uint64_t>(0xFFFFFFFFu, role.coin + coin));
    replier.send(10109, BodyWriter().u32(role.coin).bytes());
    BodyWriter out;
    // After the success code comes the number of gains, 0 when the generals brought no coins. The
    // amount told is the sale's price, even where the counter was capped.
    out.u8(1).u16(coin > 0 ? 1 : 0);
    if (coin > 0) out.u8(1).u16(kCoinItem).u32(static_cast<uint32_t>(std::min<uint64_t>(coin, 0xFFFFFFFFu)));
    replier.send(10415, out.bytes());
}

}  // namespace devserver
