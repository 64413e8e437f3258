/*
 * Implements the timeline actions that animation playback puts together: rotations, a sprite-frame
 * switch, a sound trigger and an ease that jumps to the end value. The three rotations share one
 * interpolation in their base and differ in which angle they read and write. Copying follows one
 * pattern throughout: pick the object to fill, let the engine's base class fill its part through a
 * zone that names this object, then copy the own fields. Sounds go through one replaceable
 * function pointer shared by all sound actions.
 */
#include "CCBReader/CCBActions.h"

#include "SimpleAudioEngine.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCZone.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"

namespace engine::extension {

namespace {

/// The copy under construction: the zone's, or a new T owned by the caller.
template <typename T>
T* copyTarget(engine::CCZone* zone) {
    // A zone that already carries an object comes from a subclass copying itself, so that object
    // has to be a T; the cast does not check it.
    if (zone && zone->m_pCopyObject) return static_cast<T*>(zone->m_pCopyObject);
    return new T();
}

template <typename T>
T* makeRotation(float duration, float angle) {
    auto* action = new T();
    action->initWithDuration(duration, angle);
    action->autorelease();
    return action;
}

void playThroughFacade(const char* file, void*) { audio::SimpleAudioEngine::sharedEngine()->playEffect(file, false); }

// Never null, since setEffectPlayer puts the facade back for a null player; the sound action
// therefore calls it unchecked.
CCBSoundEffect::EffectPlayer s_effectPlayer = playThroughFacade;
void* s_effectPlayerUser = nullptr;

}  // namespace

// Rotations ---------------------------------------------------------------------

bool CCBRotateBase::initWithDuration(float duration, float angle) {
    // The qualified name reaches the base version, which the two-argument overload here hides.
    engine::CCActionInterval::initWithDuration(duration);
    m_fDstAngle = angle;
    return true;
}

void CCBRotateBase::startWithTarget(engine::CCNode* target) {
    engine::CCActionInterval::startWithTarget(target);
    // The angle is read at start and not at creation, so in a chain of rotations each continues
    // from where the node then stands.
    m_fStartAngle = readAngle(target);
    m_fDiffAngle = m_fDstAngle - m_fStartAngle;
}

void CCBRotateBase::update(float time) {
    // From 30 to 90 degrees the difference is 60, so time 0.5 writes 60. An ease that passes 1
    // overshoots: time 1.1 writes 96.
    if (m_pTarget) writeAngle(m_pTarget, m_fStartAngle + m_fDiffAngle * time);
}

void CCBRotateBase::copyInto(CCBRotateBase* copy) {
    // The zone names the existing copy, so the base class fills it instead of making another
    // object. The start and difference angles are left out because startWithTarget sets them anew.
    engine::CCZone zone(copy);
    engine::CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_fDstAngle);
}

CCBRotateTo* CCBRotateTo::create(float duration, float angle) { return makeRotation<CCBRotateTo>(duration, angle); }

engine::CCObject* CCBRotateTo::copyWithZone(engine::CCZone* zone) {
    CCBRotateTo* copy = copyTarget<CCBRotateTo>(zone);
    copyInto(copy);
    return copy;
}

float CCBRotateTo::readAngle(engine::CCNode* target) const { return target->getRotation(); }
void CCBRotateTo::writeAngle(engine::CCNode* target, float angle) const { target->setRotation(angle); }

CCBRotateXTo* CCBRotateXTo::create(float duration, float angle) {
    return makeRotation<CCBRotateXTo>(duration, angle);
}

engine::CCObject* CCBRotateXTo::copyWithZone(engine::CCZone* zone) {
    CCBRotateXTo* copy = copyTarget<CCBRotateXTo>(zone);
    copyInto(copy);
    return copy;
}

float CCBRotateXTo::readAngle(engine::CCNode* target) const { return target->getRotationX(); }
void CCBRotateXTo::writeAngle(engine::CCNode* target, float angle) const { target->setRotationX(angle); }

CCBRotateYTo* CCBRotateYTo::create(float duration, float angle) {
    return makeRotation<CCBRotateYTo>(duration, angle);
}

engine::CCObject* CCBRotateYTo::copyWithZone(engine::CCZone* zone) {
    CCBRotateYTo* copy = copyTarget<CCBRotateYTo>(zone);
    copyInto(copy);
    return copy;
}

float CCBRotateYTo::readAngle(engine::CCNode* target) const { return target->getRotationY(); }
void CCBRotateYTo::writeAngle(engine::CCNode* target, float angle) const { target->setRotationY(angle); }

// Sprite frame --------------------------------------------------------------------

CCBSetSpriteFrame::~CCBSetSpriteFrame() {
    if (m_pSpriteFrame) m_pSpriteFrame->release();
}

CCBSetSpriteFrame* CCBSetSpriteFrame::create(engine::CCSpriteFrame* frame) {
    auto* action = new CCBSetSpriteFrame();
    if (frame) frame->retain();
    action->m_pSpriteFrame = frame;
    action->autorelease();
    return action;
}

void CCBSetSpriteFrame::update(float) {
    if (auto* sprite = dynamic_cast<engine::CCSprite*>(m_pTarget)) sprite->setDisplayFrame(m_pSpriteFrame);
}

engine::CCObject* CCBSetSpriteFrame::copyWithZone(engine::CCZone* zone) {
    CCBSetSpriteFrame* copy = copyTarget<CCBSetSpriteFrame>(zone);
    engine::CCZone base(copy);
    engine::CCActionInstant::copyWithZone(&base);
    // Retain comes before release in case the copy already holds this same frame.
    if (m_pSpriteFrame) m_pSpriteFrame->retain();
    if (copy->m_pSpriteFrame) copy->m_pSpriteFrame->release();
    copy->m_pSpriteFrame = m_pSpriteFrame;
    return copy;
}

// Sound effect --------------------------------------------------------------------

CCBSoundEffect* CCBSoundEffect::actionWithSoundFile(const std::string& file, float pitch, float pan, float gain) {
    auto* action = new CCBSoundEffect();
    action->m_soundFile = file;
    action->m_fPitch = pitch;
    action->m_fPan = pan;
    action->m_fGain = gain;
    action->autorelease();
    return action;
}

// The player is looked up when the sound is due, so a change of player also affects actions
// created earlier.
void CCBSoundEffect::update(float) { s_effectPlayer(m_soundFile.c_str(), s_effectPlayerUser); }

engine::CCObject* CCBSoundEffect::copyWithZone(engine::CCZone* zone) {
    CCBSoundEffect* copy = copyTarget<CCBSoundEffect>(zone);
    engine::CCZone base(copy);
    engine::CCActionInstant::copyWithZone(&base);
    copy->m_soundFile = m_soundFile;
    copy->m_fPitch = m_fPitch;
    copy->m_fPan = m_fPan;
    copy->m_fGain = m_fGain;
    return copy;
}

void CCBSoundEffect::setEffectPlayer(EffectPlayer player, void* user) {
    s_effectPlayer = player ? player : playThroughFacade;
    // The user pointer belongs to the given player and is dropped together with it.
    s_effectPlayerUser = player ? user : nullptr;
}

// Instant ease --------------------------------------------------------------------

CCBEaseInstant* CCBEaseInstant::create(engine::CCActionInterval* action) {
    if (!action) return nullptr;
    auto* ease = new CCBEaseInstant();
    ease->initWithAction(action);
    ease->autorelease();
    return ease;
}

// An inner rotation from 30 to 90 degrees thus shows 90 from its first update on.
void CCBEaseInstant::update(float time) { m_pInner->update(time < 0.0f ? 0.0f : 1.0f); }

engine::CCObject* CCBEaseInstant::copyWithZone(engine::CCZone* zone) {
    CCBEaseInstant* copy = copyTarget<CCBEaseInstant>(zone);
    engine::CCZone base(copy);
    engine::CCActionInterval::copyWithZone(&base);
    // The inner action holds running state such as start values, so the copy needs one of its own.
    // copy() hands over a reference, which is given back once the new ease has taken the action.
    auto* inner = static_cast<engine::CCActionInterval*>(m_pInner->copy());
    copy->initWithAction(inner);
    inner->release();
    return copy;
}

}  // namespace engine::extension
