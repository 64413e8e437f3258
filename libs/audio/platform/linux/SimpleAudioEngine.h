#pragma once

// The platform side of the audio facade: music through the audio manager,
// effects through its sound engine with a buffer manager mapping files to
// sound ids (all in source group 0). One instance, made under a lock on first
// use; main thread afterwards. When a director exists at that moment, the
// audio manager's per-frame pump (music-finished events) is scheduled on the
// director's scheduler.

#include <string>

namespace engine {
class CCScheduler;
}

namespace audio {

class CDAudioManager;
class CDBufferManager;
class CDSoundEngine;
class CDSoundSource;

namespace platform {

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* sharedEngine();
    /// Destroys the engine object, its buffer manager and the audio manager.
    static void end();

    void preloadBackgroundMusic(const std::string& filePath);
    /// Loops for ever.
    void playBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const;
    float backgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    /// Pitch 1, pan 0, gain 1.
    unsigned int playEffect(const std::string& filePath, bool loop);
    /// The OpenAL source id now playing, CD_MUTE when the file cannot be
    /// loaded (tried again next time) or sound is off, CD_NO_SOURCE when no
    /// source could be taken.
    unsigned int playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(unsigned int soundId);
    void pauseEffect(unsigned int soundId);
    void resumeEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);
    float effectsVolume() const;
    void setEffectsVolume(float volume);
    /// A reserved source on the file in group 0 (autoreleased), or null.
    CDSoundSource* soundSourceForFile(const std::string& filePath);

    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    CDAudioManager* audioManager() const { return am_; }
    CDSoundEngine* soundEngine() const { return soundEngine_; }

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();

    bool mute_ = false;
    bool enabled_ = true;
    CDAudioManager* am_ = nullptr;            ///< the shared manager; not owned
    CDSoundEngine* soundEngine_ = nullptr;    ///< the manager's; not owned
    CDBufferManager* bufferManager_ = nullptr;  ///< owned
    /// The scheduler running the audio manager's update; retained, may be null.
    engine::CCScheduler* pumpScheduler_ = nullptr;
};

}  // namespace platform
}  // namespace audio
