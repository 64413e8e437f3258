#pragma once

#include <cmath>
#include <functional>

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "menu_nodes/CCMenuItem.h"

namespace testsupport {

/// The shown menu item under `root` standing on the point `at` (world
/// space), outside the windows pushed over it; null when none does.
inline engine::CCMenuItem* shownItemAt(engine::CCNode* root, const engine::CCPoint& at)
{
    std::function<engine::CCMenuItem*(engine::CCNode*)> walk = [&](engine::CCNode* node) -> engine::CCMenuItem* {
        if (!node || !node->isVisible()) return nullptr;
        if (auto* item = dynamic_cast<engine::CCMenuItem*>(node)) {
            const engine::CCPoint p = item->getParent()->convertToWorldSpace(item->getPosition());
            if (std::abs(p.x - at.x) < 4 && std::abs(p.y - at.y) < 4) return item;
        }
        engine::CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (engine::CCMenuItem* hit = walk(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return hit;
        return nullptr;
    };
    return walk(root);
}

}  // namespace testsupport
