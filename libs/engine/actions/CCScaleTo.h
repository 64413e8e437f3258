#pragma once

#include "actions/CCActionInterval.h"

namespace engine {

/// Scales its target to the given factors from whatever scale it has when
/// the action starts.
class CCScaleTo : public CCActionInterval {
public:
    CCScaleTo() = default;

    /// Autoreleased; both axes.
    static CCScaleTo* create(float duration, float scale);
    /// Autoreleased.
    static CCScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithDuration(float duration, float scaleX, float scaleY);

    void startWithTarget(CCNode* target) override;
    /// Nothing without a target.
    void update(float time) override;
    CCObject* copyWithZone(CCZone* zone) override;

private:
    float m_fEndScaleX = 1.0f;
    float m_fEndScaleY = 1.0f;
    float m_fStartScaleX = 1.0f;
    float m_fStartScaleY = 1.0f;
    float m_fDeltaX = 0.0f;
    float m_fDeltaY = 0.0f;
};

}  // namespace engine
