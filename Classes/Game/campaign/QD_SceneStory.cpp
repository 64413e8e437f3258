/*
 * Wraps a story layer in a scene and, for part 2, moves on to the monster choice one scheduler
 * tick after the layer enters.
 */
#include "campaign/QD_SceneStory.h"

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "player/JN_LayerSelectMonster.h"

engine::CCScene* QD_SceneStory::scene(int part) {
    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return nullptr;
    // The scene is returned even when the layer cannot be made.
    if (QD_SceneStory* layer = create(part)) scene->addChild(layer);
    return scene;
}

QD_SceneStory* QD_SceneStory::create(int part) {
    auto* layer = new QD_SceneStory();
    layer->m_nPart = part;
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void QD_SceneStory::onEnter() {
    engine::CCLayer::onEnter();
    // Waiting for a tick keeps the scene from being replaced while it is still entering.
    if (m_nPart == 2) schedule(static_cast<engine::ScheduleSelector>(&QD_SceneStory::followUp));
}

void QD_SceneStory::followUp(float) {
    // A scheduled selector repeats, so it is stopped before the follow-up runs.
    unscheduleAllSelectors();
    onStoryOver();
}

void QD_SceneStory::onStoryOver() {
    if (m_nPart != 2) return;
    // Replaced directly, without a transition.
    if (engine::CCScene* choice = JN_LayerSelectMonster::scene())
        engine::CCDirector::sharedDirector()->replaceScene(choice);
}
