#pragma once

#include <string>

/// Process-wide values the platform layer leaves for the game. Main thread.
class NSDataExchange {
public:
    /// The device's region followed directly by its city; empty until the
    /// location lookup found a place.
    static std::string g_LocationName;
    /// Whether the player has started a top-up in this run; it stays true.
    static bool g_bInCharge;
};
