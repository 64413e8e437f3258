/*
 * Turns a step of any length into a single virtual update(1), so a subclass puts its effect in
 * update() and inherits a reverse() that repeats it.
 */
#include "actions/CCActionInstant.h"

#include "actions/detail/ActionCopy.h"

namespace engine {

void CCActionInstant::step(float /*dt*/) { update(1.0f); }

CCFiniteTimeAction* CCActionInstant::reverse() {
    auto* copy = static_cast<CCFiniteTimeAction*>(this->copy());
    copy->autorelease();
    return copy;
}

CCObject* CCActionInstant::copyWithZone(CCZone* zone) {
    CCActionInstant* copy = detail::copyTarget<CCActionInstant>(zone);
    detail::copyBase<CCFiniteTimeAction>(this, copy);
    return copy;
}

}  // namespace engine
