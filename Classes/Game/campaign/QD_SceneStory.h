#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCScene;
}

/// The story scene's layer: one opening story part. So far only part 2's
/// follow-up is played: once the layer is on screen, the starter-monster
/// choice replaces the scene. Other parts remember their number only.
class QD_SceneStory : public engine::CCLayer {
public:
    /// A new scene whose only child is the story layer of that part; autoreleased.
    static engine::CCScene* scene(int part);
    static QD_SceneStory* create(int part);
    int getPart() const { return m_nPart; }

    void onEnter() override;
    /// Carries out the part's follow-up (part 2: the starter-monster choice).
    void onStoryOver();

private:
    void followUp(float dt);

    int m_nPart = 0;
};
