/*
 * Two-phase creation: allocate, init, then autorelease, or release and return null.
 */
#include "login/QD_SceneLoading.h"

QD_SceneLoading* QD_SceneLoading::create() {
    auto* layer = new QD_SceneLoading();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
