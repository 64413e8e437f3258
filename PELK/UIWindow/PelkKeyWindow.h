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

#include "UIWindow.h"
#include "UIWindow/PelkNavigationController.h"
#include "UIWindow/PelkViewController.h"

using PelkRect = uikit::UIRect;

class PelkKeyWindow {
public:
    static constexpr const char* kNotificationDisapperPlatform = "kNotificationDisapperPlatform";
    static constexpr float kSlideSeconds = 0.3f;

    static PelkKeyWindow* sharedInstance();

    using ScreenFactory = std::function<std::unique_ptr<PelkViewController>()>;
    /// Makes `className` known to showWindow; a later registration replaces it.
    static void registerScreen(const std::string& className, ScreenFactory factory);
    static bool isScreenRegistered(const std::string& className);

    /// Shows the window with a new screen of that class as root (wrapped in
    /// navigation when `isNav`). Does nothing while the window is visible.
    void showWindow(const std::string& className, bool isNav);
    /// Slides the window out; does nothing while it is hidden or hiding.
    void hideWindowAnimated();
    /// Hides the window at once, keeping its screens (a system screen such
    /// as the text-message composer shows instead); fakeShowWindow brings it
    /// back. Nothing while the window is not visible.
    void fakeHideWindow();
    void fakeShowWindow();
    bool isFakeHidden() const { return m_visible && !m_window->isVisible(); }
    /// Places the window just outside the visible area for the orientation.
    void resizeWindow();
    /// Moves the running slide on by `seconds`.
    void advance(float seconds);

    bool isVisible() const { return m_visible; }
    bool isKey() const { return m_window->isKeyWindow(); }
    bool isHiding() const { return m_hiding; }
    const PelkRect& frame() const { return m_window->frame(); }
    /// The window of the view layer the screens are drawn in.
    uikit::UIWindow& window() { return *m_window; }
    PelkViewController* rootViewController() const { return m_root.get(); }
    /// The navigation the root is wrapped in; null without one.
    PelkNavigationController* navigationController() const { return m_navigation.get(); }
    /// On systems before 6.0 the SDK's screens put the status bar back to
    /// the window's orientation as they open (the window and the slide-in
    /// do it too); with `onlyInLandscape` only while the bar is in landscape.
    void matchStatusBarOnOldSystems(bool onlyInLandscape = false) const;
    int orientation() const { return m_orientation; }
    void setOrientation(int orientation) { m_orientation = orientation; }

    /// The application's status bar as the SDK sees it.
    bool statusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden) { m_statusBarHidden = hidden; }

    /// Back to hidden with no root, and the status bar shown (tests).
    void resetForTests();
    /// Forgets every registered screen; each comes back with the first call
    /// that needs it, or the test that stands one in (tests).
    static void unregisterScreensForTests();

private:
    PelkKeyWindow();
    void finishSlide();
    void place(const PelkRect& frame);

    std::shared_ptr<uikit::UIWindow> m_window;
    bool m_visible = false;
    bool m_hiding = false;
    bool m_statusBarOriginalStatus = false;
    bool m_statusBarHidden = false;
    int m_orientation = 1;
    std::unique_ptr<PelkViewController> m_root;
    /// Declared after the root it refers to, so it goes first.
    std::unique_ptr<PelkNavigationController> m_navigation;
    /// The running slide: from, to, elapsed; none when m_sliding is false.
    bool m_sliding = false;
    PelkRect m_slideFrom;
    PelkRect m_slideTo;
    float m_slideElapsed = 0;
};
