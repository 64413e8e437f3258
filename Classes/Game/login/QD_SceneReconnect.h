#pragma once

#include "layers_scenes_transitions_nodes/CCScene.h"

/// The scene the game shows while it logs in again after a reconnect at
/// level 2; the loading barrier is added to it. An empty scene until the
/// reconnect scene is built.
class QD_SceneReconnect : public engine::CCScene {
public:
    /// Autoreleased; null on failure.
    static engine::CCScene* scene();
};
