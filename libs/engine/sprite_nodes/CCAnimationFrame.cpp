/*
 * Holds one animation step and manages the references to its sprite frame and user info.
 * Initialisation goes through the setters, which retain the incoming object and release the one
 * they replace, and the destructor releases whatever is still held.
 */
#include "sprite_nodes/CCAnimationFrame.h"

#include "cocoa/CCDictionary.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace engine {

CCAnimationFrame::~CCAnimationFrame() {
    if (m_pSpriteFrame) {
        m_pSpriteFrame->release();
    }
    if (m_pUserInfo) {
        m_pUserInfo->release();
    }
}

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits,
                                           CCDictionary* userInfo) {
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(userInfo);
    return true;
}

void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* spriteFrame) {
    if (spriteFrame == m_pSpriteFrame) {
        return;
    }
    // The new frame is retained before the old one is released, in case releasing the old one
    // would drop the last reference to the new one.
    if (spriteFrame) {
        spriteFrame->retain();
    }
    if (m_pSpriteFrame) {
        m_pSpriteFrame->release();
    }
    m_pSpriteFrame = spriteFrame;
}

void CCAnimationFrame::setUserInfo(CCDictionary* userInfo) {
    if (userInfo == m_pUserInfo) {
        return;
    }
    if (userInfo) {
        userInfo->retain();
    }
    if (m_pUserInfo) {
        m_pUserInfo->release();
    }
    m_pUserInfo = userInfo;
}

CCObject* CCAnimationFrame::copyWithZone(CCZone*) {
    auto* copy = new CCAnimationFrame;
    auto* frame = m_pSpriteFrame ? static_cast<CCSpriteFrame*>(m_pSpriteFrame->copy()) : nullptr;
    auto* info = m_pUserInfo ? static_cast<CCDictionary*>(m_pUserInfo->copy()) : nullptr;
    copy->initWithSpriteFrame(frame, m_fDelayUnits, info);
    // The setters in copyWithZone's new object took their own references, so those that came with
    // the two copies are released here; otherwise both would leak.
    if (frame) {
        frame->release();
    }
    if (info) {
        info->release();
    }
    return copy;
}

}  // namespace engine
