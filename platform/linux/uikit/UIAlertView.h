#pragma once

// The drawn alert: while the view layer runs, an alert of the alert service
// (title, message, buttons) is a window above every other: a dimmed screen
// with a light panel in its middle, the title, the message and a row of
// buttons. Tapping a button answers the alert (its delegate hears the index)
// and takes the window away.

#include <memory>
#include <string>

#include "AlertService.h"
#include "UIButton.h"
#include "UIWindow.h"

namespace uikit {

class UIAlertView : public UIWindow {
public:
    /// Puts the alert service in its drawn mode with this view as presenter.
    static void install();
    /// The alert windows shown and not yet answered, oldest first.
    static std::vector<std::shared_ptr<UIAlertView>>& shown();

    UIAlertView(size_t index, const client::Alert& alert);
    std::string className() const override { return nameOr("UIAlertView"); }

    UIView& panel() { return *m_panel; }
    UILabel& titleLabel() { return *m_title; }
    UILabel& messageLabel() { return *m_message; }
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return m_buttons; }

private:
    void clicked(int button);

    size_t m_index;
    std::shared_ptr<UIView> m_panel;
    std::shared_ptr<UILabel> m_title;
    std::shared_ptr<UILabel> m_message;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
};

}  // namespace uikit
