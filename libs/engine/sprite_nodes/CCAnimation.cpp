/*
 * Builds an animation around its own array of shared frame objects and sums their delay units,
 * from which the duration follows: frames of 1, 2 and 1 units at 0.1 seconds per unit last 0.4
 * seconds.
 */
#include "sprite_nodes/CCAnimation.h"

#include "cocoa/CCArray.h"
#include "sprite_nodes/CCAnimationFrame.h"

namespace engine {

CCAnimation::~CCAnimation() {
    if (m_pFrames) {
        m_pFrames->release();
    }
}

CCAnimation* CCAnimation::create(CCArray* animationFrames, float delayPerUnit, unsigned int loops) {
    auto* animation = new CCAnimation;
    if (animation->initWithAnimationFrames(animationFrames, delayPerUnit, loops)) {
        animation->autorelease();
        return animation;
    }
    animation->release();
    return nullptr;
}

bool CCAnimation::initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit,
                                          unsigned int loops) {
    m_fDelayPerUnit = delayPerUnit;
    m_uLoops = loops;
    // A new array of the same frame objects (not copies of them).
    CCArray* frames = CCArray::createWithCapacity(animationFrames ? animationFrames->count() : 0);
    if (animationFrames) {
        frames->addObjectsFromArray(animationFrames);
    }
    setFrames(frames);
    for (CCObject* object : *frames) {
        // An object of another type stays in the array but adds no delay.
        if (auto* frame = dynamic_cast<CCAnimationFrame*>(object)) {
            m_fTotalDelayUnits += frame->getDelayUnits();
        }
    }
    return true;
}

void CCAnimation::setFrames(CCArray* frames) {
    // Retaining before releasing keeps the array alive when the one already held is passed in
    // again.
    if (frames) {
        frames->retain();
    }
    if (m_pFrames) {
        m_pFrames->release();
    }
    m_pFrames = frames;
}

CCObject* CCAnimation::copyWithZone(CCZone*) {
    auto* copy = new CCAnimation;
    // Init gives the copy an array of its own, so adding or removing frames in one animation
    // leaves the other's list alone.
    copy->initWithAnimationFrames(m_pFrames, m_fDelayPerUnit, m_uLoops);
    copy->setRestoreOriginalFrame(m_bRestoreOriginalFrame);
    return copy;
}

}  // namespace engine
