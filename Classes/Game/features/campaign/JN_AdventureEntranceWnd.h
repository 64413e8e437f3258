#pragma once

#include "ui/nav/JN_NodeCommandEntrance.h"

class JN_AdventureEntry;

// The exploration entrance of the PVE menu: the command entrance with the
// explore times left on its second flag (captioned 次数) while there are any. It follows the
// role messages that change them (10106, 10107, 10115).
class JN_AdventureEntranceWnd : public JN_NodeCommandEntrance {
public:
    /// Autoreleased entrance of `entry` (held while the entrance lives);
    /// null when the entry is null or the layout cannot be read.
    static JN_AdventureEntranceWnd* create(JN_AdventureEntry* entry);
    ~JN_AdventureEntranceWnd() override;

    bool init() override;
    /// Only a JN_AdventureEntry is accepted.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The base's refresh, then the explore-times flag.
    void onResetWnd() override;
    /// Each of the role messages refreshes the entrance.
    void onServerMsgRecv(engine::CCNode* sender, void* response) override;
};
