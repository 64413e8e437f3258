#pragma once

// One registration in the keypad dispatcher.

#include "cocoa/CCObject.h"

namespace engine {

class CCKeypadDelegate;

class CCKeypadHandler : public CCObject {
public:
    CCKeypadHandler() = default;
    /// Releases the delegate.
    ~CCKeypadHandler() override;

    /// Autoreleased handler; null when initialisation fails.
    static CCKeypadHandler* handlerWithDelegate(CCKeypadDelegate* delegate);
    /// Stores and retains the delegate (through its CCObject side). False,
    /// with a failed check, for a null delegate or one that is not a CCObject.
    virtual bool initWithDelegate(CCKeypadDelegate* delegate);

    /// Retained by this handler.
    CCKeypadDelegate* getDelegate() const { return m_pDelegate; }

private:
    CCKeypadDelegate* m_pDelegate = nullptr;
    /// The CCObject side of the delegate, the one retained.
    CCObject* m_pDelegateObject = nullptr;
};

}  // namespace engine
