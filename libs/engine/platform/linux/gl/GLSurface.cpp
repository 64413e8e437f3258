// Backend choice and the parts every GL surface shares: read-back of the
// default framebuffer and the extension table's life.

#include "platform/linux/gl/GLSurface.h"
#include "shaders/ccSpriteQuadQueue.h"

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "shaders/GLProgramPool.h"
#include "textures/TextureStoragePool.h"

namespace engine::platform {
namespace {

int g_openSurfaces = 0;

/// A decoded image and the driver's storage for its texture take megabytes
/// each (a 1024x1024 sheet 4 MB twice). By default glibc maps blocks that
/// large on their own and unmaps them when freed, and gives the top of the
/// heap back once more than a few megabytes are free there, so each image a
/// scene loads after an earlier one was freed faults every page in again: in
/// a virtual machine that cost more than decoding the image. A process that
/// draws takes blocks up to 32 MB from the heap and keeps up to 32 MB free
/// at its top for the next images. Once per process, at the first surface.
void keepFreedImageMemoryForReuse() {
#if defined(__GLIBC__)
    // An allocator that refuses (a sanitizer's own) keeps its limits; that
    // costs time, not correctness, so nothing is logged.
    static const bool done = [] {
        constexpr int kLargestReusedBlock = 32 * 1024 * 1024;
        constexpr int kFreeKeptAtTop = 32 * 1024 * 1024;
        return mallopt(M_MMAP_THRESHOLD, kLargestReusedBlock) == 1 && mallopt(M_TRIM_THRESHOLD, kFreeKeptAtTop) == 1;
    }();
    (void)done;
#endif
}

}  // namespace

GLSurface::GLSurface() {
    keepFreedImageMemoryForReuse();
    ++g_openSurfaces;
}

GLSurface::~GLSurface() {
    // The names of texture storage and programs kept from its context went
    // with it.
    TextureStoragePool::contextClosed(this);
    GLProgramPool::contextClosed(this);
    if (--g_openSurfaces == 0) {
        ccGLLoadExtensions(nullptr);
    }
}

const char* GLSurface::name() const {
    return kind() == GLBackendKind::Windowed ? "windowed" : "headless";
}

bool GLSurface::readPixels(std::vector<std::uint8_t>& rgba) const {
    // Sprites still queued belong to the picture.
    ccSpriteQuadQueueFlushIfAny();
    if (width_ <= 0 || height_ <= 0) {
        CCLog("GL surface: nothing to read back");
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    rgba.resize(rowBytes * static_cast<std::size_t>(height_));
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const GLenum error = glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (error != GL_NO_ERROR) {
        CCLog("GL surface: reading the frame back failed (GL error 0x%04X)", error);
        rgba.clear();
        return false;
    }

    // GL hands rows bottom first; callers get them top first like an image file.
    std::vector<std::uint8_t> row(rowBytes);
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(top) * rowBytes;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(bottom) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return true;
}

bool parseGLBackend(const char* text, GLBackendKind& kind) {
    if (!text) {
        return false;
    }
    if (std::strcmp(text, "headless") == 0) {
        kind = GLBackendKind::Headless;
        return true;
    }
    if (std::strcmp(text, "windowed") == 0) {
        kind = GLBackendKind::Windowed;
        return true;
    }
    return false;
}

GLBackendKind chooseGLBackend(const char* flag) {
    const char* source = "--backend";
    const char* text = flag;
    if (!text || !*text) {
        source = "CLIENT_GL_BACKEND";
        text = std::getenv("CLIENT_GL_BACKEND");
    }
    GLBackendKind kind = GLBackendKind::Headless;
    if (text && *text && !parseGLBackend(text, kind)) {
        CCLog("GL surface: unknown backend \"%s\" from %s; using headless", text, source);
    }
    return kind;
}

std::unique_ptr<GLSurface> openGLSurface(GLBackendKind kind, const GLSurfaceOptions& options) {
    if (kind == GLBackendKind::Windowed) {
        if (auto surface = createWindowedGLSurface(options)) {
            return surface;
        }
        CCLog("GL surface: no window available; falling back to headless");
    }
    auto surface = createHeadlessGLSurface(options);
    if (!surface) {
        CCLog("GL surface: no OpenGL ES 2.0 context could be made");
    }
    return surface;
}

}  // namespace engine::platform
