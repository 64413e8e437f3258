#pragma once

#include "cocoa/CCObject.h"

namespace engine::extension {

/// One keyframe of an animated property or of a callback or sound channel.
class CCBKeyframe : public engine::CCObject {
public:
    CCBKeyframe() = default;
    /// Releases the value.
    ~CCBKeyframe() override;
    /// Autoreleased.
    static CCBKeyframe* create();

    /// The keyframe's value (shape by property, see CCBAnimationManager);
    /// retained; may be null.
    engine::CCObject* getValue() const { return m_pValue; }
    void setValue(engine::CCObject* value);
    /// Seconds from the timeline's start.
    float getTime() const { return m_fTime; }
    void setTime(float time) { m_fTime = time; }
    /// Easing of the segment that starts here (0 to 13).
    int getEasingType() const { return m_nEasingType; }
    void setEasingType(int type) { m_nEasingType = type; }
    /// Rate or period of the easing types 2 to 7.
    float getEasingOpt() const { return m_fEasingOpt; }
    void setEasingOpt(float opt) { m_fEasingOpt = opt; }

private:
    engine::CCObject* m_pValue = nullptr;
    float m_fTime = 0.0f;
    int m_nEasingType = 0;
    float m_fEasingOpt = 0.0f;
};

}  // namespace engine::extension
