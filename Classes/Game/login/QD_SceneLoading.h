#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

/// The loading barrier layer (re-creates the feature managers and logs in
/// again). An empty layer until the loading barrier is built.
class QD_SceneLoading : public engine::CCLayer {
public:
    /// Autoreleased; null on failure.
    static QD_SceneLoading* create();
};
