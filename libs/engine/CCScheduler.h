#pragma once

// Time-based callbacks: per-frame updates (a target's virtual update(float),
// run in order of priority) and timers (a ScheduleSelector of a target, run
// at an interval, a number of times, after an optional delay). Both kinds may
// be added and removed from inside the callbacks the scheduler is running.
//
// Main thread only; no locks.

#include <climits>
#include <vector>

#include "cocoa/CCObject.h"

namespace engine {

class CCScheduler;
struct _ccArray;
struct _listEntry;
struct _hashUpdateEntry;
struct _hashSelectorEntry;

/// Repeat count that makes a timer run until it is unscheduled.
constexpr unsigned int kCCRepeatForever = 0xFFFFFFFEu;
/// Priority of the action manager's per-frame update: ahead of every other one.
constexpr int kCCPrioritySystem = INT_MIN;

/// One scheduled selector of one target. Made and owned by the scheduler.
class CCTimer : public CCObject {
public:
    CCTimer() = default;

    /// target and scheduler are not retained (the scheduler's entry retains
    /// the target and owns the timer). interval and delay in seconds; repeat
    /// counts the firings after the first, kCCRepeatForever for no end; the
    /// timer unschedules itself from `scheduler` after its last firing.
    bool initWithTarget(CCObject* target, ScheduleSelector selector, float interval,
                        unsigned int repeat, float delay, CCScheduler* scheduler);

    /// Seconds between firings; 0 fires every frame.
    float getInterval() const { return m_fInterval; }
    void setInterval(float interval) { m_fInterval = interval; }
    ScheduleSelector getSelector() const { return m_pfnSelector; }
    /// Not owned.
    CCObject* getTarget() const { return m_pTarget; }

    /// Advances the timer by dt seconds and fires the selector when due. The
    /// first call after scheduling only starts the clock.
    void update(float dt) override;

private:
    CCScheduler* m_pScheduler = nullptr;  // not owned
    CCObject* m_pTarget = nullptr;        // not owned
    /// Seconds since the last firing; -1 until the clock has started.
    float m_fElapsed = -1.0f;
    bool m_bRunForever = false;
    /// The first delay has not run out yet.
    bool m_bUseDelay = false;
    unsigned int m_uTimesExecuted = 0;
    unsigned int m_uRepeat = 0;
    float m_fDelay = 0.0f;
    float m_fInterval = 0.0f;
    ScheduleSelector m_pfnSelector = nullptr;
};

/// The director owns one and steps it once per frame before drawing. Every
/// registration retains its target until it is removed.
class CCScheduler : public CCObject {
public:
    CCScheduler();
    /// Unschedules everything (unscheduleAll), releasing every target.
    ~CCScheduler() override;

    /// Factor applied to every dt given to update(); 1 by default.
    float getTimeScale() const { return m_fTimeScale; }
    void setTimeScale(float timeScale) { m_fTimeScale = timeScale; }

    /// One step of dt seconds: per-frame updates (negative priorities, 0,
    /// positive, each ascending), then timers in the order their targets were
    /// first scheduled. Allocates nothing unless a callback schedules.
    void update(float dt) override;

    /// Adds a timer, or, when the target already has one with this selector,
    /// only changes its interval. interval and delay in seconds; repeat is the
    /// number of firings after the first (kCCRepeatForever: no end). paused
    /// applies only when this is the target's first timer. Nothing for a null
    /// target or selector.
    void scheduleSelector(ScheduleSelector selector, CCObject* target, float interval,
                          unsigned int repeat, float delay, bool paused);
    /// The same, repeating forever with no delay.
    void scheduleSelector(ScheduleSelector selector, CCObject* target, float interval,
                          bool paused);
    /// Removes the target's first timer with this selector; nothing when absent.
    void unscheduleSelector(ScheduleSelector selector, CCObject* target);

    /// Calls target->update(dt) every step. Lower priorities run earlier;
    /// equal priorities in the order they were scheduled. A target that is
    /// already registered keeps its priority and paused flag.
    void scheduleUpdateForTarget(CCObject* target, int priority, bool paused);
    /// Inside a step the entry is only marked and is gone at the step's end.
    void unscheduleUpdateForTarget(const CCObject* target);

    /// Removes every timer of the target and its per-frame update.
    void unscheduleAllForTarget(CCObject* target);
    /// Removes every timer (whatever its target), the per-frame updates of
    /// targets that had timers, and every other per-frame update whose
    /// priority is at least minPriority.
    void unscheduleAllWithMinPriority(int minPriority);
    /// Everything, the system priority included.
    void unscheduleAll() { unscheduleAllWithMinPriority(kCCPrioritySystem); }

    /// A paused target's timers and update do not run; its timers keep the
    /// time they had. Nothing for a target with no registration.
    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);

private:
    friend class CCTimer;

    /// Removes this very timer, if it is still scheduled (a limited timer
    /// after its last firing).
    void unscheduleTimer(CCTimer* timer);
    void removeTimerAtIndex(_hashSelectorEntry* element, unsigned int index);
    void removeHashElement(_hashSelectorEntry* element);
    void removeUpdateEntry(_hashUpdateEntry* element);
    void addUpdateEntry(_listEntry** list, CCObject* target, int priority, bool paused);
    /// Releases the target now, or at the end of the outermost walk when one
    /// is running, so no destructor runs while a registry is being walked.
    void releaseTarget(CCObject* target);
    void endWalk();

    float m_fTimeScale = 1.0f;
    /// Per-frame updates by sign of priority; negative and positive lists
    /// ascending, the zero list in order of scheduling.
    _listEntry* m_pUpdatesNegList = nullptr;
    _listEntry* m_pUpdates0List = nullptr;
    _listEntry* m_pUpdatesPosList = nullptr;
    _hashUpdateEntry* m_pHashForUpdates = nullptr;
    _hashSelectorEntry* m_pHashForTimers = nullptr;
    /// The entry whose timers are running, else null.
    _hashSelectorEntry* m_pCurrentTarget = nullptr;
    /// The current entry lost all its timers during its turn.
    bool m_bCurrentTargetSalvaged = false;
    /// True during update(): per-frame entries are then only marked for removal.
    bool m_bUpdateHashLocked = false;
    /// Depth of registry walks in progress (update, unscheduleAll...).
    int m_nWalkDepth = 0;
    /// Targets whose last registration went during a walk; released when the
    /// outermost walk ends. Keeps its capacity, so steady frames allocate nothing.
    std::vector<CCObject*> m_pendingReleases;
};

}  // namespace engine
