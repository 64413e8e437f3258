/*
 * Binds an action to its node and unbinds it, and copies the tag alone, not the targets, into a
 * new or subclass-made object.
 */
#include "actions/CCAction.h"

#include "cocoa/CCZone.h"

namespace engine {

CCAction* CCAction::create() {
    CCAction* action = new CCAction();
    action->autorelease();
    return action;
}

CCObject* CCAction::copyWithZone(CCZone* zone) {
    CCAction* copy = nullptr;
    if (zone && zone->m_pCopyObject) {
        copy = static_cast<CCAction*>(zone->m_pCopyObject);
    } else {
        copy = new CCAction();
    }
    copy->m_nTag = m_nTag;
    return copy;
}

void CCAction::startWithTarget(CCNode* target) {
    m_pOriginalTarget = target;
    m_pTarget = target;
}

// Leaves m_pOriginalTarget set, since the manager files the action under it.
void CCAction::stop() { m_pTarget = nullptr; }

}  // namespace engine
