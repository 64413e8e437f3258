#pragma once

// The game's one gate to background music and sound effects. Names are
// resolved through the engine's file lookup (downloaded resources first), so
// sounds follow the same search paths as every other resource. Main thread.

#include <cstdint>

namespace audio {

class SimpleAudioEngine {
public:
    /// The facade, made on first call and never destroyed.
    static SimpleAudioEngine* sharedEngine();
    /// Shuts the audio module down (music, effects, the OpenAL device); a
    /// later call into the facade starts it again.
    static void end();

    /// Plays the file as background music, looping for ever when loop is true.
    void playBackgroundMusic(const char* path, bool loop = false);
    /// releaseData has no effect.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    /// Continues paused music from where it paused; nothing after a stop.
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    float getBackgroundMusicVolume();
    /// Clamped to [0, 1].
    void setBackgroundMusicVolume(float volume);

    /// Plays the effect once or looped (pitch 1, pan 0, gain 1). Answers the id
    /// stopEffect takes, 0xFEEDBAB when muted or the file cannot be loaded,
    /// 0xFEEDFAC when no source is free.
    unsigned int playEffect(const char* path, bool loop = false);
    /// Stops whatever effect now plays under the id (a newer effect may have
    /// taken the source); an id of no source does nothing.
    void stopEffect(unsigned int soundId);
    void pauseAllEffects();
    void resumeAllEffects();

    /// Type identity: over the bytes of the class's run-time type name,
    /// h = h * 16777619 XOR the upper-cased byte, from h = 0.
    long getClassTypeInfo();

    /// Audio events (music finished) due on the main thread; called once a frame.
    void update(float dt);

private:
    SimpleAudioEngine() = default;
};

}  // namespace audio
