/*
 * Gives callers one way to wait for a layout timeline, whether or not it exists.
 */
#include "features/growth/GrowthTimeline.h"

#include "CCBReader/CCBAnimationManager.h"
#include "actions/CCCallFunc.h"
#include "base_nodes/CCNode.h"

namespace generalgrowth {

void playTimeline(engine::extension::CCBAnimationManager* timelines, const char* name, engine::CCNode* runner,
                  engine::CCObject* target, engine::CallFuncSelector done)
{
    if (timelines && timelines->getSequenceId(name) >= 0) {
        // The callback is set before the start, so the end of a very short timeline finds it in
        // place.
        timelines->setAnimationCompletedCallback(target, done);
        timelines->runAnimationsForSequenceNamed(name);
        return;
    }
    // Without a runner either, `done` is not called at all.
    if (runner) runner->runAction(engine::CCCallFunc::create(target, done));
}

void forgetTimeline(engine::extension::CCBAnimationManager* timelines)
{
    // Clears just the player's callback; a fallback action already on the runner still fires.
    if (timelines) timelines->setAnimationCompletedCallback(nullptr, nullptr);
}

}  // namespace generalgrowth
