#include "FrameCapture.h"

#include "CCDirector.h"
#include "platform/CCCommon.h"
#include "platform/linux/FileReplace.h"
#include "platform/linux/image/ImageCodec.h"
#include "platform/linux/gl/GLSurface.h"

namespace client {

FrameCapture::FrameCapture(engine::platform::GLSurface* surface, unsigned int frame,
                           bool everyFrame)
    : m_pSurface(surface), m_uFrame(frame), m_bEveryFrame(everyFrame) {}

void FrameCapture::visit() {
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    // A skipped frame drawn again (drawFrameIfSkipped) is no new frame.
    if (director->isRedrawingFrame()) return;
    ++m_uVisits;
    if (!m_pSurface || !(m_bEveryFrame || m_uVisits == m_uFrame)) return;
    // Kept for the last frame, a frame that was not drawn is drawn only when
    // it proves the last (readLastFrame).
    m_bLastUnread = m_bEveryFrame && !director->isFrameDrawn();
    if (m_bLastUnread) return;
    read();
}

void FrameCapture::readLastFrame() {
    if (!m_bLastUnread || !engine::CCDirector::hasSharedDirector()) return;
    m_bLastUnread = false;
    read();
}

void FrameCapture::read() {
    engine::CCDirector::sharedDirector()->drawFrameIfSkipped();
    if (m_pSurface->readPixels(m_pixels)) {
        m_nWidth = m_pSurface->width();
        m_nHeight = m_pSurface->height();
    } else {
        m_pixels.clear();
    }
}

bool saveFramePng(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
    if (rgba.size() != static_cast<std::size_t>(width > 0 ? width : 0) *
                           static_cast<std::size_t>(height > 0 ? height : 0) * 4) {
        engine::CCLog("Frame capture: %zu bytes are no %dx%d frame", rgba.size(), width, height);
        return false;
    }
    // The screen shows the colours alone: the alpha a translucent layer
    // (a dimming, a strip's backdrop) leaves in the frame buffer is nothing
    // a player sees, so the picture is written opaque.
    std::vector<std::uint8_t> opaque(rgba);
    for (std::size_t alpha = 3; alpha < opaque.size(); alpha += 4) opaque[alpha] = 255;
    std::vector<std::uint8_t> png;
    if (!engine::platform::encodePng(opaque.data(), static_cast<unsigned>(width), static_cast<unsigned>(height), 4,
                                     png, engine::platform::PngRows::Quick))
        return false;
    std::string error;
    if (!engine::platform::replaceFile(path, png.data(), png.size(), error)) {
        engine::CCLog("Frame capture: %s %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace client
