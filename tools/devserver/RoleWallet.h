#pragma once

// What a role pays with on the game server, and the pushes that tell the
// client its new counts.

#include "WorldData.h"
#include "net/FrameServer.h"

#include <cstdint>
#include <vector>

namespace devserver {

/// Takes `price` diamonds, bought ones first, then bonus ones, and pushes the
/// new counts (10111, 10112). False, with nothing taken or sent, when the role
/// has too few.
bool spendDiamonds(Role& role, uint32_t price, peernet::FrameServer::Replier& replier);

/// Adds `exp` trainer experience and `coin` coins (coins stop at the top of
/// their 32 bits), raises the level to the last one of `levels` (experience
/// needed for levels 2, 3, ...) the experience reaches, and pushes the new
/// experience (10108), coins (10109) and, when it rose, level (10107).
/// Adds coins, diamonds (bought ones) and reputation, each stopping at the top
/// of its 32 bits, and pushes the new count of each one given: coins (10109),
/// reputation (10110), diamonds (10111).
void gainCurrencies(Role& role, uint32_t coin, uint32_t gold, uint32_t reputation,
                    peernet::FrameServer::Replier& replier);

void gainExpAndCoins(Role& role, uint64_t exp, uint64_t coin, const std::vector<uint64_t>& levels,
                     peernet::FrameServer::Replier& replier);

}  // namespace devserver
