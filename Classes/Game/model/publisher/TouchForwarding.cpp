/*
 * Passes a window's touches on to its targets, with one flag per target recording whether it
 * accepted the touch. The flags are set when a touch begins and decide who receives its moves and
 * its end.
 */
#include "model/publisher/TouchForwarding.h"

#include "layers_scenes_transitions_nodes/CCLayer.h"

void TouchForwarding::add(engine::CCLayer* target, bool evenWhenHidden)
{
    if (target != nullptr) m_targets.push_back({target, evenWhenHidden, false});
}

void TouchForwarding::clearFlags()
{
    for (Target& target : m_targets) target.took = false;
}

bool TouchForwarding::offered(const Target& target) const
{
    return target.evenWhenHidden || target.layer->isVisible();
}

void TouchForwarding::began(engine::CCTouch* touch, engine::CCEvent* event)
{
    for (Target& target : m_targets) target.took = offered(target) && target.layer->ccTouchBegan(touch, event);
}

void TouchForwarding::moved(engine::CCTouch* touch, engine::CCEvent* event)
{
    for (Target& target : m_targets)
        if (target.took && offered(target)) target.layer->ccTouchMoved(touch, event);
}

void TouchForwarding::ended(engine::CCTouch* touch, engine::CCEvent* event)
{
    for (Target& target : m_targets) {
        if (!target.took || !offered(target)) continue;
        // Lowered before the call, so a nested end raised by the handler does not reach this
        // target twice.
        target.took = false;
        target.layer->ccTouchEnded(touch, event);
    }
}
