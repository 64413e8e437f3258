// Windowed GL surface: an SDL2 window with an OpenGL ES 2.0 context (RGBA8
// colour, at least 16-bit depth, double buffered, never multisampled). The
// left mouse button acts as one finger; SDL text input and backspace are
// forwarded as the keyboard seam. Needs a display SDL can open (X11, Wayland
// or Xvfb).
//
// On X11 the context comes from GLX where it can: with Mesa's software driver
// GLX presents a frame through shared memory, while EGL on X11 sends every
// frame through the X socket (about 1 ms more per 640x960 frame). GLX picks
// the deepest depth buffer offered (24 or 32 bits); 2D drawing never uses it.
// The GL dispatch library refuses to make a GLX context current on a thread
// where an EGL context is current, reporting BadAccess as an X error (which
// Xlib's default handler turns into an exit), so a window opened while a
// headless surface is current in this process takes EGL, like the headless
// surface. A window that cannot be made over GLX is tried once more over EGL.
// SDL_VIDEO_X11_FORCE_EGL=1 in the environment forces EGL. Wayland always
// uses EGL. SDL2 itself is opened here, at the first window (SdlLibrary.h).

#include <EGL/egl.h>
#include <SDL.h>

#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "platform/linux/gl/GLSurface.h"
#include "platform/linux/gl/detail/GLDriverPin.h"
#include "platform/linux/gl/sdl/SdlLibrary.h"
#include "shaders/ccGLViewport.h"
#include "shaders/GLProgramPool.h"
#include "textures/TextureStoragePool.h"

namespace engine::platform {
namespace {

// The one press the mouse stands for; a new press reuses the identity because
// the view forgets it when the press ends.
constexpr std::intptr_t kMousePointerId = 1;

/// Only called while a window's context is current, so SDL2 is loaded.
void* loadSdlEntryPoint(const char* name) {
    return SdlLibrary::shared()->GL_GetProcAddress(name);
}

class SdlGLSurface final : public GLSurface {
public:
    ~SdlGLSurface() override;

    bool init(const GLSurfaceOptions& options);

    GLBackendKind kind() const override { return GLBackendKind::Windowed; }
    unsigned int defaultFramebuffer() const override { return 0; }
    bool makeCurrent() override;
    void present() override { sdl_->GL_SwapWindow(window_); }
    void pollEvents() override;
    bool quitRequested() const override { return quitRequested_; }
    void setTextInputActive(bool active) override;
    void* getProcAddress(const char* name) const override { return loadSdlEntryPoint(name); }

private:
    /// Starts SDL's video subsystem, its X11 driver over EGL when forceEgl
    /// (else GLX). False, with a log line, when no display can be opened.
    bool startVideo(bool forceEgl);
    void stopVideo();
    /// Creates the window and makes its new context current. False, with a
    /// log line, on failure; closeWindow() then undoes the half made.
    bool openWindow(const GLSurfaceOptions& options);
    void closeWindow();
    void handle(const SDL_Event& event);
    void sendPointer(PointerPhase phase, int windowX, int windowY);

    /// Set by init(); the destructor has nothing to undo while it is null.
    const SdlLibrary* sdl_ = nullptr;
    bool videoStarted_ = false;
    /// The context is a GLX one: making it current first releases any EGL
    /// context current on the thread.
    bool glx_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool pressed_ = false;
    bool textInput_ = false;
    bool quitRequested_ = false;
};

SdlGLSurface::~SdlGLSurface() {
    if (context_) {
        sdl_->GL_MakeCurrent(window_, nullptr);
        sdl_->GL_DeleteContext(context_);
    }
    if (window_) {
        sdl_->DestroyWindow(window_);
    }
    if (videoStarted_) {
        sdl_->QuitSubSystem(SDL_INIT_VIDEO);
        // SDL's process-wide helpers (its D-Bus connection) go only with SDL_Quit.
        if (sdl_->WasInit(SDL_INIT_EVERYTHING) == 0) {
            sdl_->Quit();
        }
    }
}

bool SdlGLSurface::init(const GLSurfaceOptions& options) {
    if (options.width <= 0 || options.height <= 0) {
        CCLog("GL surface: invalid size %dx%d", options.width, options.height);
        return false;
    }
    std::string why;
    sdl_ = SdlLibrary::shared(&why);
    if (!sdl_) {
        CCLog("GL surface: no window without SDL2 (%s)", why.c_str());
        return false;
    }
    const bool eglInUse = eglGetCurrentContext() != EGL_NO_CONTEXT;
    bool opened = false;
    if (eglInUse) {
        CCLog("GL surface: an EGL context is current; the window's context uses EGL as well");
    } else {
        if (!startVideo(false)) {
            return false;
        }
        opened = openWindow(options);
        if (!opened) {
            closeWindow();
            stopVideo();
            CCLog("GL surface: trying the window again over EGL");
        }
    }
    if (!opened && (!startVideo(true) || !openWindow(options))) {
        return false;
    }
    // SDL may have taken EGL on its own (Wayland, no GLX ES support, the
    // environment's choice); a current EGL context tells.
    glx_ = eglGetCurrentContext() == EGL_NO_CONTEXT;

    // The driver loop paces frames at the animation interval itself.
    sdl_->GL_SetSwapInterval(0);
    // SDL starts with text input on; the engine opens it only for its text fields.
    sdl_->StopTextInput();

    sdl_->GL_GetDrawableSize(window_, &width_, &height_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ccGLViewport(0, 0, width_, height_);
    CHECK_GL_ERROR_DEBUG();
    CCLog("GL surface: window %dx%d over %s (%s)", width_, height_, glx_ ? "GLX" : "EGL",
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

bool SdlGLSurface::startVideo(bool forceEgl) {
    // SDL's X11 driver reads the hint when the video subsystem starts (a
    // subsystem already started by another user keeps its choice).
    sdl_->SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, forceEgl ? "1" : "0");
    // The click that gives the window the focus is the player's first tap:
    // SDL would otherwise drop a press that comes with the focus.
    sdl_->SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (sdl_->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        CCLog("GL surface: SDL cannot open a display: %s", sdl_->GetError());
        // With nothing else of SDL running, SDL_Quit also frees the
        // thread-local error text the failure left behind.
        if (sdl_->WasInit(SDL_INIT_EVERYTHING) == 0) sdl_->Quit();
        return false;
    }
    videoStarted_ = true;
    return true;
}

void SdlGLSurface::stopVideo() {
    if (videoStarted_) {
        sdl_->QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
}

bool SdlGLSurface::openWindow(const GLSurfaceOptions& options) {
    sdl_->GL_ResetAttributes();
    sdl_->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl_->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    sdl_->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl_->GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    sdl_->GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    sdl_->GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    sdl_->GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    sdl_->GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    sdl_->GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl_->GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    sdl_->GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    // Creating a GL window makes contexts current on this thread (GLX probes
    // its extensions with a temporary one, then the window's own takes over):
    // an EGL context left current would have GLX refused (see above).
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    window_ = sdl_->CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
        CCLog("GL surface: SDL cannot create a %dx%d window: %s", options.width, options.height,
              sdl_->GetError());
        return false;
    }
    context_ = sdl_->GL_CreateContext(window_);
    if (!context_) {
        CCLog("GL surface: no OpenGL ES 2.0 context for the window: %s", sdl_->GetError());
        return false;
    }
    return makeCurrent();
}

void SdlGLSurface::closeWindow() {
    if (context_) {
        sdl_->GL_MakeCurrent(window_, nullptr);
        sdl_->GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        sdl_->DestroyWindow(window_);
        window_ = nullptr;
    }
}

bool SdlGLSurface::makeCurrent() {
    if (glx_) {
        if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
            // GLX will not take the thread over from a current EGL context.
            eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
    } else if (context_ && eglGetCurrentContext() != static_cast<EGLContext>(context_)) {
        // Another EGL context (a headless surface's) was made current behind
        // SDL's back; SDL still takes the window's for current and would skip
        // the switch, so it is told to let go first.
        sdl_->GL_MakeCurrent(window_, nullptr);
    }
    if (sdl_->GL_MakeCurrent(window_, context_) != 0) {
        CCLog("GL surface: the window's context cannot be made current: %s", sdl_->GetError());
        return false;
    }
    // The table is the current context's: another surface may have filled it.
    ccGLLoadExtensions(&loadSdlEntryPoint);
    TextureStoragePool::contextMadeCurrent(this);
    GLProgramPool::contextMadeCurrent(this);
    return true;
}

void SdlGLSurface::pollEvents() {
    SDL_Event event;
    while (sdl_->PollEvent(&event)) {
        handle(event);
    }
}

void SdlGLSurface::setTextInputActive(bool active) {
    if (active == textInput_) {
        return;
    }
    textInput_ = active;
    if (active) {
        sdl_->StartTextInput();
    } else {
        sdl_->StopTextInput();
    }
}

void SdlGLSurface::sendPointer(PointerPhase phase, int windowX, int windowY) {
    if (!listener_) {
        return;
    }
    // Window coordinates become drawable pixels (they differ on high-density screens).
    int windowWidth = 0;
    int windowHeight = 0;
    sdl_->GetWindowSize(window_, &windowWidth, &windowHeight);
    const float sx = windowWidth > 0 ? static_cast<float>(width_) / windowWidth : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(height_) / windowHeight : 1.0f;
    listener_->onPointer(phase, kMousePointerId, windowX * sx, windowY * sy);
}

void SdlGLSurface::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !pressed_) {
                pressed_ = true;
                sendPointer(PointerPhase::Began, event.button.x, event.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (pressed_) {
                sendPointer(PointerPhase::Moved, event.motion.x, event.motion.y);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && pressed_) {
                pressed_ = false;
                sendPointer(PointerPhase::Ended, event.button.x, event.button.y);
            }
            break;
        case SDL_WINDOWEVENT:
            // A press the window can no longer follow is cancelled, not ended.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pressed_) {
                pressed_ = false;
                int x = 0;
                int y = 0;
                sdl_->GetMouseState(&x, &y);
                sendPointer(PointerPhase::Cancelled, x, y);
            }
            if (listener_) {
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: listener_->onWindowEvent(WindowEvent::FocusLost); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: listener_->onWindowEvent(WindowEvent::FocusGained); break;
                    case SDL_WINDOWEVENT_MINIMIZED: listener_->onWindowEvent(WindowEvent::Minimized); break;
                    case SDL_WINDOWEVENT_RESTORED: listener_->onWindowEvent(WindowEvent::Restored); break;
                    default: break;
                }
            }
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The game is drawn to the new drawable's size (the view fits
                // its design area into it) and the pointer follows it.
                int width = 0;
                int height = 0;
                sdl_->GL_GetDrawableSize(window_, &width, &height);
                if (width > 0 && height > 0 && (width != width_ || height != height_)) {
                    width_ = width;
                    height_ = height;
                    if (listener_) listener_->onResized(width_, height_);
                }
            }
            break;
        case SDL_TEXTINPUT:
            if (textInput_ && listener_) {
                listener_->onTextInput(event.text.text);
            }
            break;
        case SDL_TEXTEDITING:
            if (textInput_ && listener_) {
                listener_->onMarkedText(event.edit.text);
            }
            break;
        case SDL_KEYDOWN:
            if (!textInput_ || !listener_) break;
            if (event.key.keysym.sym == SDLK_BACKSPACE) {
                listener_->onDeleteBackward();
            } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                listener_->onReturn();
            }
            break;
        default:
            break;
    }
}

}  // namespace

std::unique_ptr<GLSurface> createWindowedGLSurface(const GLSurfaceOptions& options) {
    const std::vector<std::string> modulesBefore = detail::loadedModules();
    auto surface = std::make_unique<SdlGLSurface>();
    const bool ready = surface->init(options);
    // Before any teardown, also that of a failed set-up (detail/GLDriverPin.h).
    detail::pinModulesLoadedSince(modulesBefore);
    if (!ready) {
        return nullptr;
    }
    return surface;
}

}  // namespace engine::platform
