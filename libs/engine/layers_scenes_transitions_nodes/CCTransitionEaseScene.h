#pragma once

namespace engine {

class CCActionInterval;

/// A transition that eases the actions moving its scenes.
class CCTransitionEaseScene {
public:
    virtual ~CCTransitionEaseScene() = default;
    /// The action wrapped in the transition's ease; autoreleased.
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) = 0;
};

}  // namespace engine
