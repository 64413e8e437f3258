#pragma once

#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

namespace generalgrowth {

/// Plays the layout timeline `name` and calls `done` on `target` when it
/// ends. A layout without that timeline (or without timelines) still ends it:
/// `done` runs on the next frame through an action on `runner`, so a window
/// that waits for the timeline never stays locked.
void playTimeline(engine::extension::CCBAnimationManager* timelines, const char* name, engine::CCNode* runner,
                  engine::CCObject* target, engine::CallFuncSelector done);

/// Forgets the completion call set by playTimeline (the timeline player holds
/// its target without a reference).
void forgetTimeline(engine::extension::CCBAnimationManager* timelines);

}  // namespace generalgrowth
