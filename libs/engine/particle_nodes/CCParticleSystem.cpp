/*
 * Emits particles from an emitter's settings and moves them step by step. update() first creates
 * the particles that are due through addParticle() and initParticle(), then ages and moves each
 * live one, passes it to updateQuadWithParticle() and finishes with postStep(). Live particles
 * fill the front of one array, from index 0 to m_uParticleCount - 1, and every step relies on
 * that. Changes over a lifetime are fixed at birth as rates per second, so a step only adds rate
 * times dt.
 */
#include "particle_nodes/CCParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "cocoa/CCPointExtension.h"
#include "platform/CCCommon.h"
#include "textures/CCTexture2D.h"

namespace engine {

namespace {

constexpr float kEmitDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr unsigned int kGLOne = 1;                  // GL_ONE
constexpr unsigned int kGLSrcAlpha = 770;           // GL_SRC_ALPHA
constexpr unsigned int kGLOneMinusSrcAlpha = 771;   // GL_ONE_MINUS_SRC_ALPHA
/// Particle systems step after the action manager and the default updates.
constexpr int kParticleUpdatePriority = 1;

/// Uniform in -1..1 from the C library's generator (seeded with std::srand).
float randomMinus1To1() {
    return 2.0f * (static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX)) - 1.0f;
}

float clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

/// Change per second that takes `from` to `to` in `seconds`; 0 for a particle
/// without life, which dies at its first update before any change applies.
float perSecond(float from, float to, float seconds) {
    // From 0.2 to 1.0 in 4 seconds gives 0.2 per second.
    return seconds > 0.0f ? (to - from) / seconds : 0.0f;
}

bool sameBlend(ccBlendFunc a, ccBlendFunc b) { return a.src == b.src && a.dst == b.dst; }

}  // namespace

CCParticleSystem::~CCParticleSystem() {
    delete[] m_pParticles;
    if (m_pTexture) m_pTexture->release();
}

bool CCParticleSystem::init() { return initWithTotalParticles(150); }

unsigned int CCParticleSystem::cappedTotalParticles(unsigned int total) {
    if (total <= kCCParticleMaxTotalParticles) return total;
    CCLog("CCParticleSystem: %u particles capped at %u", total, kCCParticleMaxTotalParticles);
    return kCCParticleMaxTotalParticles;
}

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    numberOfParticles = cappedTotalParticles(numberOfParticles);
    // The new array is allocated before the old one is deleted, so a failed call leaves the
    // existing particles and settings as they were.
    auto* particles = new (std::nothrow) sCCParticle[numberOfParticles]();
    if (!particles) {
        CCLog("CCParticleSystem: no memory for %u particles", numberOfParticles);
        return false;
    }
    delete[] m_pParticles;
    m_pParticles = particles;
    m_uTotalParticles = numberOfParticles;
    m_uAllocatedParticles = numberOfParticles;
    m_uParticleCount = 0;
    m_bIsActive = true;
    m_tBlendFunc = ccBlendFunc{kGLOne, kGLOneMinusSrcAlpha};
    m_ePositionType = kCCPositionTypeFree;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    scheduleUpdateWithPriority(kParticleUpdatePriority);
    return true;
}

bool CCParticleSystem::addParticle() {
    // The limit and the array's size are separate fields; testing both keeps the write below
    // inside the array even if the limit is the larger.
    if (m_uParticleCount >= m_uTotalParticles || m_uParticleCount >= m_uAllocatedParticles) {
        return false;
    }
    // The record just behind the live ones is filled first and counted afterwards. It may hold a
    // dead particle's values, and initParticle() writes only the fields that the current mode and
    // position type use.
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

void CCParticleSystem::initParticle(sCCParticle* particle) {
    // The order of the random draws is part of the contract: a seeded run
    // gives the same particles.
    particle->timeToLive = std::max(0.0f, m_fLife + m_fLifeVar * randomMinus1To1());

    particle->pos.x = m_tSourcePosition.x + m_tPosVar.x * randomMinus1To1();
    particle->pos.y = m_tSourcePosition.y + m_tPosVar.y * randomMinus1To1();

    ccColor4F start;
    start.r = clamp01(m_tStartColor.r + m_tStartColorVar.r * randomMinus1To1());
    start.g = clamp01(m_tStartColor.g + m_tStartColorVar.g * randomMinus1To1());
    start.b = clamp01(m_tStartColor.b + m_tStartColorVar.b * randomMinus1To1());
    start.a = clamp01(m_tStartColor.a + m_tStartColorVar.a * randomMinus1To1());
    ccColor4F end;
    end.r = clamp01(m_tEndColor.r + m_tEndColorVar.r * randomMinus1To1());
    end.g = clamp01(m_tEndColor.g + m_tEndColorVar.g * randomMinus1To1());
    end.b = clamp01(m_tEndColor.b + m_tEndColorVar.b * randomMinus1To1());
    end.a = clamp01(m_tEndColor.a + m_tEndColorVar.a * randomMinus1To1());
    const float life = particle->timeToLive;
    particle->color = start;
    particle->deltaColor.r = perSecond(start.r, end.r, life);
    particle->deltaColor.g = perSecond(start.g, end.g, life);
    particle->deltaColor.b = perSecond(start.b, end.b, life);
    particle->deltaColor.a = perSecond(start.a, end.a, life);

    const float startSize = std::max(0.0f, m_fStartSize + m_fStartSizeVar * randomMinus1To1());
    particle->size = startSize;
    // The marker value keeps the size constant and skips a random draw, so a seeded sequence
    // continues differently from here than with a real end size.
    if (m_fEndSize == kCCParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0.0f;
    } else {
        const float endSize = std::max(0.0f, m_fEndSize + m_fEndSizeVar * randomMinus1To1());
        particle->deltaSize = perSecond(startSize, endSize, life);
    }

    const float startSpin = m_fStartSpin + m_fStartSpinVar * randomMinus1To1();
    const float endSpin = m_fEndSpin + m_fEndSpinVar * randomMinus1To1();
    particle->rotation = startSpin;
    particle->deltaRotation = perSecond(startSpin, endSpin, life);

    // Remembers where the emitter was at birth, in world space or in the parent's space; update()
    // measures the emitter's later movement against it. Grouped particles need no start, as they
    // move with the node.
    if (m_ePositionType == kCCPositionTypeFree) {
        particle->startPos = convertToWorldSpace(CCPoint());
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        particle->startPos = getPosition();
    }

    const float angle = (m_fAngle + m_fAngleVar * randomMinus1To1()) * kEmitDegreesToRadians;

    if (m_nEmitterMode == kCCParticleModeGravity) {
        const float speed = m_fSpeed + m_fSpeedVar * randomMinus1To1();
        // The angle runs counterclockwise from the x axis: 90 degrees at speed 60 gives (0, 60).
        particle->dir = CCPoint(std::cos(angle), std::sin(angle)) * speed;
        particle->radialAccel = m_fRadialAccel + m_fRadialAccelVar * randomMinus1To1();
        particle->tangentialAccel = m_fTangentialAccel + m_fTangentialAccelVar * randomMinus1To1();
        if (m_bRotationIsDir) {
            // Negated because the sprite's rotation counts the other way round: a particle flying
            // straight up gets -90. It replaces the start spin, but deltaRotation still applies.
            particle->rotation = -ccpToAngle(particle->dir) * kRadiansToDegrees;
        }
    } else {
        const float startRadius = m_fStartRadius + m_fStartRadiusVar * randomMinus1To1();
        // Drawn even when the marker below makes it unused, so the number of random draws in this
        // mode does not depend on the end radius.
        const float endRadius = m_fEndRadius + m_fEndRadiusVar * randomMinus1To1();
        particle->radius = startRadius;
        particle->deltaRadius = m_fEndRadius == kCCParticleStartRadiusEqualToEndRadius
                                    ? 0.0f
                                    : perSecond(startRadius, endRadius, life);
        particle->angle = angle;
        // Holds radians per second in spite of its name, because update() adds it to an angle in
        // radians: 90 degrees are stored as about 1.57.
        particle->degreesPerSecond =
            (m_fRotatePerSecond + m_fRotatePerSecondVar * randomMinus1To1()) * kEmitDegreesToRadians;
    }
}

// Ends emission only. Particles already alive are still moved by update() until they die.
void CCParticleSystem::stopSystem() {
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0.0f;
}

void CCParticleSystem::resetSystem() {
    m_bIsActive = true;
    m_fElapsed = 0.0f;
    // Nothing is removed here: with no life left, the particles are dropped by the next step that
    // runs while the node is visible.
    for (unsigned int i = 0; i < m_uParticleCount; ++i) m_pParticles[i].timeToLive = 0.0f;
}

// A step of zero length moves nothing but passes the live particles on again, so their quads
// follow a changed node position.
void CCParticleSystem::updateWithNoTime() { update(0.0f); }

void CCParticleSystem::update(float dt) {
    if (m_bIsActive && m_fEmissionRate != 0.0f) {
        // Seconds between two particles. At 50 a second this is 0.02: a step of 0.05 emits two and
        // leaves about 0.01 in the counter for the next step.
        const float rate = 1.0f / m_fEmissionRate;
        if (m_uParticleCount < m_uTotalParticles) m_fEmitCounter += dt;
        // What a full system could not emit stays in the counter.
        while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
            if (!addParticle()) break;
            m_fEmitCounter -= rate;
        }
        m_fElapsed += dt;
        // The marker for endless emission is tested first, so that it is never compared as a
        // length of time.
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) stopSystem();
    }

    m_uParticleIdx = 0;
    CCPoint currentPosition;
    if (m_ePositionType == kCCPositionTypeFree) {
        currentPosition = convertToWorldSpace(CCPoint());
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        currentPosition = getPosition();
    }

    // While the node is hidden, particles neither age nor move, though the emission above goes on
    // up to the limit.
    if (isVisible()) {
        while (m_uParticleIdx < m_uParticleCount) {
            sCCParticle* p = &m_pParticles[m_uParticleIdx];
            p->timeToLive -= dt;
            if (p->timeToLive <= 0.0f) {
                // The live particles stay packed at the front: the last one
                // takes the dead one's record, which is examined again.
                if (m_uParticleIdx != m_uParticleCount - 1) {
                    m_pParticles[m_uParticleIdx] = m_pParticles[m_uParticleCount - 1];
                }
                // With 5 live particles and number 1 dead, record 4 moves to 1 and the count drops
                // to 4. The index stays at 1, because the moved particle has not been aged in this
                // step.
                --m_uParticleCount;
                if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) {
                    // Removal may destroy this node: nothing of it is touched after.
                    unscheduleUpdate();
                    removeFromParentAndCleanup(true);
                    return;
                }
                continue;
            }

            if (m_nEmitterMode == kCCParticleModeGravity) {
                CCPoint radial;
                // At the emitter's centre there is no outward direction, and normalising a zero
                // vector would divide by zero. Radial stays zero there, so only gravity acts.
                if (p->pos.x != 0.0f || p->pos.y != 0.0f) radial = ccpNormalize(p->pos);
                const CCPoint tangential(-radial.y, radial.x);
                const CCPoint accel =
                    radial * p->radialAccel + tangential * p->tangentialAccel + m_tGravity;
                // Velocity changes before position: with 50 upwards, gravity -100 and dt 0.1, the
                // speed becomes 40 and the particle rises 4, not 5.
                p->dir = p->dir + accel * dt;
                p->pos = p->pos + p->dir * dt;
            } else {
                p->angle += p->degreesPerSecond * dt;
                p->radius += p->deltaRadius * dt;
                // The position is computed anew around the node's origin, so the one drawn at
                // birth no longer counts. The minus signs put angle 0 on the left: radius 10 gives
                // (-10, 0).
                p->pos.x = -std::cos(p->angle) * p->radius;
                p->pos.y = -std::sin(p->angle) * p->radius;
            }

            p->color.r += p->deltaColor.r * dt;
            p->color.g += p->deltaColor.g * dt;
            p->color.b += p->deltaColor.b * dt;
            p->color.a += p->deltaColor.a * dt;
            p->size = std::max(0.0f, p->size + p->deltaSize * dt);
            p->rotation += p->deltaRotation * dt;

            CCPoint drawAt = p->pos;
            if (m_ePositionType != kCCPositionTypeGrouped) {
                // Takes back the emitter's movement since birth. Born with the emitter at x 100,
                // now at 130, a particle at 10 is drawn at -20, which is still 110 outside an
                // unrotated, unscaled node.
                drawAt = p->pos - (currentPosition - p->startPos);
            }
            updateQuadWithParticle(p, drawAt);
            ++m_uParticleIdx;
        }
    }

    // Reached also when the node is hidden, but not after the automatic removal above. After a
    // visible step m_uParticleIdx equals the number of live particles.
    postStep();
}

void CCParticleSystem::setTexture(CCTexture2D* texture) {
    if (texture == m_pTexture) return;
    if (texture) texture->retain();
    if (m_pTexture) m_pTexture->release();
    m_pTexture = texture;
    // The fitting blend function depends on whether the texture's alpha is premultiplied, so it is
    // worked out again for each new texture.
    updateBlendFunc();
}

void CCParticleSystem::setBlendFunc(ccBlendFunc blendFunc) {
    if (sameBlend(blendFunc, m_tBlendFunc)) return;
    m_tBlendFunc = blendFunc;
    updateBlendFunc();
}

void CCParticleSystem::updateBlendFunc() {
    if (!m_pTexture) return;
    m_bOpacityModifyRGB = false;
    // Only the default pair is adapted; a pair chosen on purpose stays. With a texture that is not
    // premultiplied, GL_ONE becomes GL_SRC_ALPHA, so that blending does the multiplication by
    // alpha.
    if (sameBlend(m_tBlendFunc, ccBlendFunc{kGLOne, kGLOneMinusSrcAlpha})) {
        if (m_pTexture->hasPremultipliedAlpha()) {
            m_bOpacityModifyRGB = true;
        } else {
            m_tBlendFunc = ccBlendFunc{kGLSrcAlpha, kGLOneMinusSrcAlpha};
        }
    }
}

bool CCParticleSystem::isBlendAdditive() const {
    return sameBlend(m_tBlendFunc, ccBlendFunc{kGLSrcAlpha, kGLOne});
}

void CCParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        m_tBlendFunc = ccBlendFunc{kGLSrcAlpha, kGLOne};
    } else if (m_pTexture && !m_pTexture->hasPremultipliedAlpha()) {
        m_tBlendFunc = ccBlendFunc{kGLSrcAlpha, kGLOneMinusSrcAlpha};
    } else {
        m_tBlendFunc = ccBlendFunc{kGLOne, kGLOneMinusSrcAlpha};
    }
}

}  // namespace engine
