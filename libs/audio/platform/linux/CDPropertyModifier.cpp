/*
 * Moves one property of a target between two values as a caller supplies the progress. The base
 * class does the interpolation and decides when the end is reached, then calls two virtual methods
 * that each subclass maps to its target's own setter and stop call. Targets that are reference
 * counted are held by the base; the engine fader keeps its own plain pointer instead. A null
 * target turns the calls into no-ops.
 */
#include "platform/linux/CDPropertyModifier.h"

#include "platform/linux/CDLongAudioSource.h"
#include "platform/linux/CDSoundEngine.h"
#include "platform/linux/CDSoundSource.h"

namespace audio {

CDPropertyModifier::CDPropertyModifier(engine::CCObject* target, tCDInterpolationType type, float startValue,
                                       float endValue)
    : target_(target), interpolator_(type, startValue, endValue) {
    // Keeps the target alive for as long as the modifier exists; the destructor gives this
    // reference back.
    if (target_) target_->retain();
}

CDPropertyModifier::~CDPropertyModifier() {
    if (target_) target_->release();
}

// Has no memory of having finished: another call with t at 1 or more sets the end value again and,
// if asked, stops the target again. A t below 0 goes to the interpolator unchanged.
void CDPropertyModifier::modify(float t) {
    if (t < 1.0f) {
        setTargetProperty(interpolator_.interpolate(t));
        return;
    }
    // Uses the stored end value rather than an interpolated one, so an overshoot such as t = 1.2
    // still lands exactly on it.
    setTargetProperty(interpolator_.end);
    if (stopTargetWhenComplete) stopTarget();
}

CDSoundSourceFader::CDSoundSourceFader(CDSoundSource* source, tCDInterpolationType type, float startValue,
                                       float endValue)
    : CDPropertyModifier(source, type, startValue, endValue) {}
void CDSoundSourceFader::setTargetProperty(float value) {
    // The downcast holds because the constructor accepts nothing but a CDSoundSource as target.
    if (target_) static_cast<CDSoundSource*>(target_)->setGain(value);
}
void CDSoundSourceFader::stopTarget() {
    if (target_) static_cast<CDSoundSource*>(target_)->stop();
}

CDSoundSourcePanner::CDSoundSourcePanner(CDSoundSource* source, tCDInterpolationType type, float startValue,
                                         float endValue)
    : CDPropertyModifier(source, type, startValue, endValue) {}
void CDSoundSourcePanner::setTargetProperty(float value) {
    if (target_) static_cast<CDSoundSource*>(target_)->setPan(value);
}
void CDSoundSourcePanner::stopTarget() {
    if (target_) static_cast<CDSoundSource*>(target_)->stop();
}

CDSoundSourcePitchBender::CDSoundSourcePitchBender(CDSoundSource* source, tCDInterpolationType type,
                                                   float startValue, float endValue)
    : CDPropertyModifier(source, type, startValue, endValue) {}
void CDSoundSourcePitchBender::setTargetProperty(float value) {
    if (target_) static_cast<CDSoundSource*>(target_)->setPitch(value);
}
void CDSoundSourcePitchBender::stopTarget() {
    if (target_) static_cast<CDSoundSource*>(target_)->stop();
}

CDSoundEngineFader::CDSoundEngineFader(CDSoundEngine* engine, tCDInterpolationType type, float startValue,
                                       float endValue)
    : CDPropertyModifier(nullptr, type, startValue, endValue), engine_(engine) {}
void CDSoundEngineFader::setTargetProperty(float value) {
    if (engine_) engine_->setMasterGain(value);
}
void CDSoundEngineFader::stopTarget() {
    // Stops the sources of the whole engine, and the master gain stays at the end value
    // afterwards.
    if (engine_) engine_->stopAllSounds();
}

CDLongAudioSourceFader::CDLongAudioSourceFader(CDLongAudioSource* source, tCDInterpolationType type,
                                               float startValue, float endValue)
    : CDPropertyModifier(source, type, startValue, endValue) {}
void CDLongAudioSourceFader::setTargetProperty(float value) {
    if (target_) static_cast<CDLongAudioSource*>(target_)->setVolume(value);
}
void CDLongAudioSourceFader::stopTarget() {
    if (target_) static_cast<CDLongAudioSource*>(target_)->pause();
}

}  // namespace audio
