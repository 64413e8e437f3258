#pragma once

// One registration of a control's target-action table: a handler to call on
// a target when one control event happens.

#include "cocoa/CCObject.h"

namespace engine::extension {

class CCInvocation : public CCObject {
public:
    /// Target not retained: the registering object removes itself (or lives
    /// longer than the control). Autoreleased.
    static CCInvocation* create(CCObject* target, ControlSelector action, unsigned int controlEvent);
    CCInvocation(CCObject* target, ControlSelector action, unsigned int controlEvent)
        : m_pTarget(target), m_action(action), m_uControlEvent(controlEvent) {}

    /// Calls the handler on the target with (sender, the event bit); nothing
    /// when either is null.
    void invoke(CCObject* sender);

    ControlSelector getAction() const { return m_action; }
    CCObject* getTarget() const { return m_pTarget; }
    /// The single event bit the invocation was registered for.
    unsigned int getControlEvent() const { return m_uControlEvent; }

private:
    CCObject* m_pTarget = nullptr;  // not retained
    ControlSelector m_action = nullptr;
    unsigned int m_uControlEvent = 0;
};

}  // namespace engine::extension
