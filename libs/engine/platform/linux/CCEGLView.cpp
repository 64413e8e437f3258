#include "platform/linux/CCEGLView.h"
#include "platform/linux/CCEGLViewSubview.h"

#include <malloc.h>

namespace engine {

namespace {

/// The GL driver (the software rasteriser above all) frees and takes back
/// megabytes of working memory every frame. Left to itself, the C library
/// hands the freed top of the heap back to the system after each frame and
/// faults it in again on the next, which doubles the cost of a busy frame;
/// up to this much freed memory is kept instead.
constexpr int kKeptFreeHeapBytes = 64 * 1024 * 1024;

void keepFrameMemory() {
    static const bool kept = mallopt(M_TRIM_THRESHOLD, kKeptFreeHeapBytes) == 1;
    (void)kept;
}

}  // namespace

CCEGLView* CCEGLView::sharedOpenGLView() {
    static CCEGLView view;
    return &view;
}

CCEGLView::~CCEGLView() {
    end();
}

void CCEGLView::setSurface(std::unique_ptr<platform::GLSurface> surface) {
    if (m_pSurface) {
        m_pSurface->setListener(nullptr);
    }
    m_pSurface = std::move(surface);
    if (m_pSurface) {
        keepFrameMemory();
        m_pSurface->setListener(this);
        setFrameSize(static_cast<float>(m_pSurface->width()),
                     static_cast<float>(m_pSurface->height()));
    }
}

bool CCEGLView::isOpenGLReady() {
    return m_pSurface != nullptr;
}

void CCEGLView::swapBuffers() {
    if (m_pSurface) {
        m_pSurface->present();
    }
}

void CCEGLView::end() {
    setSurface(nullptr);
}

bool CCEGLView::setContentScaleFactor(float factor) {
    m_fScaleX = factor;
    m_fScaleY = factor;
    return true;
}

void CCEGLView::pollInputEvents() {
    if (m_pSurface) {
        m_pSurface->pollEvents();
    }
}

bool CCEGLView::isCloseRequested() const {
    return m_pSurface && m_pSurface->quitRequested();
}

void CCEGLView::setWindowEventHandler(WindowEventHandler handler, void* user) {
    m_pWindowEventHandler = handler;
    m_pWindowEventUser = user;
}

void CCEGLView::onWindowEvent(platform::WindowEvent event) {
    if (m_pWindowEventHandler) m_pWindowEventHandler(event, m_pWindowEventUser);
}

void CCEGLView::onResized(int width, int height) {
    if (width <= 0 || height <= 0) return;
    const CCSize design = m_obDesignResolutionSize;
    const ResolutionPolicy policy = m_eResolutionPolicy;
    if (policy == kResolutionUnset) {
        setFrameSize(static_cast<float>(width), static_cast<float>(height));
        return;
    }
    m_obScreenSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    setDesignResolutionSize(design.width, design.height, policy);
}

void CCEGLView::onPointer(platform::PointerPhase phase, std::intptr_t id, float x, float y) {
    // While a native text field holds the shown keyboard, a press only takes
    // its focus away; nothing reaches the engine.
    if (m_bKeyboardShown && m_pFirstResponderSubview && m_pFirstResponderSubview->holdsTouchesWhileFocused()) {
        if (phase == platform::PointerPhase::Began) handleTouchesAfterKeyboardShow();
        return;
    }
    // The platform identity only has to be stable per press; the touch table keys by int.
    int ids[1] = {static_cast<int>(id)};
    float xs[1] = {x};
    // A slid view shows its content higher: window pixels map lower into it.
    float ys[1] = {y + slidePixels()};
    switch (phase) {
        case platform::PointerPhase::Began: handleTouchesBegin(1, ids, xs, ys); break;
        case platform::PointerPhase::Moved: handleTouchesMove(1, ids, xs, ys); break;
        case platform::PointerPhase::Ended: handleTouchesEnd(1, ids, xs, ys); break;
        case platform::PointerPhase::Cancelled: handleTouchesCancel(1, ids, xs, ys); break;
    }
}

}  // namespace engine
