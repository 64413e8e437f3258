#pragma once

// The drawing surface of the Linux port: one current OpenGL ES 2.0 context and
// the framebuffer that stands for the screen. Two backends sit behind this
// interface, picked once at start-up: "headless" (EGL on Mesa's surfaceless
// platform, drawing into an offscreen framebuffer) and "windowed" (an SDL2
// window). Neither EGL nor SDL appears in this header.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::platform {

enum class GLBackendKind { Headless, Windowed };

/// What the start-up code asks for.
struct GLSurfaceOptions {
    /// Surface size in pixels; both must be positive.
    int width = 640;
    int height = 960;
    /// Window title (windowed backend only).
    std::string title = "client";
};

enum class PointerPhase { Began, Moved, Ended, Cancelled };

/// What happened to the window, as the application's life cycle sees it.
enum class WindowEvent { FocusLost, FocusGained, Minimized, Restored };

/// Receives the platform input of a surface. Called on the main thread from
/// GLSurface::pollEvents() only.
class GLSurfaceListener {
public:
    virtual ~GLSurfaceListener() = default;
    /// One pointer: the mouse acts as a single finger. id is stable for the
    /// whole press; x, y are surface pixels with the origin at the top left.
    virtual void onPointer(PointerPhase phase, std::intptr_t id, float x, float y) = 0;
    /// UTF-8 text typed while text input is active (keyboard seam).
    virtual void onTextInput(const char* utf8) {}
    /// Backspace pressed while text input is active (keyboard seam).
    virtual void onDeleteBackward() {}
    /// UTF-8 text under composition in the input method ("" once it ends).
    virtual void onMarkedText(const char* utf8) {}
    /// Return (or keypad Enter) pressed while text input is active; the
    /// platform sends no text for it.
    virtual void onReturn() {}
    /// The window lost or gained the focus, or was minimised or restored.
    virtual void onWindowEvent(WindowEvent event) {}
    /// The window was resized: its drawable is now width x height pixels.
    virtual void onResized(int width, int height) {}
};

class GLSurface {
public:
    /// The last surface to close empties the extension table of platform/CCGL.h.
    virtual ~GLSurface();
    GLSurface(const GLSurface&) = delete;
    GLSurface& operator=(const GLSurface&) = delete;

    virtual GLBackendKind kind() const = 0;
    /// "headless" or "windowed".
    const char* name() const;

    /// Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    /// GL name of the framebuffer that stands for the screen: the offscreen
    /// framebuffer when headless, 0 for a window. Code that leaves a render
    /// target binds this, never a literal 0.
    virtual unsigned int defaultFramebuffer() const = 0;

    /// Makes the context current on the calling thread and fills the engine's
    /// extension table (ccGLExtensions) from it; false when it cannot.
    virtual bool makeCurrent() = 0;

    /// Ends a frame: a window swaps its buffers; headless waits for the GL to
    /// finish so the frame can be read back.
    virtual void present() = 0;

    /// Copies the default framebuffer as RGBA8, rows top first (width * height
    /// * 4 bytes). On a window call it before present(): a swapped back buffer
    /// is undefined. False, with a log line, when the read fails.
    bool readPixels(std::vector<std::uint8_t>& rgba) const;

    /// Delivers pending platform events to the listener (nothing headless).
    virtual void pollEvents() {}
    /// True once the user asked to close the window.
    virtual bool quitRequested() const { return false; }

    /// Not owned; null stops delivery.
    void setListener(GLSurfaceListener* listener) { listener_ = listener; }
    GLSurfaceListener* listener() const { return listener_; }

    /// Switches platform text input on or off (keyboard seam; headless ignores it).
    virtual void setTextInputActive(bool active) {}

    /// The context's loader for GL entry points; null for unknown names.
    virtual void* getProcAddress(const char* name) const = 0;

protected:
    /// The first surface of a process also has the allocator keep freed
    /// image-sized blocks for reuse (see GLSurface.cpp).
    GLSurface();
    int width_ = 0;
    int height_ = 0;
    GLSurfaceListener* listener_ = nullptr;
};

/// "headless" or "windowed" into kind; false (kind untouched) for anything else.
bool parseGLBackend(const char* text, GLBackendKind& kind);

/// The backend to start: the flag when given (non-empty), else the
/// CLIENT_GL_BACKEND environment variable, else headless. An unknown name is
/// logged and headless is used.
GLBackendKind chooseGLBackend(const char* flag);

/// Opens the backend asked for. A window that cannot open falls back to
/// headless with a log line. Null, after a log line saying why, when no GL
/// context can be made at all; the caller then exits with a failure status.
std::unique_ptr<GLSurface> openGLSurface(GLBackendKind kind, const GLSurfaceOptions& options);

/// One backend without fallback (tests and tools); null with a log line on failure.
std::unique_ptr<GLSurface> createHeadlessGLSurface(const GLSurfaceOptions& options);
std::unique_ptr<GLSurface> createWindowedGLSurface(const GLSurfaceOptions& options);

}  // namespace engine::platform
