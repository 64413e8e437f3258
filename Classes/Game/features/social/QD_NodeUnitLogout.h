#pragma once

#include "features/social/QD_NodeSettingRow.h"

// The settings row that logs out of the publisher's account and the game,
// which goes back to a new login background.
class QD_NodeUnitLogout : public QD_NodeSettingRow {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_setting_unit09.ccbi";
    static QD_NodeUnitLogout* create();
    bool init() override;

    /// Seconds the waiting indicator covers the logout.
    static constexpr float kWaitSeconds = 5.0f;
    void onUNRegistClick(engine::CCObject* sender, unsigned int event);
};
