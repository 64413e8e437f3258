/*
 * Delivers touch phases to registered receivers and keeps the two receiver lists ordered by
 * priority. The four phase entry points check the dispatch switch and then run one common walk,
 * which offers touches to the targeted list first and hands what is left to the standard list.
 * While that walk runs, a lock flag makes registration and removal record their wishes instead of
 * touching the lists. The outermost walk clears the flag and applies the recorded removals, then
 * the additions, then a requested full clear. The lists must have been made by the initialiser;
 * without them registration, removal and dispatch do nothing.
 */
#include "touch_dispatcher/CCTouchDispatcher.h"

#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCSet.h"
#include "platform/CCPlatformMacros.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"
#include "touch_dispatcher/CCTouchHandler.h"

namespace engine {

namespace {

/// A delegate that is a node hidden by itself or by an ancestor: the player
/// cannot see it, so it is not offered new touches (a hidden layer must not
/// swallow taps meant for the buttons drawn under it).
bool isHiddenNode(CCTouchDelegate* delegate) {
    // A delegate that is not a CCNode casts to null, so the loop never runs and it counts as
    // shown. For a node the walk goes up to the root: a visible button inside an invisible layer
    // is hidden.
    for (auto* node = dynamic_cast<CCNode*>(delegate); node; node = node->getParent()) {
        if (!node->isVisible()) return true;
    }
    return false;
}

}  // namespace

CCTouchDispatcher::~CCTouchDispatcher() {
    // The lists stay null when init was never called, hence the checks.
    if (m_pTargetedHandlers) m_pTargetedHandlers->release();
    if (m_pStandardHandlers) m_pStandardHandlers->release();
    if (m_pHandlersToAdd) m_pHandlersToAdd->release();
}

bool CCTouchDispatcher::init() {
    // A second call keeps the existing lists with their handlers, but still resets the flags below
    // and turns dispatching back on.
    if (!m_pTargetedHandlers) {
        m_pTargetedHandlers = new CCArray();
        m_pTargetedHandlers->initWithCapacity(8);
    }
    if (!m_pStandardHandlers) {
        m_pStandardHandlers = new CCArray();
        m_pStandardHandlers->initWithCapacity(4);
    }
    if (!m_pHandlersToAdd) {
        m_pHandlersToAdd = new CCArray();
        m_pHandlersToAdd->initWithCapacity(8);
    }
    m_delegatesToRemove.reserve(8);
    m_bLocked = false;
    m_bToAdd = m_bToRemove = m_bToQuit = false;
    m_bDispatchEvents = true;
    return true;
}

void CCTouchDispatcher::forceAddHandler(CCTouchHandler* handler, CCArray* array) {
    // After every handler of lower priority, before those of equal priority,
    // so among equals the latest registration is asked first.
    unsigned int position = 0;
    // With priorities -1, 0, 0, 5 and a new handler of 0, one entry is lower, so it goes in at
    // index 1, ahead of both older zeros. The count equals the insertion index because the list is
    // already sorted.
    for (CCObject* object : *array) {
        auto* existing = static_cast<CCTouchHandler*>(object);
        if (existing->getPriority() < handler->getPriority()) ++position;
        // The walk goes through the whole list because a duplicate may sit behind the insertion
        // point. Just this list is searched, so one delegate may be registered once as targeted
        // and once as standard.
        if (existing->getDelegate() == handler->getDelegate()) return;
    }
    array->insertObject(handler, position);
}

void CCTouchDispatcher::addHandler(CCTouchHandler* handler) {
    // The handler factories return null for a delegate that is not a CCObject; such a registration
    // ends here.
    if (!handler) return;
    if (!m_bLocked) {
        // The handler's class decides its list. The end of a dispatch repeats this test for the
        // deferred handlers, so the two places have to agree.
        CCArray* list = dynamic_cast<CCTargetedTouchHandler*>(handler) ? m_pTargetedHandlers
                                                                        : m_pStandardHandlers;
        forceAddHandler(handler, list);
        return;
    }
    // A registration while the same delegate's removal is pending cancels the
    // removal: the delegate keeps its old handler and settings.
    for (auto it = m_delegatesToRemove.begin(); it != m_delegatesToRemove.end(); ++it) {
        if (*it == handler->getDelegate()) {
            // Erasing invalidates the iterator, so the loop has to be left at once. m_bToRemove
            // stays set even if the vector is now empty; the settling loop then has nothing to do.
            m_delegatesToRemove.erase(it);
            return;
        }
    }
    // Handlers wait in registration order and are inserted in that order later, so among equal
    // priorities the last one registered still ends up first.
    m_pHandlersToAdd->addObject(handler);
    m_bToAdd = true;
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int priority,
                                            bool swallowsTouches) {
    CCAssert(delegate != nullptr, "touch delegate must not be null");
    if (!delegate || !m_pTargetedHandlers) return;
    addHandler(CCTargetedTouchHandler::handlerWithDelegate(delegate, priority, swallowsTouches));
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int priority) {
    CCAssert(delegate != nullptr, "touch delegate must not be null");
    if (!delegate || !m_pStandardHandlers) return;
    addHandler(CCStandardTouchHandler::handlerWithDelegate(delegate, priority));
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate) {
    if (!delegate || !m_pTargetedHandlers) return;
    if (!m_bLocked) {
        forceRemoveDelegate(delegate);
        return;
    }
    // The running walk reads just the targeted and standard lists, so the waiting array can be
    // changed right away. A registration still waiting here is dropped before it reaches a list.
    if (CCTouchHandler* pending = findHandler(m_pHandlersToAdd, delegate)) {
        m_pHandlersToAdd->removeObject(pending);
        return;
    }
    // The raw pointer is compared with registered delegates and never called through. A registered
    // delegate is kept alive by its handler, which stays in its list until the dispatch settles.
    m_delegatesToRemove.push_back(delegate);
    m_bToRemove = true;
}

void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* delegate) {
    // Both lists are searched since a delegate may be in each. One removal per list is enough
    // because forceAddHandler admits a delegate to a list once.
    if (CCTouchHandler* handler = findHandler(m_pStandardHandlers, delegate)) {
        m_pStandardHandlers->removeObject(handler);
    }
    if (CCTouchHandler* handler = findHandler(m_pTargetedHandlers, delegate)) {
        m_pTargetedHandlers->removeObject(handler);
    }
}

void CCTouchDispatcher::forceRemoveAllDelegates() {
    m_pStandardHandlers->removeAllObjects();
    m_pTargetedHandlers->removeAllObjects();
}

void CCTouchDispatcher::removeAllDelegates() {
    if (!m_pTargetedHandlers) return;
    if (!m_bLocked) {
        forceRemoveAllDelegates();
    } else {
        // The lists are in use by the walk, so the clear waits for the outermost dispatch to
        // finish.
        m_bToQuit = true;
    }
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCArray* array, CCTouchDelegate* delegate) {
    if (!array) return nullptr;
    // Delegates are matched by pointer identity.
    for (CCObject* object : *array) {
        auto* handler = static_cast<CCTouchHandler*>(object);
        if (handler->getDelegate() == delegate) return handler;
    }
    return nullptr;
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCTouchDelegate* delegate) {
    // Handlers waiting to be added are not searched: a delegate registered during a dispatch is
    // found after it settles, and one removed during it is still found until then.
    if (CCTouchHandler* handler = findHandler(m_pTargetedHandlers, delegate)) return handler;
    return findHandler(m_pStandardHandlers, delegate);
}

void CCTouchDispatcher::touches(CCSet* touches, CCEvent* event, unsigned int index) {
    if (!touches || !m_pTargetedHandlers || index >= ccTouchMax) return;
    // A dispatch started from inside a callback runs, but only the outermost
    // one settles the deferred work, so no list changes under a running walk.
    const bool outermost = !m_bLocked;
    m_bLocked = true;

    // The counts are read once and stay right for the whole walk, because callbacks that add or
    // remove receivers are deferred by the lock.
    const unsigned int targetedCount = m_pTargetedHandlers->count();
    const unsigned int standardCount = m_pStandardHandlers->count();
    const bool needsCopy = targetedCount > 0 && standardCount > 0;
    // Swallowed touches are taken out of the copy while the loop below iterates the original set,
    // and the standard receivers get the copy. If touches A and B arrive and a targeted handler
    // swallows A, they see B alone. With one kind of receiver nothing is taken out, so the
    // caller's set is used directly. The copy is owned here and released below.
    CCSet* remaining = needsCopy ? touches->mutableCopy() : touches;

    if (targetedCount > 0) {
        // One touch passes through the whole targeted list before the next touch starts.
        for (CCObject* touchObject : *touches) {
            auto* touch = static_cast<CCTouch*>(touchObject);
            CCTouchDelegate* firstClaimer = nullptr;
            for (unsigned int i = 0; i < targetedCount; ++i) {
                auto* handler =
                    static_cast<CCTargetedTouchHandler*>(m_pTargetedHandlers->objectAtIndex(i));
                if (!handler) break;
                CCTouchDelegate* delegate = handler->getDelegate();
                CCSet* claimed = handler->getClaimedTouches();
                bool claimedHere = false;
                if (index == CCTOUCHBEGAN) {
                    // Visibility is tested for new touches alone. A receiver hidden after it
                    // claimed a touch still gets that touch's moves and its end or cancel, so it
                    // can finish what it began.
                    if (!isHiddenNode(delegate) && delegate->ccTouchBegan(touch, event)) {
                        claimed->addObject(touch);
                        claimedHere = true;
                        // The first claimer is the one earliest in priority order; later claims of
                        // an unswallowed touch do not replace it.
                        if (!firstClaimer) firstClaimer = delegate;
                    }
                } else if (claimed->containsObject(touch)) {
                    // After the began phase a touch goes just to handlers that claimed it, so a
                    // receiver that answered false hears no more of it here.
                    claimedHere = true;
                    switch (index) {
                        case CCTOUCHMOVED:
                            delegate->ccTouchMoved(touch, event);
                            break;
                        case CCTOUCHENDED:
                            delegate->ccTouchEnded(touch, event);
                            // The claim is dropped after the callback, so the set still contains
                            // the touch while the delegate handles its end.
                            claimed->removeObject(touch);
                            break;
                        case CCTOUCHCANCELLED:
                            delegate->ccTouchCancelled(touch, event);
                            claimed->removeObject(touch);
                            break;
                        default:
                            break;
                    }
                }
                // This applies in every phase, so a swallowing claimer also keeps moves and ends
                // from later handlers. The break leaves the handler loop, not the touch loop. A
                // claim without swallowing lets the touch go on to later handlers and to the
                // standard ones.
                if (claimedHere && handler->isSwallowsTouches()) {
                    if (needsCopy) remaining->removeObject(touch);
                    break;
                }
            }
            if (index == CCTOUCHBEGAN && m_claimObserver) m_claimObserver(firstClaimer);
        }
    } else if (index == CCTOUCHBEGAN && m_claimObserver) {
        // With no targeted receivers nobody can claim, so the observer hears null once per new
        // touch.
        for (unsigned int i = 0; i < touches->count(); ++i) m_claimObserver(nullptr);
    }

    // If every touch was swallowed, the standard receivers are not called with an empty set.
    // Unlike the targeted ones, they are not tested for visibility.
    if (standardCount > 0 && remaining->count() > 0) {
        for (unsigned int i = 0; i < standardCount; ++i) {
            auto* handler = static_cast<CCTouchHandler*>(m_pStandardHandlers->objectAtIndex(i));
            if (!handler) break;
            CCTouchDelegate* delegate = handler->getDelegate();
            switch (index) {
                case CCTOUCHBEGAN:
                    delegate->ccTouchesBegan(remaining, event);
                    break;
                case CCTOUCHMOVED:
                    delegate->ccTouchesMoved(remaining, event);
                    break;
                case CCTOUCHENDED:
                    delegate->ccTouchesEnded(remaining, event);
                    break;
                case CCTOUCHCANCELLED:
                    delegate->ccTouchesCancelled(remaining, event);
                    break;
                default:
                    break;
            }
        }
    }

    // This comes before the early return so that a nested dispatch releases its own copy too.
    if (needsCopy) remaining->release();
    // A nested dispatch leaves the lock and the pending flags as they are for the outer walk,
    // which is still using the lists.
    if (!outermost) return;

    // The lock goes first: removing a handler can destroy its delegate, and a removeDelegate call
    // from that destructor must act at once instead of growing the vector being walked below.
    m_bLocked = false;
    if (m_bToRemove) {
        m_bToRemove = false;
        for (CCTouchDelegate* delegate : m_delegatesToRemove) forceRemoveDelegate(delegate);
        m_delegatesToRemove.clear();
    }
    if (m_bToAdd) {
        m_bToAdd = false;
        for (CCObject* object : *m_pHandlersToAdd) {
            auto* handler = static_cast<CCTouchHandler*>(object);
            CCArray* list = dynamic_cast<CCTargetedTouchHandler*>(handler) ? m_pTargetedHandlers
                                                                            : m_pStandardHandlers;
            forceAddHandler(handler, list);
        }
        m_pHandlersToAdd->removeAllObjects();
    }
    // The clear comes last, so it also takes out handlers registered in the same dispatch, even
    // those registered after the call to removeAllDelegates.
    if (m_bToQuit) {
        m_bToQuit = false;
        forceRemoveAllDelegates();
    }
}

void CCTouchDispatcher::touchesBegan(CCSet* touches, CCEvent* event) {
    // The switch is read at the entry points and not in touches(), so turning it off in a callback
    // does not cut short the dispatch already running.
    if (m_bDispatchEvents) this->touches(touches, event, CCTOUCHBEGAN);
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, CCEvent* event) {
    if (m_bDispatchEvents) this->touches(touches, event, CCTOUCHMOVED);
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, CCEvent* event) {
    if (m_bDispatchEvents) this->touches(touches, event, CCTOUCHENDED);
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, CCEvent* event) {
    if (m_bDispatchEvents) this->touches(touches, event, CCTOUCHCANCELLED);
}

}  // namespace engine
