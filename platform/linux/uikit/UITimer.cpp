/*
 * Runs a callable from the engine scheduler, with m_valid telling whether it may still fire. Both
 * factories end in scheduleWithDelta, which hands its own reference over to the scheduler, so
 * tick() and invalidate() retain the timer while they work on it.
 */
#include "UITimer.h"

#include "CCDirector.h"
#include "CCScheduler.h"

namespace uikit {

UITimer* UITimer::schedule(float seconds, bool repeats, std::function<void()> fire)
{
    return scheduleWithDelta(seconds, repeats, [fire = std::move(fire)](float) {
        if (fire) fire();
    });
}

UITimer* UITimer::scheduleWithDelta(float seconds, bool repeats, std::function<void(float)> fire)
{
    UITimer* timer = new UITimer();
    timer->m_fire = std::move(fire);
    timer->m_repeats = repeats;
    timer->m_valid = true;
    engine::CCScheduler* scheduler = engine::CCDirector::sharedDirector()->getScheduler();
    scheduler->scheduleSelector(static_cast<engine::ScheduleSelector>(&UITimer::tick), timer, seconds,
                                repeats ? engine::kCCRepeatForever : 0, 0.0f, false);
    timer->release();  // the scheduler holds it now
    return timer;
}

void UITimer::invalidate()
{
    if (!m_valid) return;
    m_valid = false;
    // Released after the call: the callable may own what invalidates it.
    std::function<void(float)> fire = std::move(m_fire);
    m_fire = nullptr;
    // Unscheduling may drop the last other reference, and the object is still in use below.
    retain();
    engine::CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        static_cast<engine::ScheduleSelector>(&UITimer::tick), this);
    fire = nullptr;
    release();
}

void UITimer::tick(float dt)
{
    if (!m_valid) return;
    retain();
    const std::function<void(float)> fire = m_fire;
    // A one-shot ends before its callable runs, so isValid() is already false inside it; the copy
    // above survives invalidate() emptying m_fire.
    if (!m_repeats) invalidate();
    if (fire) fire(dt);
    release();
}

}  // namespace uikit
