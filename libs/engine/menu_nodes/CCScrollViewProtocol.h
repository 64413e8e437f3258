#pragma once

#include "cocoa/CCGeometry.h"

namespace engine {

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

}  // namespace engine
