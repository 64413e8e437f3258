#pragma once

// Interval actions that drive a progress timer's percentage. Their target
// must be a CCProgressTimer; on any other node they do nothing.

#include "actions/CCActionInterval.h"

namespace engine {

/// From the timer's percentage at start (0 when it is exactly 100, so a full
/// timer runs again) to a given percentage.
class CCProgressTo : public CCActionInterval {
public:
    CCProgressTo() = default;

    /// Autoreleased; seconds, percentage 0..100.
    static CCProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);

    void startWithTarget(CCNode* target) override;
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

private:
    float m_fTo = 0.0f;
    float m_fFrom = 0.0f;
};

/// From one given percentage to another.
class CCProgressFromTo : public CCActionInterval {
public:
    CCProgressFromTo() = default;

    /// Autoreleased; seconds, percentages 0..100.
    static CCProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

    void update(float time) override;
    /// Autoreleased action running from the end back to the start.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

private:
    float m_fTo = 0.0f;
    float m_fFrom = 0.0f;
};

}  // namespace engine
