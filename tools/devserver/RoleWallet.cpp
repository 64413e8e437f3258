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

}  // namespace devserver
