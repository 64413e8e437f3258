/*
 * Creates quad particle systems and applies the values read from a UI document to them. The
 * inherited parsing calls one handle operation per property; each override here casts the node to
 * a particle system and compares the property name. A match goes to the system's setter, and
 * everything else is forwarded unchanged to the base loader. Pairs of a number and its variance
 * are looked up in a table of setters, while the other kinds are compared name by name. The loader
 * itself keeps no state between properties.
 */
#include "CCBReader/CCParticleSystemQuadLoader.h"

#include <cstring>

#include "particle_nodes/CCParticleSystemQuad.h"
#include "platform/CCCommon.h"

namespace engine::extension {

namespace {

using engine::CCParticleSystem;

// Compares whole names byte by byte, so case matters: "posvar" does not match "posVar". Both
// pointers must be non-null, since strcmp reads through them.
bool named(const char* propertyName, const char* name) {
    return std::strcmp(propertyName, name) == 0;
}

/// A property whose value and variance go to a pair of setters.
struct FloatVarProperty {
    // The table holds pointers to member functions of the base particle system, so a row works on
    // any node that passes the cast to that type.
    const char* name;
    void (CCParticleSystem::*setValue)(float);
    void (CCParticleSystem::*setVariance)(float);
};

// Each row gives the document's property name, then the setter for the value, then the one for its
// variance. Swapping the two setters would still compile, as both have the same signature. A
// further float pair needs only a new row, with a name not used above, because the search stops at
// the first match.
constexpr FloatVarProperty kFloatVarProperties[] = {
    {"life", &CCParticleSystem::setLife, &CCParticleSystem::setLifeVar},
    {"startSize", &CCParticleSystem::setStartSize, &CCParticleSystem::setStartSizeVar},
    {"endSize", &CCParticleSystem::setEndSize, &CCParticleSystem::setEndSizeVar},
    {"startSpin", &CCParticleSystem::setStartSpin, &CCParticleSystem::setStartSpinVar},
    {"endSpin", &CCParticleSystem::setEndSpin, &CCParticleSystem::setEndSpinVar},
    {"angle", &CCParticleSystem::setAngle, &CCParticleSystem::setAngleVar},
    {"speed", &CCParticleSystem::setSpeed, &CCParticleSystem::setSpeedVar},
    {"tangentialAccel", &CCParticleSystem::setTangentialAccel,
     &CCParticleSystem::setTangentialAccelVar},
    {"radialAccel", &CCParticleSystem::setRadialAccel, &CCParticleSystem::setRadialAccelVar},
    {"startRadius", &CCParticleSystem::setStartRadius, &CCParticleSystem::setStartRadiusVar},
    {"endRadius", &CCParticleSystem::setEndRadius, &CCParticleSystem::setEndRadiusVar},
    {"rotatePerSecond", &CCParticleSystem::setRotatePerSecond,
     &CCParticleSystem::setRotatePerSecondVar},
};

}  // namespace

CCParticleSystemQuadLoader* CCParticleSystemQuadLoader::loader() {
    auto* loader = new CCParticleSystemQuadLoader();
    loader->autorelease();
    return loader;
}

// Neither the parent nor the reader influences the new node; its settings arrive later through the
// handle operations.
engine::CCNode* CCParticleSystemQuadLoader::createCCNode(engine::CCNode*, CCBReader*) {
    return engine::CCParticleSystemQuad::create();
}

void CCParticleSystemQuadLoader::onHandlePropTypeIntegerLabeled(engine::CCNode* node,
                                                                engine::CCNode* parent,
                                                                const char* propertyName,
                                                                int value, CCBReader* reader) {
    // The cast yields null for a node of another type, and also for a null node. The name test is
    // then skipped and the property takes the base path, so the setter is never called on a wrong
    // object.
    auto* system = dynamic_cast<CCParticleSystem*>(node);
    if (system && named(propertyName, "emitterMode")) {
        system->setEmitterMode(value);
    } else {
        CCNodeLoader::onHandlePropTypeIntegerLabeled(node, parent, propertyName, value, reader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypePoint(engine::CCNode* node,
                                                       engine::CCNode* parent,
                                                       const char* propertyName,
                                                       engine::CCPoint point, CCBReader* reader) {
    auto* system = dynamic_cast<CCParticleSystem*>(node);
    // The two names are exclusive, so one point reaches one setter: "gravity" with (0, -90) calls
    // setGravity and leaves the position variance untouched.
    if (system && named(propertyName, "posVar")) {
        system->setPosVar(point);
    } else if (system && named(propertyName, "gravity")) {
        system->setGravity(point);
    } else {
        CCNodeLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypeFloat(engine::CCNode* node,
                                                       engine::CCNode* parent,
                                                       const char* propertyName, float value,
                                                       CCBReader* reader) {
    auto* system = dynamic_cast<CCParticleSystem*>(node);
    // Both values are single floats without a variance, which is why they are handled here and not
    // through the setter table.
    if (system && named(propertyName, "emissionRate")) {
        system->setEmissionRate(value);
    } else if (system && named(propertyName, "duration")) {
        system->setDuration(value);
    } else {
        CCNodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypeInteger(engine::CCNode* node,
                                                         engine::CCNode* parent,
                                                         const char* propertyName, int value,
                                                         CCBReader* reader) {
    auto* system = dynamic_cast<CCParticleSystem*>(node);
    if (system && named(propertyName, "totalParticles")) {
        // The sign is tested before the conversion to unsigned. Otherwise -1 would become
        // 4294967295 with a 32-bit int and be capped to the maximum, not refused.
        if (value < 0) {
            CCLog("CCParticleSystemQuadLoader: refused totalParticles %d", value);
            // The system keeps the particle count it had, and the base loader does not see the
            // refused value.
            return;
        }
        auto total = static_cast<unsigned int>(value);
        // Both sides are unsigned here, so the comparison involves no sign conversion. A count
        // equal to the limit passes without a log line.
        if (total > engine::kCCParticleMaxTotalParticles) {
            // The log comes before the assignment and prints the document's own number next to the
            // limit that replaces it.
            CCLog("CCParticleSystemQuadLoader: totalParticles %d capped at %u", value,
                  engine::kCCParticleMaxTotalParticles);
            total = engine::kCCParticleMaxTotalParticles;
        }
        system->setTotalParticles(total);
    } else {
        CCNodeLoader::onHandlePropTypeInteger(node, parent, propertyName, value, reader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypeFloatVar(engine::CCNode* node,
                                                          engine::CCNode* parent,
                                                          const char* propertyName,
                                                          const CCBFloatPair& value,
                                                          CCBReader* reader) {
    if (auto* system = dynamic_cast<CCParticleSystem*>(node)) {
        // For "speed" with the pair {120, 30}, the search reaches the "speed" row and calls
        // setSpeed(120), then setSpeedVar(30).
        for (const FloatVarProperty& property : kFloatVarProperties) {
            if (named(propertyName, property.name)) {
                (system->*property.setValue)(value[0]);
                (system->*property.setVariance)(value[1]);
                // Leaving at once keeps a claimed pair from also reaching the base loader below.
                return;
            }
        }
    }
    // Reached when the node is not a particle system or when no row carries the name.
    CCNodeLoader::onHandlePropTypeFloatVar(node, parent, propertyName, value, reader);
}

void CCParticleSystemQuadLoader::onHandlePropTypeColor4FVar(engine::CCNode* node,
                                                            engine::CCNode* parent,
                                                            const char* propertyName,
                                                            const CCBColor4FVar& value,
                                                            CCBReader* reader) {
    auto* system = dynamic_cast<CCParticleSystem*>(node);
    // Element 0 is the colour and element 1 its variance, so one property sets two fields of the
    // system. The end colour below follows the same order.
    if (system && named(propertyName, "startColor")) {
        system->setStartColor(value[0]);
        system->setStartColorVar(value[1]);
    } else if (system && named(propertyName, "endColor")) {
        system->setEndColor(value[0]);
        system->setEndColorVar(value[1]);
    } else {
        CCNodeLoader::onHandlePropTypeColor4FVar(node, parent, propertyName, value, reader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypeBlendFunc(engine::CCNode* node,
                                                           engine::CCNode* parent,
                                                           const char* propertyName,
                                                           engine::ccBlendFunc blendFunc,
                                                           CCBReader* reader) {
    auto* system = dynamic_cast<CCParticleSystem*>(node);
    // The source and destination factors travel together in one struct and are set by a single
    // call.
    if (system && named(propertyName, "blendFunc")) {
        system->setBlendFunc(blendFunc);
    } else {
        CCNodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
    }
}

void CCParticleSystemQuadLoader::onHandlePropTypeTexture(engine::CCNode* node,
                                                         engine::CCNode* parent,
                                                         const char* propertyName,
                                                         engine::CCTexture2D* texture,
                                                         CCBReader* reader) {
    auto* system = dynamic_cast<CCParticleSystem*>(node);
    // A null texture, which parsing yields for an empty name or an image that cannot be loaded, is
    // handed to the setter like any other value.
    if (system && named(propertyName, "texture")) {
        system->setTexture(texture);
    } else {
        CCNodeLoader::onHandlePropTypeTexture(node, parent, propertyName, texture, reader);
    }
}

}  // namespace engine::extension
