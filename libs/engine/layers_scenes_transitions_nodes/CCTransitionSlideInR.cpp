/*
 * Supplies the start position and the move for a slide from right to left, both built on one
 * distance so that they cancel out.
 */
#include "layers_scenes_transitions_nodes/CCTransitionSlideInR.h"

#include "CCDirector.h"
#include "actions/CCMoveBy.h"

namespace engine {

namespace {

/// Points: the window width less half a point.
float slideDistance() { return CCDirector::sharedDirector()->getWinSize().width - 0.5f; }

}  // namespace

CCTransitionSlideInR* CCTransitionSlideInR::create(float duration, CCScene* scene) {
    auto* transition = new CCTransitionSlideInR();
    if (!transition->initWithDuration(duration, scene)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

void CCTransitionSlideInR::sceneOrder() { m_bIsInSceneOnTop = true; }

void CCTransitionSlideInR::initScenes() { m_pInScene->setPosition(CCPoint(slideDistance(), 0)); }

// With a window 480 wide, the in scene goes from 479.5 to 0 and the out scene from 0 to -479.5.
CCActionInterval* CCTransitionSlideInR::action() {
    return CCMoveBy::create(m_fDuration, CCPoint(-slideDistance(), 0));
}

}  // namespace engine
