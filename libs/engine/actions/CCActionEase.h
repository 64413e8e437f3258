#pragma once

// The ease wrappers: each runs an inner timed action and hands it a reshaped
// progress f(t) instead of t. The curves are the classic power, elastic,
// bounce and back easing equations in single precision; elastic and back
// curves overshoot and the value is passed on unchanged.
//
// Sections: CCActionEase (plain wrapper) · rate family (CCEaseIn, CCEaseOut,
// CCEaseInOut) · elastic family · bounce family · back family.

#include "actions/CCActionInterval.h"

namespace engine {

/// Wraps an inner action (retained) with the same duration; passes the
/// progress through unchanged. The base of every ease.
class CCActionEase : public CCActionInterval {
public:
    CCActionEase() = default;
    /// Releases the inner action.
    ~CCActionEase() override;

    /// Autoreleased; null for a null inner action.
    static CCActionEase* create(CCActionInterval* inner);
    /// Duration := the inner action's; retains it. True.
    bool initWithAction(CCActionInterval* inner);

    /// Starts the inner action on the same target.
    void startWithTarget(CCNode* target) override;
    /// Stops the inner action, then the base stop.
    void stop() override;
    void update(float time) override;
    /// A plain wrapper of the inner reverse; null when it has none.
    CCFiniteTimeAction* reverse() override;
    /// The same wrapper around a copy of the inner action.
    CCObject* copyWithZone(CCZone* zone) override;
    /// Not owned by the caller.
    virtual CCActionInterval* getInnerAction() { return m_pInner; }

protected:
    /// The inner action's reverse as a timed action; null when it has none.
    CCActionInterval* reversedInner();

    CCActionInterval* m_pInner = nullptr;  // retained
};

/// An ease with a rate (the power of the curve).
class CCEaseRateAction : public CCActionEase {
public:
    CCEaseRateAction() = default;
    bool initWithAction(CCActionInterval* inner, float rate);
    float getRate() const { return m_fRate; }
    void setRate(float rate) { m_fRate = rate; }

protected:
    float m_fRate = 1.0f;
};

/// An ease with a period (of the elastic oscillation).
class CCEaseElastic : public CCActionEase {
public:
    CCEaseElastic() = default;
    bool initWithAction(CCActionInterval* inner, float period);
    float getPeriod() const { return m_fPeriod; }
    void setPeriod(float period) { m_fPeriod = period; }

protected:
    static constexpr float kDefaultPeriod = 0.3f;
    /// Periods whose size lies outside these bounds are moved to the nearer
    /// one (sign kept): the curve stays finite for every period in between.
    static constexpr float kMinPeriod = 0.001f;
    static constexpr float kMaxPeriod = 1000.0f;
    /// The in and out curves divide by the period: one that is not positive
    /// (or not a number) becomes the default 0.3, kept in the action; then
    /// the period is kept in the working range.
    void useDefaultPeriodUnlessPositive();
    /// Moves the period into the working range above, kept in the action.
    void keepPeriodInWorkingRange();

    float m_fPeriod = kDefaultPeriod;
};

/// The bounce family; provides the shared bounce curve.
class CCEaseBounce : public CCActionEase {
public:
    CCEaseBounce() = default;
    /// Four parabolic arcs landing at 1/2.75, 2/2.75, 2.5/2.75 and 1.
    static float bounceTime(float time);
};

/// f(t) = t^rate.
class CCEaseIn : public CCEaseRateAction {
public:
    CCEaseIn() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseIn* create(CCActionInterval* inner, float rate);
    void update(float time) override;
    /// CCEaseIn of the inner reverse with rate 1/rate; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

/// f(t) = t^(1/rate).
class CCEaseOut : public CCEaseRateAction {
public:
    CCEaseOut() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseOut* create(CCActionInterval* inner, float rate);
    void update(float time) override;
    /// CCEaseOut of the inner reverse with rate 1/rate; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

/// f(t) = rate curve in, mirrored out.
class CCEaseInOut : public CCEaseRateAction {
public:
    CCEaseInOut() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseInOut* create(CCActionInterval* inner, float rate);
    void update(float time) override;
    /// CCEaseInOut of the inner reverse, same rate; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

/// f(t) = elastic, oscillating at the start; a period <= 0 becomes 0.3 (and
/// stays); any other is kept in the working range.
class CCEaseElasticIn : public CCEaseElastic {
public:
    CCEaseElasticIn() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseElasticIn* create(CCActionInterval* inner, float period);
    void update(float time) override;
    /// CCEaseElasticOut, same period; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

/// f(t) = elastic, oscillating at the end; a period <= 0 becomes 0.3 (and
/// stays); any other is kept in the working range.
class CCEaseElasticOut : public CCEaseElastic {
public:
    CCEaseElasticOut() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseElasticOut* create(CCActionInterval* inner, float period);
    void update(float time) override;
    /// CCEaseElasticIn, same period; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

/// f(t) = elastic at both ends; a period of 0 (or not a number) becomes 0.45
/// (and stays); any other is kept in the working range.
class CCEaseElasticInOut : public CCEaseElastic {
public:
    CCEaseElasticInOut() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseElasticInOut* create(CCActionInterval* inner, float period);
    void update(float time) override;
    /// CCEaseElasticInOut, same period; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

/// f(t) = 1 - bounce(1 - t).
class CCEaseBounceIn : public CCEaseBounce {
public:
    CCEaseBounceIn() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseBounceIn* create(CCActionInterval* inner);
    void update(float time) override;
    /// CCEaseBounceOut; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

/// f(t) = bounce(t).
class CCEaseBounceOut : public CCEaseBounce {
public:
    CCEaseBounceOut() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseBounceOut* create(CCActionInterval* inner);
    void update(float time) override;
    /// CCEaseBounceIn; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

/// f(t) = bounce in the first half, out in the second.
class CCEaseBounceInOut : public CCEaseBounce {
public:
    CCEaseBounceInOut() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseBounceInOut* create(CCActionInterval* inner);
    void update(float time) override;
    /// CCEaseBounceInOut; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

/// f(t) = backs off (overshoot 1.70158) before moving.
class CCEaseBackIn : public CCActionEase {
public:
    CCEaseBackIn() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseBackIn* create(CCActionInterval* inner);
    void update(float time) override;
    /// CCEaseBackOut; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

/// f(t) = overshoots the end (1.70158) and comes back.
class CCEaseBackOut : public CCActionEase {
public:
    CCEaseBackOut() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseBackOut* create(CCActionInterval* inner);
    void update(float time) override;
    /// CCEaseBackIn; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

/// f(t) = both, overshoot 1.70158 x 1.525.
class CCEaseBackInOut : public CCActionEase {
public:
    CCEaseBackInOut() = default;
    /// Autoreleased; null for a null inner action.
    static CCEaseBackInOut* create(CCActionInterval* inner);
    void update(float time) override;
    /// CCEaseBackInOut; null when the inner action has no reverse.
    CCFiniteTimeAction* reverse() override;
    CCObject* copyWithZone(CCZone* zone) override;
};

}  // namespace engine
