#pragma once

#include "player/JN_NodeCommandEntrance.h"

class JN_AbsolvedInterface;

// The campaign's entrance in the command lists: the command entrance, plus
// the role's energy in "flag_2" while it is not 0. Follows the role pushes
// 10107 (level), 10106 (energy purchase) and 10114 (energy) while it exists.
class JN_AbsolvedEntranceWnd : public JN_NodeCommandEntrance {
public:
    /// The entrance of the campaign interface, or null.
    static JN_AbsolvedEntranceWnd* create(JN_AbsolvedInterface* function);
    JN_AbsolvedEntranceWnd();
    ~JN_AbsolvedEntranceWnd() override;

    /// Keeps `source` when it is the campaign interface; false otherwise.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    void onResetWnd() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
};
