/*
 * Binds a target, a member-function handler and one event bit, so that invoke() can later make the
 * call knowing only the sender.
 */
#include "GUI/CCControlExtension/CCInvocation.h"

namespace engine::extension {

CCInvocation* CCInvocation::create(CCObject* target, ControlSelector action, unsigned int controlEvent)
{
    auto* invocation = new CCInvocation(target, action, controlEvent);
    invocation->autorelease();
    return invocation;
}

void CCInvocation::invoke(CCObject* sender)
{
    if (m_pTarget && m_action) (m_pTarget->*m_action)(sender, m_uControlEvent);
}

}  // namespace engine::extension
