#pragma once

// A short message that removes itself: a dark rounded button holding a white
// label, near the bottom of the screen (or at the side, turned with the
// status bar), in the application's key window of the view layer. Its
// removal runs after duration / 1000 whole seconds; every layout (also one
// caused by a rotation) schedules another, and the first one removes it. A
// tap removes it too. The pending removals keep the toast alive.

#include <memory>
#include <string>

#include "UIButton.h"

namespace uikit {
class UINotificationObserver;
}  // namespace uikit

class PelkToast : public std::enable_shared_from_this<PelkToast> {
public:
    static constexpr int kGravityTop = 1000001;
    static constexpr int kGravityBottom = 1000002;
    static constexpr int kGravityCenter = 1000003;

    static std::shared_ptr<PelkToast> makeText(const std::string& text, int durationMs);
    ~PelkToast();

    /// Adds it to the key window and schedules its removal.
    void show();
    /// Removes it; later calls do nothing.
    void hide();

    int duration() const { return m_duration; }
    int gravity() const { return m_gravity; }
    const std::shared_ptr<uikit::UIButton>& toastBtn() const { return m_button; }
    const std::shared_ptr<uikit::UILabel>& toastLabel() const { return m_label; }
    bool isShowing() const { return m_showing; }

    /// The window toasts go to while no SDK window is key (tests look at it).
    static uikit::UIWindow& hostWindow();

private:
    PelkToast(const std::string& text, int durationMs);
    void setOrientationLayoutSubviews(int orientation);

    int m_duration = 0;
    int m_gravity = kGravityBottom;
    std::shared_ptr<uikit::UIButton> m_button;
    std::shared_ptr<uikit::UILabel> m_label;
    uikit::UINotificationObserver* m_observer = nullptr;  // owned
    bool m_showing = false;
    bool m_removed = false;
};
