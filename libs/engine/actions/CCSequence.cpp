/*
 * Plays two timed actions in turn under one clock. startWithTarget() works out the share of the
 * total time that belongs to the first action, and update() uses it to pick the active action,
 * convert the time to that action's own 0 to 1 range, and start or stop the inner actions at the
 * crossing. Longer lists become nested pairs, so the same two-way choice repeats at each level.
 * The index of the action updated last ties update() and stop() together.
 */
#include "actions/CCSequence.h"

#include "actions/ExtraAction.h"
#include "actions/detail/ActionChain.h"
#include "actions/detail/ActionCopy.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "platform/CCPlatformMacros.h"

namespace engine {

CCSequence::~CCSequence() {
    for (CCFiniteTimeAction* action : m_pActions) {
        if (action) action->release();
    }
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    CCAssert(one != nullptr && two != nullptr, "CCSequence: null action");
    if (!one || !two) return nullptr;
    auto* sequence = new CCSequence();
    sequence->initWithTwoActions(one, two);
    sequence->autorelease();
    return sequence;
}

CCSequence* CCSequence::createFromList(CCFiniteTimeAction* const* list, std::size_t count) {
    return detail::chainFromLeft<CCSequence>(list, count);
}

CCSequence* CCSequence::create(CCArray* actions) {
    if (!actions || actions->count() == 0) return nullptr;
    const unsigned int count = actions->count();
    CCFiniteTimeAction* chain = nullptr;
    for (unsigned int i = 0; i < count; ++i) {
        auto* action = dynamic_cast<CCFiniteTimeAction*>(actions->objectAtIndex(i));
        if (!action) {
            CCLog("CCSequence: element %u of the array is not a timed action", i);
            return nullptr;
        }
        // The first element stands alone until there is a second to pair it with; each later one
        // wraps the chain so far.
        chain = i == 0 ? action : createWithTwoActions(chain, action);
    }
    // A lone action need not be a CCSequence, so it is paired here; from two elements on, the
    // chain came from createWithTwoActions() and the cast below holds.
    if (count == 1) return createWithTwoActions(chain, ExtraAction::create());
    return static_cast<CCSequence*>(chain);
}

bool CCSequence::initWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two) {
    initWithDuration(one->getDuration() + two->getDuration());
    // The new actions are retained before the old ones are released, so passing in an action
    // already held cannot destroy it.
    one->retain();
    two->retain();
    for (CCFiniteTimeAction* old : m_pActions) {
        if (old) old->release();
    }
    m_pActions[0] = one;
    m_pActions[1] = two;
    return true;
}

void CCSequence::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // Actions of 1 and 3 seconds give 0.25; a first action of no duration gives 0.
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    m_last = -1;
}

void CCSequence::stop() {
    // Only the action updated last can still be running; update() stops the other one as it
    // crosses the split.
    if (m_last != -1) m_pActions[m_last]->stop();
    CCActionInterval::stop();
}

void CCSequence::update(float time) {
    int found = 0;
    float localTime = 1.0f;
    if (time < m_split) {
        found = 0;
        // With a split of 0.25, time 0.125 becomes 0.5 for the first action.
        if (m_split != 0.0f) localTime = time / m_split;
        if (m_last == 1) {
            // Driven backwards across the split: rewind and stop the second.
            m_pActions[1]->update(0.0f);
            m_pActions[1]->stop();
        }
    } else {
        found = 1;
        // With a split of 0.25, time 0.625 becomes 0.5 for the second. A split of 1 would divide
        // by zero, so the local time then stays 1.
        if (m_split != 1.0f) localTime = (time - m_split) / (1.0f - m_split);
        if (m_last == -1) {
            // The first action was skipped entirely: play it out at once.
            m_pActions[0]->startWithTarget(m_pTarget);
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            // The last step may have left the first action short of its end, so it is brought
            // there before the second starts.
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    }
    // An action that is already done is not updated again.
    if (found == m_last && m_pActions[found]->isDone()) return;
    if (found != m_last) m_pActions[found]->startWithTarget(m_pTarget);
    m_pActions[found]->update(localTime);
    m_last = found;
}

CCFiniteTimeAction* CCSequence::reverse() {
    CCFiniteTimeAction* two = m_pActions[1]->reverse();
    CCFiniteTimeAction* one = m_pActions[0]->reverse();
    if (!one || !two) return nullptr;
    // The order is swapped as well, so the second action is undone first.
    return createWithTwoActions(two, one);
}

CCObject* CCSequence::copyWithZone(CCZone* zone) {
    CCSequence* copy = detail::copyTarget<CCSequence>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    auto* one = static_cast<CCFiniteTimeAction*>(m_pActions[0]->copy());
    auto* two = static_cast<CCFiniteTimeAction*>(m_pActions[1]->copy());
    copy->initWithTwoActions(one, two);
    // The new sequence holds its own references, so those from copy() are given up here.
    one->release();
    two->release();
    return copy;
}

}  // namespace engine
