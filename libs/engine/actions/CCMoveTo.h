#pragma once

#include "actions/CCMoveBy.h"

namespace engine {

/// Moves its target to a position (points); the delta is fixed when the
/// action starts and the move then stacks like CCMoveBy.
class CCMoveTo : public CCMoveBy {
public:
    CCMoveTo() = default;

    /// Autoreleased; seconds, points in the parent's space.
    static CCMoveTo* create(float duration, const CCPoint& position);
    bool initWithDuration(float duration, const CCPoint& position);

    /// The CCMoveBy start, then delta := end - start.
    void startWithTarget(CCNode* target) override;
    /// A move by -delta (the delta of the last start; (0, 0) before any).
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

private:
    CCPoint m_endPosition;
};

}  // namespace engine
