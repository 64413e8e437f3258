/*
 * Boxes a colour as an autoreleased object and joins two rectangles by their outermost edges.
 */
#include "GUI/CCControlExtension/CCControlUtils.h"

#include <algorithm>

namespace engine::extension {

CCColor3bObject* CCColor3bObject::create(ccColor3B color)
{
    auto* object = new CCColor3bObject(color);
    object->autorelease();
    return object;
}

CCRect CCControlUtils::CCRectUnion(const CCRect& a, const CCRect& b)
{
    const float minX = std::min(a.getMinX(), b.getMinX());
    const float minY = std::min(a.getMinY(), b.getMinY());
    const float maxX = std::max(a.getMaxX(), b.getMaxX());
    const float maxY = std::max(a.getMaxY(), b.getMaxY());
    // Spans 0 to 10 and 5 to 15 give origin 0 and width 15.
    return CCRect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine::extension
