#pragma once

// A platform control laid over the GL view: the native text field of an edit
// box. While one holds the keyboard, typed text goes to it instead of the
// input-method dispatcher, and a touch-down on the GL view while the keyboard
// shows only takes the focus away from it. The view does not own subviews;
// each removes itself before it goes.

namespace engine {

class CCEGLViewSubview {
public:
    virtual ~CCEGLViewSubview() = default;

    /// The platform class name the view looks subviews up by.
    virtual const char* getClassName() const = 0;
    virtual bool isFirstResponder() const = 0;
    /// Gives the keyboard up; false when the subview refuses.
    virtual bool resignFirstResponder() = 0;
    /// len bytes of UTF-8 typed while the subview holds the keyboard.
    virtual void insertText(const char* text, int len) = 0;
    /// Backspace while the subview holds the keyboard.
    virtual void deleteBackward() = 0;
    /// The return key while the subview holds the keyboard.
    virtual void pressReturn() = 0;
    /// Whether a press on the GL view only takes the focus away while this
    /// subview holds the keyboard (an edit box's field). A field of a window
    /// drawn above the view answers false: that window takes its touches.
    virtual bool holdsTouchesWhileFocused() const { return true; }
};

}  // namespace engine
