/*
 * Builds a registration that owns only its name; the target and the object stay plain pointers.
 */
#include "support/CCNotificationObserver.h"

namespace engine {

CCNotificationObserver::CCNotificationObserver(CCObject* target, CallFuncOSelector selector,
                                               const char* name, CCObject* object)
    : m_pTarget(target), m_pfnSelector(selector), m_name(name ? name : ""), m_pObject(object) {}

}  // namespace engine
