#pragma once
// The timeline player's own actions: rotations that read their start angle
// from the node, the sprite-frame step, the sound-effect step and the
// "instant" ease that jumps to a segment's end value at its start.

#include <string>

#include "actions/CCActionEase.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"

namespace engine {
class CCSpriteFrame;
}

namespace engine::extension {

/// Turns the target from its angle at start to a destination angle, in
/// degrees, with no wrapping (350 to 10 turns back through 340 degrees).
/// Which angle it reads and sets is the subclass's.
class CCBRotateBase : public engine::CCActionInterval {
public:
    /// Interval start, then the start angle is read from the target.
    void startWithTarget(engine::CCNode* target) override;
    void update(float time) override;
    /// duration in seconds, angle in degrees. True.
    bool initWithDuration(float duration, float angle);

protected:
    virtual float readAngle(engine::CCNode* target) const = 0;
    virtual void writeAngle(engine::CCNode* target, float angle) const = 0;
    /// Copies duration and destination into `copy`.
    void copyInto(CCBRotateBase* copy);

    float m_fDstAngle = 0.0f;
    float m_fStartAngle = 0.0f;
    float m_fDiffAngle = 0.0f;
};

/// Both rotations (setRotation), starting from getRotation.
class CCBRotateTo : public CCBRotateBase {
public:
    /// Autoreleased; duration in seconds, angle in degrees.
    static CCBRotateTo* create(float duration, float angle);
    engine::CCObject* copyWithZone(engine::CCZone* zone) override;

protected:
    float readAngle(engine::CCNode* target) const override;
    void writeAngle(engine::CCNode* target, float angle) const override;
};

/// The x rotation.
class CCBRotateXTo : public CCBRotateBase {
public:
    static CCBRotateXTo* create(float duration, float angle);
    engine::CCObject* copyWithZone(engine::CCZone* zone) override;

protected:
    float readAngle(engine::CCNode* target) const override;
    void writeAngle(engine::CCNode* target, float angle) const override;
};

/// The y rotation.
class CCBRotateYTo : public CCBRotateBase {
public:
    static CCBRotateYTo* create(float duration, float angle);
    engine::CCObject* copyWithZone(engine::CCZone* zone) override;

protected:
    float readAngle(engine::CCNode* target) const override;
    void writeAngle(engine::CCNode* target, float angle) const override;
};

/// Shows a sprite frame on a CCSprite target (other targets are left alone).
class CCBSetSpriteFrame : public engine::CCActionInstant {
public:
    ~CCBSetSpriteFrame() override;
    /// Autoreleased; the frame is retained.
    static CCBSetSpriteFrame* create(engine::CCSpriteFrame* frame);
    void update(float time) override;
    /// Shares the frame.
    engine::CCObject* copyWithZone(engine::CCZone* zone) override;

private:
    engine::CCSpriteFrame* m_pSpriteFrame = nullptr;
};

/// Plays a sound effect once, not looped. Pitch, pan and gain are carried
/// but not applied.
class CCBSoundEffect : public engine::CCActionInstant {
public:
    /// Autoreleased.
    static CCBSoundEffect* actionWithSoundFile(const std::string& file, float pitch, float pan, float gain);
    void update(float time) override;
    engine::CCObject* copyWithZone(engine::CCZone* zone) override;

    const std::string& getSoundFile() const { return m_soundFile; }
    float getPitch() const { return m_fPitch; }
    float getPan() const { return m_fPan; }
    float getGain() const { return m_fGain; }

    /// Plays one effect file once; `user` is what was given with it.
    using EffectPlayer = void (*)(const char* file, void* user);
    /// Routes effects to `player` instead of the audio facade (tests record
    /// them this way); null restores the facade.
    static void setEffectPlayer(EffectPlayer player, void* user);

private:
    std::string m_soundFile;
    float m_fPitch = 1.0f;
    float m_fPan = 0.0f;
    float m_fGain = 1.0f;
};

/// Hands the inner action progress 1 for every t of 0 or more (0 only for a
/// negative t): the value jumps to the segment's end at its start.
class CCBEaseInstant : public engine::CCActionEase {
public:
    /// Autoreleased; null for a null inner action.
    static CCBEaseInstant* create(engine::CCActionInterval* action);
    void update(float time) override;
    engine::CCObject* copyWithZone(engine::CCZone* zone) override;
};

}  // namespace engine::extension
