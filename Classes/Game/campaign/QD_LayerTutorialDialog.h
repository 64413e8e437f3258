#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

// The tutorial's speech box. For now a plain layer; its dialogue grows here.
class QD_LayerTutorialDialog : public engine::CCLayer {
public:
    /// An autoreleased speech box.
    static QD_LayerTutorialDialog* create();
};
