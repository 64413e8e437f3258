#pragma once

#include "actions/CCActionInstant.h"

namespace engine {

/// Makes its target visible on the step it runs.
class CCShow : public CCActionInstant {
public:
    CCShow() = default;

    /// Autoreleased.
    static CCShow* create();

    /// The target's setVisible(true).
    void update(float time) override;
    /// A new autoreleased CCHide.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

}  // namespace engine
