/*
 * Wraps the layer in a fresh scene. If the layer cannot be made the scene is still returned,
 * empty; only a missing scene gives null.
 */
#include "login/QD_SceneRoleCreate.h"

#include "layers_scenes_transitions_nodes/CCScene.h"

engine::CCScene* QD_SceneRoleCreate::scene() {
    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return nullptr;
    if (QD_SceneRoleCreate* layer = create()) scene->addChild(layer);
    return scene;
}

QD_SceneRoleCreate* QD_SceneRoleCreate::create() {
    auto* layer = new QD_SceneRoleCreate();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
