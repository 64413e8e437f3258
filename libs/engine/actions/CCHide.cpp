/*
 * Hides the target node in one step. The time is ignored, so repeated steps give the same result,
 * and reverse() shows the node whatever its visibility was before.
 */
#include "actions/CCHide.h"

#include "actions/CCShow.h"
#include "actions/detail/ActionCopy.h"
#include "base_nodes/CCNode.h"

namespace engine {

CCHide* CCHide::create() {
    auto* action = new CCHide();
    action->autorelease();
    return action;
}

void CCHide::update(float /*time*/) {
    if (m_pTarget) m_pTarget->setVisible(false);
}

CCFiniteTimeAction* CCHide::reverse() { return CCShow::create(); }

CCObject* CCHide::copyWithZone(CCZone* zone) {
    CCHide* copy = detail::copyTarget<CCHide>(zone);
    detail::copyBase<CCActionInstant>(this, copy);
    return copy;
}

}  // namespace engine
