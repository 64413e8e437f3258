/*
 * Moves a node by an offset spread over the duration while keeping position changes made by
 * others. startWithTarget() records the position, and each update() compares the node with what it
 * last set before placing it again.
 */
#include "actions/CCMoveBy.h"

#include "actions/detail/ActionCopy.h"
#include "base_nodes/CCNode.h"

namespace engine {

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& delta) {
    auto* action = new CCMoveBy();
    action->initWithDuration(duration, delta);
    action->autorelease();
    return action;
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& delta) {
    CCActionInterval::initWithDuration(duration);
    m_positionDelta = delta;
    return true;
}

void CCMoveBy::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (target) m_previousPosition = m_startPosition = target->getPosition();
}

void CCMoveBy::update(float time) {
    if (!m_pTarget) return;
    const CCPoint current = m_pTarget->getPosition();
    // Shifts the start by whatever others moved the node since the last step. With start 10, delta
    // 100 and last set position 30, a node found at 35 moves the start to 15, so time 0.5 gives
    // 65, not 60.
    m_startPosition = m_startPosition + (current - m_previousPosition);
    const CCPoint next = m_startPosition + m_positionDelta * time;
    m_pTarget->setPosition(next);
    m_previousPosition = next;
}

CCFiniteTimeAction* CCMoveBy::reverse() { return create(m_fDuration, -m_positionDelta); }

CCObject* CCMoveBy::copyWithZone(CCZone* zone) {
    CCMoveBy* copy = detail::copyTarget<CCMoveBy>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    copy->initWithDuration(m_fDuration, m_positionDelta);
    return copy;
}

}  // namespace engine
