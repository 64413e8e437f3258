/*
 * Keeps one window over the game and moves it between a place beyond the screen edge and the
 * origin. showWindow builds the root from the registry and sets up a slide that advance carries
 * out; hideWindowAnimated sets up the slide back, and finishSlide drops the screens when it ends.
 * The window counts as visible during the whole slide out, so showWindow is ignored until then,
 * and neither slide moves without calls to advance.
 */
#include "UIWindow/PelkKeyWindow.h"

#include "UIScreen.h"
#include "Utility/PelkDevice.h"
#include "platform/CCCommon.h"
#include "Utility/PelkDispatch.h"

namespace {

std::map<std::string, PelkKeyWindow::ScreenFactory>& registry()
{
    // Made on first use, so a registration that runs during static initialisation finds the map
    // ready.
    static std::map<std::string, PelkKeyWindow::ScreenFactory> screens;
    return screens;
}

}  // namespace

PelkKeyWindow* PelkKeyWindow::sharedInstance()
{
    static PelkKeyWindow* window = new PelkKeyWindow();  // lives as long as the process
    return window;
}

void PelkKeyWindow::registerScreen(const std::string& className, ScreenFactory factory)
{
    registry()[className] = std::move(factory);
}

bool PelkKeyWindow::isScreenRegistered(const std::string& className) { return registry().count(className) != 0; }

PelkKeyWindow::PelkKeyWindow() : m_window(std::make_shared<uikit::UIWindow>())
{
    m_window->setClassName("PelkKeyWindow");
    // One above the game's window.
    m_window->setWindowLevel(1);
}

void PelkKeyWindow::place(const PelkRect& frame) { m_window->setFrame(frame); }

void PelkKeyWindow::resizeWindow()
{
    const PelkRect screen = uikit::UIScreen::bounds();
    const float w = screen.width, h = screen.height;
    // The frame keeps portrait axes, so the edge depends on the orientation: on a 320 by 480
    // screen, 1 gives x 320, 2 gives x -320, 3 gives y 480 and 4 gives y -480. Any other value
    // leaves the frame where it is.
    switch (m_orientation) {
    case 1: place({w, 0, w, h}); break;
    case 2: place({-w, 0, w, h}); break;
    case 3: place({0, h, w, h}); break;
    case 4: place({0, -h, w, h}); break;
    default: break;
    }
}

void PelkKeyWindow::showWindow(const std::string& className, bool isNav)
{
    if (m_visible) return;
    const auto factory = registry().find(className);
    // Saved before the bar is hidden below; taken later it would be true every time, and hiding
    // the window would not bring the bar back.
    m_statusBarOriginalStatus = m_statusBarHidden;
    m_orientation = uikit::UIScreen::statusBarOrientation();
    m_statusBarHidden = true;
    m_visible = true;
    m_hiding = false;
    m_window->setVisible(true);
    m_window->makeKeyWindow();
    resizeWindow();
    m_navigation.reset();
    m_root.reset();
    if (factory != registry().end() && factory->second) {
        m_root = factory->second();
        if (m_root) {
            m_root->setNavigated(isNav);
            if (isNav) {
                m_navigation = std::make_unique<PelkNavigationController>(*m_root);
                m_window->addSubview(m_navigation->view());
                m_navigation->setNavBg(m_orientation);
            } else {
                const std::shared_ptr<uikit::UIView>& view = m_root->view();
                view->setFrame(m_window->bounds());
                m_window->addSubview(view);
            }
        }
    } else {
        // The window still slides in, without a root, and stays visible until it is hidden like
        // any other.
        engine::CCLog("sdk window: no screen is registered as %s", className.c_str());
    }
    matchStatusBarOnOldSystems();
    m_slideFrom = frame();
    m_slideTo = {0, 0, frame().width, frame().height};
    m_slideElapsed = 0;
    m_sliding = true;
}

void PelkKeyWindow::matchStatusBarOnOldSystems(bool onlyInLandscape) const
{
    if (!PelkDevice::isSystemVersionBefore("6.0")) return;
    const int now = uikit::UIScreen::statusBarOrientation();
    if (onlyInLandscape && now != 3 && now != 4) return;
    if (now != m_orientation) uikit::UIScreen::setStatusBarOrientation(m_orientation);
}

void PelkKeyWindow::hideWindowAnimated()
{
    if (!m_visible || m_hiding) return;
    m_hiding = true;
    m_statusBarHidden = m_statusBarOriginalStatus;
    const PelkRect from = frame();
    // resizeWindow is borrowed to work out the target: it jumps the frame beyond the edge, the
    // result is read as the slide's end, and the old frame is put back. A hide during the slide in
    // therefore starts from wherever the window has got to.
    resizeWindow();
    m_slideTo = frame();
    place(from);
    m_slideFrom = from;
    m_slideElapsed = 0;
    m_sliding = true;
    PelkPostNotification(kNotificationDisapperPlatform);
}

void PelkKeyWindow::fakeHideWindow()
{
    if (m_visible) m_window->setVisible(false);
}

void PelkKeyWindow::fakeShowWindow()
{
    if (m_visible) m_window->setVisible(true);
}

void PelkKeyWindow::advance(float seconds)
{
    // Runs before the test below because pushes, pops and the release of popped screens go on
    // while the window itself stands still.
    if (m_navigation) m_navigation->advance(seconds);
    if (!m_sliding) return;
    m_slideElapsed += seconds;
    // Capped at 1, so a long frame cannot overshoot. After 0.15 s t is 0.5, and a window coming
    // from x 320 stands at 160.
    const float t = m_slideElapsed >= kSlideSeconds ? 1.0f : m_slideElapsed / kSlideSeconds;
    PelkRect now = frame();
    now.x = m_slideFrom.x + (m_slideTo.x - m_slideFrom.x) * t;
    now.y = m_slideFrom.y + (m_slideTo.y - m_slideFrom.y) * t;
    place(now);
    if (t >= 1.0f) finishSlide();
}

void PelkKeyWindow::finishSlide()
{
    m_sliding = false;
    place(m_slideTo);
    // A slide in ends here; the rest belongs to a slide out.
    if (!m_hiding) return;
    m_hiding = false;
    m_visible = false;
    m_window->setVisible(false);
    m_window->resignKeyWindow();
    // Released last: a screen's destructor may ask the window about itself.
    std::unique_ptr<PelkNavigationController> navigation = std::move(m_navigation);
    std::unique_ptr<PelkViewController> root = std::move(m_root);
    if (navigation) navigation->view()->removeFromSuperview();
    if (root) root->view()->removeFromSuperview();
    // Locals are destroyed in reverse order, which would take the root first; this reset keeps the
    // navigation from outliving the root it points to.
    navigation.reset();
}

void PelkKeyWindow::resetForTests()
{
    m_visible = m_hiding = m_sliding = false;
    m_statusBarHidden = m_statusBarOriginalStatus = false;
    m_orientation = 1;
    m_window->setVisible(false);
    m_window->resignKeyWindow();
    place(PelkRect());
    if (m_navigation) m_navigation->view()->removeFromSuperview();
    m_navigation.reset();
    if (m_root) m_root->view()->removeFromSuperview();
    m_root.reset();
    // Toasts and overlays left in the window go too.
    while (!m_window->subviews().empty()) m_window->subviews().back()->removeFromSuperview();
}

void PelkKeyWindow::unregisterScreensForTests() { registry().clear(); }
