#pragma once

#include "actions/CCActionInterval.h"

namespace engine {

/// Fades its target's opacity from 0 to 255. Targets without colour
/// (CCRGBAProtocol) are left alone.
class CCFadeIn : public CCActionInterval {
public:
    CCFadeIn() = default;

    /// Autoreleased; seconds.
    static CCFadeIn* create(float duration);

    /// Opacity := 255.0f * time, truncated, low 8 bits (overshooting eases wrap).
    void update(float time) override;
    /// A CCFadeOut of the same duration.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

}  // namespace engine
