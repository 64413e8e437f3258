/*
 * Drives one reserved OpenAL source directly: most calls take the audio guard, make their OpenAL
 * call and let recordError store the outcome in lastError_. The engine is needed in just three
 * places: to look up a buffer id, to ask a duration and to unlock the source on destruction. Mute
 * lives in this object, not in OpenAL, so the gain methods consult mute_ before touching the
 * source. A buffer has to be attached before play can produce sound.
 */
#include "platform/linux/CDSoundSource.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/linux/CDAudioLock.h"
#include "platform/linux/CDNotify.h"
#include "platform/linux/CDSoundEngine.h"

namespace audio {

// Clears any older error first, so that lastError_ describes this gain read. If the read fails,
// the remembered gain stays 1.
CDSoundSource::CDSoundSource(unsigned int sourceId, int sourceIndex, CDSoundEngine* engine)
    : _sourceId(sourceId), _sourceIndex(sourceIndex), _engine(engine) {
    CDAudioGuard guard;
    alGetError();
    ALfloat gain = 1.0f;
    alGetSourcef(_sourceId, AL_GAIN, &gain);
    _preMuteGain = gain;
    recordError();
}

CDSoundSource::~CDSoundSource() {
    if (_engine) _engine->lockSource(_sourceIndex, false);
}

// alGetError also resets the error, so the caller must still hold the guard taken for its own
// OpenAL call.
bool CDSoundSource::recordError() {
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

bool CDSoundSource::play() {
    if (!enabled_) return false;
    bool badContext = false;
    {
        CDAudioGuard guard;
        alGetError();
        alSourcePlay(_sourceId);
        if (recordError()) return true;
        badContext = alcGetCurrentContext() == nullptr;
    }
    // Observers may use OpenAL themselves: posted once the lock is free.
    if (badContext) CDPostNotification(kCDN_BadAlContext);
    return false;
}

bool CDSoundSource::stop() {
    CDAudioGuard guard;
    alSourceStop(_sourceId);
    return recordError();
}

bool CDSoundSource::pause() {
    CDAudioGuard guard;
    alSourcePause(_sourceId);
    return recordError();
}

bool CDSoundSource::rewind() {
    CDAudioGuard guard;
    alSourceRewind(_sourceId);
    return recordError();
}

bool CDSoundSource::isPlaying() {
    CDAudioGuard guard;
    ALint state = AL_INITIAL;
    alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
    recordError();
    return state == AL_PLAYING;
}

float CDSoundSource::pitch() {
    CDAudioGuard guard;
    ALfloat value = 1.0f;
    alGetSourcef(_sourceId, AL_PITCH, &value);
    recordError();
    return value;
}

void CDSoundSource::setPitch(float pitch) {
    CDAudioGuard guard;
    alSourcef(_sourceId, AL_PITCH, pitch);
    recordError();
}

float CDSoundSource::gain() {
    // While muted the source's own gain is 0, so reading it back would lose the caller's value.
    if (mute_) return _preMuteGain;
    CDAudioGuard guard;
    ALfloat value = 1.0f;
    alGetSourcef(_sourceId, AL_GAIN, &value);
    recordError();
    return value;
}

void CDSoundSource::setGain(float gain) {
    if (mute_) {
        _preMuteGain = gain;
        return;
    }
    CDAudioGuard guard;
    alSourcef(_sourceId, AL_GAIN, gain);
    recordError();
}

float CDSoundSource::pan() {
    CDAudioGuard guard;
    ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
    alGetSource3f(_sourceId, AL_POSITION, &x, &y, &z);
    recordError();
    return x;
}

void CDSoundSource::setPan(float pan) {
    CDAudioGuard guard;
    alSource3f(_sourceId, AL_POSITION, pan, 0.0f, 0.0f);
    recordError();
}

bool CDSoundSource::looping() {
    CDAudioGuard guard;
    ALint value = AL_FALSE;
    alGetSourcei(_sourceId, AL_LOOPING, &value);
    recordError();
    return value == AL_TRUE;
}

void CDSoundSource::setLooping(bool looping) {
    CDAudioGuard guard;
    alSourcei(_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    recordError();
}

bool CDSoundSource::attachBuffer(int soundId) {
    const unsigned int bufferId = _engine ? _engine->bufferIdForSound(soundId) : 0;
    if (bufferId == 0) return false;
    CDAudioGuard guard;
    alGetError();
    // OpenAL refuses a new AL_BUFFER on a playing or paused source, hence the stop first. _soundId
    // changes only after success.
    alSourceStop(_sourceId);
    alSourcei(_sourceId, AL_BUFFER, static_cast<ALint>(bufferId));
    if (!recordError()) return false;
    _soundId = soundId;
    return true;
}

void CDSoundSource::setSoundId(int soundId) { attachBuffer(soundId); }

float CDSoundSource::durationInSeconds() {
    return _engine && _soundId >= 0 ? _engine->bufferDurationInSeconds(_soundId) : -1.0f;
}

void CDSoundSource::setMute(bool mute) {
    if (mute == mute_) return;
    if (mute) {
        // Must run before mute_ is set, or gain() would answer the older remembered value.
        // Example: gain 0.6, mute, setGain(0.3), unmute gives 0.3.
        _preMuteGain = gain();
        mute_ = true;
        CDAudioGuard guard;
        alSourcef(_sourceId, AL_GAIN, 0.0f);
        recordError();
    } else {
        // Cleared first, since setGain only stores the value while mute_ is true.
        mute_ = false;
        setGain(_preMuteGain);
    }
}

void CDSoundSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Enabling again does not restart the sound; the caller must call play.
    if (!enabled_) stop();
}

}  // namespace audio
