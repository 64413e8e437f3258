/*
 * Manages the two keyframe channels a timeline shares ownership of: each setter takes a reference
 * and the destructor drops those still held.
 */
#include "CCBReader/CCBSequence.h"

#include "CCBReader/CCBSequenceProperty.h"

namespace engine::extension {

CCBSequence::~CCBSequence() {
    if (m_pCallbackChannel) m_pCallbackChannel->release();
    if (m_pSoundChannel) m_pSoundChannel->release();
}

CCBSequence* CCBSequence::create() {
    auto* sequence = new CCBSequence();
    sequence->autorelease();
    return sequence;
}

void CCBSequence::setCallbackChannel(CCBSequenceProperty* channel) {
    // Retaining before releasing lets the current channel be set again without its count reaching
    // zero in between.
    if (channel) channel->retain();
    if (m_pCallbackChannel) m_pCallbackChannel->release();
    m_pCallbackChannel = channel;
}

void CCBSequence::setSoundChannel(CCBSequenceProperty* channel) {
    if (channel) channel->retain();
    if (m_pSoundChannel) m_pSoundChannel->release();
    m_pSoundChannel = channel;
}

}  // namespace engine::extension
