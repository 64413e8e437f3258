#pragma once

#include <string>
#include <vector>

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "model/base/PortEntries.h"

namespace engine {
class CCScene;
}  // namespace engine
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
// still build and return their box. Null texts read as "". The boxes
// themselves are the window frame's, built through the builders it installs
// at start-up; without them nothing is shown or built. Main thread only.
class QD_Message : public engine::CCObject {
public:
    /// What builds the boxes. Each builder makes its box (autoreleased), adds
    /// it to `scene` at `zOrder` with `tag` and sets it up.
    struct BoxBuilders {
        /// The waiting indicator (`indicator`) or, emptied of its children,
        /// the invisible touch blocker, centred, closing after `seconds`.
        void (*timedBox)(engine::CCScene* scene, int zOrder, int tag, float seconds, bool indicator) = nullptr;
        /// The toast with `text`.
        void (*toast)(engine::CCScene* scene, int zOrder, int tag, const char* text) = nullptr;
        /// A one- or two-button box (one button when `cancelText` is null),
        /// placed at (0, position->y - window height / 2) when a position is
        /// given; with a null scene it is only made and tagged. Answers the
        /// box, or null when it cannot be built.
        QD_LayerWindow* (*messageBox)(engine::CCScene* scene, int zOrder, int tag, const char* title,
                                      const char* text, const char* okText, const char* cancelText,
                                      engine::CCObject* target, engine::CallFuncOSelector okSelector,
                                      engine::CallFuncOSelector cancelSelector,
                                      const engine::CCPoint* position) = nullptr;
        /// The input box handing its text to `receiver`.
        void (*editBox)(engine::CCScene* scene, int zOrder, const char* title, const char* placeholder,
                        const char* buttonText, QD_MessageEditDeleate* receiver) = nullptr;
        /// The names of the entries left empty.
        std::vector<std::string> missing() const
        {
            static_assert(sizeof(BoxBuilders) == portentries::pointers(4), "name the new entry here");
            std::vector<std::string> names;
            portentries::note(names, "timedBox", timedBox);
            portentries::note(names, "toast", toast);
            portentries::note(names, "messageBox", messageBox);
            portentries::note(names, "editBox", editBox);
            return names;
        }
    };
    /// Installs the builders (the window frame does, at start-up).
    static void setBoxBuilders(const BoxBuilders& builders);
    /// The builders installed.
    static const BoxBuilders& boxBuilders();

    /// The service, made on first use.
    static QD_Message* sharedQD_Message();
    /// Releases the service (it holds no state besides itself).
    static void purgeSharedQD_Message();
    ~QD_Message() override;

    /// Toast with `text`.
    void showMessage(const char* text);
    /// Toast with `text` through the shared service.
    static void toast(const char* text) { sharedQD_Message()->showMessage(text); }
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
    /// A one-button box without callback that stands as the toast: it
    /// replaces the toasts and the next toast replaces it; at `zOrder`.
    void showMessageAsToast(const char* title, const char* text, const char* buttonText, int zOrder);
    /// Input box; a null receiver means it only closes.
    void showEditBox(const char* title, const char* placeholder, const char* buttonText,
                     QD_MessageEditDeleate* receiver);
    /// Removes the open box, waiting indicator or blocker (nothing when none).
    void removeALLMessage();

private:
    QD_Message() = default;
};
