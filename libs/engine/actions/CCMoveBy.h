#pragma once

#include "actions/CCActionInterval.h"
#include "cocoa/CCGeometry.h"

namespace engine {

/// Moves its target by a delta (points). Moves stack: a position change made
/// by anyone else between two steps (another move, game code) is carried
/// along rather than overwritten, so two moves on one node add up.
class CCMoveBy : public CCActionInterval {
public:
    CCMoveBy() = default;

    /// Autoreleased; seconds, points.
    static CCMoveBy* create(float duration, const CCPoint& delta);
    bool initWithDuration(float duration, const CCPoint& delta);

    /// Start and previous position := the target's position.
    void startWithTarget(CCNode* target) override;
    /// Nothing without a target.
    void update(float time) override;
    /// A move of -delta over the same duration.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    CCPoint m_positionDelta;
    CCPoint m_startPosition;
    /// The position this action set last.
    CCPoint m_previousPosition;
};

}  // namespace engine
