#pragma once

// Pop-ups of the Home Land report to the window that pushed them by walking
// up their parent chain, so a pop-up opened elsewhere simply finds no one.

#include "base_nodes/CCNode.h"

namespace homewindow {

/// The nearest node of type T from `node` upwards (itself included), or null.
template <typename T>
T* nearestAncestor(engine::CCNode* node)
{
    for (; node; node = node->getParent())
        if (auto* found = dynamic_cast<T*>(node)) return found;
    return nullptr;
}

}  // namespace homewindow
