/*
 * Keeps the clock behind timed actions: step() adds up frame times, turns the sum into a fraction
 * of the duration and passes it to the virtual update(), while isDone() compares the same sum with
 * the duration.
 */
#include "actions/CCActionInterval.h"

#include <algorithm>
#include <cfloat>

#include "cocoa/CCZone.h"

namespace engine {

bool CCActionInterval::initWithDuration(float duration) {
    m_fDuration = duration == 0.0f ? FLT_EPSILON : duration;
    m_fElapsed = 0.0f;
    m_bFirstTick = true;
    return true;
}

void CCActionInterval::startWithTarget(CCNode* target) {
    CCFiniteTimeAction::startWithTarget(target);
    m_fElapsed = 0.0f;
    m_bFirstTick = true;
}

bool CCActionInterval::isDone() const { return m_fElapsed >= m_fDuration; }

void CCActionInterval::step(float dt) {
    // The frame that started the action may have been long; its dt is not
    // counted, so progress 0 is always applied once.
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_fElapsed = 0.0f;
    } else {
        m_fElapsed += dt;
    }
    // A negative duration gets past initWithDuration(), so the divisor has a floor here. With a
    // duration of 2, 0.5 elapsed gives 0.25, and 2.1 gives 1.05, which the clamp cuts to 1.
    const float progress = m_fElapsed / std::max(m_fDuration, FLT_EPSILON);
    update(std::clamp(progress, 0.0f, 1.0f));
}

CCObject* CCActionInterval::copyWithZone(CCZone* zone) {
    CCActionInterval* copy = nullptr;
    CCZone* ownZone = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<CCActionInterval*>(zone->m_pCopyObject);
    } else {
        copy = new CCActionInterval();
        // The zone carries the new object to the base copy; only one made here is deleted below.
        zone = ownZone = new CCZone(copy);
    }
    CCFiniteTimeAction::copyWithZone(zone);
    copy->initWithDuration(m_fDuration);
    delete ownZone;
    return copy;
}

}  // namespace engine
