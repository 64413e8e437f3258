#pragma once

// What a role pays with on the game server, and the pushes that tell the
// client its new counts.

#include "WorldData.h"
#include "net/FrameServer.h"

#include <cstdint>

namespace devserver {

/// Takes `price` diamonds, bought ones first, then bonus ones, and pushes the
/// new counts (10111, 10112). False, with nothing taken or sent, when the role
/// has too few.
bool spendDiamonds(Role& role, uint32_t price, peernet::FrameServer::Replier& replier);

}  // namespace devserver
