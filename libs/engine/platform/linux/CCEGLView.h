#pragma once

// The engine's GL view on Linux: the one CCEGLViewProtocol of the process,
// drawing into a GL surface (platform/linux/gl) that the start-up code opens
// and hands over. It presents frames through the surface and turns the
// surface's pointer events (the mouse as one finger) into touches.
// The keyboard half (typed and marked text, keyboard notifications) feeds the
// input-method dispatcher, or the native text field of an edit box while one
// holds the keyboard; the view slides up for the edit box being edited.

#include <memory>
#include <string>
#include <vector>

#include "platform/CCEGLViewProtocol.h"
#include "platform/linux/gl/GLSurface.h"
#include "text_input_node/CCIMEDelegate.h"

namespace engine {

class CCEGLViewSubview;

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

    // Native text fields over the view (CCEGLViewTextFields.cpp) -------------
    /// Not owned; each subview removes itself before it is destroyed.
    void addSubview(CCEGLViewSubview* subview);
    /// Also drops it as keyboard holder (no notifications).
    void removeSubview(CCEGLViewSubview* subview);
    /// The subview holding the keyboard; null while the view (or nobody) has it.
    CCEGLViewSubview* getFirstResponderSubview() const { return m_pFirstResponderSubview; }
    /// A subview is about to take the keyboard: another holder resigns while
    /// the keyboard stays up (focus moving between text fields).
    void subviewWillBecomeFirstResponder(CCEGLViewSubview* subview);
    /// A subview took the keyboard: typed text goes to it; the keyboard
    /// will/did show notifications are posted unless it is already shown.
    void subviewDidBecomeFirstResponder(CCEGLViewSubview* subview);
    /// A subview gave the keyboard up: will/did hide are posted unless the
    /// focus is moving to another subview.
    void subviewDidResignFirstResponder(CCEGLViewSubview* subview);
    /// True while a native text field, not the view, owns the keyboard (also
    /// before the view first takes it).
    bool isUseUITextField() const { return m_bUseUITextField; }
    /// A touch-down while the keyboard shows: the first focused subview of
    /// class "CustomUITextField" resigns; the touch goes no further.
    void handleTouchesAfterKeyboardShow();
    /// Slides the view up by max(distance, 0) design units times the
    /// vertical scale, halved on a view of content scale 2 (design units to
    /// view points); 0 puts it back. Windowed, the viewport moves with it.
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    /// Posts the last keyboard will-show notification again (to every
    /// input-method delegate), so a newly focused edit box slides the view.
    /// Nothing when none was stored.
    void doAnimationWhenAnotherEditBeClicked();
    /// How far the view is slid up, view points (0 when in place).
    float getKeyboardSlide() const { return m_fKeyboardSlide; }
    /// Seconds the last slide was asked to take.
    float getKeyboardSlideDuration() const { return m_fKeyboardSlideDuration; }
    /// Pixels per view point of the platform view: 1 on the desktop, 2 on a
    /// high-density phone screen. Edit boxes halve their native sizes at 2.
    void setViewContentScaleFactor(float factor) { m_fViewContentScale = factor > 0 ? factor : 1.0f; }
    float getViewContentScaleFactor() const { return m_fViewContentScale; }
    /// The GL viewport and scissor box, raised with the view's slide when windowed.
    void setViewPortInPoints(float x, float y, float w, float h) override;
    void setScissorInPoints(float x, float y, float w, float h) override;

    /// Sets both scale factors to factor; true.
    virtual bool setContentScaleFactor(float factor);

    /// Delivers the surface's pending platform events (touches, close
    /// requests); the driver loop calls it once per tick.
    void pollInputEvents();
    /// True once the user asked to close the window.
    bool isCloseRequested() const;

    /// The keyboard's return key: a text field holding the keyboard gets it;
    /// otherwise it reaches the input method as a typed line feed, as a phone
    /// keyboard's return key does. The window calls it for Return and Enter.
    void pressReturnKey();

    /// Receives the window's life-cycle events (focus, minimise, restore);
    /// null for none. user is passed back as it is.
    using WindowEventHandler = void (*)(platform::WindowEvent event, void* user);
    void setWindowEventHandler(WindowEventHandler handler, void* user);

private:
    CCEGLView() = default;

    void onPointer(platform::PointerPhase phase, std::intptr_t id, float x, float y) override;
    void onTextInput(const char* utf8) override;
    void onDeleteBackward() override;
    void onMarkedText(const char* utf8) override;
    void onReturn() override;
    void onWindowEvent(platform::WindowEvent event) override;
    /// The frame takes the window's new size; the design area is fitted into
    /// it again by the design resolution's policy (letterboxed by the fit
    /// policy), so the whole game shows scaled and taps map to it.
    void onResized(int width, int height) override;
    /// Converts the keyboard frame to design units and posts the pair of
    /// notifications for showing or hiding.
    void postKeyboardNotifications(bool show);

    std::unique_ptr<platform::GLSurface> m_pSurface;
    WindowEventHandler m_pWindowEventHandler = nullptr;
    void* m_pWindowEventUser = nullptr;
    std::string m_sMarkedText;
    /// View points, top-left origin; empty until setKeyboardFrame.
    CCRect m_obKeyboardFrame;
    bool m_bKeyboardFrameSet = false;
    float m_fKeyboardDuration = 0.25f;
    bool m_bKeyboardShown = false;

    /// The view takes no keys until setIMEKeyboardState(true).
    bool m_bUseUITextField = true;
    std::vector<CCEGLViewSubview*> m_subviews;        // not owned
    CCEGLViewSubview* m_pFirstResponderSubview = nullptr;  // not owned
    /// Set while a holder resigns because another takes the keyboard.
    bool m_bFocusMoving = false;
    /// The last will-show notification, replayed when focus moves.
    CCIMEKeyboardNotificationInfo m_lastWillShow;
    bool m_bHasLastWillShow = false;
    float m_fKeyboardSlide = 0.0f;
    float m_fKeyboardSlideDuration = 0.0f;
    float m_fViewContentScale = 1.0f;
    /// Pixels the windowed viewport is raised by the slide.
    float slidePixels() const;
};

}  // namespace engine
