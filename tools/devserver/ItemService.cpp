/*
 * Applies item requests straight to the caller's role: the body is parsed, the items are found by
 * uid, every condition is checked, and only then are coin, items and levels changed. A refusal is
 * a single failure code and leaves the role as it was. Pushes for changed resources go out while
 * the handler runs, so they precede the reply that answer sends with the handler's result. Lookups
 * return pointers into the role's own lists, so records are removed last, after the other items
 * have been written.
 */
#include "ItemService.h"

#include "BodyReader.h"
#include "GameService.h"
#include "SystemClock.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace devserver {

namespace {

// Failure codes of the replies.
constexpr uint8_t kUseUnknown = 3, kUseLimit = 4, kUseFull = 5, kUseShort = 2;
constexpr uint8_t kReinforceCoin = 2, kReinforceLevel = 3, kReinforceMissing = 4, kReinforceUnknown = 5;
constexpr uint8_t kRankTop = 2, kRankMainMissing = 3, kRankFoodMissing = 4, kRankSame = 5, kRankCoin = 6,
                  kRankUnknown = 8;
constexpr uint8_t kRefineTop = 4, kRefineMissing = 5, kRefineWorn = 6;
// The caps differ: rankUp clamps to 10, while refine refuses a treasure already at 9.
constexpr uint8_t kEquipmentTopRank = 10, kTreasureTopRank = 9;
constexpr int kMaxFoods = 4;

}  // namespace

bool ItemService::answer(const peernet::Frame& frame, peernet::FrameServer::Replier& replier, AccountEntry* account) {
    // Without a login or a role this is null; the handlers turn that into their failure code, so a
    // handled id still gets a reply.
    Role* role = account != nullptr && account->account.role ? &*account->account.role : nullptr;
    switch (frame.id) {
        case 10617: replier.send(10618, use(role, frame.body, replier)); return true;
        case 10620: replier.send(10621, reinforce(role, frame.body, false, replier)); return true;
        case 10622: replier.send(10623, reinforce(role, frame.body, true, replier)); return true;
        case 10625: replier.send(10626, rankUp(role, frame.body, replier)); return true;
        case 10633: replier.send(10634, refine(role, frame.body)); return true;
        default: return false;
    }
}

// Searches the carried items first, then the worn ones. The pointers in `out` lead into the role's
// own records, so writing through them changes the role, and they hold only until an item is
// removed. A carried item has wearer 0, a worn one its general.
bool ItemService::find(Role& role, uint64_t uid, Owned& out) {
    for (Item& item : role.items) {
        if (item.uid != uid) continue;
        out = Owned{item.id, &item.level, &item.rank, &item.exp, 0};
        return true;
    }
    for (WornItem& item : role.worn) {
        if (item.uid != uid) continue;
        out = Owned{item.id, &item.level, &item.rank, &item.exp, item.general};
        return true;
    }
    return false;
}

// Erases at most one record and does nothing for an unknown uid. Erasing can move the neighbouring
// records, so pointers from find must not be used afterwards.
void ItemService::remove(Role& role, uint64_t uid) {
    auto stack = std::find_if(role.items.begin(), role.items.end(), [uid](const Item& i) { return i.uid == uid; });
    if (stack != role.items.end()) {
        role.items.erase(stack);
        return;
    }
    auto worn = std::find_if(role.worn.begin(), role.worn.end(), [uid](const WornItem& i) { return i.uid == uid; });
    if (worn != role.worn.end()) role.worn.erase(worn);
}

Bytes ItemService::use(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint64_t uid = 0;
    uint8_t count = 0;
    // A count of zero is refused like a short body, so a successful use takes at least one unit.
    if (role == nullptr || !in.u64(uid) || !in.u8(count) || count == 0) return BodyWriter().u8(kUseUnknown).bytes();
    auto stack = std::find_if(role->items.begin(), role->items.end(), [uid](const Item& i) { return i.uid == uid; });
    // A missing stack and one with too few units share a code.
    if (stack == role->items.end() || stack->count < count) return BodyWriter().u8(kUseShort).bytes();
    const auto& potions = m_world.itemGrowth.potions;
    auto potion = std::find_if(potions.begin(), potions.end(),
                               [id = stack->id](const ItemGrowth::Potion& p) { return p.item == id; });
    if (potion == potions.end()) return BodyWriter().u8(kUseUnknown).bytes();
    auto limit = std::find_if(role->itemUse.begin(), role->itemUse.end(),
                              [id = stack->id](const ItemUse& u) { return u.item == id; });
    // An item without a use record has no daily limit; with one, the whole count must fit in what
    // is left.
    if (limit != role->itemUse.end() && limit->left < count) return BodyWriter().u8(kUseLimit).bytes();
    // Widened to 32 bits so that the product and the sums below do not wrap in the narrow resource
    // types before they are clamped.
    const uint32_t gain = static_cast<uint32_t>(potion->amount) * count;
    switch (potion->kind) {
        case 1:
            // A full resource refuses the use before anything is taken. One that is only partly
            // full accepts it, and what exceeds the maximum is lost: with a maximum of 100, 90
            // plus a gain of 30 gives 100.
            if (role->energy >= m_world.energyMax) return BodyWriter().u8(kUseFull).bytes();
            role->energy = static_cast<uint16_t>(std::min<uint32_t>(role->energy + gain, m_world.energyMax));
            // The due time is worked out from the role after the refill, so this must follow the
            // assignment.
            replier.send(10114, BodyWriter().u16(role->energy).u32(energyDue(*role, m_world, systemNow())).bytes());
            break;
        case 2:
            if (role->discovery >= m_world.discoveryMax) return BodyWriter().u8(kUseFull).bytes();
            role->discovery = static_cast<uint8_t>(std::min<uint32_t>(role->discovery + gain, m_world.discoveryMax));
            replier.send(10115, BodyWriter()
                                      .u8(role->discovery)
                                      .u32(discoveryDue(*role, m_world, systemNow()))
                                      .bytes());
            break;
        // Any kind other than 1 and 2 refills pvp.
        default:
            if (role->pvp >= m_world.itemGrowth.pvpMax) return BodyWriter().u8(kUseFull).bytes();
            role->pvp = static_cast<uint8_t>(std::min<uint32_t>(role->pvp + gain, m_world.itemGrowth.pvpMax));
            replier.send(10116, BodyWriter().u8(role->pvp).u32(pvpDue(*role, systemNow())).bytes());
            break;
    }
    if (limit != role->itemUse.end()) {
        // The uses left today, pushed as the use-limit answer of this item
        // alone, so the windows that show the count read the new one.
        limit->left = static_cast<uint8_t>(limit->left - count);
        replier.send(10638, BodyWriter().u16(1).u16(limit->item).u8(limit->left).bytes());
    }
    // The count was checked against the stack above, so this cannot go below zero.
    stack->count = static_cast<uint16_t>(stack->count - count);
    // An emptied stack leaves the role. The iterator is dead after this, which is why the reply is
    // built from the request's uid and count.
    if (stack->count == 0) role->items.erase(stack);
    return BodyWriter().u8(1).u64(uid).u8(count).bytes();
}

// Buys levels one at a time, each at the price of the level it starts from. The single and the
// automatic request differ only in the number of steps allowed and in the shape of the reply.
Bytes ItemService::reinforce(Role* role, const Bytes& body, bool automatic, peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint64_t uid = 0;
    uint64_t wearer = 0;
    if (role == nullptr || !in.u64(uid) || !in.u64(wearer)) return BodyWriter().u8(kReinforceUnknown).bytes();
    Owned item;
    if (!find(*role, uid, item)) return BodyWriter().u8(kReinforceMissing).bytes();
    // Refused before any coin is counted: an item at or above the trainer's level gains nothing
    // here.
    if (*item.level >= role->level) return BodyWriter().u8(kReinforceLevel).bytes();
    const int steps = automatic ? m_world.itemGrowth.autoSteps : 1;
    std::vector<uint16_t> levels;
    // Stops at the allowed steps, the trainer's level, the 255 a byte can hold, or the first step
    // the coin does not cover. Without cost tables, at 100 coins per level, an item at level 1
    // with 1000 coins pays 200, 300 and 400, reaches level 4 and stops with 100 left, as the next
    // step costs 500.
    for (int i = 0; i < steps && *item.level < role->level && *item.level < 255; ++i) {
        const uint64_t cost = stepCost(item.id, *item.level);
        if (role->coin < cost) break;
        role->coin -= static_cast<uint32_t>(cost);
        *item.level = static_cast<uint8_t>(*item.level + 1);
        levels.push_back(*item.level);
    }
    // Nothing was bought, so the coin is unchanged and needs no push.
    if (levels.empty()) return BodyWriter().u8(kReinforceCoin).bytes();
    replier.send(10109, BodyWriter().u32(role->coin).bytes());
    BodyWriter out;
    out.u8(1).u64(uid);
    // The single request is answered with the new level alone, the automatic one with a counted
    // list of each level reached.
    if (!automatic) return out.u16(levels.back()).bytes();
    out.u16(levels.size());
    for (uint16_t level : levels) out.u16(level);
    return out.bytes();
}

Bytes ItemService::rankUp(Role* role, const Bytes& body, peernet::FrameServer::Replier& replier) {
    BodyReader in(body);
    uint64_t mainUid = 0, foodUid = 0, mainWearer = 0, foodWearer = 0;
    if (role == nullptr || !in.u64(mainUid) || !in.u64(foodUid) || !in.u64(mainWearer) || !in.u64(foodWearer))
        return BodyWriter().u8(kRankUnknown).bytes();
    Owned main, food;
    if (!find(*role, mainUid, main)) return BodyWriter().u8(kRankMainMissing).bytes();
    if (*main.rank >= kEquipmentTopRank) return BodyWriter().u8(kRankTop).bytes();
    // An item cannot be its own food: it would be raised and then removed.
    if (foodUid == mainUid || !find(*role, foodUid, food)) return BodyWriter().u8(kRankFoodMissing).bytes();
    if (food.id != main.id) return BodyWriter().u8(kRankSame).bytes();
    // The food brings its own ranks plus one: rank 2 eating rank 1 becomes 4, while 7 eating 5
    // would be 13 and is held at 10.
    const uint8_t rank = static_cast<uint8_t>(std::min<int>(*main.rank + *food.rank + 1, kEquipmentTopRank));
    const uint64_t price = rankPrice(main.id, *main.rank, rank, *food.rank);
    if (role->coin < price) return BodyWriter().u8(kRankCoin).bytes();
    role->coin -= static_cast<uint32_t>(price);
    // The higher level of the two, but not above the trainer's.
    const uint8_t level = static_cast<uint8_t>(
            std::min<int>(std::max(*main.level, *food.level), std::max<int>(role->level, *main.level)));
    *main.rank = rank;
    *main.level = level;
    // Must come after the writes to rank and level, since the removal can move the main item's
    // record and leave those pointers stale.
    remove(*role, foodUid);
    replier.send(10109, BodyWriter().u32(role->coin).bytes());
    return BodyWriter().u8(1).u64(mainUid).u64(foodUid).u8(level).u8(rank).bytes();
}

uint64_t ItemService::rankPrice(uint16_t id, uint8_t rank, uint8_t next, uint8_t foodRank) const {
    const ItemGrowth& g = m_world.itemGrowth;
    // Without price rows each rank gained costs the same: from 2 to 4 at 500 coins is 1000.
    if (g.rankRows.empty()) return static_cast<uint64_t>(g.rankCoin) * (next - rank);
    // The rank-up window's reckoning: the coins of the new rank less those the
    // equipment and its food (of the same template, so of the same star) have
    // cost, the first row of each in file order; without all three rows the
    // new rank's coins alone.
    const auto typeStar = g.itemTypeStar.find(id);
    // A template with no type and star entry is priced with the rows of star 0.
    const int64_t star = typeStar != g.itemTypeStar.end() ? typeStar->second.second : 0;
    using Row = std::array<int64_t, 3>;
    const Row* nextRow = nullptr;
    const Row* rankRow = nullptr;
    const Row* foodRow = nullptr;
    for (const Row& row : g.rankRows) {
        if (row[0] != star) continue;
        // Three separate tests rather than a chain, because one row can serve twice, as when the
        // equipment and its food have the same rank.
        if (!nextRow && row[1] == next) nextRow = &row;
        if (!rankRow && row[1] == rank) rankRow = &row;
        if (!foodRow && row[1] == foodRank) foodRow = &row;
    }
    const int64_t nextCoin = nextRow ? (*nextRow)[2] : 0;
    // With rows of 1000 coins for rank 4, 300 for rank 2 and 100 for rank 1, going from 2 to 4
    // with a rank 1 food costs 600.
    const int64_t value = nextRow && rankRow && foodRow ? nextCoin - (*rankRow)[2] - (*foodRow)[2] : nextCoin;
    // A negative difference becomes 0; cast to unsigned it would be an enormous price.
    return static_cast<uint64_t>(std::max<int64_t>(value, 0));
}

uint64_t ItemService::stepCost(uint16_t id, uint8_t level) const {
    const ItemGrowth& g = m_world.itemGrowth;
    // Without tables the price grows evenly: at 100 coins, the step from level 4 costs 500.
    if (!g.reinforceTables) return static_cast<uint64_t>(g.reinforceCoin) * (level + 1u);
    // The client's reckoning from the same tables, in its float steps, so a
    // step costs the coins the reinforce window shows; a template the tables
    // lack costs nothing there too.
    const auto typeStar = g.itemTypeStar.find(id);
    if (typeStar == g.itemTypeStar.end()) return 0;
    const auto row = [](const std::map<uint16_t, uint32_t>& table, uint16_t key) {
        const auto found = table.find(key);
        return found != table.end() ? static_cast<float>(found->second) : 0.0f;
    };
    // The two ratios are percentages. A level cost of 200 with ratios of 150 and 200 gives 1.5 *
    // (200 * 2.0) = 600. A key missing from a table counts as 0 and makes the step free.
    const float e = row(g.levelCost, level);
    const float t = row(g.typeRatio, typeStar->second.first) / 100.0f;
    const float s = row(g.starRatio, typeStar->second.second) / 100.0f;
    const float cost = t * (e * s);
    // Written as a negated comparison so that a NaN also ends here.
    if (!(cost > 0.0f)) return 0;
    // Converting a float too large for the coin's 32 bits is avoided by capping it; otherwise the
    // fraction is dropped.
    return cost >= 4294967295.0f ? UINT32_MAX : static_cast<uint64_t>(cost);
}

// Counts the thresholds that `exp` has reached, up to 9 or the end of the table. With thresholds
// 100, 300 and 600, an exp of 350 gives rank 2, and exactly 300 gives 2 as well.
uint8_t ItemService::treasureRank(uint16_t id, uint32_t exp) const {
    const ItemGrowth& g = m_world.itemGrowth;
    const bool five = std::find(g.fiveStarItems.begin(), g.fiveStarItems.end(), id) != g.fiveStarItems.end();
    const std::vector<uint16_t>& table = five ? g.treasureExp5 : g.treasureExp;
    uint8_t rank = 0;
    while (rank < table.size() && rank < kTreasureTopRank && exp >= table[rank]) ++rank;
    return rank;
}

Bytes ItemService::refine(Role* role, const Bytes& body) {
    BodyReader in(body);
    uint64_t uid = 0, wearer = 0;
    uint16_t count = 0;
    if (role == nullptr || !in.u64(uid) || !in.u64(wearer) || !in.u16(count) || count == 0 || count > kMaxFoods)
        return BodyWriter().u8(kRefineMissing).bytes();
    // The count was bounded to 1 to 4 above, so the request cannot make this list large.
    std::vector<uint64_t> foods(count);
    for (uint64_t& food : foods)
        if (!in.u64(food)) return BodyWriter().u8(kRefineMissing).bytes();
    Owned treasure;
    if (!find(*role, uid, treasure)) return BodyWriter().u8(kRefineMissing).bytes();
    if (*treasure.rank >= kTreasureTopRank) return BodyWriter().u8(kRefineTop).bytes();
    uint32_t gained = 0;
    // Checks each food before anything is changed, so one bad food refuses the whole request and
    // none is eaten.
    for (size_t i = 0; i < foods.size(); ++i) {
        Owned food;
        // Looks only at the foods before this one; a uid listed twice would otherwise add its exp
        // twice.
        const bool repeated = std::find(foods.begin(), foods.begin() + i, foods[i]) != foods.begin() + i;
        if (foods[i] == uid || repeated || !find(*role, foods[i], food)) return BodyWriter().u8(kRefineMissing).bytes();
        if (food.wearer != 0) return BodyWriter().u8(kRefineWorn).bytes();
        // Each food gives its own exp plus 10, so foods with 0 and 40 exp add 60 together.
        gained += *food.exp + 10u;
    }
    // Held at 65535, the most the 16-bit field and the reply can carry.
    const uint32_t exp = std::min<uint32_t>(*treasure.exp + gained, 0xFFFF);
    *treasure.exp = static_cast<uint16_t>(exp);
    *treasure.rank = std::max(*treasure.rank, treasureRank(treasure.id, exp));
    // Copied out before the foods are removed, because a removal can move the treasure's record.
    const uint8_t rank = *treasure.rank;
    for (uint64_t food : foods) remove(*role, food);
    return BodyWriter().u8(1).u64(uid).u8(rank).u16(exp).bytes();
}

}  // namespace devserver
