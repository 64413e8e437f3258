#pragma once

// The recharge centre's navigation: a bar drawn from the SDK image
// "pelk_recharge_navigation_bar_bg.png" stretched to the screen's width and
// 44 points high in portrait (the long side and 32 high in landscape), with
// the top screen's left item and title view on it and its view below it.

#include <memory>

#include "UIImageView.h"
#include "UIWindow/PelkViewController.h"

class PelkNavigationController : public PelkViewController {
public:
    static constexpr const char* kBarImage = "pelk_recharge_navigation_bar_bg.png";
    /// The left item's distance from the bar's left edge (points).
    static constexpr float kItemInset = 5;

    explicit PelkNavigationController(PelkViewController& top);
    std::string className() const override { return "PelkNavigationController"; }

    /// Lays out the bar for a status-bar orientation (landscape for 3 and 4).
    void setNavBg(int orientation);
    uikit::UIImageView& navBarBg() { return *m_bar; }
    PelkViewController& topViewController() { return m_top; }

protected:
    std::shared_ptr<uikit::UIView> loadView() override;

private:
    PelkViewController& m_top;  // owned by the key window
    std::shared_ptr<uikit::UIImageView> m_bar;
};
