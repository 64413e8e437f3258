/*
 * Ties the lifetime of a touch delegate to its registration: a handler retains the delegate while
 * it exists and releases it when destroyed. The factories return autoreleased handlers, so whoever
 * wants to keep one must retain it. The targeted kind also owns the set of touches its delegate
 * has claimed, which the dispatcher fills and empties.
 */
#include "touch_dispatcher/CCTouchHandler.h"

#include "cocoa/CCSet.h"
#include "platform/CCPlatformMacros.h"
#include "touch_dispatcher/CCTouchDelegateProtocol.h"

namespace engine {

CCTouchHandler::~CCTouchHandler() {
    if (m_pDelegateObject) m_pDelegateObject->release();
}

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority) {
    CCAssert(delegate != nullptr, "touch delegate must not be null");
    // The delegate interface has no reference count of its own, so the cast finds the CCObject
    // part of the same object. A null delegate also casts to null and fails below.
    CCObject* object = dynamic_cast<CCObject*>(delegate);
    CCAssert(object != nullptr, "a touch delegate must also be a CCObject");
    if (!object) return false;
    // Retaining before releasing keeps the delegate alive when a handler is initialised again with
    // the same one.
    object->retain();
    if (m_pDelegateObject) m_pDelegateObject->release();
    m_pDelegate = delegate;
    m_pDelegateObject = object;
    m_nPriority = priority;
    m_nEnabledSelectors = 0;
    return true;
}

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCTouchDelegate* delegate,
                                                                    int priority) {
    auto* handler = new CCStandardTouchHandler();
    if (!handler->initWithDelegate(delegate, priority)) {
        // This drops the sole reference, which destroys the half-made handler.
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

CCTargetedTouchHandler::~CCTargetedTouchHandler() {
    if (m_pClaimedTouches) m_pClaimedTouches->release();
}

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(CCTouchDelegate* delegate,
                                                                    int priority,
                                                                    bool swallowsTouches) {
    auto* handler = new CCTargetedTouchHandler();
    if (!handler->initWithDelegate(delegate, priority, swallowsTouches)) {
        handler->release();
        return nullptr;
    }
    handler->autorelease();
    return handler;
}

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority,
                                              bool swallowsTouches) {
    if (!CCTouchHandler::initWithDelegate(delegate, priority)) return false;
    // The base goes first, so a refused delegate leaves no set behind. A repeated initialisation
    // keeps the existing set and its claims.
    if (!m_pClaimedTouches) m_pClaimedTouches = new CCSet();
    m_bSwallowsTouches = swallowsTouches;
    return true;
}

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int priority) {
    return initWithDelegate(delegate, priority, false);
}

}  // namespace engine
