#pragma once

#include "cocoa/CCGeometry.h"

namespace engine {

class CCNode;

/// What a menu needs to know about an enclosing scroll view. The scroll
/// view lives in the extensions, which build on the engine, so the menu
/// recognises it through this interface rather than its class.
class CCScrollViewProtocol {
public:
    virtual ~CCScrollViewProtocol() = default;

    /// The visible window in world coordinates (points).
    virtual CCRect getViewRect() = 0;
    /// True once the current one-finger drag has passed its start threshold.
    virtual bool isTouchMoved() const = 0;
};

/// Whether a touch at `location` (world points) reaches `node` through what
/// encloses it: every ancestor is visible and every enclosing scroll view
/// shows the point. The node's own visibility is its own caller's test.
/// Every touch claimer asks this before it claims, so a hidden parent or a
/// list scrolled past hides its buttons from the finger as from the eye.
bool touchReachesThroughAncestors(CCNode* node, const CCPoint& location);

}  // namespace engine
