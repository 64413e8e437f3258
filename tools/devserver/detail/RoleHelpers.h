#pragma once

// Shared by the game-server services: finding a player's role, and adding to
// what a role holds.

#include "WorldState.h"

#include <algorithm>
#include <cstdint>

namespace devserver::detail {

/// The account's role, or null for no account or an account without one.
inline const Role* roleOf(const AccountEntry* account) {
    return account != nullptr && account->account.role ? &*account->account.role : nullptr;
}

/// Whether a general of template type `type` is an experience card (types 2
/// to 6): food for others, never composed, ranked up or restored itself.
inline bool isExperienceCard(uint16_t type) { return type >= 2 && type <= 6; }

/// `value` + `more`, stopping at the top of 32 bits.
inline uint32_t addCapped(uint32_t value, uint64_t more) {
    return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{value} + more, 0xFFFFFFFF));
}

}  // namespace devserver::detail
