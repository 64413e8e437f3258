#pragma once

#include "actions/CCFiniteTimeAction.h"

namespace engine {

/// An action that runs over a duration: each step turns the elapsed time into
/// a progress from 0 to 1 and applies it with update(progress). The first step
/// after a start applies 0 whatever the frame time; the step at which the later
/// frames' times add up to the duration applies 1 and finishes the action.
class CCActionInterval : public CCFiniteTimeAction {
public:
    CCActionInterval() = default;

    /// duration in seconds; 0 becomes FLT_EPSILON so progress stays finite.
    /// Resets the elapsed time. Always true.
    bool initWithDuration(float duration);

    /// Seconds accumulated since the first step.
    float getElapsed() const { return m_fElapsed; }

    /// The base start, then the clock restarts (elapsed 0, first tick).
    void startWithTarget(CCNode* target) override;
    /// elapsed ≥ duration.
    bool isDone() const override;
    void step(float dt) override;
    /// Null; subclasses that can play backwards override it.
    CCFiniteTimeAction* reverse() override { return nullptr; }
    /// Copies the tag and the duration.
    CCObject* copyWithZone(CCZone* zone) override;

protected:
    float m_fElapsed = 0.0f;
    /// The next step only starts the clock.
    bool m_bFirstTick = true;
};

}  // namespace engine
