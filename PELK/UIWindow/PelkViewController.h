#pragma once

// The base of the SDK's screens: what the key window shows as its root. A
// screen's view is made on first use (loadView) and sized to the window.
// The key window makes screens by their registered class name and drops its
// root (and with it the whole screen stack) when it has slid out.

#include <memory>
#include <string>

#include "UIView.h"

class PelkViewController {
public:
    virtual ~PelkViewController() = default;
    /// The registered class name ("PelkLoginViewController").
    virtual std::string className() const = 0;
    /// Whether it is wrapped in a navigation controller.
    bool isNavigated() const { return m_navigated; }
    void setNavigated(bool navigated) { m_navigated = navigated; }

    /// The navigation bar's left item and title view while this screen is on
    /// top of a navigation controller; null for none.
    virtual std::shared_ptr<uikit::UIView> leftBarItem() { return nullptr; }
    virtual std::shared_ptr<uikit::UIView> titleView() { return nullptr; }

    /// The rotation queries. Every SDK screen turns to the orientations of
    /// PelkConfig's mask (2 portrait, 4 upside down, 8 landscape right, 16
    /// landscape left); `orientation` is an interface orientation (1 portrait
    /// to 4 landscape left) and is accepted when the mask has its bit.
    virtual bool shouldAutorotate() { return true; }
    virtual unsigned supportedInterfaceOrientations();
    virtual bool shouldAutorotateToInterfaceOrientation(int orientation);

    /// Called as the screen becomes (or stops being) the top of its
    /// navigation.
    virtual void viewWillAppear() {}
    virtual void viewWillDisappear() {}

    /// The screen's view, made by loadView on first use.
    const std::shared_ptr<uikit::UIView>& view();

protected:
    /// Makes the screen's view; the default is a plain view named after the
    /// screen's class.
    virtual std::shared_ptr<uikit::UIView> loadView();

private:
    bool m_navigated = false;
    std::shared_ptr<uikit::UIView> m_view;
};
