#include "FrameCapture.h"

#include "platform/linux/gl/GLSurface.h"

namespace client {

FrameCapture::FrameCapture(engine::platform::GLSurface* surface, unsigned int frame,
                           bool everyFrame)
    : m_pSurface(surface), m_uFrame(frame), m_bEveryFrame(everyFrame) {}

void FrameCapture::visit() {
    ++m_uVisits;
    if (!m_pSurface || !(m_bEveryFrame || m_uVisits == m_uFrame)) return;
    if (m_pSurface->readPixels(m_pixels)) {
        m_nWidth = m_pSurface->width();
        m_nHeight = m_pSurface->height();
    } else {
        m_pixels.clear();
    }
}

}  // namespace client
