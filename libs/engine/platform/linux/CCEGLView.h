#pragma once

// The engine's GL view on Linux: the one CCEGLViewProtocol of the process,
// drawing into a GL surface (platform/linux/gl) that the start-up code opens
// and hands over. It presents frames through the surface and turns the
// surface's pointer events (the mouse as one finger) into touches.
// The keyboard half (typed and marked text, keyboard notifications) feeds the
// input-method dispatcher; sliding the view for an edit box is not here.

#include <memory>
#include <string>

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
    /// Opens or closes platform text input and posts the keyboard will/did
    /// show or hide notifications to the input-method dispatcher. Defined
    /// with the rest of the keyboard half in CCEGLViewKeyboard.cpp.
    void setIMEKeyboardState(bool open) override;

    // Keyboard half (CCEGLViewKeyboard.cpp) -----------------------------------
    /// Typed text, len bytes of UTF-8: ends any marked text and goes to the
    /// keyboard holder through the input-method dispatcher.
    void insertText(const char* text, int len);
    /// Backspace: ends any marked text and goes to the keyboard holder.
    void deleteBackward();
    /// Text under composition in the input method; kept, not dispatched.
    /// Null or "" clears it.
    void setMarkedText(const char* text);
    const std::string& getMarkedText() const { return m_sMarkedText; }
    /// Dispatches the marked text as typed text, then clears it; nothing
    /// without marked text.
    void unmarkText();
    /// The keyboard's frame in view points (top-left origin) and how long it
    /// takes to slide in or out, seconds. Until set (or after an empty
    /// frame), the keyboard covers the bottom 45% of the view.
    void setKeyboardFrame(const CCRect& frame, float durationSeconds);
    /// True between the did-show and the did-hide notification.
    bool isKeyboardShown() const { return m_bKeyboardShown; }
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
    void onTextInput(const char* utf8) override;
    void onDeleteBackward() override;
    void onMarkedText(const char* utf8) override;
    /// Converts the keyboard frame to design units and posts the pair of
    /// notifications for showing or hiding.
    void postKeyboardNotifications(bool show);

    std::unique_ptr<platform::GLSurface> m_pSurface;
    std::string m_sMarkedText;
    /// View points, top-left origin; empty until setKeyboardFrame.
    CCRect m_obKeyboardFrame;
    bool m_bKeyboardFrameSet = false;
    float m_fKeyboardDuration = 0.25f;
    bool m_bKeyboardShown = false;
};

}  // namespace engine
