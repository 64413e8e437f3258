/*
 * Moves a timer's percentage in a straight line between two ends as the interval clock advances.
 * One action reads its starting end from the target each time it starts, the other has both ends
 * fixed at init, so only the latter can build its own reverse. Both write through one helper that
 * checks the target's type.
 */
#include "actions/CCActionProgressTimer.h"

#include "actions/detail/ActionCopy.h"
#include "misc_nodes/CCProgressTimer.h"

namespace engine {

namespace {

// The cast yields null for another kind of node, or for a null target, and the value is then
// dropped.
void setTimerPercentage(CCNode* target, float percentage) {
    if (auto* timer = dynamic_cast<CCProgressTimer*>(target)) timer->setPercentage(percentage);
}

}  // namespace

CCProgressTo* CCProgressTo::create(float duration, float percent) {
    auto* action = new CCProgressTo();
    action->initWithDuration(duration, percent);
    action->autorelease();
    return action;
}

bool CCProgressTo::initWithDuration(float duration, float percent) {
    CCActionInterval::initWithDuration(duration);
    m_fTo = percent;
    return true;
}

void CCProgressTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    auto* timer = dynamic_cast<CCProgressTimer*>(target);
    m_fFrom = timer ? timer->getPercentage() : 0.0f;
    // A full timer starts over.
    if (m_fFrom == 100.0f) m_fFrom = 0.0f;
}

void CCProgressTo::update(float time) {
    // From 20 to 80, a time of 0.25 gives 20 + 60 * 0.25 = 35.
    setTimerPercentage(m_pTarget, m_fFrom + (m_fTo - m_fFrom) * time);
}

CCObject* CCProgressTo::copyWithZone(CCZone* zone) {
    CCProgressTo* copy = detail::copyTarget<CCProgressTo>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    // The starting percentage is left out because startWithTarget() reads it anew for the copy.
    copy->initWithDuration(m_fDuration, m_fTo);
    return copy;
}

CCProgressFromTo* CCProgressFromTo::create(float duration, float fromPercentage,
                                           float toPercentage) {
    auto* action = new CCProgressFromTo();
    action->initWithDuration(duration, fromPercentage, toPercentage);
    action->autorelease();
    return action;
}

bool CCProgressFromTo::initWithDuration(float duration, float fromPercentage,
                                        float toPercentage) {
    CCActionInterval::initWithDuration(duration);
    m_fFrom = fromPercentage;
    m_fTo = toPercentage;
    return true;
}

void CCProgressFromTo::update(float time) {
    setTimerPercentage(m_pTarget, m_fFrom + (m_fTo - m_fFrom) * time);
}

CCFiniteTimeAction* CCProgressFromTo::reverse() {
    // Swapping the ends is enough: 20 to 80 becomes 80 to 20 over the same duration.
    return CCProgressFromTo::create(m_fDuration, m_fTo, m_fFrom);
}

CCObject* CCProgressFromTo::copyWithZone(CCZone* zone) {
    CCProgressFromTo* copy = detail::copyTarget<CCProgressFromTo>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    copy->initWithDuration(m_fDuration, m_fFrom, m_fTo);
    return copy;
}

}  // namespace engine
