#include "RoleWallet.h"

#include "GameService.h"

#include <algorithm>
#include <cstdint>

namespace devserver {

bool spendDiamonds(Role& role, uint32_t price, peernet::FrameServer::Replier& replier) {
    if (uint64_t{role.gold} + role.goldBonus < price) return false;
    const uint32_t fromGold = std::min(role.gold, price);
    role.gold -= fromGold;
    role.goldBonus -= price - fromGold;
    role.goldUsed += price;
    replier.send(10111, BodyWriter().u32(role.gold).bytes());
    replier.send(10112, BodyWriter().u32(role.goldBonus).bytes());
    return true;
}

namespace {

uint32_t added(uint32_t count, uint32_t gain) {
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{count} + gain, UINT32_MAX));
}

}  // namespace

void gainCurrencies(Role& role, uint32_t coin, uint32_t gold, uint32_t reputation,
                    peernet::FrameServer::Replier& replier) {
    role.coin = added(role.coin, coin);
    role.gold = added(role.gold, gold);
    role.reputation = added(role.reputation, reputation);
    if (coin != 0) replier.send(10109, BodyWriter().u32(role.coin).bytes());
    if (reputation != 0) replier.send(10110, BodyWriter().u32(role.reputation).bytes());
    if (gold != 0) replier.send(10111, BodyWriter().u32(role.gold).bytes());
}

void gainExpAndCoins(Role& role, uint64_t exp, uint64_t coin, const std::vector<uint64_t>& levels,
                     peernet::FrameServer::Replier& replier) {
    const uint16_t levelBefore = role.level;
    role.exp += exp;
    role.coin = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{role.coin} + coin, UINT32_MAX));
    const auto reached = static_cast<uint16_t>(
            1 + std::count_if(levels.begin(), levels.end(), [&](uint64_t need) { return role.exp >= need; }));
    if (!levels.empty() && reached > role.level) role.level = reached;
    replier.send(10108, BodyWriter().u64(role.exp).bytes());
    replier.send(10109, BodyWriter().u32(role.coin).bytes());
    if (role.level != levelBefore) replier.send(10107, BodyWriter().u16(role.level).bytes());
}

uint64_t topItemUid(const Role& role) {
    uint64_t top = 0;
    for (const Item& item : role.items) top = std::max(top, item.uid);
    for (const WornItem& item : role.worn) top = std::max(top, item.uid);
    return top;
}

void addToBag(Role& role, uint16_t id, uint32_t count, const std::set<uint16_t>& stacking, BagGain& gain) {
    if (stacking.count(id) != 0) {
        auto stack = std::find_if(role.items.begin(), role.items.end(),
                                  [id](const Item& i) { return i.id == id && i.count < UINT16_MAX; });
        if (stack != role.items.end() && count != 0) {
            const uint32_t room = UINT16_MAX - stack->count;
            const uint32_t put = std::min(room, count);
            stack->count = static_cast<uint16_t>(stack->count + put);
            count -= put;
            auto told = std::find_if(gain.grown.begin(), gain.grown.end(),
                                     [&](const std::pair<uint64_t, uint16_t>& g) { return g.first == stack->uid; });
            if (told != gain.grown.end()) told->second = stack->count;
            else gain.grown.emplace_back(stack->uid, stack->count);
        }
    }
    for (uint64_t top = topItemUid(role); count != 0;) {
        Item item;
        item.uid = ++top;
        item.id = id;
        item.count = static_cast<uint16_t>(std::min<uint32_t>(count, UINT16_MAX));
        count -= item.count;
        role.items.push_back(item);
        gain.added.push_back(item);
    }
}

void sendBagGain(const BagGain& gain, peernet::FrameServer::Replier& replier) {
    if (!gain.grown.empty()) {
        BodyWriter out;
        out.u16(gain.grown.size());
        for (const auto& [uid, count] : gain.grown) out.u64(uid).u16(count);
        replier.send(10614, out.bytes());
    }
    if (!gain.added.empty()) {
        BodyWriter out;
        out.u16(gain.added.size());
        for (const Item& i : gain.added)
            out.u64(i.uid).u16(i.id).u8(i.level).u8(i.rank).u16(i.count).u32(i.rankExpiry).u16(i.exp);
        replier.send(10613, out.bytes());
    }
}

}  // namespace devserver
