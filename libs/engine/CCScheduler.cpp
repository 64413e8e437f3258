#include "CCScheduler.h"

#include "cocoa/ccCArray.h"
#include "platform/CCCommon.h"

#include <uthash.h>
#include <utlist.h>

// uthash's Jenkins hash falls through its switch inside a macro, where the
// compiler cannot see the fall-through comments.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif

namespace engine {

/// One per-frame update, linked into the list of its priority's sign.
struct _listEntry {
    _listEntry* prev = nullptr;
    _listEntry* next = nullptr;
    CCObject* target = nullptr;  // retained through its _hashUpdateEntry
    int priority = 0;
    bool paused = false;
    bool markedForDeletion = false;
};

/// Finds a target's per-frame update entry and the list that holds it.
struct _hashUpdateEntry {
    _listEntry** list = nullptr;
    _listEntry* entry = nullptr;
    CCObject* target = nullptr;  // retained; the hash key
    UT_hash_handle hh{};
};

/// All timers of one target.
struct _hashSelectorEntry {
    /// CCTimers in order of scheduling; the only reference to each.
    _ccArray* timers = nullptr;
    CCObject* target = nullptr;  // retained; the hash key
    /// Index of the running timer during update(); signed so that removing
    /// the timer at index 0 can step back to -1 and the loop resumes at 0.
    int timerIndex = 0;
    CCTimer* currentTimer = nullptr;
    /// The running timer was removed and is kept alive by an extra reference.
    bool currentTimerSalvaged = false;
    bool paused = false;
    UT_hash_handle hh{};
};

namespace {

constexpr unsigned int kTimerArrayCapacity = 10;

/// Calls fn on each entry of a list, fetching the next entry first so that fn
/// may unlink the one it is given.
template <typename Fn>
void forEachEntry(_listEntry* head, Fn fn) {
    for (_listEntry* entry = head; entry != nullptr;) {
        _listEntry* next = entry->next;
        fn(entry);
        entry = next;
    }
}

}  // namespace

// CCTimer ---------------------------------------------------------------------

bool CCTimer::initWithTarget(CCObject* target, ScheduleSelector selector, float interval,
                             unsigned int repeat, float delay, CCScheduler* scheduler) {
    m_pScheduler = scheduler;
    m_pTarget = target;
    m_pfnSelector = selector;
    m_fInterval = interval;
    m_fDelay = delay;
    m_bUseDelay = delay > 0.0f;
    m_uRepeat = repeat;
    m_bRunForever = repeat == kCCRepeatForever;
    m_fElapsed = -1.0f;
    m_uTimesExecuted = 0;
    return true;
}

void CCTimer::update(float dt) {
    if (m_fElapsed == -1.0f) {
        // The step that follows scheduling only starts the clock: its dt may
        // cover time from before the timer existed.
        m_fElapsed = 0.0f;
        m_uTimesExecuted = 0;
        return;
    }

    m_fElapsed += dt;
    if (m_bRunForever && !m_bUseDelay) {
        if (m_fElapsed >= m_fInterval) {
            (m_pTarget->*m_pfnSelector)(m_fElapsed);
            m_fElapsed = 0.0f;
        }
        return;
    }

    if (m_bUseDelay) {
        if (m_fElapsed >= m_fDelay) {
            (m_pTarget->*m_pfnSelector)(m_fElapsed);
            m_fElapsed -= m_fDelay;
            ++m_uTimesExecuted;
            m_bUseDelay = false;
        }
    } else if (m_fElapsed >= m_fInterval) {
        (m_pTarget->*m_pfnSelector)(m_fElapsed);
        m_fElapsed = 0.0f;
        ++m_uTimesExecuted;
    }

    if (!m_bRunForever && m_uTimesExecuted > m_uRepeat && m_pScheduler != nullptr) {
        m_pScheduler->unscheduleTimer(this);
    }
}

// CCScheduler -----------------------------------------------------------------

CCScheduler::CCScheduler() {
    m_pendingReleases.reserve(16);
}

CCScheduler::~CCScheduler() {
    unscheduleAll();
}

void CCScheduler::releaseTarget(CCObject* target) {
    if (m_nWalkDepth > 0) {
        m_pendingReleases.push_back(target);
    } else {
        target->release();
    }
}

void CCScheduler::endWalk() {
    if (--m_nWalkDepth > 0) {
        return;
    }
    // A destructor run from here may call back into the scheduler (even start
    // a walk that flushes too), so each target leaves the list before its release.
    while (!m_pendingReleases.empty()) {
        CCObject* target = m_pendingReleases.back();
        m_pendingReleases.pop_back();
        target->release();
    }
}

void CCScheduler::removeHashElement(_hashSelectorEntry* element) {
    ccArrayFree(element->timers);
    HASH_DEL(m_pHashForTimers, element);
    CCObject* target = element->target;
    delete element;
    releaseTarget(target);
}

void CCScheduler::scheduleSelector(ScheduleSelector selector, CCObject* target, float interval,
                                   bool paused) {
    scheduleSelector(selector, target, interval, kCCRepeatForever, 0.0f, paused);
}

void CCScheduler::scheduleSelector(ScheduleSelector selector, CCObject* target, float interval,
                                   unsigned int repeat, float delay, bool paused) {
    if (selector == nullptr || target == nullptr) {
        CCLog("CCScheduler: scheduleSelector needs a target and a selector");
        return;
    }

    _hashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (element == nullptr) {
        element = new _hashSelectorEntry();
        element->target = target;
        target->retain();
        HASH_ADD_PTR(m_pHashForTimers, target, element);
        element->paused = paused;
    }

    if (element->timers == nullptr) {
        element->timers = ccArrayNew(kTimerArrayCapacity);
    } else {
        for (unsigned int i = 0; i < element->timers->count; ++i) {
            auto* timer = static_cast<CCTimer*>(element->timers->items[i]);
            if (timer->getSelector() == selector) {
                timer->setInterval(interval);
                return;
            }
        }
        ccArrayEnsureExtraCapacity(element->timers, 1);
    }

    auto* timer = new CCTimer();
    timer->initWithTarget(target, selector, interval, repeat, delay, this);
    ccArrayAppendObject(element->timers, timer);
    timer->release();  // the array holds the only reference
}

void CCScheduler::removeTimerAtIndex(_hashSelectorEntry* element, unsigned int index) {
    CCObject* timer = element->timers->items[index];
    if (timer == element->currentTimer && !element->currentTimerSalvaged) {
        // The timer is inside its own update(): keep it alive until that returns.
        element->currentTimer->retain();
        element->currentTimerSalvaged = true;
    }

    ccArrayRemoveObjectAtIndex(element->timers, index, true);

    // Keep the running loop on the timer that followed the removed one.
    if (element == m_pCurrentTarget && element->timerIndex >= static_cast<int>(index)) {
        --element->timerIndex;
    }

    if (element->timers->count == 0) {
        if (element == m_pCurrentTarget) {
            m_bCurrentTargetSalvaged = true;
        } else {
            removeHashElement(element);
        }
    }
}

void CCScheduler::unscheduleSelector(ScheduleSelector selector, CCObject* target) {
    if (selector == nullptr || target == nullptr) {
        return;
    }
    _hashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (element == nullptr) {
        return;
    }
    for (unsigned int i = 0; i < element->timers->count; ++i) {
        auto* timer = static_cast<CCTimer*>(element->timers->items[i]);
        if (timer->getSelector() == selector) {
            removeTimerAtIndex(element, i);
            return;
        }
    }
}

void CCScheduler::unscheduleTimer(CCTimer* timer) {
    // By identity, not by selector: a callback that replaced its own timer
    // with a new one of the same selector keeps the new one.
    CCObject* target = timer->getTarget();
    _hashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (element == nullptr) {
        return;
    }
    unsigned int index = ccArrayGetIndexOfObject(element->timers, timer);
    if (index != CC_INVALID_INDEX) {
        removeTimerAtIndex(element, index);
    }
}

void CCScheduler::addUpdateEntry(_listEntry** list, CCObject* target, int priority, bool paused) {
    auto* entry = new _listEntry();
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;

    if (priority == 0) {
        DL_APPEND(*list, entry);
    } else {
        // After every entry of equal priority: equal priorities run in the
        // order they were scheduled. The place is looked for from the tail
        // (the head's prev), where a target of the commonest priority joins
        // at once however many are scheduled.
        _listEntry* after = *list != nullptr ? (*list)->prev : nullptr;
        while (after != nullptr && after->priority > priority) {
            after = after == *list ? nullptr : after->prev;
        }
        DL_APPEND_ELEM(*list, after, entry);
    }

    auto* element = new _hashUpdateEntry();
    element->list = list;
    element->entry = entry;
    element->target = target;
    target->retain();
    HASH_ADD_PTR(m_pHashForUpdates, target, element);
}

void CCScheduler::scheduleUpdateForTarget(CCObject* target, int priority, bool paused) {
    if (target == nullptr) {
        CCLog("CCScheduler: scheduleUpdateForTarget needs a target");
        return;
    }
    _hashUpdateEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, element);
    if (element != nullptr) {
        // Unscheduled earlier in this step: revive it as it was.
        element->entry->markedForDeletion = false;
        return;
    }

    _listEntry** list = priority < 0    ? &m_pUpdatesNegList
                        : priority == 0 ? &m_pUpdates0List
                                        : &m_pUpdatesPosList;
    addUpdateEntry(list, target, priority, paused);
}

void CCScheduler::removeUpdateEntry(_hashUpdateEntry* element) {
    DL_DELETE(*element->list, element->entry);
    delete element->entry;
    HASH_DEL(m_pHashForUpdates, element);
    CCObject* target = element->target;
    delete element;
    releaseTarget(target);
}

void CCScheduler::unscheduleUpdateForTarget(const CCObject* target) {
    if (target == nullptr) {
        return;
    }
    _hashUpdateEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, element);
    if (element == nullptr) {
        return;
    }
    if (m_bUpdateHashLocked) {
        element->entry->markedForDeletion = true;
    } else {
        removeUpdateEntry(element);
    }
}

void CCScheduler::unscheduleAllForTarget(CCObject* target) {
    if (target == nullptr) {
        return;
    }
    ++m_nWalkDepth;
    _hashSelectorEntry* element = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, element);
    if (element != nullptr) {
        if (element->currentTimer != nullptr && !element->currentTimerSalvaged &&
            ccArrayContainsObject(element->timers, element->currentTimer)) {
            element->currentTimer->retain();
            element->currentTimerSalvaged = true;
        }
        ccArrayRemoveAllObjects(element->timers);
        if (element == m_pCurrentTarget) {
            m_bCurrentTargetSalvaged = true;
        } else {
            removeHashElement(element);
        }
    }
    unscheduleUpdateForTarget(target);
    endWalk();
}

void CCScheduler::unscheduleAllWithMinPriority(int minPriority) {
    // Target releases wait for the end of the walk, so no destructor can
    // remove the entry fetched as the next one.
    ++m_nWalkDepth;

    for (_hashSelectorEntry* element = m_pHashForTimers; element != nullptr;) {
        auto* next = static_cast<_hashSelectorEntry*>(element->hh.next);
        unscheduleAllForTarget(element->target);
        element = next;
    }

    auto unscheduleFrom = [this, minPriority](_listEntry* entry) {
        if (entry->priority >= minPriority) {
            unscheduleUpdateForTarget(entry->target);
        }
    };
    if (minPriority < 0) {
        forEachEntry(m_pUpdatesNegList, unscheduleFrom);
    }
    if (minPriority <= 0) {
        forEachEntry(m_pUpdates0List, unscheduleFrom);
    }
    forEachEntry(m_pUpdatesPosList, unscheduleFrom);

    endWalk();
}

void CCScheduler::pauseTarget(CCObject* target) {
    if (target == nullptr) {
        return;
    }
    _hashSelectorEntry* timers = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, timers);
    if (timers != nullptr) {
        timers->paused = true;
    }
    _hashUpdateEntry* update = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, update);
    if (update != nullptr) {
        update->entry->paused = true;
    }
}

void CCScheduler::resumeTarget(CCObject* target) {
    if (target == nullptr) {
        return;
    }
    _hashSelectorEntry* timers = nullptr;
    HASH_FIND_PTR(m_pHashForTimers, &target, timers);
    if (timers != nullptr) {
        timers->paused = false;
    }
    _hashUpdateEntry* update = nullptr;
    HASH_FIND_PTR(m_pHashForUpdates, &target, update);
    if (update != nullptr) {
        update->entry->paused = false;
    }
}

void CCScheduler::update(float dt) {
    m_bUpdateHashLocked = true;
    ++m_nWalkDepth;
    if (m_fTimeScale != 1.0f) {
        dt *= m_fTimeScale;
    }

    // Per-frame updates. While locked, removals only mark entries, so the
    // next entry fetched before each call stays valid.
    auto runUpdate = [dt](_listEntry* entry) {
        if (!entry->paused && !entry->markedForDeletion) {
            entry->target->update(dt);
        }
    };
    forEachEntry(m_pUpdatesNegList, runUpdate);
    forEachEntry(m_pUpdates0List, runUpdate);
    forEachEntry(m_pUpdatesPosList, runUpdate);

    // Timers. The current entry and its running timer survive their own
    // removal until their turn ends; any other entry may go at once, which is
    // why the next entry is fetched only after the turn.
    for (_hashSelectorEntry* element = m_pHashForTimers; element != nullptr;) {
        m_pCurrentTarget = element;
        m_bCurrentTargetSalvaged = false;

        if (!element->paused) {
            for (element->timerIndex = 0;
                 element->timerIndex < static_cast<int>(element->timers->count);
                 ++element->timerIndex) {
                element->currentTimer =
                    static_cast<CCTimer*>(element->timers->items[element->timerIndex]);
                element->currentTimerSalvaged = false;

                element->currentTimer->update(dt);

                if (element->currentTimerSalvaged) {
                    element->currentTimer->release();
                }
                element->currentTimer = nullptr;
            }
        }

        auto* next = static_cast<_hashSelectorEntry*>(element->hh.next);
        if (m_bCurrentTargetSalvaged && element->timers->count == 0) {
            removeHashElement(element);
        }
        element = next;
    }

    // Per-frame updates removed during this step.
    auto removeMarked = [this](_listEntry* entry) {
        if (entry->markedForDeletion) {
            _hashUpdateEntry* element = nullptr;
            HASH_FIND_PTR(m_pHashForUpdates, &entry->target, element);
            if (element != nullptr) {
                removeUpdateEntry(element);
            }
        }
    };
    forEachEntry(m_pUpdatesNegList, removeMarked);
    forEachEntry(m_pUpdates0List, removeMarked);
    forEachEntry(m_pUpdatesPosList, removeMarked);

    m_bUpdateHashLocked = false;
    m_pCurrentTarget = nullptr;
    endWalk();
}

}  // namespace engine
