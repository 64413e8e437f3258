/*
 * Ties a delegate's lifetime to a reference-counted handler, which retains it when initialised and
 * releases it when destroyed.
 */
#include "keypad_dispatcher/CCKeypadHandler.h"

#include "keypad_dispatcher/CCKeypadDelegate.h"
#include "platform/CCPlatformMacros.h"

namespace engine {

CCKeypadHandler::~CCKeypadHandler() {
    if (m_pDelegateObject) m_pDelegateObject->release();
}

CCKeypadHandler* CCKeypadHandler::handlerWithDelegate(CCKeypadDelegate* delegate) {
    auto* handler = new CCKeypadHandler();
    if (!handler->initWithDelegate(delegate)) {
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* delegate) {
    CCAssert(delegate != nullptr, "keypad delegate must not be null");
    // CCKeypadDelegate does not derive from CCObject, so the other base is reached by a runtime
    // cast.
    CCObject* object = dynamic_cast<CCObject*>(delegate);
    CCAssert(object != nullptr, "a keypad delegate must also be a CCObject");
    if (!object) return false;
    // Retained before the old one is released, so initialising again with the same delegate cannot
    // destroy it in between.
    object->retain();
    if (m_pDelegateObject) m_pDelegateObject->release();
    m_pDelegate = delegate;
    m_pDelegateObject = object;
    return true;
}

}  // namespace engine
