#pragma once

// Small helpers of the control widgets: a boxed colour for the per-state
// tables and the union of two rectangles.

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

namespace engine::extension {

/// One colour as an object, so it can live in a CCDictionary.
class CCColor3bObject : public CCObject {
public:
    explicit CCColor3bObject(ccColor3B color) : value(color) {}
    /// Autoreleased.
    static CCColor3bObject* create(ccColor3B color);

    ccColor3B value;
};

class CCControlUtils {
public:
    /// The smallest rectangle holding both.
    static CCRect CCRectUnion(const CCRect& a, const CCRect& b);
};

}  // namespace engine::extension
