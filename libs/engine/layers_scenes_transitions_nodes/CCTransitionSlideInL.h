#pragma once

#include "layers_scenes_transitions_nodes/CCTransitionEaseScene.h"
#include "layers_scenes_transitions_nodes/CCTransitionScene.h"

namespace engine {

class CCActionInterval;

/// A slide-in transition: the in scene slides in while the out scene slides
/// out, both eased out with rate 2. Subclasses give the side through
/// initScenes() and action().
class CCTransitionSlideInL : public CCTransitionScene, public CCTransitionEaseScene {
public:
    CCTransitionSlideInL() = default;

    /// Places the in scene where its slide starts.
    virtual void initScenes() = 0;
    /// A new autoreleased move of the transition's duration.
    virtual CCActionInterval* action() = 0;
    /// CCEaseOut with rate 2 around the action.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;

    /// The base entering, then both moves start; the out scene's ends with
    /// finish().
    void onEnter() override;
};

}  // namespace engine
