#include "campaign/QD_SceneStory.h"

#include "layers_scenes_transitions_nodes/CCScene.h"

engine::CCScene* QD_SceneStory::scene(int part) {
    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return nullptr;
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
