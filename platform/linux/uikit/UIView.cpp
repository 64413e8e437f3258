/*
 * Keeps a tree of views with their geometry and look, and finds the view under a touch. A parent
 * owns its children through m_subviews, while m_superview is a bare pointer back, so addSubview,
 * removeFromSuperview and the destructor keep the two in step. The setters call changed() only
 * when a value really differs. Touches treat the last entry of m_subviews as the front one.
 */
#include "UIView.h"

#include <algorithm>

#include "UIWindow.h"

namespace uikit {

UIView::~UIView()
{
    // A child also held elsewhere outlives its parent, and its back pointer would otherwise
    // dangle.
    for (const auto& child : m_subviews) child->m_superview = nullptr;
}

void UIView::setFrame(const UIRect& frame)
{
    if (frame == m_frame) return;
    m_frame = frame;
    changed();
}

void UIView::setCenter(UIPoint center)
{
    setFrame({center.x - m_frame.width / 2, center.y - m_frame.height / 2, m_frame.width, m_frame.height});
}

void UIView::setBackgroundColor(const UIColor& color)
{
    if (color == m_background) return;
    m_background = color;
    changed();
}

void UIView::setAlpha(float alpha)
{
    alpha = std::min(1.0f, std::max(0.0f, alpha));
    if (alpha == m_alpha) return;
    m_alpha = alpha;
    changed();
}

void UIView::setHidden(bool hidden)
{
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    changed();
}

void UIView::setCornerRadius(float radius)
{
    if (radius == m_cornerRadius) return;
    m_cornerRadius = radius;
    changed();
}

void UIView::setClipsToBounds(bool clips)
{
    if (clips == m_clips) return;
    m_clips = clips;
    changed();
}

void UIView::setRotation(float radians)
{
    if (radians == m_rotation) return;
    m_rotation = radians;
    changed();
}

void UIView::addSubview(const std::shared_ptr<UIView>& view)
{
    if (!view || view.get() == this) return;
    const std::shared_ptr<UIView> keep = view;  // it may be one of ours already
    // Leaving the old parent first keeps a view under one parent; adding a child again moves it to
    // the front.
    keep->removeFromSuperview();
    keep->m_superview = this;
    m_subviews.push_back(keep);
    changed();
}

void UIView::removeFromSuperview()
{
    UIView* parent = m_superview;
    if (parent == nullptr) return;
    m_superview = nullptr;
    auto& siblings = parent->m_subviews;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [this](const std::shared_ptr<UIView>& v) { return v.get() == this; });
    if (found != siblings.end()) {
        // The last reference may be the parent's: let go only after the erase.
        const std::shared_ptr<UIView> self = *found;
        siblings.erase(found);
        parent->changed();
    }
}

// Null when the topmost ancestor is not a UIWindow, as in a detached tree.
UIWindow* UIView::window()
{
    UIView* top = this;
    while (top->m_superview != nullptr) top = top->m_superview;
    return dynamic_cast<UIWindow*>(top);
}

UIView* UIView::findViewOfClass(const std::string& name)
{
    if (className() == name) return this;
    for (const auto& child : m_subviews) {
        if (UIView* found = child->findViewOfClass(name)) return found;
    }
    return nullptr;
}

UIRect UIView::frameInWindow() const
{
    // A view at (5, 5) in a panel at (10, 20) of a window gives (15, 25), whatever the window's
    // own origin.
    UIRect rect = m_frame;
    const UIView* parent = m_superview;
    // The window's own frame places the window; children are in its points.
    while (parent != nullptr && parent->m_superview != nullptr) {
        rect.x += parent->m_frame.x;
        rect.y += parent->m_frame.y;
        parent = parent->m_superview;
    }
    return rect;
}

UIView* UIView::hitTest(UIPoint point)
{
    if (m_hidden || !m_interactive || m_alpha < 0.01f) return nullptr;
    if (!bounds().contains(point)) return nullptr;
    // The last child added is asked first, with the point in its own coordinates: (50, 30) becomes
    // (10, 10) for a child at (40, 20). The bounds check above comes first, so the part of a child
    // that sticks out of this view gets no touches.
    for (auto child = m_subviews.rbegin(); child != m_subviews.rend(); ++child) {
        const UIRect& f = (*child)->m_frame;
        if (UIView* hit = (*child)->hitTest({point.x - f.x, point.y - f.y})) return hit;
    }
    return takesTouches() ? this : nullptr;
}

void UIView::touchEnded(UIPoint, bool inside)
{
    if (inside && m_tap) {
        // The handler may remove this view: it runs on a copy.
        const std::function<void()> tap = m_tap;
        tap();
    }
}

}  // namespace uikit
