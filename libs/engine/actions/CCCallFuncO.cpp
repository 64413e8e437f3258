/*
 * Runs a member-function callback with an object chosen when the action is built. The base holds
 * the receiver and this class holds the callback and a reference to the object, which setObject()
 * swaps and the destructor gives up.
 */
#include "actions/CCCallFuncO.h"

#include "actions/detail/ActionCopy.h"

namespace engine {

CCCallFuncO::~CCCallFuncO() {
    if (m_pObject) m_pObject->release();
}

CCCallFuncO* CCCallFuncO::create(CCObject* target, CallFuncOSelector selector,
                                 CCObject* object) {
    auto* action = new CCCallFuncO();
    action->initWithTarget(target, selector, object);
    action->autorelease();
    return action;
}

bool CCCallFuncO::initWithTarget(CCObject* target, CallFuncOSelector selector,
                                 CCObject* object) {
    CCCallFunc::initWithTarget(target);
    m_pCallFuncO = selector;
    setObject(object);
    return true;
}

void CCCallFuncO::setObject(CCObject* object) {
    // Retaining first keeps the object alive when it is set to itself and this is its last
    // reference.
    if (object) object->retain();
    if (m_pObject) m_pObject->release();
    m_pObject = object;
}

void CCCallFuncO::execute() {
    CCObject* const receiver = m_pSelectorTarget;
    CCObject* const object = m_pObject;
    const CallFuncOSelector callback = m_pCallFuncO;
    if (callback && receiver) (receiver->*callback)(object);
}

CCObject* CCCallFuncO::copyWithZone(CCZone* zone) {
    CCCallFuncO* copy = detail::copyTarget<CCCallFuncO>(zone);
    detail::copyBase<CCCallFunc>(this, copy);
    copy->m_pCallFuncO = m_pCallFuncO;
    // Using setObject() gives the copy its own reference for its destructor to release.
    copy->setObject(m_pObject);
    return copy;
}

}  // namespace engine
