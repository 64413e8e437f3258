#pragma once

#include "ui/nav/JN_FunctionEntranceWnd.h"

// The worship sign-in's entrance button (function 102): the level lock of
// every entrance button, and the event mark while today's sign-in waits.
class JN_NodeSpriteKingEntry : public JN_FunctionEntranceWnd {
public:
    /// Keeps only a JN_SpriteKingInterface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The base's refresh, then "node_event" while not signed in today.
    void onResetWnd() override;
};
