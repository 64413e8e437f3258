#pragma once

#include "actions/CCFiniteTimeAction.h"

namespace engine {

/// Filler of duration 0 that does nothing and is done at once; it takes the
/// second place of a sequence or spawn built from a single action.
class ExtraAction : public CCFiniteTimeAction {
public:
    ExtraAction() = default;

    /// Autoreleased.
    static ExtraAction* create();

    bool isDone() const override { return true; }
    void step(float dt) override {}
    void update(float time) override {}
    /// A new autoreleased filler.
    CCFiniteTimeAction* reverse() override;
    /// A new filler (tag copied), owned by the caller.
    CCObject* copyWithZone(CCZone* zone) override;
};

}  // namespace engine
