#pragma once

// One registration in the touch dispatcher: a delegate and its priority.

#include "cocoa/CCObject.h"

namespace engine {

class CCSet;
class CCTouchDelegate;

class CCTouchHandler : public CCObject {
public:
    CCTouchHandler() = default;
    /// Releases the delegate.
    ~CCTouchHandler() override;

    /// Stores and retains the delegate (through its CCObject side) and stores
    /// the priority. False, with a failed check, for a null delegate or one
    /// that is not a CCObject.
    virtual bool initWithDelegate(CCTouchDelegate* delegate, int priority);

    /// Retained by this handler.
    CCTouchDelegate* getDelegate() const { return m_pDelegate; }
    /// Lower values are asked first.
    int getPriority() const { return m_nPriority; }

protected:
    CCTouchDelegate* m_pDelegate = nullptr;
    /// The CCObject side of the delegate, the one retained.
    CCObject* m_pDelegateObject = nullptr;
    int m_nPriority = 0;
    /// Kept for layout; never read.
    int m_nEnabledSelectors = 0;
};

/// A receiver of whole touch sets (the all-touches calls).
class CCStandardTouchHandler : public CCTouchHandler {
public:
    /// Autoreleased handler; null when initialisation fails.
    static CCStandardTouchHandler* handlerWithDelegate(CCTouchDelegate* delegate, int priority);
};

/// A receiver of one touch at a time, which may claim and swallow it.
class CCTargetedTouchHandler : public CCTouchHandler {
public:
    CCTargetedTouchHandler() = default;
    ~CCTargetedTouchHandler() override;

    /// Autoreleased handler; null when initialisation fails.
    static CCTargetedTouchHandler* handlerWithDelegate(CCTouchDelegate* delegate, int priority,
                                                       bool swallowsTouches);
    bool initWithDelegate(CCTouchDelegate* delegate, int priority, bool swallowsTouches);
    /// The same, not swallowing.
    bool initWithDelegate(CCTouchDelegate* delegate, int priority) override;

    /// A claimed touch goes to no later targeted handler nor to the standard ones.
    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    void setSwallowsTouches(bool swallows) { m_bSwallowsTouches = swallows; }
    /// Touches the delegate claimed whose end or cancel it has not yet seen.
    /// Owned by the handler; never null after initialisation.
    CCSet* getClaimedTouches() const { return m_pClaimedTouches; }

private:
    bool m_bSwallowsTouches = false;
    CCSet* m_pClaimedTouches = nullptr;
};

}  // namespace engine
