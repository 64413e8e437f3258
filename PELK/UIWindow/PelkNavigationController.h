#pragma once

// The recharge centre's navigation: a bar drawn from the SDK image
// "pelk_recharge_navigation_bar_bg.png" stretched to the screen's width and
// 44 points high in portrait (the long side and 32 high in landscape), with
// the top screen's left item and title view on it and its view below it.
// Screens are pushed over the root and popped back, sliding in from the
// right (and out to it) over 0.3 s when animated; the slide runs on the
// SDK's frame clock (advance). A popped screen is released on the next
// frame, never inside its own button's action.

#include <memory>
#include <vector>

#include "UIImageView.h"
#include "UIWindow/PelkViewController.h"

class PelkNavigationController : public PelkViewController {
public:
    static constexpr const char* kBarImage = "pelk_recharge_navigation_bar_bg.png";
    /// The left item's distance from the bar's left edge (points).
    static constexpr float kItemInset = 5;
    static constexpr float kSlideSeconds = 0.3f;

    /// `root` is owned by the key window; pushed screens by the navigation.
    explicit PelkNavigationController(PelkViewController& root);
    ~PelkNavigationController() override;
    std::string className() const override { return "PelkNavigationController"; }

    /// Lays out the bar and the screens for a status-bar orientation
    /// (landscape for 3 and 4).
    void setNavBg(int orientation);
    uikit::UIImageView& navBarBg() { return *m_bar; }
    PelkViewController& topViewController() { return *m_stack.back(); }
    const std::vector<PelkViewController*>& viewControllers() const { return m_stack; }

    /// The rotation queries are answered by the top screen.
    bool shouldAutorotate() override { return topViewController().shouldAutorotate(); }
    unsigned supportedInterfaceOrientations() override { return topViewController().supportedInterfaceOrientations(); }
    bool shouldAutorotateToInterfaceOrientation(int orientation) override
    {
        return topViewController().shouldAutorotateToInterfaceOrientation(orientation);
    }

    void pushViewController(std::unique_ptr<PelkViewController> screen, bool animated);
    /// Pops the top screen; nothing while only the root is left.
    void popViewControllerAnimated(bool animated);
    void popToRootViewControllerAnimated(bool animated);
    /// Whether a push or pop is sliding.
    bool isSliding() const { return m_slide.view != nullptr; }
    /// Moves the running slide on by `seconds` and releases popped screens.
    void advance(float seconds);

protected:
    std::shared_ptr<uikit::UIView> loadView() override;

private:
    /// The bar's items of the top screen, laid out.
    void showBarItems();
    uikit::UIRect screenFrame() const;
    void finishSlide();
    void retire(PelkViewController* screen);

    std::vector<PelkViewController*> m_stack;
    std::vector<std::unique_ptr<PelkViewController>> m_owned;
    /// Popped screens, released on the next frame.
    std::vector<std::unique_ptr<PelkViewController>> m_retired;
    std::shared_ptr<uikit::UIImageView> m_bar;
    int m_orientation = 1;
    struct Slide {
        std::shared_ptr<uikit::UIView> view;
        float fromX = 0, toX = 0, elapsed = 0;
        /// The popped screens whose views go when the slide ends.
        std::vector<PelkViewController*> leaving;
    } m_slide;
};
