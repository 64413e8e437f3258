#pragma once

#include "ui/nav/JN_NodeCommandEntrance.h"

class JN_AbsolvedInterface;

// The campaign's entrance in the command lists: the command entrance, plus
// the role's energy in "flag_2" (captioned 体力) while it is not 0. Follows the role pushes
// 10107 (level), 10106 (energy purchase) and 10114 (energy) while it exists.
class JN_AbsolvedEntranceWnd : public JN_NodeCommandEntrance {
public:
    /// The entrance of the campaign interface, or null.
    static JN_AbsolvedEntranceWnd* create(JN_AbsolvedInterface* function);
    JN_AbsolvedEntranceWnd();
    ~JN_AbsolvedEntranceWnd() override;

    /// Keeps `source` when it is the campaign interface; false otherwise.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// The entrance's own refresh, then the energy flag.
    void onResetWnd() override;
    /// The role pushes it follows: refresh.
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The energy label, or null when the layout lacks it.
    engine::CCLabelTTF* getEnergyLabel() const { return m_pEnergy; }

    /// The role replies followed: level, energy purchase, energy.
    static const int kReplyIds[3];

private:
    engine::CCLabelTTF* m_pEnergy = nullptr;  // "flag_2", retained
};
