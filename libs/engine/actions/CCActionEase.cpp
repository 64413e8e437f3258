/*
 * Reshapes the progress of a wrapped interval action: an update bends the time it receives along a
 * curve and hands the result to the inner action's update. The inner is started and stopped with
 * its wrapper but is never stepped here, so the wrapper alone keeps the clock. Creation, copying
 * and reversing go through shared helpers, and a null inner yields a null action. The elastic and
 * back curves leave the range 0 to 1 on the way, so an inner action must cope with such progress.
 */
#include "actions/CCActionEase.h"

#include <cmath>

#include "actions/detail/ActionCopy.h"

namespace engine {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kBackOvershoot = 1.70158f;
// About 2.5949; the larger value deepens the swing, which the in-out curve halves along with
// everything else.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

/// create(): a new autoreleased T around `inner`; null for a null inner.
template <typename T, typename... Params>
T* makeEase(CCActionInterval* inner, Params... params) {
    // Tested before anything is allocated, because initWithAction reads the inner's duration at
    // once.
    if (!inner) return nullptr;
    auto* ease = new T();
    ease->initWithAction(inner, params...);
    ease->autorelease();
    return ease;
}

/// copyWithZone(): the same class and parameter around a copy of the inner.
template <typename T, typename... Params>
CCObject* copyEase(T* self, CCZone* zone, Params... params) {
    T* copy = detail::copyTarget<T>(zone);
    detail::copyBase<CCActionInterval>(self, copy);
    auto* inner = static_cast<CCActionInterval*>(self->getInnerAction()->copy());
    copy->initWithAction(inner, params...);
    // The new wrapper has retained the inner copy, so dropping this reference leaves the wrapper
    // as its owner.
    inner->release();
    return copy;
}

// Sine wave of the given period, shifted back a quarter: at u = 0 it is -1 whatever the period,
// which lets the curves meet their fixed points. The period must not be 0.
float elastic(float u, float period) {
    return std::sin((u - period / 4.0f) * kPi * 2.0f / period);
}

}  // namespace

// CCActionEase ---------------------------------------------------------------

CCActionEase::~CCActionEase() {
    if (m_pInner) m_pInner->release();
}

CCActionEase* CCActionEase::create(CCActionInterval* inner) { return makeEase<CCActionEase>(inner); }

bool CCActionEase::initWithAction(CCActionInterval* inner) {
    CCActionInterval::initWithDuration(inner->getDuration());
    // Retained before the old inner is released, so that initialising again with the same inner
    // cannot destroy it in between.
    inner->retain();
    if (m_pInner) m_pInner->release();
    m_pInner = inner;
    return true;
}

void CCActionEase::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_pInner->startWithTarget(target);
}

void CCActionEase::stop() {
    m_pInner->stop();
    CCActionInterval::stop();
}

void CCActionEase::update(float time) { m_pInner->update(time); }

// Null when the inner's reverse is null or not an interval action; create() then returns null, and
// so does the reverse() that asked.
CCActionInterval* CCActionEase::reversedInner() {
    return dynamic_cast<CCActionInterval*>(m_pInner->reverse());
}

CCFiniteTimeAction* CCActionEase::reverse() { return create(reversedInner()); }

CCObject* CCActionEase::copyWithZone(CCZone* zone) { return copyEase(this, zone); }

bool CCEaseRateAction::initWithAction(CCActionInterval* inner, float rate) {
    CCActionEase::initWithAction(inner);
    m_fRate = rate;
    return true;
}

// Keeps the period as given. Updates correct it when they first need it, so a copy or reverse made
// earlier receives the raw value and corrects it in its own updates.
bool CCEaseElastic::initWithAction(CCActionInterval* inner, float period) {
    CCActionEase::initWithAction(inner);
    m_fPeriod = period;
    return true;
}

// The negated comparison also catches NaN, for which every ordering test is false.
void CCEaseElastic::useDefaultPeriodUnlessPositive() {
    // The curve divides by the period; periods come from downloaded documents.
    if (!(m_fPeriod > 0.0f)) m_fPeriod = kDefaultPeriod;
    keepPeriodInWorkingRange();
}

void CCEaseElastic::keepPeriodInWorkingRange() {
    // Below the range 2π / p overflows, above it (u - p/4) × 2π does: either
    // way the sine of an infinity is not a number.
    const float magnitude = std::fabs(m_fPeriod);
    // The sign is kept for CCEaseElasticInOut, which lets negative periods through. NaN would pass
    // both tests, so callers replace it first.
    if (magnitude < kMinPeriod) m_fPeriod = std::copysign(kMinPeriod, m_fPeriod);
    if (magnitude > kMaxPeriod) m_fPeriod = std::copysign(kMaxPeriod, m_fPeriod);
}

// Rate family ----------------------------------------------------------------

CCEaseIn* CCEaseIn::create(CCActionInterval* inner, float rate) {
    return makeEase<CCEaseIn>(inner, rate);
}
// With rate 2, time 0.5 gives 0.25: a slow start.
void CCEaseIn::update(float time) { m_pInner->update(std::pow(time, m_fRate)); }
CCFiniteTimeAction* CCEaseIn::reverse() { return create(reversedInner(), 1.0f / m_fRate); }
CCObject* CCEaseIn::copyWithZone(CCZone* zone) { return copyEase(this, zone, m_fRate); }

CCEaseOut* CCEaseOut::create(CCActionInterval* inner, float rate) {
    return makeEase<CCEaseOut>(inner, rate);
}
// The inverse power: with rate 2, time 0.5 gives about 0.707.
void CCEaseOut::update(float time) { m_pInner->update(std::pow(time, 1.0f / m_fRate)); }
CCFiniteTimeAction* CCEaseOut::reverse() { return create(reversedInner(), 1.0f / m_fRate); }
CCObject* CCEaseOut::copyWithZone(CCZone* zone) { return copyEase(this, zone, m_fRate); }

CCEaseInOut* CCEaseInOut::create(CCActionInterval* inner, float rate) {
    return makeEase<CCEaseInOut>(inner, rate);
}
// Each half covers half the progress, and both meet at 0.5. With rate 2, time 0.25 gives 0.125 and
// 0.75 gives 0.875.
void CCEaseInOut::update(float time) {
    const float u = time * 2.0f;
    if (u < 1.0f) {
        m_pInner->update(0.5f * std::pow(u, m_fRate));
    } else {
        m_pInner->update(1.0f - 0.5f * std::pow(2.0f - u, m_fRate));
    }
}
// The curve is symmetric about its midpoint, so the same rate serves backwards.
CCFiniteTimeAction* CCEaseInOut::reverse() { return create(reversedInner(), m_fRate); }
CCObject* CCEaseInOut::copyWithZone(CCZone* zone) { return copyEase(this, zone, m_fRate); }

// Elastic family -------------------------------------------------------------

CCEaseElasticIn* CCEaseElasticIn::create(CCActionInterval* inner, float period) {
    return makeEase<CCEaseElasticIn>(inner, period);
}
void CCEaseElasticIn::update(float time) {
    // The ends bypass the formula, which misses them slightly: with period 0.3 it gives about
    // -0.0005 at time 0.
    if (time == 0.0f || time == 1.0f) {
        m_pInner->update(time);
        return;
    }
    useDefaultPeriodUnlessPositive();
    const float u = time - 1.0f;
    m_pInner->update(-std::pow(2.0f, 10.0f * u) * elastic(u, m_fPeriod));
}
// The out curve is this one mirrored in time and value, so the period carries over unchanged.
CCFiniteTimeAction* CCEaseElasticIn::reverse() {
    return CCEaseElasticOut::create(reversedInner(), m_fPeriod);
}
CCObject* CCEaseElasticIn::copyWithZone(CCZone* zone) { return copyEase(this, zone, m_fPeriod); }

CCEaseElasticOut* CCEaseElasticOut::create(CCActionInterval* inner, float period) {
    return makeEase<CCEaseElasticOut>(inner, period);
}
void CCEaseElasticOut::update(float time) {
    if (time == 0.0f || time == 1.0f) {
        m_pInner->update(time);
        return;
    }
    useDefaultPeriodUnlessPositive();
    // Swings past the end and settles: with period 0.3, time 0.15 gives about 1.354.
    m_pInner->update(std::pow(2.0f, -10.0f * time) * elastic(time, m_fPeriod) + 1.0f);
}
CCFiniteTimeAction* CCEaseElasticOut::reverse() {
    return CCEaseElasticIn::create(reversedInner(), m_fPeriod);
}
CCObject* CCEaseElasticOut::copyWithZone(CCZone* zone) { return copyEase(this, zone, m_fPeriod); }

CCEaseElasticInOut* CCEaseElasticInOut::create(CCActionInterval* inner, float period) {
    return makeEase<CCEaseElasticInOut>(inner, period);
}
void CCEaseElasticInOut::update(float time) {
    if (time == 0.0f || time == 1.0f) {
        m_pInner->update(time);
        return;
    }
    // Replaces only zero and NaN; unlike in the two one-sided curves, a negative period stays.
    if (m_fPeriod == 0.0f || std::isnan(m_fPeriod)) m_fPeriod = 0.3f * 1.5f;
    keepPeriodInWorkingRange();
    const float u = time * 2.0f - 1.0f;
    // Both branches approach 0.5 at u = 0, where the sine is -1, so the halves join without a
    // jump.
    if (u < 0.0f) {
        m_pInner->update(-0.5f * std::pow(2.0f, 10.0f * u) * elastic(u, m_fPeriod));
    } else {
        m_pInner->update(0.5f * std::pow(2.0f, -10.0f * u) * elastic(u, m_fPeriod) + 1.0f);
    }
}
CCFiniteTimeAction* CCEaseElasticInOut::reverse() { return create(reversedInner(), m_fPeriod); }
CCObject* CCEaseElasticInOut::copyWithZone(CCZone* zone) {
    return copyEase(this, zone, m_fPeriod);
}

// Bounce family --------------------------------------------------------------

float CCEaseBounce::bounceTime(float time) {
    // Thresholds in double precision, arcs in single.
    if (time < 1 / 2.75) return 7.5625f * time * time;
    if (time < 2 / 2.75) {
        const float u = time - 1.5f / 2.75f;
        return 7.5625f * u * u + 0.75f;
    }
    if (time < 2.5 / 2.75) {
        const float u = time - 2.25f / 2.75f;
        return 7.5625f * u * u + 0.9375f;
    }
    const float u = time - 2.625f / 2.75f;
    return 7.5625f * u * u + 0.984375f;
}

CCEaseBounceIn* CCEaseBounceIn::create(CCActionInterval* inner) {
    return makeEase<CCEaseBounceIn>(inner);
}
// The out bounce mirrored in time and value, so the small bounces come first.
void CCEaseBounceIn::update(float time) { m_pInner->update(1.0f - bounceTime(1.0f - time)); }
CCFiniteTimeAction* CCEaseBounceIn::reverse() { return CCEaseBounceOut::create(reversedInner()); }
CCObject* CCEaseBounceIn::copyWithZone(CCZone* zone) { return copyEase(this, zone); }

CCEaseBounceOut* CCEaseBounceOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseBounceOut>(inner);
}
void CCEaseBounceOut::update(float time) { m_pInner->update(bounceTime(time)); }
CCFiniteTimeAction* CCEaseBounceOut::reverse() { return CCEaseBounceIn::create(reversedInner()); }
CCObject* CCEaseBounceOut::copyWithZone(CCZone* zone) { return copyEase(this, zone); }

CCEaseBounceInOut* CCEaseBounceInOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseBounceInOut>(inner);
}
// Squeezes the in bounce into the first half and the out bounce into the second: time 0.25 gives
// about 0.117, time 0.75 about 0.883.
void CCEaseBounceInOut::update(float time) {
    if (time < 0.5f) {
        m_pInner->update((1.0f - bounceTime(1.0f - time * 2.0f)) * 0.5f);
    } else {
        m_pInner->update(bounceTime(time * 2.0f - 1.0f) * 0.5f + 0.5f);
    }
}
CCFiniteTimeAction* CCEaseBounceInOut::reverse() { return create(reversedInner()); }
CCObject* CCEaseBounceInOut::copyWithZone(CCZone* zone) { return copyEase(this, zone); }

// Back family ----------------------------------------------------------------

CCEaseBackIn* CCEaseBackIn::create(CCActionInterval* inner) { return makeEase<CCEaseBackIn>(inner); }
// Negative until time passes about 0.63, so the inner first moves backwards: time 0.5 gives about
// -0.088.
void CCEaseBackIn::update(float time) {
    m_pInner->update(time * time * ((kBackOvershoot + 1.0f) * time - kBackOvershoot));
}
CCFiniteTimeAction* CCEaseBackIn::reverse() { return CCEaseBackOut::create(reversedInner()); }
CCObject* CCEaseBackIn::copyWithZone(CCZone* zone) { return copyEase(this, zone); }

CCEaseBackOut* CCEaseBackOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseBackOut>(inner);
}
// Mirror of the in curve: overshoots 1 before returning, with time 0.5 giving about 1.088.
void CCEaseBackOut::update(float time) {
    const float u = time - 1.0f;
    m_pInner->update(u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f);
}
CCFiniteTimeAction* CCEaseBackOut::reverse() { return CCEaseBackIn::create(reversedInner()); }
CCObject* CCEaseBackOut::copyWithZone(CCZone* zone) { return copyEase(this, zone); }

CCEaseBackInOut* CCEaseBackInOut::create(CCActionInterval* inner) {
    return makeEase<CCEaseBackInOut>(inner);
}
void CCEaseBackInOut::update(float time) {
    const float s = kBackInOutOvershoot;
    const float u = time * 2.0f;
    if (u < 1.0f) {
        m_pInner->update(u * u * ((s + 1.0f) * u - s) / 2.0f);
    } else {
        // Runs from -1 to 0 over the second half; at -1 the formula gives 0.5, where the first
        // half ended.
        const float v = u - 2.0f;
        m_pInner->update(v * v * ((s + 1.0f) * v + s) / 2.0f + 1.0f);
    }
}
CCFiniteTimeAction* CCEaseBackInOut::reverse() { return create(reversedInner()); }
CCObject* CCEaseBackInOut::copyWithZone(CCZone* zone) { return copyEase(this, zone); }

}  // namespace engine
