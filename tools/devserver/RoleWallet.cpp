#include "RoleWallet.h"

#include "GameService.h"

#include <algorithm>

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

}  // namespace devserver
