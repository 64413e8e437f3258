#pragma once

#include <cstdint>
#include <map>

// The attachments of a mail: items and generals by template id, each with a
// count, both ascending by id.
struct sMailReward {
    /// Item template id -> count; these become reward values of type 1.
    std::map<uint32_t, uint32_t> items;
    /// General type id -> count; these become reward values of type 2.
    std::map<uint32_t, uint32_t> generals;
};
