#pragma once

#include "WorldData.h"

#include <cstddef>
#include <cstdint>

namespace devserver {

/// A push one of the server's timed services sends to a player in the game.
struct PlayerPush {
    /// Index into the players handed to the service's `tick`.
    size_t player = 0;
    uint16_t id = 0;
    Bytes body;
};

}  // namespace devserver
