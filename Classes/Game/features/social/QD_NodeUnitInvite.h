#pragma once

#include "features/social/QD_NodeSettingRow.h"

// The settings row of the invitation: its button puts the invitation window
// in the settings window's place (the settings come back when it closes).
class QD_NodeUnitInvite : public QD_NodeSettingRow {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_setting_unit02.ccbi";
    static QD_NodeUnitInvite* create();
    bool init() override;

    void onRewardDetailClick(engine::CCObject* sender, unsigned int event);
};
