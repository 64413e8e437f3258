/*
 * Builds the reconnect screen as a scene around one layer that takes its content from a layout
 * file.
 */
#include "features/login/QD_SceneReconnect.h"

#include "model/base/LayoutReading.h"
#include "layers_scenes_transitions_nodes/CCScene.h"

engine::CCScene* QD_SceneReconnect::scene()
{
    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return nullptr;
    // A layer that fails to build leaves the scene empty, not null; only a failed scene gives the
    // caller null.
    if (QD_SceneReconnect* layer = create()) scene->addChild(layer);
    return scene;
}

QD_SceneReconnect* QD_SceneReconnect::create()
{
    auto* layer = new QD_SceneReconnect();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool QD_SceneReconnect::init()
{
    if (!engine::CCLayer::init()) return false;
    // Without its layout the screen stays empty; the barrier works on.
    if (engine::CCNode* root = readLayout("ccbfiles/gui_main_loading.ccbi", this)) addChild(root);
    return true;
}
