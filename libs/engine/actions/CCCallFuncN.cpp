/*
 * Runs a member-function callback that receives the node the action is running on. The CCCallFunc
 * base keeps and retains the receiver while the typed callback lives here, so execute() and
 * copyWithZone() both have to bring the two halves together.
 */
#include "actions/CCCallFuncN.h"

#include "actions/detail/ActionCopy.h"

namespace engine {

CCCallFuncN* CCCallFuncN::create(CCObject* target, CallFuncNSelector selector) {
    auto* action = new CCCallFuncN();
    action->initWithTarget(target, selector);
    action->autorelease();
    return action;
}

bool CCCallFuncN::initWithTarget(CCObject* target, CallFuncNSelector selector) {
    CCCallFunc::initWithTarget(target);
    m_pCallFuncN = selector;
    return true;
}

void CCCallFuncN::execute() {
    // Fields read into locals first: GCC's vptr sanitizer misreads member
    // loads inside a member-pointer call expression.
    CCObject* const receiver = m_pSelectorTarget;
    CCNode* const node = m_pTarget;
    const CallFuncNSelector callback = m_pCallFuncN;
    if (callback && receiver) (receiver->*callback)(node);
}

CCObject* CCCallFuncN::copyWithZone(CCZone* zone) {
    CCCallFuncN* copy = detail::copyTarget<CCCallFuncN>(zone);
    detail::copyBase<CCCallFunc>(this, copy);
    // The base copy cannot reach this field; without this line the copy would run and call
    // nothing.
    copy->m_pCallFuncN = m_pCallFuncN;
    return copy;
}

}  // namespace engine
