#pragma once

// Hands every touch event of the view to the registered receivers: first the
// targeted handlers, one touch at a time in priority order (lowest number
// first; among equal priorities the one registered last first), each of which
// may claim a touch and swallow it; then the standard handlers, in the same
// order, with the set of touches nobody swallowed.
//
// Registration and removal asked for from inside a receiver's callback are
// deferred until the dispatch returns, so the lists never change under the
// walk and a receiver that removes itself stays alive until then.
// Main thread only.

#include <functional>
#include <vector>

#include "cocoa/CCObject.h"
#include "platform/CCEGLViewProtocol.h"

namespace engine {

class CCArray;
class CCEvent;
class CCSet;
class CCTouchDelegate;
class CCTouchHandler;

/// Index of a touch phase in the dispatch.
enum {
    CCTOUCHBEGAN = 0,
    CCTOUCHMOVED = 1,
    CCTOUCHENDED = 2,
    CCTOUCHCANCELLED = 3,
    ccTouchMax = 4,
};

class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    CCTouchDispatcher() = default;
    /// Releases every handler (and so every registered delegate).
    ~CCTouchDispatcher() override;

    /// Makes the lists; dispatching on. Always true.
    bool init();

    /// While off, touch events are dropped (not queued).
    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool dispatchEvents) { m_bDispatchEvents = dispatchEvents; }

    /// Registers a one-touch receiver; the delegate is retained until removed.
    /// A delegate already in the targeted list keeps its first registration.
    /// Null is refused with a failed check.
    void addTargetedDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
    /// Registers an all-touches receiver, likewise.
    void addStandardDelegate(CCTouchDelegate* delegate, int priority);
    /// Unregisters the delegate from both lists; nothing for null or an
    /// unregistered delegate.
    void removeDelegate(CCTouchDelegate* delegate);
    /// Unregisters everything (after the current dispatch, inside one).
    void removeAllDelegates();

    /// The handler of this delegate in the targeted list, else in the
    /// standard list; null when it has none.
    CCTouchHandler* findHandler(CCTouchDelegate* delegate);

    void touchesBegan(CCSet* touches, CCEvent* event) override;
    void touchesMoved(CCSet* touches, CCEvent* event) override;
    void touchesEnded(CCSet* touches, CCEvent* event) override;
    void touchesCancelled(CCSet* touches, CCEvent* event) override;

    /// Runs one dispatch of the phase `index` (CCTOUCHBEGAN...).
    void touches(CCSet* touches, CCEvent* event, unsigned int index);

    /// Hears, for each new touch, the targeted receiver that claimed it first
    /// (null when none did and it went to the standard receivers), while the
    /// claim is made: tools that read the scene (the explorer) learn what took
    /// a tap, which a modal shield or a guide may take from the control under
    /// it. One observer; an empty function removes it.
    using ClaimObserver = std::function<void(CCTouchDelegate* claimer)>;
    void setClaimObserver(ClaimObserver observer) { m_claimObserver = std::move(observer); }

private:
    void forceAddHandler(CCTouchHandler* handler, CCArray* array);
    void forceRemoveDelegate(CCTouchDelegate* delegate);
    void forceRemoveAllDelegates();
    CCTouchHandler* findHandler(CCArray* array, CCTouchDelegate* delegate);
    void addHandler(CCTouchHandler* handler);

    /// Sorted by ascending priority; owned.
    CCArray* m_pTargetedHandlers = nullptr;
    CCArray* m_pStandardHandlers = nullptr;
    /// True only while a dispatch runs.
    bool m_bLocked = false;
    bool m_bToAdd = false;
    bool m_bToRemove = false;
    bool m_bToQuit = false;
    /// Handlers registered while locked; owned.
    CCArray* m_pHandlersToAdd = nullptr;
    /// Delegates removed while locked; not retained.
    std::vector<CCTouchDelegate*> m_delegatesToRemove;
    bool m_bDispatchEvents = true;
    ClaimObserver m_claimObserver;
};

}  // namespace engine
