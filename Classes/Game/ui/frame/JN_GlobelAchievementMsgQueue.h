#pragma once

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
}
class QD_LayerWindow;

// Windows shown one at a time: the producer queues them, shows the first with
// popFront() and calls popFront() again each time the window on screen
// closes. This queue puts its windows over the main scene, centred, with the
// achievement sound. Each queued window is retained until it is shown (its
// new parent then owns it) or the queue is cleared. Main thread only.
class JN_GlobelAchievementMsgQueue : public engine::CCObject {
public:
    /// Z-order of a shown window inside the main scene.
    static constexpr int kMainSceneZOrder = 8;
    /// Entry of "background_music.xml" whose "filepath" is the sound played.
    static constexpr unsigned short kSoundEntry = 14;

    JN_GlobelAchievementMsgQueue();
    ~JN_GlobelAchievementMsgQueue() override;

    /// Appends `window`; null is ignored.
    void addMsgWnd(QD_LayerWindow* window);
    /// Appends the elements of `windows` in order, stopping at the first that
    /// is not a window; a null array does nothing.
    void addMsgWndQueue(engine::CCArray* windows);
    /// Inserts `window` at `index` (at msgCount() it appends); nothing for a
    /// null window or an index past the end.
    void insertAtIndex(QD_LayerWindow* window, int index);
    /// Number of queued windows.
    int msgCount() const;
    /// Releases every queued window.
    void clearMsg();
    /// Shows the front window and drops it from the queue; nothing when the
    /// queue is empty or there is no main scene (the window stays in front).
    virtual void popFront();
    /// Whether a window stands open over a page of the running main scene: a
    /// window a page (or a panel of one) pushed over itself that shields the
    /// touches below it (a reward list, a confirmation), which a toast shown
    /// now would cover, or a message box over the scene, under which it would
    /// play unseen.
    static bool windowOverPage();

protected:
    /// The front window, or null when empty.
    QD_LayerWindow* front() const;
    /// Drops the front window (the caller has given it a parent).
    void removeFront();

private:
    engine::CCArray* m_pQueue = nullptr;  // QD_LayerWindow, front at 0, owned
};
