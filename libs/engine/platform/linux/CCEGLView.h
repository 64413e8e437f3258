#pragma once

// The engine's GL view on Linux: the one CCEGLViewProtocol of the process,
// drawing into a GL surface (platform/linux/gl) that the start-up code opens
// and hands over. It presents frames through the surface and turns the
// surface's pointer events (the mouse as one finger) into touches.
// The keyboard half (typed and marked text, keyboard notifications, sliding
// the view for an edit box) is not here yet: the surface's text callbacks and
// setIMEKeyboardState are its seams.

#include <memory>

#include "platform/CCEGLViewProtocol.h"
#include "platform/linux/gl/GLSurface.h"

namespace engine {

class CCEGLView : public CCEGLViewProtocol, private platform::GLSurfaceListener {
public:
    /// The one view, made on the first call (with no surface and a 0 x 0
    /// frame) and destroyed at process exit.
    static CCEGLView* sharedOpenGLView();

    ~CCEGLView() override;

    /// Takes the surface the view draws into (owned; the previous one is
    /// closed) and adopts its pixel size as frame size and design resolution.
    /// Null just closes the current surface.
    void setSurface(std::unique_ptr<platform::GLSurface> surface);
    /// Not owned; null when no surface is attached.
    platform::GLSurface* getSurface() const { return m_pSurface.get(); }

    /// True while a surface is attached. The driver loop stops once it is false.
    bool isOpenGLReady() override;
    /// Presents the finished frame.
    void swapBuffers() override;
    /// Opens or closes platform text input (the keyboard seam).
    void setIMEKeyboardState(bool open) override;
    /// Closes the surface: the GL context goes and isOpenGLReady() turns false.
    void end() override;

    /// Sets both scale factors to factor; true.
    virtual bool setContentScaleFactor(float factor);

    /// Delivers the surface's pending platform events (touches, close
    /// requests); the driver loop calls it once per tick.
    void pollInputEvents();
    /// True once the user asked to close the window.
    bool isCloseRequested() const;

private:
    CCEGLView() = default;

    void onPointer(platform::PointerPhase phase, std::intptr_t id, float x, float y) override;

    std::unique_ptr<platform::GLSurface> m_pSurface;
};

}  // namespace engine
