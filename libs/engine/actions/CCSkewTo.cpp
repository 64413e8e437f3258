/*
 * Turns a node's skew angles towards fixed end angles. startWithTarget() reduces the current
 * angles and picks the direction for each axis, and update() then interpolates from those stored
 * values without reading the node again.
 */
#include "actions/CCSkewTo.h"

#include <cmath>

#include "actions/detail/ActionCopy.h"
#include "base_nodes/CCNode.h"

namespace engine {

namespace {

/// Brings a delta into [-180, 180] by one turn.
float shorterWay(float delta) {
    // A delta of 270 becomes -90. A single turn is enough for deltas from -540 to 540.
    if (delta > 180.0f) return delta - 360.0f;
    if (delta < -180.0f) return delta + 360.0f;
    return delta;
}

}  // namespace

CCSkewTo* CCSkewTo::create(float duration, float skewX, float skewY) {
    auto* action = new CCSkewTo();
    action->initWithDuration(duration, skewX, skewY);
    action->autorelease();
    return action;
}

bool CCSkewTo::initWithDuration(float duration, float skewX, float skewY) {
    CCActionInterval::initWithDuration(duration);
    m_fEndSkewX = skewX;
    m_fEndSkewY = skewY;
    return true;
}

void CCSkewTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (!target) return;
    // A start of 200 is taken as 20 and -200 as -20, so an end of 30 is 10 away from the first.
    m_fStartSkewX = std::fmod(target->getSkewX(), 180.0f);
    m_fDeltaX = shorterWay(m_fEndSkewX - m_fStartSkewX);
    m_fStartSkewY = std::fmod(target->getSkewY(), 360.0f);
    // From 10 to 350 the delta is 340, shortened to -20, so the skew ends at -10 rather than 350.
    m_fDeltaY = shorterWay(m_fEndSkewY - m_fStartSkewY);
}

void CCSkewTo::update(float time) {
    if (!m_pTarget) return;
    m_pTarget->setSkewX(m_fStartSkewX + m_fDeltaX * time);
    m_pTarget->setSkewY(m_fStartSkewY + m_fDeltaY * time);
}

CCObject* CCSkewTo::copyWithZone(CCZone* zone) {
    CCSkewTo* copy = detail::copyTarget<CCSkewTo>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    copy->initWithDuration(m_fDuration, m_fEndSkewX, m_fEndSkewY);
    return copy;
}

}  // namespace engine
