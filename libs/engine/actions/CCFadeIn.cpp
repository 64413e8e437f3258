/*
 * Raises a node's opacity from nothing to full as time goes from 0 to 1. The value depends on time
 * alone, so the opacity the node had before is overwritten.
 */
#include "actions/CCFadeIn.h"

#include "actions/CCFadeOut.h"
#include "actions/detail/ActionCopy.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"

namespace engine {

CCFadeIn* CCFadeIn::create(float duration) {
    auto* action = new CCFadeIn();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

void CCFadeIn::update(float time) {
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pTarget)) {
        // Time 0.5 gives 127.5, set as 127; time 1.1 gives 280.5, which wraps to 24.
        rgba->setOpacity(detail::wrapToByte(255.0f * time));
    }
}

CCFiniteTimeAction* CCFadeIn::reverse() { return CCFadeOut::create(m_fDuration); }

CCObject* CCFadeIn::copyWithZone(CCZone* zone) {
    CCFadeIn* copy = detail::copyTarget<CCFadeIn>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    return copy;
}

}  // namespace engine
