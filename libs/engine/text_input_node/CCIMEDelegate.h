#pragma once

// The interface of everything that takes keyboard input (text fields) or
// follows the keyboard (edit boxes). A delegate registers with the
// input-method dispatcher when constructed and unregisters when destroyed, so
// every live delegate is registered exactly once.

#include "cocoa/CCGeometry.h"

namespace engine {

/// One keyboard notification, filled by the GL view.
struct CCIMEKeyboardNotificationInfo {
    /// Keyboard frame before the animation, design units, bottom-left origin.
    CCRect begin;
    /// Keyboard frame after the animation.
    CCRect end;
    /// Seconds the keyboard animation lasts.
    float duration = 0.0f;
};

class CCIMEDelegate {
public:
    virtual ~CCIMEDelegate();

    /// Asks the dispatcher for the keyboard; its answer.
    virtual bool attachWithIME();
    /// Gives the keyboard back through the dispatcher; its answer.
    virtual bool detachWithIME();

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    /// len bytes of UTF-8 typed while this delegate holds the keyboard.
    virtual void insertText(const char* text, int len) {}
    virtual void deleteBackward() {}
    /// The text the delegate holds; null by default.
    virtual const char* getContentText() { return nullptr; }

    virtual void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) {}
    virtual void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) {}
    virtual void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) {}
    virtual void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) {}

protected:
    CCIMEDelegate();
};

}  // namespace engine
