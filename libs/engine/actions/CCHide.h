#pragma once

#include "actions/CCActionInstant.h"

namespace engine {

/// Makes its target invisible on the step it runs.
class CCHide : public CCActionInstant {
public:
    CCHide() = default;

    /// Autoreleased.
    static CCHide* create();

    /// The target's setVisible(false).
    void update(float time) override;
    /// A new autoreleased CCShow.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

}  // namespace engine
