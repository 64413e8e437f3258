#pragma once

#include <string>

// Values the platform bridges hand to the game.
namespace NSDataExchange {

/// The player's city as the location lookup reported it (UTF-8); "" until
/// the lookup answers. Main thread only.
extern std::string g_LocationName;

}  // namespace NSDataExchange
