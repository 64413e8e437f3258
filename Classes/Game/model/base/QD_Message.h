#pragma once

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"

class QD_LayerWindow;
class QD_MessageEditDeleate;

// The pop-up service every part of the game calls to tell the player something
// or to ask a question: toasts, the waiting indicator shown while a reply is
// awaited, an invisible touch blocker, one- and two-button message boxes and a
// one-field input box. Every pop-up goes directly on the running scene at
// z-order 20; at most one box, indicator or blocker (tag 654321) exists, and a
// new toast (tag 654322) replaces the earlier ones.
//
// Without a running scene nothing is shown (one log line); the create forms
// still build and return their box. Null texts read as "". Main thread only.
class QD_Message : public engine::CCObject {
public:
    /// The service, made on first use.
    static QD_Message* sharedQD_Message();
    /// Releases the service (it holds no state besides itself).
    static void purgeSharedQD_Message();
    ~QD_Message() override;

    /// Toast with `text`.
    void showMessage(const char* text);
    /// Invisible touch blocker for `seconds`.
    void showMessage(float seconds);
    /// Waiting indicator for `seconds` (text and position are not shown).
    void showMessage(const char* text, float seconds);
    void showMessage(const char* text, float seconds, engine::CCPoint* position);
    /// One-button box without callback.
    void showMessage(const char* title, const char* text, const char* buttonText);
    /// One-button box; the button calls `selector` on `target`.
    void showMessage(const char* title, const char* text, const char* buttonText, engine::CCObject* target,
                     engine::CallFuncOSelector selector);
    /// Two-button box (one-button when cancelText is null).
    void showMessage(const char* title, const char* text, const char* okText, const char* cancelText,
                     engine::CCObject* target, engine::CallFuncOSelector okSelector,
                     engine::CallFuncOSelector cancelSelector);
    /// The same, placed at (0, position->y - window height / 2) when a
    /// position is given (its x is not used).
    void showMessage(const char* title, const char* text, const char* okText, const char* cancelText,
                     engine::CCObject* target, engine::CallFuncOSelector okSelector,
                     engine::CallFuncOSelector cancelSelector, engine::CCPoint* position);
    /// Builds a one-button box tagged 654321 without showing it; null when its
    /// layout cannot be read.
    QD_LayerWindow* createMessageBox1(const char* title, const char* text, const char* buttonText,
                                      engine::CCObject* target, engine::CallFuncOSelector selector);
    /// Builds a two-button box tagged 654321 without showing it.
    QD_LayerWindow* createMessageBox2(const char* title, const char* text, const char* okText,
                                      const char* cancelText, engine::CCObject* target,
                                      engine::CallFuncOSelector okSelector,
                                      engine::CallFuncOSelector cancelSelector);
    /// Input box; a null receiver means it only closes.
    void showEditBox(const char* title, const char* placeholder, const char* buttonText,
                     QD_MessageEditDeleate* receiver);
    /// Removes the open box, waiting indicator or blocker (nothing when none).
    void removeALLMessage();

private:
    QD_Message() = default;
};
