/*
 * Scales a node from its current factors to fixed end factors, each axis on its own.
 * startWithTarget() records the start and the difference, and update() computes from these alone,
 * so scale changes made by others during the run are overwritten.
 */
#include "actions/CCScaleTo.h"

#include "actions/detail/ActionCopy.h"
#include "base_nodes/CCNode.h"

namespace engine {

CCScaleTo* CCScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

CCScaleTo* CCScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new CCScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool CCScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    CCActionInterval::initWithDuration(duration);
    m_fEndScaleX = scaleX;
    m_fEndScaleY = scaleY;
    return true;
}

void CCScaleTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (!target) return;
    m_fStartScaleX = target->getScaleX();
    m_fStartScaleY = target->getScaleY();
    // The differences are fixed here, once per start; going from 2 to 3 gives 1, and time 0.5 then
    // sets 2.5.
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float time) {
    if (!m_pTarget) return;
    m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * time);
    m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * time);
}

CCObject* CCScaleTo::copyWithZone(CCZone* zone) {
    CCScaleTo* copy = detail::copyTarget<CCScaleTo>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    // Only the end factors are handed over; start and difference belong to a run and are taken
    // anew.
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy;
}

}  // namespace engine
