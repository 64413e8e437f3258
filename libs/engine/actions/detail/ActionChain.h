#pragma once

// Shared by the two-action combinators (sequence, spawn): building one from a
// list by chaining pairs from the left.

#include <cstddef>

#include "actions/CCActionInterval.h"
#include "actions/ExtraAction.h"

namespace engine::detail {

/// The actions of `list` up to the first null (or `count`), paired from the
/// left with Pair::createWithTwoActions: (a, b, c) becomes ((a, b), c). A lone
/// action is paired with an ExtraAction. Null for an empty list or a null
/// first action; otherwise autoreleased.
template <typename Pair>
Pair* chainFromLeft(CCFiniteTimeAction* const* list, std::size_t count) {
    if (count == 0 || list[0] == nullptr) return nullptr;
    if (count == 1 || list[1] == nullptr) return Pair::createWithTwoActions(list[0], ExtraAction::create());
    CCFiniteTimeAction* chain = list[0];
    for (std::size_t i = 1; i < count && list[i] != nullptr; ++i) {
        chain = Pair::createWithTwoActions(chain, list[i]);
    }
    return static_cast<Pair*>(chain);
}

}  // namespace engine::detail
