/*
 * Scrolls by shifting the frames of the subviews, so a child's frame is relative to the view and
 * not to the content.
 */
#include "UIScrollView.h"

#include <algorithm>

namespace uikit {

UIScrollView::UIScrollView(const UIRect& frame) : UIView(frame) { setClipsToBounds(true); }

void UIScrollView::setContentOffset(UIPoint offset)
{
    const float dx = offset.x - m_offset.x, dy = offset.y - m_offset.y;
    m_offset = offset;
    if (dx == 0 && dy == 0) return;
    for (const auto& child : subviews()) {
        UIRect f = child->frame();
        f.x -= dx;
        f.y -= dy;
        child->setFrame(f);
    }
}

void UIScrollView::scrollBy(float dy)
{
    const float most = std::max(0.0f, m_contentSize.height - frame().height);
    // Content of 600 in a height of 480 allows offsets from 0 to 120; shorter content stays at 0.
    const float y = std::min(most, std::max(0.0f, m_offset.y - dy));
    setContentOffset({m_offset.x, y});
}

}  // namespace uikit
