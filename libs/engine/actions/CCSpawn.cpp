/*
 * Plays two timed actions side by side. initWithTwoActions() pads the shorter one with a delay so
 * that both last equally long, which lets update() hand the same time to both without converting
 * it. Starting, stopping, reversing and copying are passed on to both as well.
 */
#include "actions/CCSpawn.h"

#include <algorithm>

#include "actions/CCDelayTime.h"
#include "actions/CCSequence.h"
#include "actions/detail/ActionChain.h"
#include "actions/detail/ActionCopy.h"
#include "platform/CCPlatformMacros.h"

namespace engine {

CCSpawn::~CCSpawn() {
    if (m_pOne) m_pOne->release();
    if (m_pTwo) m_pTwo->release();
}

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CCAssert(one != nullptr && two != nullptr, "CCSpawn: null action");
    if (!one || !two) return nullptr;
    auto* spawn = new CCSpawn();
    spawn->initWithTwoActions(one, two);
    spawn->autorelease();
    return spawn;
}

CCSpawn* CCSpawn::createFromList(CCFiniteTimeAction* const* list, std::size_t count) {
    return detail::chainFromLeft<CCSpawn>(list, count);
}

bool CCSpawn::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    initWithDuration(std::max(d1, d2));
    // With 3 and 1 seconds, the second action becomes a sequence of itself and a 2 second delay, 3
    // seconds in all. Without the padding it would be stretched over the full 3 seconds.
    if (d1 > d2) {
        two = CCSequence::createWithTwoActions(two, CCDelayTime::create(d1 - d2));
    } else if (d2 > d1) {
        one = CCSequence::createWithTwoActions(one, CCDelayTime::create(d2 - d1));
    }
    // A padded action is a new autoreleased sequence, so it needs this reference to outlive the
    // pool. Retaining before the releases also protects an action that is already held.
    one->retain();
    two->retain();
    if (m_pOne) m_pOne->release();
    if (m_pTwo) m_pTwo->release();
    m_pOne = one;
    m_pTwo = two;
    return true;
}

void CCSpawn::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Both actions read their start state now, before either has changed the node.
    m_pOne->startWithTarget(target);
    m_pTwo->startWithTarget(target);
}

void CCSpawn::stop() {
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float time) {
    m_pOne->update(time);
    m_pTwo->update(time);
}

CCFiniteTimeAction* CCSpawn::reverse() {
    CCFiniteTimeAction* one = m_pOne->reverse();
    CCFiniteTimeAction* two = m_pTwo->reverse();
    if (!one || !two) return nullptr;
    // A padded action reverses to delay first, action second, so a 1 second action in a 3 second
    // spawn plays backwards in the last second.
    return createWithTwoActions(one, two);
}

CCObject* CCSpawn::copyWithZone(CCZone* zone) {
    CCSpawn* copy = detail::copyTarget<CCSpawn>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    auto* one = static_cast<CCFiniteTimeAction*>(m_pOne->copy());
    auto* two = static_cast<CCFiniteTimeAction*>(m_pTwo->copy());
    copy->initWithTwoActions(one, two);
    // The new spawn keeps its own references, so those from copy() are dropped.
    one->release();
    two->release();
    return copy;
}

}  // namespace engine
