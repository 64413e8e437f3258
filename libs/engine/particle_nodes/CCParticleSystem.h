#pragma once

// An emitter node: it gives birth to particles at a steady rate, moves them
// every frame in one of two emitter modes (gravity: velocity and
// accelerations; radius: a spiral around the emitter), fades their colour,
// size and spin over their life and drops them when it runs out. Drawing is
// left to subclasses (CCParticleSystemQuad).
//
// Units: points, seconds, degrees; colours have channels 0 to 1. Every
// variance is applied as value + variance x r with r uniform in -1..1, drawn
// from the C library's rand() in a fixed order, so a run after
// std::srand(seed) is reproducible. Main thread only.

#include "CCProtocols.h"
#include "base_nodes/CCNode.h"
#include "ccTypes.h"

namespace engine {

class CCTexture2D;

/// The emitter never stops by itself.
constexpr float kCCParticleDurationInfinity = -1.0f;
/// End size of a particle that keeps its start size.
constexpr float kCCParticleStartSizeEqualToEndSize = -1.0f;
/// End radius of a particle that keeps its start radius.
constexpr float kCCParticleStartRadiusEqualToEndRadius = -1.0f;
/// Most particles a system holds: squares are drawn with 16-bit vertex
/// indices, four vertices each. Larger counts are capped (logged).
constexpr unsigned int kCCParticleMaxTotalParticles = 16384;

/// Emitter modes.
enum {
    kCCParticleModeGravity = 0,
    kCCParticleModeRadius = 1,
};

/// How particles follow an emitter that moves.
enum tCCPositionType {
    /// They stay where they were born on screen.
    kCCPositionTypeFree = 0,
    /// They follow the emitter's position, not its parent's movement.
    kCCPositionTypeRelative = 1,
    /// They move with the emitter.
    kCCPositionTypeGrouped = 2,
};

/// One particle; zeroed when allocated.
struct sCCParticle {
    /// Relative to the emitter, points.
    CCPoint pos;
    /// The emitter's position at birth (world space for free, the node's
    /// position for relative, untouched for grouped).
    CCPoint startPos;
    ccColor4F color;
    /// Change per second.
    ccColor4F deltaColor;
    float size = 0.0f;
    float deltaSize = 0.0f;
    /// Degrees.
    float rotation = 0.0f;
    float deltaRotation = 0.0f;
    /// Seconds left.
    float timeToLive = 0.0f;
    /// Index in a shared batch; unused here.
    unsigned int atlasIndex = 0;
    // Gravity mode.
    /// Velocity, points per second.
    CCPoint dir;
    float radialAccel = 0.0f;
    float tangentialAccel = 0.0f;
    // Radius mode.
    /// Radians.
    float angle = 0.0f;
    /// Radians per second.
    float degreesPerSecond = 0.0f;
    float radius = 0.0f;
    float deltaRadius = 0.0f;
};

class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    CCParticleSystem() = default;
    /// Frees the particle array and releases the texture.
    ~CCParticleSystem() override;

    /// initWithTotalParticles(150).
    bool init() override;
    /// Room for n particles (zeroed; n capped at kCCParticleMaxTotalParticles),
    /// active, blend (GL_ONE, GL_ONE_MINUS_SRC_ALPHA), free position type,
    /// gravity mode, per-frame update at priority 1. False (logged) when the
    /// array cannot be allocated.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);

    /// Births one particle; false when total particles are alive already.
    bool addParticle();
    /// Inactive, elapsed := duration, emit counter 0; live particles run out.
    void stopSystem();
    /// Active, elapsed 0, every live particle dies at the next update.
    void resetSystem();
    /// update(0).
    virtual void updateWithNoTime();

    /// Emission, then ageing and moving the live particles, one quad each.
    void update(float dt) override;

    // Properties --------------------------------------------------------------

    /// Kept for a shared particle batch; no batch draws particles here.
    virtual unsigned int getAtlasIndex() const { return m_uAtlasIndex; }
    virtual void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }
    /// Live particles; always the first entries of the array.
    virtual unsigned int getParticleCount() const { return m_uParticleCount; }
    /// Seconds the emitter has been active (the duration once it stopped).
    float getElapsed() const { return m_fElapsed; }

    /// Seconds; kCCParticleDurationInfinity emits forever.
    virtual float getDuration() const { return m_fDuration; }
    virtual void setDuration(float duration) { m_fDuration = duration; }
    /// Where particles are born, relative to the node.
    virtual const CCPoint& getSourcePosition() const { return m_tSourcePosition; }
    virtual void setSourcePosition(const CCPoint& position) { m_tSourcePosition = position; }
    virtual const CCPoint& getPosVar() const { return m_tPosVar; }
    virtual void setPosVar(const CCPoint& variance) { m_tPosVar = variance; }
    /// Seconds.
    virtual float getLife() const { return m_fLife; }
    virtual void setLife(float life) { m_fLife = life; }
    virtual float getLifeVar() const { return m_fLifeVar; }
    virtual void setLifeVar(float variance) { m_fLifeVar = variance; }
    /// Degrees; 0 is the positive x axis, counter-clockwise.
    virtual float getAngle() const { return m_fAngle; }
    virtual void setAngle(float angle) { m_fAngle = angle; }
    virtual float getAngleVar() const { return m_fAngleVar; }
    virtual void setAngleVar(float variance) { m_fAngleVar = variance; }

    // Gravity mode.
    /// Points per second squared.
    virtual const CCPoint& getGravity() const { return m_tGravity; }
    virtual void setGravity(const CCPoint& gravity) { m_tGravity = gravity; }
    /// Points per second.
    virtual float getSpeed() const { return m_fSpeed; }
    virtual void setSpeed(float speed) { m_fSpeed = speed; }
    virtual float getSpeedVar() const { return m_fSpeedVar; }
    virtual void setSpeedVar(float variance) { m_fSpeedVar = variance; }
    virtual float getTangentialAccel() const { return m_fTangentialAccel; }
    virtual void setTangentialAccel(float accel) { m_fTangentialAccel = accel; }
    virtual float getTangentialAccelVar() const { return m_fTangentialAccelVar; }
    virtual void setTangentialAccelVar(float variance) { m_fTangentialAccelVar = variance; }
    virtual float getRadialAccel() const { return m_fRadialAccel; }
    virtual void setRadialAccel(float accel) { m_fRadialAccel = accel; }
    virtual float getRadialAccelVar() const { return m_fRadialAccelVar; }
    virtual void setRadialAccelVar(float variance) { m_fRadialAccelVar = variance; }
    /// Each particle's spin follows its direction of motion.
    virtual bool getRotationIsDir() const { return m_bRotationIsDir; }
    virtual void setRotationIsDir(bool value) { m_bRotationIsDir = value; }

    // Radius mode.
    /// Points.
    virtual float getStartRadius() const { return m_fStartRadius; }
    virtual void setStartRadius(float radius) { m_fStartRadius = radius; }
    virtual float getStartRadiusVar() const { return m_fStartRadiusVar; }
    virtual void setStartRadiusVar(float variance) { m_fStartRadiusVar = variance; }
    /// kCCParticleStartRadiusEqualToEndRadius keeps the start radius.
    virtual float getEndRadius() const { return m_fEndRadius; }
    virtual void setEndRadius(float radius) { m_fEndRadius = radius; }
    virtual float getEndRadiusVar() const { return m_fEndRadiusVar; }
    virtual void setEndRadiusVar(float variance) { m_fEndRadiusVar = variance; }
    /// Degrees per second.
    virtual float getRotatePerSecond() const { return m_fRotatePerSecond; }
    virtual void setRotatePerSecond(float degrees) { m_fRotatePerSecond = degrees; }
    virtual float getRotatePerSecondVar() const { return m_fRotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float variance) { m_fRotatePerSecondVar = variance; }

    virtual bool isActive() const { return m_bIsActive; }
    /// Blending is (GL_SRC_ALPHA, GL_ONE).
    virtual bool isBlendAdditive() const;
    /// true: (GL_SRC_ALPHA, GL_ONE). false: (GL_SRC_ALPHA,
    /// GL_ONE_MINUS_SRC_ALPHA) with a straight-alpha texture, else (GL_ONE,
    /// GL_ONE_MINUS_SRC_ALPHA).
    virtual void setBlendAdditive(bool additive);

    /// Points.
    virtual float getStartSize() const { return m_fStartSize; }
    virtual void setStartSize(float size) { m_fStartSize = size; }
    virtual float getStartSizeVar() const { return m_fStartSizeVar; }
    virtual void setStartSizeVar(float variance) { m_fStartSizeVar = variance; }
    /// kCCParticleStartSizeEqualToEndSize keeps the start size.
    virtual float getEndSize() const { return m_fEndSize; }
    virtual void setEndSize(float size) { m_fEndSize = size; }
    virtual float getEndSizeVar() const { return m_fEndSizeVar; }
    virtual void setEndSizeVar(float variance) { m_fEndSizeVar = variance; }
    virtual const ccColor4F& getStartColor() const { return m_tStartColor; }
    virtual void setStartColor(const ccColor4F& color) { m_tStartColor = color; }
    virtual const ccColor4F& getStartColorVar() const { return m_tStartColorVar; }
    virtual void setStartColorVar(const ccColor4F& variance) { m_tStartColorVar = variance; }
    virtual const ccColor4F& getEndColor() const { return m_tEndColor; }
    virtual void setEndColor(const ccColor4F& color) { m_tEndColor = color; }
    virtual const ccColor4F& getEndColorVar() const { return m_tEndColorVar; }
    virtual void setEndColorVar(const ccColor4F& variance) { m_tEndColorVar = variance; }
    /// Degrees.
    virtual float getStartSpin() const { return m_fStartSpin; }
    virtual void setStartSpin(float spin) { m_fStartSpin = spin; }
    virtual float getStartSpinVar() const { return m_fStartSpinVar; }
    virtual void setStartSpinVar(float variance) { m_fStartSpinVar = variance; }
    virtual float getEndSpin() const { return m_fEndSpin; }
    virtual void setEndSpin(float spin) { m_fEndSpin = spin; }
    virtual float getEndSpinVar() const { return m_fEndSpinVar; }
    virtual void setEndSpinVar(float variance) { m_fEndSpinVar = variance; }
    /// Particles per second; 0 emits nothing.
    virtual float getEmissionRate() const { return m_fEmissionRate; }
    virtual void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    /// Most particles alive at once, capped at kCCParticleMaxTotalParticles
    /// (logged). The base stores the number only; CCParticleSystemQuad grows
    /// its storage.
    virtual unsigned int getTotalParticles() const { return m_uTotalParticles; }
    virtual void setTotalParticles(unsigned int total) {
        m_uTotalParticles = cappedTotalParticles(total);
    }

    /// Not retained for the caller; may be null.
    CCTexture2D* getTexture() const override { return m_pTexture; }
    /// Retains the new texture, releases the old one, then updateBlendFunc();
    /// nothing for the texture already set.
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc getBlendFunc() const override { return m_tBlendFunc; }
    /// Stores a changed function and runs updateBlendFunc().
    void setBlendFunc(ccBlendFunc blendFunc) override;
    /// Colours are multiplied by their alpha when written into the quads.
    virtual bool getOpacityModifyRGB() const { return m_bOpacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool value) { m_bOpacityModifyRGB = value; }
    virtual tCCPositionType getPositionType() const { return m_ePositionType; }
    virtual void setPositionType(tCCPositionType type) { m_ePositionType = type; }
    /// The node leaves its parent when its last particle dies.
    virtual bool isAutoRemoveOnFinish() const { return m_bIsAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { m_bIsAutoRemoveOnFinish = value; }
    /// kCCParticleModeGravity or kCCParticleModeRadius.
    virtual int getEmitterMode() const { return m_nEmitterMode; }
    virtual void setEmitterMode(int mode) { m_nEmitterMode = mode; }

protected:
    /// Writes the quad of the particle at the current particle index;
    /// newPosition is where it is drawn, in the node's space. Nothing here.
    virtual void updateQuadWithParticle(sCCParticle* particle, const CCPoint& newPosition) {}
    /// After each update (uploads the quads); nothing here.
    virtual void postStep() {}
    /// With a texture: a (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) function keeps it
    /// and premultiplies colours for a premultiplied texture, and becomes
    /// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) for a straight one; any other
    /// function is kept without premultiplying.
    virtual void updateBlendFunc();
    /// Sets up one particle's life, position, colours, size, spin and motion.
    void initParticle(sCCParticle* particle);
    /// The count, or kCCParticleMaxTotalParticles (logged) when it is larger.
    static unsigned int cappedTotalParticles(unsigned int total);

    /// Owned (array new); m_uAllocatedParticles records.
    sCCParticle* m_pParticles = nullptr;
    unsigned int m_uAllocatedParticles = 0;
    unsigned int m_uTotalParticles = 0;
    unsigned int m_uParticleCount = 0;
    /// Index of the quad the running update writes next; after an update,
    /// the number of quads written.
    unsigned int m_uParticleIdx = 0;
    /// Retained; may be null.
    CCTexture2D* m_pTexture = nullptr;
    ccBlendFunc m_tBlendFunc{1, 771};
    bool m_bOpacityModifyRGB = false;

private:
    float m_fElapsed = 0.0f;
    CCPoint m_tGravity;
    float m_fSpeed = 0.0f;
    float m_fSpeedVar = 0.0f;
    float m_fTangentialAccel = 0.0f;
    float m_fTangentialAccelVar = 0.0f;
    float m_fRadialAccel = 0.0f;
    float m_fRadialAccelVar = 0.0f;
    bool m_bRotationIsDir = false;
    float m_fStartRadius = 0.0f;
    float m_fStartRadiusVar = 0.0f;
    float m_fEndRadius = 0.0f;
    float m_fEndRadiusVar = 0.0f;
    float m_fRotatePerSecond = 0.0f;
    float m_fRotatePerSecondVar = 0.0f;
    /// Seconds of emission not yet turned into particles.
    float m_fEmitCounter = 0.0f;
    bool m_bIsActive = true;
    float m_fDuration = 0.0f;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife = 0.0f;
    float m_fLifeVar = 0.0f;
    float m_fAngle = 0.0f;
    float m_fAngleVar = 0.0f;
    float m_fStartSize = 0.0f;
    float m_fStartSizeVar = 0.0f;
    float m_fEndSize = 0.0f;
    float m_fEndSizeVar = 0.0f;
    ccColor4F m_tStartColor;
    ccColor4F m_tStartColorVar;
    ccColor4F m_tEndColor;
    ccColor4F m_tEndColorVar;
    float m_fStartSpin = 0.0f;
    float m_fStartSpinVar = 0.0f;
    float m_fEndSpin = 0.0f;
    float m_fEndSpinVar = 0.0f;
    float m_fEmissionRate = 0.0f;
    tCCPositionType m_ePositionType = kCCPositionTypeFree;
    bool m_bIsAutoRemoveOnFinish = false;
    int m_nEmitterMode = kCCParticleModeGravity;
    unsigned int m_uAtlasIndex = 0;
};

}  // namespace engine
