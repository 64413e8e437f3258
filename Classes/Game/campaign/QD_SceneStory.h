#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCScene;
}

/// The story scene's layer. An empty layer that remembers its story part
/// until the starter story is built.
class QD_SceneStory : public engine::CCLayer {
public:
    /// A new scene whose only child is the story layer of that part; autoreleased.
    static engine::CCScene* scene(int part);
    static QD_SceneStory* create(int part);
    int getPart() const { return m_nPart; }

private:
    int m_nPart = 0;
};
