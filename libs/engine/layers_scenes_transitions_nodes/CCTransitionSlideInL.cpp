/*
 * Runs the same eased move on both scenes and lets the end of the out scene's move finish the
 * transition.
 */
#include "layers_scenes_transitions_nodes/CCTransitionSlideInL.h"

#include "actions/CCActionEase.h"
#include "actions/CCCallFunc.h"
#include "actions/CCSequence.h"

namespace engine {

CCActionInterval* CCTransitionSlideInL::easeActionWithAction(CCActionInterval* action) {
    return CCEaseOut::create(action, 2.0f);
}

void CCTransitionSlideInL::onEnter() {
    CCTransitionScene::onEnter();
    initScenes();
    CCActionInterval* in = action();
    CCActionInterval* out = action();
    m_pInScene->runAction(easeActionWithAction(in))->setTag(kSceneActionTag);
    // The tag goes on the whole sequence, so stopping by tag also drops the pending finish() call.
    // Each scene needs its own action object, as a running action has one target.
    m_pOutScene
        ->runAction(CCSequence::create(
            easeActionWithAction(out),
            CCCallFunc::create(this, static_cast<CallFuncSelector>(&CCTransitionScene::finish)),
            nullptr))
        ->setTag(kSceneActionTag);
}

}  // namespace engine
