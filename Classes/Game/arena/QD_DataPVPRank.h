#pragma once

#include <cstdint>
#include <string>

/// One entry of the ladder: a role, its name, level and rank.
struct QD_DataPVPRank {
    uint32_t roleId = 0;
    std::string name;
    uint16_t level = 0;
    uint16_t rank = 0;
};
