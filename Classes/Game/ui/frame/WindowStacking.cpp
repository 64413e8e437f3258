/*
 * Climbs from the opener to its ancestor directly under a CCScene: with that node at z 5, a
 * request for 3 becomes 6.
 */
#include "ui/frame/WindowStacking.h"

#include <algorithm>

#include "base_nodes/CCNode.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

namespace windowstacking {

int zOrderAbove(const engine::CCNode* opener, int zOrder)
{
    for (const engine::CCNode* node = opener; node && node->getParent(); node = node->getParent())
        if (dynamic_cast<const engine::CCScene*>(node->getParent())) return std::max(zOrder, node->getZOrder() + 1);
    return zOrder;
}

}  // namespace windowstacking
