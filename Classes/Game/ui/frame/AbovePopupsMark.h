#pragma once

// Most windows take their touches behind the pop-ups (a box, the waiting
// indicator), whose touch priority is popup::kTouchPriority; a few stand
// ahead of it, as the chat windows do over windows whose own shields and
// menus sit at that priority. Such a window holds a mark while it shows: a
// pop-up shown meanwhile (drawn over it) then takes its touches ahead of
// every window marked, so its buttons answer.

#include "base_nodes/CCNode.h"

class AbovePopupsMark : public engine::CCNode {
public:
    /// A mark for a window whose touches go at `priority` (lower is asked
    /// first); it counts while it is in the running scene.
    static AbovePopupsMark* create(int priority);

    /// The touch priority of a pop-up shown now: the pop-ups' own, or one
    /// ahead of the foremost window marked.
    static int popupPriority();

    void onEnter() override;
    void onExit() override;

private:
    explicit AbovePopupsMark(int priority) : m_priority(priority) {}

    int m_priority;
    bool m_counted = false;
};
