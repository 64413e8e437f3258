/*
 * Changes a role's balances, bag, generals and VIP level in memory and builds the numbered
 * messages that carry the new values to the client. Functions that take a replier send at once,
 * while creditPackage returns its pushes for the caller to deliver; bagGainPushes serves both
 * ways. Rewards are sorted by addCurrencyItem: currencies gather in a CurrencyGain, the rest goes
 * through addToBag into a BagGain, and the client is told afterwards. Payments compare before they
 * subtract, so a refusal leaves the role as it was. The code takes no lock itself, so callers must
 * not change one role from two threads.
 */
#include "RoleWallet.h"

#include "GameService.h"
#include "detail/RoleHelpers.h"

#include <algorithm>
#include <cstdint>

namespace devserver {

bool spendDiamonds(Role& role, uint32_t price, peernet::FrameServer::Replier& replier, DiamondsFirst first) {
    // The sum is taken in 64 bits because two large 32-bit balances would wrap. Passing this test
    // also means the second balance covers what the first one lacks, so neither subtraction below
    // can go under zero.
    if (uint64_t{role.gold} + role.goldBonus < price) return false;
    // Both names are references into the role, so the subtractions change its balances directly.
    uint32_t& taken = first == DiamondsFirst::Bought ? role.gold : role.goldBonus;
    uint32_t& rest = first == DiamondsFirst::Bought ? role.goldBonus : role.gold;
    // With 30 bought and 50 bonus diamonds, a price of 45 and bought ones first, 30 come from the
    // first balance and 15 from the other, leaving 0 and 35.
    const uint32_t fromFirst = std::min(taken, price);
    taken -= fromFirst;
    rest -= price - fromFirst;
    role.goldUsed += price;
    // Both counts are sent even when one balance paid the whole price.
    replier.send(10111, BodyWriter().u32(role.gold).bytes());
    replier.send(10112, BodyWriter().u32(role.goldBonus).bytes());
    return true;
}

void gainCurrencies(Role& role, uint32_t coin, uint32_t gold, uint32_t reputation,
                    peernet::FrameServer::Replier& replier) {
    role.coin = detail::addCapped(role.coin, coin);
    role.gold = detail::addCapped(role.gold, gold);
    role.reputation = detail::addCapped(role.reputation, reputation);
    // A push depends on the amount given, not on a change of the balance, so a balance already at
    // its cap is sent again.
    if (coin != 0) replier.send(10109, BodyWriter().u32(role.coin).bytes());
    if (reputation != 0) replier.send(10110, BodyWriter().u32(role.reputation).bytes());
    if (gold != 0) replier.send(10111, BodyWriter().u32(role.gold).bytes());
}

void gainExpAndCoins(Role& role, uint64_t exp, uint64_t coin, const std::vector<uint64_t>& levels,
                     peernet::FrameServer::Replier& replier) {
    const uint16_t levelBefore = role.level;
    role.exp += exp;
    role.coin = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{role.coin} + coin, UINT32_MAX));
    // Counts the thresholds met and adds one for the starting level: with levels {100, 300, 600}
    // and 350 experience two are met, so reached is 3. The thresholds must ascend for the count to
    // name the last level reached.
    const auto reached = static_cast<uint16_t>(
            1 + std::count_if(levels.begin(), levels.end(), [&](uint64_t need) { return role.exp >= need; }));
    // An empty table leaves the level alone, and the comparison keeps a role that already stands
    // higher than its experience supports from dropping.
    if (!levels.empty() && reached > role.level) role.level = reached;
    replier.send(10108, BodyWriter().u64(role.exp).bytes());
    replier.send(10109, BodyWriter().u32(role.coin).bytes());
    if (role.level != levelBefore) replier.send(10107, BodyWriter().u16(role.level).bytes());
}

// Worn items are searched too, since a new bag record numbered from the bag alone could take the
// id of a worn one.
uint64_t topItemUid(const Role& role) {
    uint64_t top = 0;
    for (const Item& item : role.items) top = std::max(top, item.uid);
    for (const WornItem& item : role.worn) top = std::max(top, item.uid);
    return top;
}

// Fills at most one existing stack and opens new records for the remainder. Nothing is sent: the
// changes are noted in gain, so several calls can share one gain and be told together.
void addToBag(Role& role, uint16_t id, uint32_t count, const ItemGrowth& growth, BagGain& gain) {
    const bool stacks = growth.stacking.count(id) != 0;
    if (stacks) {
        // Full stacks are passed over, so the search ends at a stack with room or at none.
        auto stack = std::find_if(role.items.begin(), role.items.end(),
                                  [id](const Item& i) { return i.id == id && i.count < UINT16_MAX; });
        if (stack != role.items.end() && count != 0) {
            // A stack of 65500 offered 100 has room for 35 and ends at 65535; the other 65 go on
            // to a new record below.
            const uint32_t room = UINT16_MAX - stack->count;
            const uint32_t put = std::min(room, count);
            stack->count = static_cast<uint16_t>(stack->count + put);
            count -= put;
            // A stack that an earlier call with the same gain already grew has its entry updated,
            // so a uid stands once in grown, with its latest count.
            auto told = std::find_if(gain.grown.begin(), gain.grown.end(),
                                     [&](const std::pair<uint64_t, uint16_t>& g) { return g.first == stack->uid; });
            if (told != gain.grown.end()) told->second = stack->count;
            else gain.grown.emplace_back(stack->uid, stack->count);
        }
    }
    // A piece the item table keeps apart is a record of its own.
    const uint32_t perRecord = !stacks && growth.itemTypeStar.count(id) != 0 ? 1 : UINT16_MAX;
    // The top uid is read once and then counted up, which saves a search for each record. Three of
    // a template kept apart give three records of one; 70000 of another template give records of
    // 65535 and 4465.
    for (uint64_t top = topItemUid(role); count != 0;) {
        Item item;
        item.uid = ++top;
        item.id = id;
        item.count = static_cast<uint16_t>(std::min(count, perRecord));
        count -= item.count;
        role.items.push_back(item);
        gain.added.push_back(item);
    }
}

void grantItems(Role& role, const std::vector<std::pair<uint16_t, uint32_t>>& items, const ItemGrowth& growth,
                peernet::FrameServer::Replier& replier) {
    // Currencies are summed over the whole list before anything is sent, so a coin item listed
    // twice results in one coin push.
    CurrencyGain currencies;
    BagGain gain;
    for (const auto& [id, count] : items)
        if (!addCurrencyItem(id, count, currencies)) addToBag(role, id, count, growth, gain);
    gainCurrencies(role, currencies, replier);
    sendBagGain(gain, replier);
}

void sendBagGain(const BagGain& gain, peernet::FrameServer::Replier& replier) {
    for (const Broadcast& push : bagGainPushes(gain)) replier.send(push.id, push.body);
}

// Each body is a u16 number of records followed by the records. The order and width of the fields
// written here are the wire layout, so they cannot change on this side alone.
std::vector<Broadcast> bagGainPushes(const BagGain& gain) {
    std::vector<Broadcast> pushes;
    if (!gain.grown.empty()) {
        BodyWriter out;
        out.u16(gain.grown.size());
        for (const auto& [uid, count] : gain.grown) out.u64(uid).u16(count);
        pushes.push_back({10614, out.bytes()});
    }
    if (!gain.added.empty()) {
        BodyWriter out;
        out.u16(gain.added.size());
        for (const Item& i : gain.added)
            out.u64(i.uid).u16(i.id).u8(i.level).u8(i.rank).u16(i.count).u32(i.rankExpiry).u16(i.exp);
        pushes.push_back({10613, out.bytes()});
    }
    return pushes;
}

// The sums are 64 bits wide, so many large rewards can be gathered without wrapping; the cut to 32
// bits comes when they reach the role.
bool addCurrencyItem(uint16_t id, uint32_t count, CurrencyGain& gain) {
    switch (id) {
        case kCoinItem: gain.coins += count; return true;
        case kDiamondItem: gain.diamonds += count; return true;
        case kBadgeItem: gain.badges += count; return true;
        default: return false;
    }
}

void gainCurrencies(Role& role, const CurrencyGain& gain, peernet::FrameServer::Replier& replier) {
    if (gain.coins == 0 && gain.diamonds == 0 && gain.badges == 0) return;
    // Clamps instead of casting alone, because a cast would wrap and turn 4294967296 into 0.
    const auto capped = [](uint64_t n) { return static_cast<uint32_t>(std::min<uint64_t>(n, UINT32_MAX)); };
    gainCurrencies(role, capped(gain.coins), capped(gain.diamonds), capped(gain.badges), replier);
}

void writeGeneral(BodyWriter& out, const General& g) {
    out.u64(g.uid).u16(g.type).u16(g.rank).u16(g.level).u32(g.attack).u32(g.hp).u64(g.power).u64(g.exp);
}

// The caller must choose a uid that no other general has, and must send the returned body; neither
// is done here.
Bytes addGeneral(Role& role, uint16_t type, uint64_t uid) {
    General g;
    g.uid = uid;
    g.type = type;
    role.generals.push_back(g);
    BodyWriter out;
    writeGeneral(out, g);
    return out.bytes();
}

// Each balance is compared before it is reduced, because these are unsigned numbers and would wrap
// to a huge count.
bool payPrice(Role& role, uint8_t money, uint32_t price, peernet::FrameServer::Replier& replier) {
    switch (money) {
        case 1: return spendDiamonds(role, price, replier);
        case 2:
            if (role.coin < price) return false;
            role.coin -= price;
            replier.send(10109, BodyWriter().u32(role.coin).bytes());
            return true;
        case 3:
            if (role.reputation < price) return false;
            role.reputation -= price;
            replier.send(10110, BodyWriter().u32(role.reputation).bytes());
            return true;
        // The points are goldUsed, which spendDiamonds raises by the price of each diamond
        // payment, so they are earned by spending diamonds.
        case 4:
            // Spending points have no push: the role information carries them.
            if (role.goldUsed < price) return false;
            role.goldUsed -= price;
            return true;
        default: return false;
    }
}

// Payment is the last step that can refuse, so once the price is taken the goods are given. The
// number already bought is read but not raised; counting the sale is left to the caller.
uint8_t sellGoods(Role& role, const ShopGoods& goods, uint8_t count, uint32_t bought, uint32_t limit,
                  const ItemGrowth& growth, peernet::FrameServer::Replier& replier) {
    constexpr uint8_t kSold = 1, kVipTooLow = 7, kLimitReached = 8;
    constexpr uint8_t kMoneyShort[] = {2, 3, 4, 5};  // diamonds, coins, badges, points
    if (role.vip < goods.vip) return kVipTooLow;
    // With a limit of 5 and 3 bought, a count of 2 passes and a count of 3 is refused.
    if (limit != 0 && bought + count > limit) return kLimitReached;
    // The product is 64 bits wide, and one that does not fit the 32 bits payPrice takes is refused
    // as money short instead of being cut to a smaller price.
    const uint64_t price = uint64_t{goods.price} * count;
    if (price > UINT32_MAX || !payPrice(role, goods.money, static_cast<uint32_t>(price), replier))
        return goods.money >= 1 && goods.money <= 4 ? kMoneyShort[goods.money - 1] : kMoneyShort[0];
    const uint32_t number = std::min<uint32_t>(uint32_t{goods.rewardCount} * count, UINT16_MAX);
    // A reward type other than 0 names an item template, which grantItems may still turn into a
    // currency; type 0 goes on to create generals.
    if (goods.rewardType != 0) {
        grantItems(role, {{goods.rewardValue, number}}, growth, replier);
        return kSold;
    }
    // New generals are numbered from the highest uid the role holds: with 7 and 12 present, the
    // first new one is 13.
    uint64_t uid = 0;
    for (const General& g : role.generals) uid = std::max(uid, g.uid);
    BodyWriter out;
    out.u16(number);
    for (uint32_t i = 0; i < number; ++i) {
        General g;
        g.uid = ++uid;
        g.type = goods.rewardValue;
        role.generals.push_back(g);
        writeGeneral(out, g);
    }
    replier.send(10474, out.bytes());
    return kSold;
}

namespace {

/// Diamonds a yuan buys when no package has the price paid.
constexpr uint32_t kTopUpDiamondsPerYuan = 10;

// The gain is clamped before the sum as well as after it, since a gain near the top of 64 bits
// would wrap in the addition and slip past the outer clamp.
uint32_t addedWide(uint32_t count, uint64_t gain) {
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{count} + std::min<uint64_t>(gain, UINT32_MAX), UINT32_MAX));
}

}  // namespace

std::vector<Broadcast> creditPayment(Role& role, uint32_t yuan, const SdkData& sdk, const ItemGrowth& growth,
                                     const std::function<uint64_t()>& nextGeneralUid) {
    // The price must match exactly: 7 yuan without a package of that price credits 70 bought
    // diamonds and no package extra.
    const auto package = std::find_if(sdk.payItems.begin(), sdk.payItems.end(),
                                      [yuan](const SdkPayItem& item) { return item.price == yuan; });
    if (package == sdk.payItems.end())
        return creditPackage(role, nullptr, uint64_t{yuan} * kTopUpDiamondsPerYuan, sdk, growth, nextGeneralUid, true);
    return creditPackage(role, &*package, package->gold, sdk, growth, nextGeneralUid, true);
}

// What makes a purchase the first is read from payMask and goldPay before either changes. Each
// push is then built from the value just stored, so it shows the balance after the credit.
std::vector<Broadcast> creditPackage(Role& role, const SdkPayItem* package, uint64_t bought, const SdkData& sdk,
                                     const ItemGrowth& growth, const std::function<uint64_t()>& nextGeneralUid,
                                     bool withResult) {
    const bool known = package != nullptr;
    // A package's bit in the mask marks it bought; until then its purchase
    // gives its first-purchase extra, where it has one, instead of its bonus.
    const uint32_t bit = known ? package->id % 1000 : 0;
    // A package id of 1003 gives bit 3, the mask value 4. The range test keeps the shift within
    // the 32 bits of the mask; a package outside it leaves no mark there.
    const bool packageBought = bit >= 1 && bit <= 32 && (role.payMask & uint32_t{1} << (bit - 1)) != 0;
    uint64_t bonus = 0;
    if (known) bonus = !packageBought && package->firstExtra >= 1 ? package->firstExtra : package->bonus;
    const bool first = role.goldPay == 0;

    // The first top-up's diamonds are bonus ones.
    CurrencyGain rewards;
    BagGain bag;
    std::vector<uint16_t> generals;
    if (first) {
        for (const SdkFirstPayReward& reward : sdk.firstPay) {
            // Type 2 entries are generals, ten at most from one entry. Their kinds are collected
            // here and the records are made after the balances, which keeps the order of the
            // pushes.
            if (reward.type == 2)
                generals.insert(generals.end(), std::min<uint32_t>(reward.count, 10), reward.id);
            else if (!addCurrencyItem(reward.id, reward.count, rewards))
                addToBag(role, reward.id, reward.count, growth, bag);
        }
    }
    // The diamonds of the first top-up join the package's extra, so a single push tells both.
    bonus += rewards.diamonds;
    const uint64_t coins = rewards.coins;
    const uint64_t badges = rewards.badges;

    std::vector<Broadcast> pushes;
    if (coins != 0) {
        role.coin = addedWide(role.coin, coins);
        pushes.push_back({10109, BodyWriter().u32(role.coin).bytes()});
    }
    if (badges != 0) {
        role.reputation = addedWide(role.reputation, badges);
        pushes.push_back({10110, BodyWriter().u32(role.reputation).bytes()});
    }
    role.gold = addedWide(role.gold, bought);
    pushes.push_back({10111, BodyWriter().u32(role.gold).bytes()});
    if (bonus != 0) {
        role.goldBonus = addedWide(role.goldBonus, bonus);
        pushes.push_back({10112, BodyWriter().u32(role.goldBonus).bytes()});
    }
    role.goldPay = addedWide(role.goldPay, bought);
    uint8_t vip = role.vip;
    // The table is indexed by VIP level: with {0, 100, 500, 2000} and a total of 600, level 0
    // rises to 2. Starting above the present level means it cannot fall, and counting in size_t
    // keeps 255 from wrapping to 0.
    for (size_t level = vip + size_t{1}; level < sdk.vipPay.size() && level <= 255; ++level)
        if (sdk.vipPay[level] <= role.goldPay) vip = static_cast<uint8_t>(level);
    if (vip != role.vip) {
        role.vip = vip;
        pushes.push_back({10113, BodyWriter().u8(role.vip).bytes()});
    }
    for (Broadcast& push : bagGainPushes(bag)) pushes.push_back(std::move(push));
    for (const uint16_t type : generals) pushes.push_back({10406, addGeneral(role, type, nextGeneralUid())});
    // Set after the extra was chosen, so the next purchase of this package gets its plain bonus,
    // and before the mask is pushed, so the client sees the new bit.
    if (bit >= 1 && bit <= 32) role.payMask |= uint32_t{1} << (bit - 1);
    if (withResult)
        pushes.push_back({10131, BodyWriter().u32(role.payMask).u8(1).u32(role.goldPay).u8(first ? 1 : 0).bytes()});
    else
        pushes.push_back({10131, BodyWriter().u32(role.payMask).bytes()});
    return pushes;
}

uint32_t heldItems(const Role& role, uint16_t id) {
    uint32_t held = 0;
    for (const Item& item : role.items)
        if (item.id == id) held += item.count;
    return held;
}

/// Takes `count` of item `id` from the role's stacks and pushes the changed
/// stacks (10614) and the emptied ones (10619); false (nothing taken) when
/// the role holds fewer.
bool takeItems(Role& role, uint16_t id, uint32_t count, peernet::FrameServer::Replier& replier) {
    // Counting first means the loop below cannot run short, so there is never a partial taking to
    // undo.
    if (heldItems(role, id) < count) return false;
    std::vector<std::pair<uint64_t, uint16_t>> changed;
    std::vector<uint64_t> emptied;
    for (Item& item : role.items) {
        if (item.id != id || count == 0) continue;
        // Stacks are used up in bag order: taking 5 from stacks of 3 and 4 empties the first and
        // leaves 2 in the second.
        const uint32_t take = std::min<uint32_t>(item.count, count);
        item.count = static_cast<uint16_t>(item.count - take);
        count -= take;
        if (item.count == 0)
            emptied.push_back(item.uid);
        else
            changed.push_back({item.uid, item.count});
    }
    // Emptied records are erased after the loop, because erasing inside it would invalidate its
    // iterators. Their uids were copied beforehand for the push below.
    role.items.erase(std::remove_if(role.items.begin(), role.items.end(),
                                    [](const Item& item) { return item.count == 0; }),
                     role.items.end());
    if (!changed.empty()) {
        BodyWriter out;
        out.u16(changed.size());
        for (const auto& [uid, number] : changed) out.u64(uid).u16(number);
        replier.send(10614, out.bytes());
    }
    if (!emptied.empty()) {
        BodyWriter out;
        out.u16(emptied.size());
        for (uint64_t uid : emptied) out.u64(uid);
        replier.send(10619, out.bytes());
    }
    return true;
}

}  // namespace devserver
