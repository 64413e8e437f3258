#pragma once

// A window of the view layer: a root view with a level, key state and
// visibility. Visible windows are drawn above the game, higher levels in
// front, and take touches before any game control.

#include <memory>
#include <vector>

#include "UIView.h"

namespace uikit {

class UIWindow : public UIView {
public:
    using UIView::UIView;
    ~UIWindow() override;
    std::string className() const override { return nameOr("UIWindow"); }

    int windowLevel() const { return m_level; }
    void setWindowLevel(int level) { m_level = level; }
    bool isKeyWindow() const { return keyWindow() == this; }
    void makeKeyWindow();
    void resignKeyWindow();
    /// Shows (registers for drawing and touches) or hides the window.
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    /// A window that passes touches through takes only those that hit one
    /// of its interactive views; the others reach what lies below.
    bool passesTouchesThrough() const { return m_passThrough; }
    void setPassesTouchesThrough(bool pass) { m_passThrough = pass; }

    /// Visible windows, back to front.
    static std::vector<UIWindow*> visibleWindows();
    static UIWindow* keyWindow();

private:
    int m_level = 0;
    bool m_visible = false;
    bool m_passThrough = false;
};

}  // namespace uikit
