#pragma once

#include <string>
#include <vector>

#include "model/base/QD_AudioEngine.h"

namespace gametest {

/// An audio engine that plays nothing and records the effects started, by
/// path; give it to the audio service with QD_Audio::setEngine.
class RecordingAudio : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char*, bool) override {}
    void stopBackgroundMusic(bool) override {}
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const char* path, bool) override
    {
        effects.emplace_back(path ? path : "");
        return static_cast<unsigned int>(effects.size());
    }
    void stopEffect(unsigned int) override {}
    std::vector<std::string> effects;
};

}  // namespace gametest
