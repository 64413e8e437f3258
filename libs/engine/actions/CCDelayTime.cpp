/*
 * Builds an action that only lets time pass; the timing comes from CCActionInterval, so a copy or
 * a reverse needs nothing beyond the duration.
 */
#include "actions/CCDelayTime.h"

#include "actions/detail/ActionCopy.h"

namespace engine {

CCDelayTime* CCDelayTime::create(float duration) {
    auto* action = new CCDelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

CCFiniteTimeAction* CCDelayTime::reverse() { return create(m_fDuration); }

CCObject* CCDelayTime::copyWithZone(CCZone* zone) {
    CCDelayTime* copy = detail::copyTarget<CCDelayTime>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    return copy;
}

}  // namespace engine
