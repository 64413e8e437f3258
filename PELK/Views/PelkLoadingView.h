#pragma once

// The shared waiting overlay: a white (or, after one use without background,
// clear) view over the screen less the bar, with an 80 x 80 panel centred in
// it: a dark rounded square, a large white spinner and a one-line prompt.

#include <memory>
#include <string>

#include "UILabel.h"

namespace uikit {
class UINotificationObserver;
class UITimer;
}  // namespace uikit

class PelkLoadingView : public uikit::UIView {
public:
    static PelkLoadingView& sharedInstance();
    std::string className() const override { return "PelkLoadingView"; }

    void showInView(uikit::UIView& view, const std::string& prompt);
    void showInViewWithoutBg(uikit::UIView& view, const std::string& prompt);
    void hide();

    uikit::UIView& mainView() { return *m_mainView; }
    uikit::UIView& bgView() { return *m_bgView; }
    uikit::UIView& indicatorView() { return *m_indicator; }
    uikit::UILabel& promptLabel() { return *m_prompt; }
    bool isAnimating() const { return m_spinTimer != nullptr; }

    /// Lays the overlay out for a status-bar orientation.
    void setOrientationLayoutSubviews(int orientation);

private:
    PelkLoadingView();
    void build();
    void startSpinner();
    void stopSpinner();

    std::shared_ptr<uikit::UIView> m_mainView;
    std::shared_ptr<uikit::UIView> m_bgView;
    std::shared_ptr<uikit::UIView> m_indicator;
    std::shared_ptr<uikit::UILabel> m_prompt;
    uikit::UITimer* m_spinTimer = nullptr;  // retained while spinning
    uikit::UINotificationObserver* m_observer = nullptr;
    int m_spinStep = 0;
};
