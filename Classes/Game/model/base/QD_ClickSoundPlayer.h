#pragma once

#include <string>

#include "menu_nodes/TapSoundPlayer.h"

// The game's click player behind every menu item and control button: the
// default click is the "filepath" of entry 4 of "background_music.xml", and
// every click is an effect of the audio service, so the effect switch
// silences it. installGameSeams() installs one for the program's life.
class QD_ClickSoundPlayer : public engine::TapSoundPlayer {
public:
    /// Entry id of the default click in "background_music.xml".
    static constexpr unsigned short kDefaultClickEntry = 4;

    /// "" when the table or the entry is missing, or no audio service lives
    /// (clicks are then silent).
    std::string defaultClickSound() override;
    /// A non-looping effect through QD_Audio::playEffect.
    void playEffect(const std::string& file) override;
};
