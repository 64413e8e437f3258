#pragma once

#include "features/social/QD_NodeSettingRow.h"

// The settings row of the music and sound switches: each switch takes effect
// at once and is kept as the user default "musicOff" or "soundOff".
class QD_NodeUnitMusic : public QD_NodeSettingRow {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_setting_unit06.ccbi";
    static QD_NodeUnitMusic* create();
    bool init() override;

    void onMusicOnClick(engine::CCObject* sender, unsigned int event);
    void onMusicOffClick(engine::CCObject* sender, unsigned int event);
    void onSoundOnClick(engine::CCObject* sender, unsigned int event);
    void onSoundOffClick(engine::CCObject* sender, unsigned int event);
};
