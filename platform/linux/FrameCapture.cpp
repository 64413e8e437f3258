#include "FrameCapture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/CCCommon.h"
#include "platform/linux/gl/FramePng.h"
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

bool saveFramePng(const std::string& path, int width, int height,
                  const std::vector<std::uint8_t>& rgba) {
    if (rgba.size() != static_cast<std::size_t>(width > 0 ? width : 0) *
                           static_cast<std::size_t>(height > 0 ? height : 0) * 4) {
        engine::CCLog("Frame capture: %zu bytes are no %dx%d frame", rgba.size(), width, height);
        return false;
    }
    // A fresh name beside the target: the rename stays on one file system and
    // never lands on a file someone else put there.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        engine::CCLog("Frame capture: cannot create a file next to %s: %s", path.c_str(),
                      std::strerror(errno));
        return false;
    }
    // mkstemp makes the file private; a saved frame is an ordinary file.
    const bool modeSet = fchmod(fd, 0644) == 0;
    const bool closed = ::close(fd) == 0;
    if (!modeSet || !closed ||
        !engine::platform::writeFramePng(temporary, width, height, rgba.data())) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        engine::CCLog("Frame capture: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace client
