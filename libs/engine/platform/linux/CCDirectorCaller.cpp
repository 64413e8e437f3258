#include "platform/linux/CCDirectorCaller.h"

#include <thread>

#include "CCDirector.h"
#include "platform/linux/CCEGLView.h"

namespace engine {

namespace {

CCDirectorCaller* g_sharedCaller = nullptr;

/// Refresh rate of the screen the intervals are counted in.
constexpr double kRefreshesPerSecond = 60.0;

}  // namespace

CCDirectorCaller* CCDirectorCaller::sharedDirectorCaller() {
    if (!g_sharedCaller) g_sharedCaller = new CCDirectorCaller();
    return g_sharedCaller;
}

void CCDirectorCaller::destroy() {
    if (!g_sharedCaller) return;
    if (g_sharedCaller->m_bRunning) {
        g_sharedCaller->m_bStopRequested = true;
        g_sharedCaller->m_bDestroyPending = true;
        return;
    }
    delete g_sharedCaller;
    g_sharedCaller = nullptr;
}

void CCDirectorCaller::startMainLoop() { m_nextTick = std::chrono::steady_clock::now(); }

void CCDirectorCaller::setAnimationInterval(double seconds) {
    const int interval = static_cast<int>(seconds * kRefreshesPerSecond);
    m_nInterval = interval > 0 ? interval : 1;
    startMainLoop();
}

std::chrono::steady_clock::duration CCDirectorCaller::tickPeriod() const {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(m_nInterval / kRefreshesPerSecond));
}

void CCDirectorCaller::doCaller() {
    if (CCDirector::hasSharedDirector()) CCDirector::sharedDirector()->mainLoop();
}

unsigned int CCDirectorCaller::runLoop() {
    if (m_bRunning) return 0;
    m_bRunning = true;
    m_bStopRequested = false;
    unsigned int ticks = 0;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (m_nextTick == std::chrono::steady_clock::time_point{}) startMainLoop();

    while (!m_bStopRequested) {
        // Touches arrive between frames, as on the phone.
        view->pollInputEvents();
        if (view->isCloseRequested()) break;

        doCaller();
        ++ticks;
        if (!CCDirector::hasSharedDirector() || !view->isOpenGLReady()) break;
        if (m_uTickLimit != 0 && ticks >= m_uTickLimit) break;
        if (m_bStopRequested) break;

        if (m_bBackToBack) continue;
        // Sleep to the next tick; after a stall, start counting again from
        // now instead of running the missed ticks back to back.
        const auto now = std::chrono::steady_clock::now();
        m_nextTick += tickPeriod();
        if (m_nextTick < now) {
            m_nextTick = now;
        } else {
            std::this_thread::sleep_until(m_nextTick);
        }
    }

    m_bRunning = false;
    m_bStopRequested = false;
    if (m_bDestroyPending) {
        // Nothing of this driver is touched after this point.
        g_sharedCaller = nullptr;
        delete this;
    }
    return ticks;
}

}  // namespace engine
