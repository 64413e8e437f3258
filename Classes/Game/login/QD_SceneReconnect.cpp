/*
 * Two-phase creation of the scene; a failed init releases it and gives null.
 */
#include "login/QD_SceneReconnect.h"

engine::CCScene* QD_SceneReconnect::scene() {
    auto* scene = new QD_SceneReconnect();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}
