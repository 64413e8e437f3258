#include "ClientApplication.h"

#include "CCDirector.h"
#include "FrameCapture.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/CCEGLView.h"

namespace client {

ClientApplication::ClientApplication(std::unique_ptr<engine::platform::GLSurface> surface,
                                     unsigned int captureFrame, bool captureEveryFrame)
    : m_surface(std::move(surface)),
      m_uCaptureFrame(captureFrame),
      m_bCaptureEveryFrame(captureEveryFrame) {}

ClientApplication::~ClientApplication() {
    if (m_pCapture) m_pCapture->release();
}

bool ClientApplication::applicationDidFinishLaunching() {
    engine::CCEGLView* view = engine::CCEGLView::sharedOpenGLView();
    engine::platform::GLSurface* surface = m_surface.get();
    view->setSurface(std::move(m_surface));

    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    // The layouts are made for 640x960; taller phones get 640x1136 and
    // tablets (frames wider than 640 pixels) 768x1024.
    const engine::CCSize frame = view->getFrameSize();
    float designWidth = 640;
    float designHeight = 960;
    if (frame.height == 1136) {
        designHeight = 1136;
    } else if (frame.width > 640) {
        designWidth = 768;
        designHeight = 1024;
    }
    view->setDesignResolutionSize(designWidth, designHeight, engine::kResolutionFit);

    if (m_uCaptureFrame > 0 || m_bCaptureEveryFrame) {
        m_pCapture = new FrameCapture(surface, m_uCaptureFrame, m_bCaptureEveryFrame);
        director->setNotificationNode(m_pCapture);
    }

    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return false;
    director->runWithScene(scene);
    return true;
}

void ClientApplication::applicationDidEnterBackground() {
    engine::CCDirector::sharedDirector()->stopAnimation();
}

void ClientApplication::applicationWillEnterForeground() {
    engine::CCDirector::sharedDirector()->startAnimation();
}

const std::vector<std::uint8_t>& ClientApplication::capturedPixels() const {
    static const std::vector<std::uint8_t> none;
    return m_pCapture ? m_pCapture->pixels() : none;
}

int ClientApplication::capturedWidth() const { return m_pCapture ? m_pCapture->width() : 0; }

int ClientApplication::capturedHeight() const { return m_pCapture ? m_pCapture->height() : 0; }

}  // namespace client
