#pragma once

// What the audio service asks of the engine's audio module: music, its
// volume, and effects. The service holds one of these (not owned); the
// default forwards to audio::SimpleAudioEngine, which starts OpenAL on first
// use. Tests put a recorder in its place. Main thread only.
class QD_AudioEngine {
public:
    virtual ~QD_AudioEngine() = default;

    virtual void playBackgroundMusic(const char* path, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    /// 0 to 1.
    virtual float getBackgroundMusicVolume() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    /// The id stopEffect takes; 0x0FEEDBAB when nothing was started.
    virtual unsigned int playEffect(const char* path, bool loop) = 0;
    /// An id naming no playing effect does nothing.
    virtual void stopEffect(unsigned int id) = 0;

    /// The engine's shared audio module (process lifetime).
    static QD_AudioEngine* simpleAudioEngine();
};
