#pragma once

#include "actions/CCFiniteTimeAction.h"

namespace engine {

/// An action that takes no time: it acts once, on the first step after it is
/// run (update(1)), and is done at once.
class CCActionInstant : public CCFiniteTimeAction {
public:
    CCActionInstant() = default;

    bool isDone() const override { return true; }
    /// update(1); dt is ignored.
    void step(float dt) override;
    void update(float time) override {}
    /// An autoreleased copy of this action.
    CCFiniteTimeAction* reverse() override;
    /// Copies the tag.
    CCObject* copyWithZone(CCZone* zone) override;
};

}  // namespace engine
