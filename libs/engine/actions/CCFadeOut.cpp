/*
 * Lowers a node's opacity from full to nothing as time goes from 0 to 1. No start value is read,
 * so a half-transparent node jumps to full opacity first.
 */
#include "actions/CCFadeOut.h"

#include "actions/CCFadeIn.h"
#include "actions/detail/ActionCopy.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"

namespace engine {

CCFadeOut* CCFadeOut::create(float duration) {
    auto* action = new CCFadeOut();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void CCFadeOut::update(float time) {
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pTarget)) {
        // Time 0.25 gives 191.25, set as 191; time 1.1 gives -25.5, which wraps to 231.
        rgba->setOpacity(detail::wrapToByte(255.0f * (1.0f - time)));
    }
}

CCFiniteTimeAction* CCFadeOut::reverse() { return CCFadeIn::create(m_fDuration); }

CCObject* CCFadeOut::copyWithZone(CCZone* zone) {
    CCFadeOut* copy = detail::copyTarget<CCFadeOut>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    return copy;
}

}  // namespace engine
