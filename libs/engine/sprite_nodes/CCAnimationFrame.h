#pragma once

// One step of a frame animation: a sprite frame shown for a number of the
// animation's delay units, with optional data attached (the file format's
// "notification" dictionary).

#include "cocoa/CCObject.h"

namespace engine {

class CCDictionary;
class CCSpriteFrame;

class CCAnimationFrame : public CCObject {
public:
    CCAnimationFrame() = default;
    /// Releases the sprite frame and the user info.
    ~CCAnimationFrame() override;

    /// Sets the three fields through their setters; true. Either pointer may be null.
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits,
                                     CCDictionary* userInfo);

    /// Not retained for the caller.
    virtual CCSpriteFrame* getSpriteFrame() const { return m_pSpriteFrame; }
    /// Retains the new frame, releases the old one; nothing when unchanged.
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);
    virtual float getDelayUnits() const { return m_fDelayUnits; }
    virtual void setDelayUnits(float delayUnits) { m_fDelayUnits = delayUnits; }
    /// Not retained for the caller; may be null.
    virtual CCDictionary* getUserInfo() const { return m_pUserInfo; }
    /// Retains the new dictionary, releases the old one; nothing when unchanged.
    virtual void setUserInfo(CCDictionary* userInfo);

    /// A new frame (owned by the caller) with copies of the sprite frame and
    /// the user info and the same delay units.
    CCObject* copyWithZone(CCZone* zone) override;

private:
    /// Retained.
    CCSpriteFrame* m_pSpriteFrame = nullptr;
    float m_fDelayUnits = 0.0f;
    /// Retained; may be null.
    CCDictionary* m_pUserInfo = nullptr;
};

}  // namespace engine
