#pragma once

#include "layers_scenes_transitions_nodes/CCTransitionSlideInL.h"

namespace engine {

/// The new scene slides in from the right edge while the old one slides
/// out to the left.
class CCTransitionSlideInR : public CCTransitionSlideInL {
public:
    CCTransitionSlideInR() = default;

    /// Autoreleased; seconds. Null when the transition cannot initialise
    /// (no director, null scene).
    static CCTransitionSlideInR* create(float duration, CCScene* scene);

    /// The in scene is drawn on top.
    void sceneOrder() override;
    /// The in scene starts at (window width - 0.5, 0).
    void initScenes() override;
    /// A move by (-(window width - 0.5), 0) over the duration.
    CCActionInterval* action() override;
};

}  // namespace engine
