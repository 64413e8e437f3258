#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

// The row list's window: its rows (units tagged 0, 1, 2 ...) fly in from below
// 0.2 s apart, wait, and fly out at the top in the same order; after the last
// one it tells its parent (when the parent is a QD_MsgListDelegate) and
// removes itself.
class QD_MessageListWnd : public engine::CCLayer {
public:
    static constexpr float kStagger = 0.2f;  ///< seconds between rows, and each flight
    static constexpr float kStay = 1.5f;     ///< extra seconds every row waits

    static QD_MessageListWnd* create();
    /// Starts the flights of the `units` rows added so far.
    void show(int units);

private:
    void onUnitReached(engine::CCNode* unit);
    void onUnitMovedOut(engine::CCNode* unit);

    int m_nUnits = 0;
};
