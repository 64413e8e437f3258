/*
 * Builds a window-sized root node whose position places its lower-left corner.
 */
#include "layers_scenes_transitions_nodes/CCScene.h"

#include "CCDirector.h"

namespace engine {

CCScene::CCScene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene* CCScene::create() {
    CCScene* scene = new CCScene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool CCScene::init() {
    if (!CCNode::init() || !CCDirector::hasSharedDirector()) return false;
    // The size is read once, at init; nothing here follows a later change of window size.
    setContentSize(CCDirector::sharedDirector()->getWinSize());
    return true;
}

}  // namespace engine
