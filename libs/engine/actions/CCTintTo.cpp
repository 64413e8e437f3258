/*
 * Fades a target's colour in a straight line from the one sampled at start to a fixed end colour,
 * working out every update from that sample and not from the last result.
 */
#include "actions/CCTintTo.h"

#include "actions/detail/ActionCopy.h"
#include "base_nodes/CCNode.h"
#include "base_nodes/CCRGBAProtocol.h"

namespace engine {

namespace {

unsigned char blend(unsigned char from, unsigned char to, float time) {
    // The difference may be negative: from 200 to 100 at 0.25 gives 175. Progress past 1 can leave
    // the byte range: from 0 to 200 at 1.5 gives 300, which wraps to 44.
    const float start = from;
    return detail::wrapToByte(start + (to - start) * time);
}

}  // namespace

CCTintTo* CCTintTo::create(float duration, unsigned char red, unsigned char green,
                           unsigned char blue) {
    auto* action = new CCTintTo();
    action->initWithDuration(duration, red, green, blue);
    action->autorelease();
    return action;
}

bool CCTintTo::initWithDuration(float duration, unsigned char red, unsigned char green,
                                unsigned char blue) {
    CCActionInterval::initWithDuration(duration);
    m_to = ccColor3B{red, green, blue};
    return true;
}

void CCTintTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(target)) m_from = rgba->getColor();
}

void CCTintTo::update(float time) {
    if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(m_pTarget)) {
        rgba->setColor(ccColor3B{blend(m_from.r, m_to.r, time), blend(m_from.g, m_to.g, time),
                                 blend(m_from.b, m_to.b, time)});
    }
}

CCObject* CCTintTo::copyWithZone(CCZone* zone) {
    CCTintTo* copy = detail::copyTarget<CCTintTo>(zone);
    detail::copyBase<CCActionInterval>(this, copy);
    // Sets the end colour, which the base copy does not know. The start colour is left out because
    // startWithTarget samples it anew.
    copy->initWithDuration(m_fDuration, m_to.r, m_to.g, m_to.b);
    return copy;
}

}  // namespace engine
