#pragma once

#include "ui/frame/QD_MessageEditDeleate.h"
#include "features/social/QD_NodeSettingRow.h"

// The settings row of gift codes: its button opens the input box, and the
// code typed there goes out through the settings window.
class QD_NodeUnitCode : public QD_NodeSettingRow, public QD_MessageEditDeleate {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_setting_unit03.ccbi";
    static QD_NodeUnitCode* create();
    bool init() override;

    void onCodeRewardClick(engine::CCObject* sender, unsigned int event);
    /// The code the player confirmed in the input box.
    void setString(const char* text) override;
};
