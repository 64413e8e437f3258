/*
 * One process-wide waiting overlay with a spinner drawn from small round views. Showing it starts
 * a repeating timer and registers a rotation observer, and hide() undoes both and detaches the
 * view. Repeated shows reuse the running timer and observer, so a single hide() ends them however
 * many shows came before. The timer and observer callbacks capture nothing and reach the view
 * through sharedInstance().
 */
#include "Views/PelkLoadingView.h"

#include <cmath>

#include "UINotificationObserver.h"
#include "UIScreen.h"
#include "UITimer.h"

using namespace uikit;

namespace {

// Both the number of dots built and the range the timer indexes; the indicator must have no fewer
// subviews than this.
constexpr int kSpokes = 12;

}  // namespace

PelkLoadingView& PelkLoadingView::sharedInstance()
{
    // Shared for the life of the process; the view tree owns it while shown.
    static std::shared_ptr<PelkLoadingView> view = [] {
        // build() must not call sharedInstance(), since the static is still being initialised at
        // this point.
        std::shared_ptr<PelkLoadingView> made(new PelkLoadingView());
        made->build();
        return made;
    }();
    return *view;
}

PelkLoadingView::PelkLoadingView() = default;

void PelkLoadingView::build()
{
    setBackgroundColor(UIColor::white());
    m_mainView = std::make_shared<UIView>(UIRect{0, 0, 80, 80});
    m_bgView = std::make_shared<UIView>(UIRect{0, 0, 80, 80});
    m_bgView->setBackgroundColor(UIColor::withAlpha(UIColor::black(), 0.75f));
    m_bgView->setCornerRadius(3);
    m_bgView->setClipsToBounds(true);
    m_indicator = std::make_shared<UIView>(UIRect{20, 5, 40, 40});
    m_indicator->setClassName("UIActivityIndicatorView");
    for (int i = 0; i < kSpokes; ++i) {
        const float angle = 2 * 3.14159265f * i / kSpokes;
        // Dots sit clockwise on a circle of radius 14 around (20, 20); the -2 centres each 4 x 4
        // dot. Dot 0 lands at (18, 4), the top, and dot 3 at (32, 18), the right.
        const UIRect place{20 + 14 * std::sin(angle) - 2, 20 - 14 * std::cos(angle) - 2, 4, 4};
        auto spoke = std::make_shared<UIView>(place);
        spoke->setBackgroundColor(UIColor::white());
        spoke->setCornerRadius(2);
        m_indicator->addSubview(spoke);
    }
    m_prompt = std::make_shared<UILabel>(UIRect{5, 50, 70, 25});
    m_prompt->setTextColor(UIColor::white());
    m_prompt->setFont(14, true);
    m_prompt->setTextAlignment(UITextAlignment::Center);
    m_prompt->setNumberOfLines(1);
    m_mainView->addSubview(m_bgView);
    m_mainView->addSubview(m_indicator);
    m_mainView->addSubview(m_prompt);
    addSubview(m_mainView);
    setOrientationLayoutSubviews(UIScreen::statusBarOrientation());
}

void PelkLoadingView::setOrientationLayoutSubviews(int orientation)
{
    const UIRect screen = UIScreen::bounds();
    // 1 and 2 are portrait; other values take the landscape branch, which swaps the sides. A 320 x
    // 480 screen gives 320 x 436 or 480 x 288.
    if (orientation == 1 || orientation == 2) {
        setFrame({0, 0, screen.width, screen.height - 44});
    } else {
        setFrame({0, 0, screen.height, screen.width - 32});
    }
    // Depends on the frame set just above, so it must come last.
    m_mainView->setCenter({frame().width / 2, frame().height / 2});
}

void PelkLoadingView::showInView(UIView& view, const std::string& prompt)
{
    startSpinner();
    m_prompt->setText(prompt);
    // Rotations re-lay it out while it shows.
    if (!m_observer) {
        m_observer = new UINotificationObserver(UIScreen::kWillChangeStatusBarOrientation, [] {
            sharedInstance().setOrientationLayoutSubviews(UIScreen::statusBarOrientation());
        });
    }
    setOrientationLayoutSubviews(UIScreen::statusBarOrientation());
    view.addSubview(shared_from_this());
}

void PelkLoadingView::showInViewWithoutBg(UIView& view, const std::string& prompt)
{
    setBackgroundColor(UIColor::clear());
    showInView(view, prompt);
}

void PelkLoadingView::hide()
{
    stopSpinner();
    m_prompt->setText("");
    if (m_observer) {
        // Stopped before the reference is given up. The null lets the next show register again and
        // makes a second hide() harmless.
        m_observer->stop();
        m_observer->release();
        m_observer = nullptr;
    }
    removeFromSuperview();
}

void PelkLoadingView::startSpinner()
{
    // A second timer would double the speed and leave the first without a pointer to stop it.
    if (m_spinTimer) return;
    m_spinTimer = UITimer::schedule(1.0f / 12, true, [] {
        PelkLoadingView& view = sharedInstance();
        view.m_spinStep = (view.m_spinStep + 1) % kSpokes;
        const auto& spokes = view.m_indicator->subviews();
        for (int i = 0; i < kSpokes; ++i) {
            // Adding kSpokes keeps the remainder from going negative. At step 1, dot 1 has age 0
            // and alpha 0.25, while dot 0 has age 11 and alpha 0.9375. Twelve steps at 1/12 s make
            // one turn a second.
            const int age = (i - view.m_spinStep + kSpokes) % kSpokes;
            spokes[static_cast<size_t>(i)]->setAlpha(0.25f + 0.75f * static_cast<float>(age) / kSpokes);
        }
    });
    // Balanced by the release in stopSpinner().
    m_spinTimer->retain();
}

void PelkLoadingView::stopSpinner()
{
    if (!m_spinTimer) return;
    m_spinTimer->invalidate();
    m_spinTimer->release();
    m_spinTimer = nullptr;
}
