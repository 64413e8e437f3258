/*
 * Calls a member function on an object when the action is stepped: update() ignores its progress
 * and goes straight to execute(). The receiver is retained from initWithTarget() until it is
 * replaced or the action is destroyed, so it cannot vanish while the action waits.
 */
#include "actions/CCCallFunc.h"

#include "actions/detail/ActionCopy.h"

namespace engine {

CCCallFunc::~CCCallFunc() {
    if (m_pSelectorTarget) m_pSelectorTarget->release();
}

CCCallFunc* CCCallFunc::create(CCObject* target, CallFuncSelector selector) {
    auto* action = new CCCallFunc();
    action->initWithTarget(target);
    action->m_pCallFunc = selector;
    action->autorelease();
    return action;
}

bool CCCallFunc::initWithTarget(CCObject* target) {
    // Retain first: the new target may be the only holder of the old one.
    if (target) target->retain();
    if (m_pSelectorTarget) m_pSelectorTarget->release();
    m_pSelectorTarget = target;
    return true;
}

void CCCallFunc::execute() {
    CCObject* const receiver = m_pSelectorTarget;
    const CallFuncSelector callback = m_pCallFunc;
    // With no callback or no receiver the step does nothing, and the action still counts as done.
    if (callback && receiver) (receiver->*callback)();
}

void CCCallFunc::update(float /*time*/) { execute(); }

CCObject* CCCallFunc::copyWithZone(CCZone* zone) {
    CCCallFunc* copy = detail::copyTarget<CCCallFunc>(zone);
    detail::copyBase<CCActionInstant>(this, copy);
    // Takes a second reference, matching the release in the copy's own destructor.
    copy->initWithTarget(m_pSelectorTarget);
    copy->m_pCallFunc = m_pCallFunc;
    return copy;
}

}  // namespace engine
