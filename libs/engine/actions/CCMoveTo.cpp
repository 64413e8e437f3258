/*
 * Moves a node to a fixed position by turning the goal into an offset at the start and leaving the
 * stepping to CCMoveBy.
 */
#include "actions/CCMoveTo.h"

#include "actions/detail/ActionCopy.h"

namespace engine {

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position) {
    auto* action = new CCMoveTo();
    action->initWithDuration(duration, position);
    action->autorelease();
    return action;
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position) {
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

void CCMoveTo::startWithTarget(CCNode* target) {
    // Must come first, as it records the start position used below: from (10, 0) to (40, 0) the
    // delta is (30, 0).
    CCMoveBy::startWithTarget(target);
    m_positionDelta = m_endPosition - m_startPosition;
}

CCFiniteTimeAction* CCMoveTo::reverse() { return CCMoveBy::create(m_fDuration, -m_positionDelta); }

CCObject* CCMoveTo::copyWithZone(CCZone* zone) {
    CCMoveTo* copy = detail::copyTarget<CCMoveTo>(zone);
    detail::copyBase<CCMoveBy>(this, copy);
    // Adds the end position, from which the copy works out a new delta when started.
    copy->initWithDuration(m_fDuration, m_endPosition);
    return copy;
}

}  // namespace engine
