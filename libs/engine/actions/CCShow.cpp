/*
 * Makes the target node visible in one step. The time plays no part, so running it again changes
 * nothing, and reverse() hides the node even if it was visible before.
 */
#include "actions/CCShow.h"

#include "actions/CCHide.h"
#include "actions/detail/ActionCopy.h"
#include "base_nodes/CCNode.h"

namespace engine {

CCShow* CCShow::create() {
    auto* action = new CCShow();
    action->autorelease();
    return action;
}

void CCShow::update(float /*time*/) {
    if (m_pTarget) m_pTarget->setVisible(true);
}

CCFiniteTimeAction* CCShow::reverse() { return CCHide::create(); }

CCObject* CCShow::copyWithZone(CCZone* zone) {
    CCShow* copy = detail::copyTarget<CCShow>(zone);
    detail::copyBase<CCActionInstant>(this, copy);
    return copy;
}

}  // namespace engine
