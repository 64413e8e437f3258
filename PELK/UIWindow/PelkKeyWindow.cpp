#include "UIWindow/PelkKeyWindow.h"

#include "ClientSettings.h"
#include "platform/CCCommon.h"
#include "platform/linux/CCEGLView.h"
#include "support/CCNotificationCenter.h"

namespace {

std::map<std::string, PelkKeyWindow::ScreenFactory>& registry()
{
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

PelkRect PelkKeyWindow::screenBounds()
{
    // Points are the GL frame divided by the content scale: 640 x 960 is a
    // 320 x 480 phone at scale 2, 768 x 1024 a pad at scale 1.
    PelkRect bounds{0, 0, 320, 480};
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    if (view != nullptr) {
        const engine::CCSize size = view->getFrameSize();
        if (size.width > 0 && size.height > 0) {
            const float scale = size.width >= 768 ? 1.0f : 2.0f;
            bounds.width = size.width / scale;
            bounds.height = size.height / scale;
        }
    }
    return bounds;
}

void PelkKeyWindow::resizeWindow()
{
    const PelkRect screen = screenBounds();
    const float w = screen.width, h = screen.height;
    switch (m_orientation) {
    case 1: m_frame = {w, 0, w, h}; break;
    case 2: m_frame = {-w, 0, w, h}; break;
    case 3: m_frame = {0, h, w, h}; break;
    case 4: m_frame = {0, -h, w, h}; break;
    default: break;
    }
}

void PelkKeyWindow::showWindow(const std::string& className, bool isNav)
{
    if (m_visible) return;
    const auto factory = registry().find(className);
    m_statusBarOriginalStatus = m_statusBarHidden;
    m_orientation = client::ClientSettings::shared().sdkStatusBarOrientation;
    m_statusBarHidden = true;
    m_visible = true;
    m_key = true;
    m_hiding = false;
    resizeWindow();
    m_root.reset();
    if (factory != registry().end() && factory->second) {
        m_root = factory->second();
        if (m_root) m_root->setNavigated(isNav);
    } else {
        engine::CCLog("sdk window: no screen is registered as %s", className.c_str());
    }
    m_slideFrom = m_frame;
    m_slideTo = {0, 0, m_frame.width, m_frame.height};
    m_slideElapsed = 0;
    m_sliding = true;
}

void PelkKeyWindow::hideWindowAnimated()
{
    if (!m_visible || m_hiding) return;
    m_hiding = true;
    m_statusBarHidden = m_statusBarOriginalStatus;
    const PelkRect from = m_frame;
    resizeWindow();
    m_slideTo = m_frame;
    m_frame = from;
    m_slideFrom = from;
    m_slideElapsed = 0;
    m_sliding = true;
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(kNotificationDisapperPlatform);
}

void PelkKeyWindow::advance(float seconds)
{
    if (!m_sliding) return;
    m_slideElapsed += seconds;
    const float t = m_slideElapsed >= kSlideSeconds ? 1.0f : m_slideElapsed / kSlideSeconds;
    m_frame.x = m_slideFrom.x + (m_slideTo.x - m_slideFrom.x) * t;
    m_frame.y = m_slideFrom.y + (m_slideTo.y - m_slideFrom.y) * t;
    if (t >= 1.0f) finishSlide();
}

void PelkKeyWindow::finishSlide()
{
    m_sliding = false;
    m_frame = m_slideTo;
    if (!m_hiding) return;
    m_hiding = false;
    m_visible = false;
    m_key = false;
    // Released last: a screen's destructor may ask the window about itself.
    std::unique_ptr<PelkViewController> root = std::move(m_root);
}

void PelkKeyWindow::resetForTests()
{
    m_visible = m_key = m_hiding = m_sliding = false;
    m_statusBarHidden = m_statusBarOriginalStatus = false;
    m_orientation = 1;
    m_frame = PelkRect();
    m_root.reset();
}
