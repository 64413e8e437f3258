#pragma once

#include <string>

#include "cocoa/CCObject.h"

namespace engine {

/// One registration of the notification centre: a target and its handler
/// under a notification name, with an optional sender filter.
class CCNotificationObserver : public CCObject {
public:
    /// target and object are not retained: a target removes itself from the
    /// centre before it is destroyed. name is copied; null is taken as "".
    CCNotificationObserver(CCObject* target, CallFuncOSelector selector, const char* name,
                           CCObject* object);

    /// Not owned.
    CCObject* getTarget() const { return m_pTarget; }
    /// Called with the posted object.
    CallFuncOSelector getSelector() const { return m_pfnSelector; }
    /// The observer's own copy; valid while the observer lives.
    const char* getName() const { return m_name.c_str(); }
    /// Sender filter given at registration; may be null. Not owned.
    CCObject* getObject() const { return m_pObject; }

private:
    CCObject* m_pTarget = nullptr;
    CallFuncOSelector m_pfnSelector = nullptr;
    std::string m_name;
    CCObject* m_pObject = nullptr;
};

}  // namespace engine
