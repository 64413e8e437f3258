#pragma once

// A tap-sound player for tests: records the files it is asked to play and
// installs itself for its lifetime.

#include <string>
#include <vector>

#include "menu_nodes/TapSoundPlayer.h"

namespace testsupport {

class TapSoundRecorder : public engine::TapSoundPlayer {
public:
    TapSoundRecorder() { engine::TapSoundPlayer::install(this); }
    ~TapSoundRecorder() override { engine::TapSoundPlayer::install(nullptr); }
    TapSoundRecorder(const TapSoundRecorder&) = delete;
    TapSoundRecorder& operator=(const TapSoundRecorder&) = delete;

    std::string defaultClickSound() override {
        ++defaultLookups;
        return defaultClick;
    }
    void playEffect(const std::string& file) override {
        played.push_back(file);
        if (log) log->push_back("sound:" + file);
    }

    /// What defaultClickSound() answers.
    std::string defaultClick = "click.mp3";
    int defaultLookups = 0;
    std::vector<std::string> played;
    /// Optional shared log (not owned) that also gets "sound:<file>".
    std::vector<std::string>* log = nullptr;
};

}  // namespace testsupport
