// Headless GL surface: EGL on Mesa's surfaceless platform (llvmpipe when no GPU
// is there), an OpenGL ES 2.0 context without any window surface, and an
// offscreen framebuffer (RGBA8 colour, 16-bit depth) standing in for the
// screen. No multisampling, no input, nothing shown. Needs libEGL with
// EGL_MESA_platform_surfaceless and EGL_KHR_surfaceless_context.

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "platform/linux/gl/GLSurface.h"
#include "platform/linux/gl/detail/GLDriverPin.h"
#include "shaders/ccGLViewport.h"
#include "shaders/GLProgramPool.h"
#include "textures/TextureStoragePool.h"

namespace engine::platform {
namespace {

// The surfaceless display is one per process; every headless surface shares it
// and the last one to close terminates it.
EGLDisplay g_display = EGL_NO_DISPLAY;
// Counts the surfaces that hold g_display. It is above zero exactly while g_display is set:
// acquireDisplay() and releaseDisplay() change the two together.
int g_displayUsers = 0;

// Returns string literals, so the result can go straight into a log call. eglGetError() clears the
// error as it reads it, so callers fetch it once, right after the call that failed.
const char* eglErrorText(EGLint error) {
    switch (error) {
        case EGL_SUCCESS: return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        default: return "EGL error";
    }
}

// A free function, because ccGLLoadExtensions() takes a plain function pointer; getProcAddress()
// shares it.
void* loadEglEntryPoint(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

// Each success must be matched by one releaseDisplay(). With two surfaces the count goes 1, 2;
// closing one leaves 1 and the display alive, closing the other reaches 0 and terminates it. A
// failure returns EGL_NO_DISPLAY, takes no count and needs no release.
EGLDisplay acquireDisplay() {
    if (g_display != EGL_NO_DISPLAY) {
        ++g_displayUsers;
        return g_display;
    }
    // Asking with EGL_NO_DISPLAY yields the client extensions, which are known before any display
    // exists. An EGL without client extensions answers null.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        CCLog("GL surface: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless missing)");
        return EGL_NO_DISPLAY;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        CCLog("GL surface: eglGetPlatformDisplayEXT is not available");
        return EGL_NO_DISPLAY;
    }
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        CCLog("GL surface: no EGL display (%s)", eglErrorText(eglGetError()));
        return EGL_NO_DISPLAY;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        CCLog("GL surface: the EGL display cannot be initialised (%s)", eglErrorText(eglGetError()));
        return EGL_NO_DISPLAY;
    }
    // Stored only once initialisation has worked, so after a failure the next surface starts again
    // from the beginning instead of sharing a dead display.
    g_display = display;
    g_displayUsers = 1;
    return display;
}

void releaseDisplay() {
    if (g_displayUsers > 0 && --g_displayUsers == 0) {
        eglTerminate(g_display);
        eglReleaseThread();
        // Back to the unset value, so a surface opened later initialises the display afresh.
        g_display = EGL_NO_DISPLAY;
    }
}

// Built in stages by init(). Each handle keeps its null value until its stage succeeds or creates
// it, which lets the destructor undo a set-up that stopped at any point.
class HeadlessGLSurface final : public GLSurface {
public:
    ~HeadlessGLSurface() override;

    bool init(const GLSurfaceOptions& options);

    GLBackendKind kind() const override { return GLBackendKind::Headless; }
    unsigned int defaultFramebuffer() const override { return framebuffer_; }
    bool makeCurrent() override;
    // Nothing is swapped, so the picture stays in the framebuffer after this call and the next
    // frame draws over it.
    void present() override { glFinish(); }
    void* getProcAddress(const char* name) const override { return loadEglEntryPoint(name); }

private:
    bool createContext();
    bool createFramebuffer(int width, int height);

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLuint framebuffer_ = 0;
    GLuint colourBuffer_ = 0;
    GLuint depthBuffer_ = 0;
};

// Tears down in reverse order: GL objects while their context is current, then the context, then
// this surface's share of the display. The base destructor tells the pools afterwards.
HeadlessGLSurface::~HeadlessGLSurface() {
    if (context_ != EGL_NO_CONTEXT) {
        // GL names belong to one context, so deleting them with another one current could hit that
        // context's objects; if the switch fails they are left to go with the context. EGL is
        // called directly because makeCurrent() would also refill the extension table and notify
        // the pools for a closing surface.
        if (eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
            if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
            if (colourBuffer_) glDeleteRenderbuffers(1, &colourBuffer_);
            if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
        }
        // A context still current is only marked for destruction, so it is released first. The
        // thread then has no current context, and another surface must call makeCurrent() before
        // any GL call.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    if (display_ != EGL_NO_DISPLAY) {
        releaseDisplay();
    }
}

// On false the object may be half built; the caller just destroys it.
bool HeadlessGLSurface::init(const GLSurfaceOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        CCLog("GL surface: invalid size %dx%d", options.width, options.height);
        return false;
    }
    display_ = acquireDisplay();
    if (display_ == EGL_NO_DISPLAY) {
        return false;
    }
    // The order matters: createFramebuffer() issues GL calls and needs the context that
    // createContext() leaves current.
    if (!createContext() || !createFramebuffer(options.width, options.height)) {
        return false;
    }
    CCLog("GL surface: headless %dx%d (%s)", width_, height_,
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

bool HeadlessGLSurface::createContext() {
    const char* extensions = eglQueryString(display_, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_KHR_surfaceless_context")) {
        CCLog("GL surface: the EGL display cannot make a context current without a surface");
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        CCLog("GL surface: EGL has no OpenGL ES API (%s)", eglErrorText(eglGetError()));
        return false;
    }
    // Sample buffers are pinned to 0: multisampling is never asked of Mesa.
    // The surface type defaults to window, which the surfaceless platform has
    // none of; the context never gets a surface, so any kind will do.
    const EGLint configAttributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_SAMPLE_BUFFERS, 0,
        EGL_NONE,
    };
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // eglChooseConfig() also succeeds when nothing matches, so the count is tested too; in that
    // case the log shows EGL_SUCCESS.
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &configCount) ||
        configCount < 1) {
        CCLog("GL surface: no EGL config for OpenGL ES 2.0 (%s)", eglErrorText(eglGetError()));
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // No share context is given, so textures, programs and buffers of one surface do not exist in
    // another.
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        CCLog("GL surface: no OpenGL ES 2.0 context (%s)", eglErrorText(eglGetError()));
        return false;
    }
    // framebuffer_ is still 0 here, so this call binds no framebuffer; createFramebuffer() does
    // that itself.
    if (!makeCurrent()) {
        return false;
    }
    return true;
}

bool HeadlessGLSurface::createFramebuffer(int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) {
        CCLog("GL surface: %dx%d exceeds the largest framebuffer (%d)", width, height, maxSize);
        return false;
    }
    // Core OpenGL ES 2.0 only guarantees 16-bit colour formats for renderbuffers; GL_RGBA8_OES
    // comes with this extension.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions || !std::strstr(extensions, "GL_OES_rgb8_rgba8")) {
        CCLog("GL surface: the GL cannot store RGBA8 colour (GL_OES_rgb8_rgba8 missing)");
        return false;
    }
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colourBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);

    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer_);

    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer_);

    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("Failed to make complete framebuffer object 0x%X", status);
        return false;
    }
    // The size is set only for a complete framebuffer. Until then it stays 0x0, which readPixels()
    // refuses.
    width_ = width;
    height_ = height;
    // The context never gets a window surface to take a starting viewport from, so it is set here.
    ccGLViewport(0, 0, width, height);
    CHECK_GL_ERROR_DEBUG();
    return true;
}

// The context switch comes first: the bind, the extension query and the pools all depend on the
// new context being current.
bool HeadlessGLSurface::makeCurrent() {
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        CCLog("GL surface: the context cannot be made current (%s)", eglErrorText(eglGetError()));
        return false;
    }
    if (framebuffer_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }
    // The table is the current context's: another surface may have filled it.
    ccGLLoadExtensions(&loadEglEntryPoint);
    TextureStoragePool::contextMadeCurrent(this);
    GLProgramPool::contextMadeCurrent(this);
    return true;
}

}  // namespace

std::unique_ptr<GLSurface> createHeadlessGLSurface(const GLSurfaceOptions& options) {
    // Taken before init(), which may load the driver; a later snapshot would already list its
    // modules and they would not be pinned.
    const std::vector<std::string> modulesBefore = detail::loadedModules();
    auto surface = std::make_unique<HeadlessGLSurface>();
    const bool ready = surface->init(options);
    // Before any teardown, also that of a failed set-up (detail/GLDriverPin.h).
    detail::pinModulesLoadedSince(modulesBefore);
    if (!ready) {
        // Leaving here destroys the surface, and its destructor undoes whatever init() had
        // completed.
        return nullptr;
    }
    return surface;
}

}  // namespace engine::platform
