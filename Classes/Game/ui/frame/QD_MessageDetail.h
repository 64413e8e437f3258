#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

// A row of the row list: it gives the layer that the row shows.
class QD_MessageDetail : public engine::CCLayer {
public:
    /// The layer to show in the row (autoreleased), or null.
    virtual engine::CCLayer* getDetailLayer() = 0;
};
