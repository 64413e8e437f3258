#pragma once

// Where laid-out nodes stand on the screen, for layout tests: a node's
// rectangle in world points, how far one rectangle stands inside another,
// the first node of a tree that passes a test (a label by its text), and
// the area a particle system's particles can reach.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "base_nodes/CCNode.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCGeometry.h"
#include "label_nodes/CCLabelTTF.h"
#include "particle_nodes/CCParticleSystem.h"

namespace testsupport {

/// The rectangle `node` covers on the screen, in world points (its content
/// size through its transform and its ancestors').
inline engine::CCRect worldBox(engine::CCNode* node)
{
    const engine::CCSize size = node->getContentSize();
    return engine::CCRectApplyAffineTransform(engine::CCRect(0, 0, size.width, size.height),
                                              node->nodeToWorldTransform());
}

/// The least distance from an edge of `inner` in to the same edge of
/// `outer`: at least m when `inner` keeps a margin of m on every side,
/// negative when it sticks out.
inline float marginInside(const engine::CCRect& inner, const engine::CCRect& outer)
{
    return std::min({inner.getMinX() - outer.getMinX(), outer.getMaxX() - inner.getMaxX(),
                     inner.getMinY() - outer.getMinY(), outer.getMaxY() - inner.getMaxY()});
}

/// The middle of a rectangle across and up.
inline float midX(const engine::CCRect& r) { return (r.getMinX() + r.getMaxX()) / 2; }
inline float midY(const engine::CCRect& r) { return (r.getMinY() + r.getMaxY()) / 2; }

/// The gap between two rectangles one above the other: the lower one's top
/// to the upper one's bottom (negative when they overlap in height).
inline float gapBelow(const engine::CCRect& lower, const engine::CCRect& upper)
{
    return upper.getMinY() - lower.getMaxY();
}

/// The first node of the tree under `root` (itself included, depth first in
/// child order) for which `test` holds; null when none does.
inline engine::CCNode* findNode(engine::CCNode* root, const std::function<bool(engine::CCNode*)>& test)
{
    if (!root) return nullptr;
    if (test(root)) return root;
    engine::CCArray* children = root->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (engine::CCNode* found = findNode(static_cast<engine::CCNode*>(children->objectAtIndex(i)), test))
            return found;
    return nullptr;
}

/// The first label under `root` that reads `text`; null when none does.
inline engine::CCLabelTTF* findLabel(engine::CCNode* root, const char* text)
{
    return static_cast<engine::CCLabelTTF*>(findNode(root, [text](engine::CCNode* node) {
        auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
        return label && label->getString() && std::strcmp(label->getString(), text) == 0;
    }));
}

/// The rectangle on the screen that a gravity-mode particle system's
/// particles can reach at the most: the start spread, the farthest a
/// particle flies in its longest life (speed, gravity and accelerations at
/// their largest) and half its largest size.
inline engine::CCRect particleReach(engine::CCParticleSystem* system)
{
    const float life = system->getLife() + system->getLifeVar();
    const float speed = system->getSpeed() + system->getSpeedVar();
    const float accel = std::abs(system->getRadialAccel()) + system->getRadialAccelVar()
                        + std::abs(system->getTangentialAccel()) + system->getTangentialAccelVar();
    const float size = std::max(system->getStartSize() + system->getStartSizeVar(),
                                system->getEndSize() + system->getEndSizeVar());
    const float flight = speed * life + accel * life * life / 2 + size / 2;
    const float reachX = system->getPosVar().x + flight + std::abs(system->getGravity().x) * life * life / 2;
    const float reachY = system->getPosVar().y + flight + std::abs(system->getGravity().y) * life * life / 2;
    const engine::CCPoint at = system->getPosition();
    const engine::CCRect local(at.x - reachX, at.y - reachY, 2 * reachX, 2 * reachY);
    engine::CCNode* parent = system->getParent();
    return parent ? engine::CCRectApplyAffineTransform(local, parent->nodeToWorldTransform()) : local;
}

}  // namespace testsupport
