/*
 * Walks from the node's parent up to the root and refuses the point at the first hidden ancestor
 * or scroll window that does not contain it.
 */
#include "menu_nodes/CCScrollViewProtocol.h"

#include "base_nodes/CCNode.h"

namespace engine {

bool touchReachesThroughAncestors(CCNode* node, const CCPoint& location) {
    if (!node) return false;
    for (CCNode* ancestor = node->getParent(); ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible()) return false;
        if (auto* scroll = dynamic_cast<CCScrollViewProtocol*>(ancestor)) {
            if (!scroll->getViewRect().containsPoint(location)) return false;
        }
    }
    return true;
}

}  // namespace engine
