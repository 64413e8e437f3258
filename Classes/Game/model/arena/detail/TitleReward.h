#pragma once

// The daily reward of a title: its row of "xml/item/reward_title.xml" as
// the item store holds it, shown by the ladder's cells and front page.

#include <cstdint>

class RewardTempleteValue;

namespace arena {

struct TitleReward {
    /// The table has rows at all.
    bool hasRows = false;
    /// A row with the title's id was found.
    bool found = false;
    /// That row's first value, or null when it has none.
    RewardTempleteValue* first = nullptr;
};

/// The reward row of `title`.
TitleReward findTitleReward(uint8_t title);

}  // namespace arena
