#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

class QD_LayerWindowEx;

// A layer that animates from a window's current child layer to a new one.
// The extended window hands it the layer it replaces and itself, then shows it
// as its child layer; what the transition draws is its own business.
class QD_LayerWindowTransition : public engine::CCLayer {
public:
    /// `current` may be null (no child layer yet); neither is retained here.
    virtual void setTransitionFrom(engine::CCLayer* current, QD_LayerWindowEx* window) = 0;
};
