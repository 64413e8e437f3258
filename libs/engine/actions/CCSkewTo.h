#pragma once

#include "actions/CCActionInterval.h"

namespace engine {

/// Skews its target to the given angles (degrees), along the shorter way
/// round. The start x skew is reduced modulo 180 and the start y skew modulo
/// 360 (each keeping its sign) before the delta is taken.
class CCSkewTo : public CCActionInterval {
public:
    CCSkewTo() = default;

    /// Autoreleased; seconds, degrees.
    static CCSkewTo* create(float duration, float skewX, float skewY);
    bool initWithDuration(float duration, float skewX, float skewY);

    void startWithTarget(CCNode* target) override;
    /// Nothing without a target.
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

private:
    float m_fEndSkewX = 0.0f;
    float m_fEndSkewY = 0.0f;
    float m_fStartSkewX = 0.0f;
    float m_fStartSkewY = 0.0f;
    float m_fDeltaX = 0.0f;
    float m_fDeltaY = 0.0f;
};

}  // namespace engine
