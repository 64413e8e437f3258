/*
 * Shows a short text in a button over the current window and takes it away by timer or tap.
 * makeText() builds and measures the views, show() picks the window, hooks up tap and rotation and
 * does the first layout, and each layout also schedules a removal. Timers and taps all end in
 * hide(), which acts once. A toast is good for one showing.
 */
#include "Views/PelkToast.h"

#include <cmath>

#include "UINotificationObserver.h"
#include "UIScreen.h"
#include "UITimer.h"
#include "UIWindow.h"

using namespace uikit;

namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

// Built on first use and shared by all toasts. It lets touches through, so the window beneath
// stays usable around a toast.
UIWindow& PelkToast::hostWindow()
{
    static std::shared_ptr<UIWindow> host = [] {
        auto window = std::make_shared<UIWindow>();
        window->setClassName("PelkToastWindow");
        window->setWindowLevel(1000);
        window->setPassesTouchesThrough(true);
        return window;
    }();
    return *host;
}

std::shared_ptr<PelkToast> PelkToast::makeText(const std::string& text, int durationMs)
{
    return std::shared_ptr<PelkToast>(new PelkToast(text, durationMs));
}

PelkToast::PelkToast(const std::string& text, int durationMs) : m_duration(durationMs)
{
    const bool pad = UIScreen::isPad();
    const float fontSize = pad ? 20 : 14;
    const UIRect screen = UIScreen::bounds();
    // Text may wrap within the screen width less 40, up to 60 high. Label and button each add 5,
    // leaving 2.5 on every side: text of 100 x 17 gives a label of 105 x 22 and a button of 110 x
    // 27.
    const UISize size = UILabel::sizeWithFont(text, fontSize, true, {screen.width - 40, 60});
    m_label = std::make_shared<UILabel>(UIRect{2.5f, 2.5f, size.width + 5, size.height + 5});
    m_label->setText(text);
    m_label->setFont(fontSize, true);
    m_label->setTextColor(UIColor::white());
    m_label->setTextAlignment(UITextAlignment::Center);
    m_label->setNumberOfLines(0);
    m_label->setShadow(UIColor::darkGray(), {1, 1});
    // Lets taps on the text reach the button, whose handler hides the toast.
    m_label->setUserInteractionEnabled(false);
    m_button = std::make_shared<UIButton>(UIRect{0, 0, m_label->frame().width + 5, m_label->frame().height + 5});
    m_button->setClassName("PelkToast");
    m_button->setBackgroundColor(UIColor::withAlpha(UIColor::black(), 0.75f));
    m_button->setCornerRadius(3);
    m_button->setClipsToBounds(true);
    m_button->addSubview(m_label);
}

PelkToast::~PelkToast()
{
    // hide() only stops the observer; the reference from new is given up here.
    if (m_observer) {
        m_observer->stop();
        m_observer->release();
    }
}

void PelkToast::show()
{
    if (m_showing || m_removed) return;
    m_showing = true;
    UIWindow* key = UIWindow::keyWindow();
    UIWindow& window = key != nullptr && key->isVisible() ? *key : hostWindow();
    window.addSubview(m_button);
    if (&window == &hostWindow()) {
        // The shared window is resized at each use, as the screen may have changed since the last
        // toast.
        hostWindow().setFrame(UIScreen::bounds());
        hostWindow().setVisible(true);
    }
    // The toast owns both the button and the observer, so handlers holding it strongly would form
    // a cycle and it would never be freed.
    std::weak_ptr<PelkToast> weak = shared_from_this();
    m_button->addTouchUpInside([weak](UIButton&) {
        if (auto toast = weak.lock()) toast->hide();
    });
    m_observer = new UINotificationObserver(UIScreen::kWillChangeStatusBarOrientation, [weak] {
        if (auto toast = weak.lock()) toast->setOrientationLayoutSubviews(UIScreen::statusBarOrientation());
    });
    setOrientationLayoutSubviews(UIScreen::statusBarOrientation());
}

void PelkToast::setOrientationLayoutSubviews(int orientation)
{
    const UIRect screen = UIScreen::bounds();
    const float w = screen.width, h = screen.height;
    float rotation = 0;
    UIPoint centre{0, 0};
    const bool top = m_gravity == kGravityTop, middle = m_gravity == kGravityCenter;
    // Centres are in unrotated screen coordinates, so the edge that counts as the bottom moves
    // with the orientation. With bottom gravity on 320 x 480, case 1 gives (160, 435), case 3 (40,
    // 240) and case 4 (280, 240).
    switch (orientation) {
    case 1:
        centre = middle ? UIPoint{w / 2, h / 2} : top ? UIPoint{w / 2, 45} : UIPoint{w / 2, h - 45};
        break;
    case 2:
        rotation = -kPi;
        centre = middle ? UIPoint{w / 2, h / 2} : top ? UIPoint{w / 2, h - 45} : UIPoint{w / 2, 45};
        break;
    case 3:
        rotation = kPi / 2;
        centre = middle ? UIPoint{w / 2, h / 2} : top ? UIPoint{w - 40, h / 2} : UIPoint{40, h / 2};
        break;
    case 4:
        rotation = -kPi / 2;
        centre = middle ? UIPoint{w / 2, h / 2} : top ? UIPoint{40, h / 2} : UIPoint{w - 40, h / 2};
        break;
    default:
        break;
    }
    m_button->setRotation(rotation);
    m_button->setCenter(centre);
    // Whole seconds: 2500 ms stays 2 s, 999 ms goes at the next turn. The
    // pending removal holds the toast.
    std::shared_ptr<PelkToast> self = shared_from_this();
    UITimer::schedule(static_cast<float>(m_duration / 1000), false, [self] { self->hide(); });
}

void PelkToast::hide()
{
    // Timers are not cancelled, so one may still fire after a tap or an earlier timer; this makes
    // it harmless.
    if (m_removed) return;
    m_removed = true;
    m_showing = false;
    m_button->removeFromSuperview();
    // The shared window goes only with its last toast, so that others still in it stay visible.
    if (hostWindow().subviews().empty()) hostWindow().setVisible(false);
    // A pending timer can hold a removed toast for a while; without this a rotation would lay it
    // out again and schedule yet another removal.
    if (m_observer) m_observer->stop();
}
