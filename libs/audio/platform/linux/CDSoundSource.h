#pragma once

// One OpenAL source reserved from a source group of the sound engine, for a
// caller that controls its sound after starting it. While the object lives
// the engine's round-robin skips the source.

#include "platform/linux/CDAudioInterruptTarget.h"

namespace audio {

class CDSoundEngine;

class CDSoundSource : public CDAudioInterruptTarget {
public:
    /// Made by CDSoundEngine::soundSourceForSound; engine not retained and must outlive this.
    CDSoundSource(unsigned int sourceId, int sourceIndex, CDSoundEngine* engine);
    /// Stops nothing; hands the source back to the round-robin.
    ~CDSoundSource() override;

    /// Only when enabled. A failure with no current OpenAL context posts kCDN_BadAlContext.
    bool play();
    /// Each answers whether OpenAL reported no error.
    bool stop();
    bool pause();
    bool rewind();
    bool isPlaying();

    float pitch();
    void setPitch(float pitch);
    /// The remembered gain while muted.
    float gain();
    void setGain(float gain);
    /// The x of the source position (y and z stay 0).
    float pan();
    void setPan(float pan);
    bool looping();
    void setLooping(bool looping);

    int soundId() const { return _soundId; }
    /// Re-attaches the source to another loaded sound.
    void setSoundId(int soundId);
    /// Seconds of the attached sound; -1 when none.
    float durationInSeconds();

    bool mute() const override { return mute_; }
    /// Muting remembers the gain and sets 0; unmuting restores it.
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    /// Disabling stops the sound.
    void setEnabled(bool enabled) override;
    int lastError() const { return lastError_; }

    unsigned int sourceId() const { return _sourceId; }
    int sourceIndex() const { return _sourceIndex; }

    /// Attaches the buffer of a loaded sound; false (source left alone) otherwise.
    bool attachBuffer(int soundId);

private:
    bool recordError();

    unsigned int _sourceId = 0;
    int _sourceIndex = -1;
    int _soundId = -1;
    CDSoundEngine* _engine = nullptr;  ///< not owned
    bool enabled_ = true;
    bool mute_ = false;
    float _preMuteGain = 1.0f;
    int lastError_ = 0;
};

}  // namespace audio
