#pragma once

// Property modifiers: each moves one numeric property of a target from a
// start value to an end value as a caller drives modify(t) with its own
// progress t from 0 to 1. At t >= 1 the end value is set and, when asked,
// the target is stopped. Nothing drives them by itself.
//
// The family lives in one file: CDPropertyModifier, then the subclasses
// CDSoundSourceFader (gain), CDSoundSourcePanner (pan),
// CDSoundSourcePitchBender (pitch), CDSoundEngineFader (master gain) and
// CDLongAudioSourceFader (music volume).

#include "cocoa/CCObject.h"
#include "platform/linux/CDFloatInterpolator.h"

namespace audio {

class CDLongAudioSource;
class CDSoundEngine;
class CDSoundSource;

class CDPropertyModifier : public engine::CCObject {
public:
    /// Releases the target.
    ~CDPropertyModifier() override;

    /// Sets the property for progress t (clamped at the end).
    void modify(float t);

    float startValue() const { return interpolator_.start; }
    void setStartValue(float value) { interpolator_.start = value; }
    float endValue() const { return interpolator_.end; }
    void setEndValue(float value) { interpolator_.end = value; }
    tCDInterpolationType interpolationType() const { return interpolator_.interpolationType; }
    void setInterpolationType(tCDInterpolationType type) { interpolator_.interpolationType = type; }
    bool stopTargetWhenComplete = false;

protected:
    /// target (may be null) is retained.
    CDPropertyModifier(engine::CCObject* target, tCDInterpolationType type, float startValue, float endValue);
    virtual void setTargetProperty(float value) = 0;
    virtual void stopTarget() = 0;

    engine::CCObject* target_ = nullptr;  ///< retained

private:
    CDFloatInterpolator interpolator_;
};

class CDSoundSourceFader : public CDPropertyModifier {
public:
    CDSoundSourceFader(CDSoundSource* source, tCDInterpolationType type, float startValue, float endValue);

protected:
    void setTargetProperty(float value) override;
    void stopTarget() override;
};

class CDSoundSourcePanner : public CDPropertyModifier {
public:
    CDSoundSourcePanner(CDSoundSource* source, tCDInterpolationType type, float startValue, float endValue);

protected:
    void setTargetProperty(float value) override;
    void stopTarget() override;
};

class CDSoundSourcePitchBender : public CDPropertyModifier {
public:
    CDSoundSourcePitchBender(CDSoundSource* source, tCDInterpolationType type, float startValue, float endValue);

protected:
    void setTargetProperty(float value) override;
    void stopTarget() override;
};

/// The engine is not reference counted: it is not owned and must outlive the fader.
class CDSoundEngineFader : public CDPropertyModifier {
public:
    CDSoundEngineFader(CDSoundEngine* engine, tCDInterpolationType type, float startValue, float endValue);

protected:
    void setTargetProperty(float value) override;
    void stopTarget() override;

private:
    CDSoundEngine* engine_ = nullptr;  ///< not owned
};

/// Stopping a music source pauses it.
class CDLongAudioSourceFader : public CDPropertyModifier {
public:
    CDLongAudioSourceFader(CDLongAudioSource* source, tCDInterpolationType type, float startValue, float endValue);

protected:
    void setTargetProperty(float value) override;
    void stopTarget() override;
};

}  // namespace audio
