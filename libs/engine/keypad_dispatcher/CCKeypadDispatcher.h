#pragma once

// The registered receivers of the back and menu keys. This platform has
// neither key, so nothing delivers key events: the list only keeps (and
// retains) the layers registered until they remove themselves.
// Main thread only.

#include "cocoa/CCObject.h"

namespace engine {

class CCArray;
class CCKeypadDelegate;

class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher();
    /// Releases every handler (and so every registered delegate).
    ~CCKeypadDispatcher() override;

    /// Appends a handler for the delegate, even when it already has one (a
    /// delegate added twice is held twice). Nothing for null.
    void addDelegate(CCKeypadDelegate* delegate);
    /// Removes the delegate's first handler; nothing for null or an
    /// unregistered delegate.
    void removeDelegate(CCKeypadDelegate* delegate);

    /// Number of registrations (a delegate added twice counts twice).
    unsigned int delegateCount() const;

private:
    /// CCKeypadHandler, in registration order; owned.
    CCArray* m_pDelegates = nullptr;
};

}  // namespace engine
