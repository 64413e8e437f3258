#pragma once

#include "actions/CCActionInterval.h"

namespace engine {

/// Waits for its duration and changes nothing; used inside sequences.
class CCDelayTime : public CCActionInterval {
public:
    CCDelayTime() = default;

    /// Autoreleased; seconds.
    static CCDelayTime* create(float duration);

    void update(float time) override {}
    /// A delay of the same duration.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

}  // namespace engine
