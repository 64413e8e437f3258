#pragma once

#include "features/social/QD_NodeSettingRow.h"

// The settings row of a guest account: its button puts the in-game
// registration window in the settings window's place.
class QD_NodeUnitRegist : public QD_NodeSettingRow {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_setting_unit08.ccbi";
    static QD_NodeUnitRegist* create();
    bool init() override;

    void onRegistClick(engine::CCObject* sender, unsigned int event);
};
