#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCScene;
}

/// Role creation. An empty layer until role creation is built.
class QD_SceneRoleCreate : public engine::CCLayer {
public:
    /// A new scene whose only child is the role-creation layer; autoreleased.
    static engine::CCScene* scene();
    static QD_SceneRoleCreate* create();
};
