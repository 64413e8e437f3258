#pragma once

// A frame animation: a sequence of animation frames, each lasting its delay
// units times the animation's delay per unit (seconds), run loops times. The
// engine keeps "restore original frame" as data for whoever plays it.

#include "cocoa/CCObject.h"

namespace engine {

class CCArray;

class CCAnimation : public CCObject {
public:
    CCAnimation() = default;
    /// Releases the frames.
    ~CCAnimation() override;

    /// Autoreleased animation over the frames (CCAnimationFrame objects,
    /// shared, not copied); null when init fails.
    static CCAnimation* create(CCArray* animationFrames, float delayPerUnit, unsigned int loops = 1);

    /// Stores the delay and loops, takes a new array of the same frames and
    /// adds up their delay units. A null array gives no frames. True.
    virtual bool initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit,
                                         unsigned int loops);

    virtual float getTotalDelayUnits() const { return m_fTotalDelayUnits; }
    /// Seconds.
    virtual float getDelayPerUnit() const { return m_fDelayPerUnit; }
    virtual void setDelayPerUnit(float delayPerUnit) { m_fDelayPerUnit = delayPerUnit; }
    /// Total delay units times delay per unit, seconds.
    virtual float getDuration() const { return m_fTotalDelayUnits * m_fDelayPerUnit; }
    /// CCAnimationFrame objects; not retained for the caller; may be null.
    virtual CCArray* getFrames() const { return m_pFrames; }
    /// Retains the new array, releases the old one (total delay units unchanged).
    virtual void setFrames(CCArray* frames);
    virtual bool getRestoreOriginalFrame() const { return m_bRestoreOriginalFrame; }
    virtual void setRestoreOriginalFrame(bool restore) { m_bRestoreOriginalFrame = restore; }
    virtual unsigned int getLoops() const { return m_uLoops; }
    virtual void setLoops(unsigned int loops) { m_uLoops = loops; }

    /// A new animation (owned by the caller) sharing this one's frame
    /// objects, with the same delay, loops and restore flag.
    CCObject* copyWithZone(CCZone* zone) override;

private:
    float m_fTotalDelayUnits = 0.0f;
    float m_fDelayPerUnit = 0.0f;
    /// Retained.
    CCArray* m_pFrames = nullptr;
    bool m_bRestoreOriginalFrame = false;
    unsigned int m_uLoops = 0;
};

}  // namespace engine
