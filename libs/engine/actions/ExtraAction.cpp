/*
 * Creates, reverses and copies an action without state of its own, so a reverse is just a new
 * instance and a copy needs only base fields.
 */
#include "actions/ExtraAction.h"

#include "actions/detail/ActionCopy.h"

namespace engine {

ExtraAction* ExtraAction::create() {
    auto* action = new ExtraAction();
    action->autorelease();
    return action;
}

CCFiniteTimeAction* ExtraAction::reverse() { return create(); }

CCObject* ExtraAction::copyWithZone(CCZone* zone) {
    ExtraAction* copy = detail::copyTarget<ExtraAction>(zone);
    detail::copyBase<CCFiniteTimeAction>(this, copy);
    return copy;
}

}  // namespace engine
