#pragma once

// The view layer's views: a frame in the superview's points, background
// colour, alpha, hidden flag, corner radius, clipping, interaction flag, tag,
// rotation and ordered subviews (owned). Every visible change bumps the
// view's revision, so the engine mirror rebuilds only what changed. Touches
// reach the frontmost interactive view under them (hitTest). Main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIGeometry.h"

namespace uikit {

class UIWindow;

class UIView : public std::enable_shared_from_this<UIView> {
public:
    UIView() = default;
    explicit UIView(const UIRect& frame) : m_frame(frame) {}
    virtual ~UIView();
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    /// The class name the walk finds a view by ("PelkToast").
    virtual std::string className() const { return nameOr("UIView"); }
    /// Names this view for the walk and the tests, over its class's name.
    void setClassName(const std::string& name) { m_className = name; }

    const UIRect& frame() const { return m_frame; }
    void setFrame(const UIRect& frame);
    UIRect bounds() const { return {0, 0, m_frame.width, m_frame.height}; }
    UIPoint center() const { return {m_frame.x + m_frame.width / 2, m_frame.y + m_frame.height / 2}; }
    void setCenter(UIPoint center);

    const UIColor& backgroundColor() const { return m_background; }
    void setBackgroundColor(const UIColor& color);
    float alpha() const { return m_alpha; }
    void setAlpha(float alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    float cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(float radius);
    bool clipsToBounds() const { return m_clips; }
    void setClipsToBounds(bool clips);
    bool isUserInteractionEnabled() const { return m_interactive; }
    void setUserInteractionEnabled(bool enabled) { m_interactive = enabled; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    /// Rotation about the centre, in radians (positive is clockwise on screen).
    float rotation() const { return m_rotation; }
    void setRotation(float radians);

    void addSubview(const std::shared_ptr<UIView>& view);
    void removeFromSuperview();
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return m_subviews; }
    UIView* superview() const { return m_superview; }
    /// The window this view is in; null when it is in none.
    UIWindow* window();
    /// The first view of the tree (this one included) with the class name.
    UIView* findViewOfClass(const std::string& name);

    /// The frame in window points (rotations ignored).
    UIRect frameInWindow() const;
    /// The frontmost visible, interactive view under a point of this view's
    /// bounds that takes touches; null when none does.
    virtual UIView* hitTest(UIPoint point);
    /// Whether the view itself answers touches (buttons, views with a tap).
    virtual bool takesTouches() const { return static_cast<bool>(m_tap); }
    /// Touch handling, in this view's points.
    virtual void touchBegan(UIPoint) {}
    virtual void touchEnded(UIPoint point, bool inside);
    /// A single-tap recogniser: called for a touch that ends inside.
    void setTapHandler(std::function<void()> tap) { m_tap = std::move(tap); }

    /// Bumped by every visible change of this view (not of its subviews).
    unsigned revision() const { return m_revision; }

protected:
    void changed() { ++m_revision; }
    /// The name set with setClassName, else the class's own.
    std::string nameOr(const char* own) const { return m_className.empty() ? std::string(own) : m_className; }

private:
    std::string m_className;
    UIRect m_frame;
    UIColor m_background = UIColor::clear();
    float m_alpha = 1;
    bool m_hidden = false;
    float m_cornerRadius = 0;
    bool m_clips = false;
    bool m_interactive = true;
    int m_tag = 0;
    float m_rotation = 0;
    std::vector<std::shared_ptr<UIView>> m_subviews;
    UIView* m_superview = nullptr;
    std::function<void()> m_tap;
    unsigned m_revision = 1;
};

}  // namespace uikit
