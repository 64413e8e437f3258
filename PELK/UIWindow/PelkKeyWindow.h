#pragma once

// The SDK's own window above the game. showWindow makes a screen by its
// registered class name, places the window just beyond the screen edge the
// player sees on the right and slides it in over 0.3 s; hideWindowAnimated
// posts "kNotificationDisapperPlatform" at once, slides it out and, when the
// slide ends, hides it, resigns key and drops the root screen. The status bar
// is hidden while the window shows and restored when it hides. The slide runs
// on the SDK's frame clock (advance). Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "UIWindow/PelkViewController.h"

struct PelkRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PelkRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

class PelkKeyWindow {
public:
    static constexpr const char* kNotificationDisapperPlatform = "kNotificationDisapperPlatform";
    static constexpr float kSlideSeconds = 0.3f;

    static PelkKeyWindow* sharedInstance();

    using ScreenFactory = std::function<std::unique_ptr<PelkViewController>()>;
    /// Makes `className` known to showWindow; a later registration replaces it.
    static void registerScreen(const std::string& className, ScreenFactory factory);

    /// Shows the window with a new screen of that class as root (wrapped in
    /// navigation when `isNav`). Does nothing while the window is visible.
    void showWindow(const std::string& className, bool isNav);
    /// Slides the window out; does nothing while it is hidden or hiding.
    void hideWindowAnimated();
    /// Places the window just outside the visible area for the orientation.
    void resizeWindow();
    /// Moves the running slide on by `seconds`.
    void advance(float seconds);

    bool isVisible() const { return m_visible; }
    bool isKey() const { return m_key; }
    bool isHiding() const { return m_hiding; }
    const PelkRect& frame() const { return m_frame; }
    PelkViewController* rootViewController() const { return m_root.get(); }
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }

    /// The application's status bar as the SDK sees it.
    bool statusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden) { m_statusBarHidden = hidden; }
    /// The screen in points (portrait-based width and height).
    static PelkRect screenBounds();

    /// Back to hidden with no root, and the status bar shown (tests).
    void resetForTests();

private:
    PelkKeyWindow() = default;
    void finishSlide();

    bool m_visible = false;
    bool m_key = false;
    bool m_hiding = false;
    bool m_statusBarOriginalStatus = false;
    bool m_statusBarHidden = false;
    int m_orientation = 1;
    PelkRect m_frame;
    std::unique_ptr<PelkViewController> m_root;
    /// The running slide: from, to, elapsed; none when m_sliding is false.
    bool m_sliding = false;
    PelkRect m_slideFrom;
    PelkRect m_slideTo;
    float m_slideElapsed = 0;
};
