#pragma once

#include "actions/CCActionInterval.h"

namespace engine {

/// Fades its target's opacity from 255 to 0. Targets without colour
/// (CCRGBAProtocol) are left alone.
class CCFadeOut : public CCActionInterval {
public:
    CCFadeOut() = default;

    /// Autoreleased; seconds.
    static CCFadeOut* create(float duration);

    /// Opacity := 255.0f * (1.0f - time), truncated, low 8 bits (overshooting eases wrap).
    void update(float time) override;
    /// A CCFadeIn of the same duration.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

}  // namespace engine
