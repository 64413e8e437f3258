#include "actions/CCActionManager.h"

#include "actions/CCAction.h"
#include "base_nodes/CCNode.h"
#include "cocoa/ccCArray.h"
#include "platform/CCPlatformMacros.h"

#include <uthash.h>

// uthash's Jenkins hash falls through its switch inside a macro, where the
// compiler cannot see the fall-through comments.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif

namespace engine {

/// The filed actions of one target.
struct _hashElement {
    /// Actions in the order they were added; each holds one reference owned here.
    _ccArray* actions = nullptr;
    CCObject* target = nullptr;  // retained; the hash key
    /// Index of the action being stepped. Unsigned on purpose: removing the
    /// action at index 0 wraps it to the maximum, and the loop's increment
    /// brings it back to 0.
    unsigned int actionIndex = 0;
    CCAction* currentAction = nullptr;
    /// The running action was removed and is kept alive by an extra reference.
    bool currentActionSalvaged = false;
    bool paused = false;
    UT_hash_handle hh{};
};

namespace {

constexpr unsigned int kActionArrayCapacity = 4;

_hashElement* findElement(_hashElement* table, const CCObject* target) {
    _hashElement* element = nullptr;
    HASH_FIND_PTR(table, &target, element);
    return element;
}

}  // namespace

CCActionManager::~CCActionManager() {
    // Entries of targets that get destroyed here go away one by one; fetch the
    // next entry before dropping the current one.
    m_bWalking = true;
    for (_hashElement* element = m_pTargets; element != nullptr;) {
        _hashElement* next = static_cast<_hashElement*>(element->hh.next);
        removeAllActionsFromElement(element);
        element = next;
    }
    m_bWalking = false;
    for (CCObject* target : m_pendingReleases) target->release();
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused) {
    CCAssert(action != nullptr, "addAction: null action");
    CCAssert(target != nullptr, "addAction: null target");
    if (!action || !target) return;

    CCObject* key = target;
    _hashElement* element = findElement(m_pTargets, key);
    if (!element) {
        element = new _hashElement();
        element->paused = paused;
        element->target = key;
        key->retain();
        HASH_ADD_PTR(m_pTargets, target, element);
    }
    if (!element->actions) {
        element->actions = ccArrayNew(kActionArrayCapacity);
    } else if (element->actions->count == element->actions->capacity) {
        ccArrayDoubleCapacity(element->actions);
    }
    ccArrayAppendObject(element->actions, action);
    action->startWithTarget(target);
}

void CCActionManager::removeAllActionsFromTarget(CCObject* target) {
    if (!target) return;
    if (_hashElement* element = findElement(m_pTargets, target)) {
        removeAllActionsFromElement(element);
    }
}

void CCActionManager::removeAllActionsFromElement(_hashElement* element) {
    if (element->currentAction && !element->currentActionSalvaged &&
        ccArrayContainsObject(element->actions, element->currentAction)) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    ccArrayRemoveAllObjects(element->actions);
    if (m_pCurrentTarget == element) {
        m_bCurrentTargetSalvaged = true;
    } else {
        deleteHashElement(element);
    }
}

void CCActionManager::removeAction(CCAction* action) {
    if (!action) return;
    _hashElement* element = findElement(m_pTargets, action->getOriginalTarget());
    if (!element) return;
    const unsigned int index = ccArrayGetIndexOfObject(element->actions, action);
    if (index != CC_INVALID_INDEX) removeActionAtIndex(index, element);
}

void CCActionManager::removeActionByTag(unsigned int tag, CCObject* target) {
    if (!target) return;
    _hashElement* element = findElement(m_pTargets, target);
    if (!element) return;
    const unsigned int count = element->actions->count;
    for (unsigned int i = 0; i < count; ++i) {
        CCAction* action = static_cast<CCAction*>(element->actions->items[i]);
        if (static_cast<unsigned int>(action->getTag()) == tag &&
            action->getOriginalTarget() == target) {
            removeActionAtIndex(i, element);
            return;
        }
    }
}

CCAction* CCActionManager::getActionByTag(unsigned int tag, CCObject* target) {
    if (!target) return nullptr;
    _hashElement* element = findElement(m_pTargets, target);
    if (!element) return nullptr;
    const unsigned int count = element->actions->count;
    for (unsigned int i = 0; i < count; ++i) {
        CCAction* action = static_cast<CCAction*>(element->actions->items[i]);
        if (static_cast<unsigned int>(action->getTag()) == tag) return action;
    }
    return nullptr;
}

unsigned int CCActionManager::numberOfRunningActionsInTarget(const CCObject* target) const {
    if (!target) return 0;
    const _hashElement* element = findElement(m_pTargets, target);
    return element && element->actions ? element->actions->count : 0;
}

void CCActionManager::visitTargetsHeldOnlyHere(
    void (*visit)(CCObject* target, unsigned int actions, void* user), void* user) const {
    for (const _hashElement* element = m_pTargets; element != nullptr;
         element = static_cast<const _hashElement*>(element->hh.next)) {
        if (element->target->retainCount() == 1) {
            visit(element->target, element->actions->count, user);
        }
    }
}

void CCActionManager::pauseTarget(CCObject* target) {
    if (_hashElement* element = findElement(m_pTargets, target)) element->paused = true;
}

void CCActionManager::resumeTarget(CCObject* target) {
    if (_hashElement* element = findElement(m_pTargets, target)) element->paused = false;
}

void CCActionManager::removeActionAtIndex(unsigned int index, _hashElement* element) {
    CCObject* action = element->actions->items[index];
    if (action == element->currentAction && !element->currentActionSalvaged) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    ccArrayRemoveObjectAtIndex(element->actions, index, true);

    // Keep the update loop on the action that moved into the gap.
    if (element->actionIndex >= index) --element->actionIndex;

    if (element->actions->count == 0) {
        if (m_pCurrentTarget == element) {
            m_bCurrentTargetSalvaged = true;
        } else {
            deleteHashElement(element);
        }
    }
}

void CCActionManager::deleteHashElement(_hashElement* element) {
    ccArrayFree(element->actions);
    HASH_DEL(m_pTargets, element);
    CCObject* target = element->target;
    delete element;
    releaseTarget(target);
}

void CCActionManager::releaseTarget(CCObject* target) {
    if (m_bWalking) {
        m_pendingReleases.push_back(target);
    } else {
        target->release();
    }
}

void CCActionManager::update(float dt) {
    const bool outermost = !m_bWalking;
    m_bWalking = true;

    for (_hashElement* element = m_pTargets; element != nullptr;) {
        m_pCurrentTarget = element;
        m_bCurrentTargetSalvaged = false;

        if (!element->paused) {
            // The count is re-read every round: actions may be added or
            // removed by the one being stepped.
            for (element->actionIndex = 0; element->actionIndex < element->actions->count;
                 ++element->actionIndex) {
                CCAction* action =
                    static_cast<CCAction*>(element->actions->items[element->actionIndex]);
                element->currentAction = action;
                if (!action) continue;

                element->currentActionSalvaged = false;
                action->step(dt);

                if (element->currentActionSalvaged) {
                    // Removed during its own step: drop the reference that
                    // kept it alive.
                    action->release();
                } else if (action->isDone()) {
                    action->stop();
                    if (element->currentActionSalvaged) {
                        // Its stop() removed it (or every action of the target).
                        action->release();
                    } else {
                        element->currentAction = nullptr;
                        removeAction(action);
                    }
                }
                element->currentAction = nullptr;
            }
        }

        _hashElement* next = static_cast<_hashElement*>(element->hh.next);
        if (m_bCurrentTargetSalvaged && element->actions->count == 0) {
            deleteHashElement(element);
        }
        element = next;
    }
    m_pCurrentTarget = nullptr;

    if (outermost) {
        m_bWalking = false;
        if (!m_pendingReleases.empty()) {
            // A destroyed node releases its manager: keep this one alive until
            // the list is done. Each target leaves the list before its release,
            // since its destructor may reach this manager again.
            retain();
            while (!m_pendingReleases.empty()) {
                CCObject* target = m_pendingReleases.back();
                m_pendingReleases.pop_back();
                target->release();
            }
            release();
        }
    }
}

}  // namespace engine
