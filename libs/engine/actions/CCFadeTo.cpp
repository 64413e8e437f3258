/*
 * Fades a node from the opacity it has at the start to a fixed end value. startWithTarget() must
 * run before update(), which interpolates between the two stored values.
 */
#include "actions/CCFadeTo.h"

#include "actions/detail/ActionCopy.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"

namespace engine {

CCFadeTo* CCFadeTo::create(float duration, unsigned char opacity) {
    auto* action = new CCFadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool CCFadeTo::initWithDuration(float duration, unsigned char opacity) {
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

void CCFadeTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    auto* rgba = dynamic_cast<CCRGBAProtocol*>(target);
    // The 0 is only a filler: update() makes the same cast and sets nothing on such a node.
    m_fromOpacity = rgba ? rgba->getOpacity() : 0;
}

void CCFadeTo::update(float time) {
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pTarget)) {
        const float from = m_fromOpacity;
        // From 200 to 100, time 0.25 gives 175.
        rgba->setOpacity(detail::wrapToByte(from + (m_toOpacity - from) * time));
    }
}

CCObject* CCFadeTo::copyWithZone(CCZone* zone) {
    CCFadeTo* copy = detail::copyTarget<CCFadeTo>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    // Passes on the end opacity; the copy reads its own start value when started.
    copy->initWithDuration(m_fDuration, m_toOpacity);
    return copy;
}

}  // namespace engine
