#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCScene;
}

/// The screen shown while the game logs in again after a reconnect at level
/// 2 ("ccbfiles/gui_main_loading.ccbi"); the heartbeat adds a loading
/// barrier beside it, which replaces the scene with the login notice.
class QD_SceneReconnect : public engine::CCLayer {
public:
    /// A new scene holding one reconnect layer; autoreleased; null on failure.
    static engine::CCScene* scene();
    /// Autoreleased; null on failure.
    static QD_SceneReconnect* create();
    /// Reads the layout with this layer as owner and adds it.
    bool init() override;
};
