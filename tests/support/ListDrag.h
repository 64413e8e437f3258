#pragma once

// A finger dragging a list: how far its content moved.

#include "GUI/CCScrollView/CCScrollView.h"

namespace testsupport {

/// Drags up across `list`'s view, from near its bottom to near its top,
/// through `swipe(x1, y1, x2, y2)` (a stage's finger); the points its content
/// moved up by.
template <typename Swipe>
float draggedUpBy(engine::extension::CCScrollView* list, Swipe swipe)
{
    const engine::CCRect view = list->getViewRect();
    const float middle = (view.getMinX() + view.getMaxX()) / 2;
    const float before = list->getContentOffset().y;
    swipe(middle, view.getMinY() + 20, middle, view.getMaxY() - 20);
    return list->getContentOffset().y - before;
}

}  // namespace testsupport
