#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace engine::extension {

/// Loader of "CCParticleSystemQuad" nodes: the emitter's mode, rates,
/// lifetimes, sizes, spins, colours with their variances, blending and
/// texture. A system made by it starts with duration 0 (it stops emitting
/// after its first frame) unless the document sets "duration".
class CCParticleSystemQuadLoader : public CCNodeLoader {
public:
    /// Autoreleased.
    static CCParticleSystemQuadLoader* loader();

protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    void onHandlePropTypeIntegerLabeled(engine::CCNode* node, engine::CCNode* parent,
                                        const char* propertyName, int value,
                                        CCBReader* reader) override;
    void onHandlePropTypePoint(engine::CCNode* node, engine::CCNode* parent,
                               const char* propertyName, engine::CCPoint point,
                               CCBReader* reader) override;
    void onHandlePropTypeFloat(engine::CCNode* node, engine::CCNode* parent,
                               const char* propertyName, float value, CCBReader* reader) override;
    /// "totalParticles": a negative count is refused, one above
    /// kCCParticleMaxTotalParticles capped (both logged).
    void onHandlePropTypeInteger(engine::CCNode* node, engine::CCNode* parent,
                                 const char* propertyName, int value, CCBReader* reader) override;
    void onHandlePropTypeFloatVar(engine::CCNode* node, engine::CCNode* parent,
                                  const char* propertyName, const CCBFloatPair& value,
                                  CCBReader* reader) override;
    void onHandlePropTypeColor4FVar(engine::CCNode* node, engine::CCNode* parent,
                                    const char* propertyName, const CCBColor4FVar& value,
                                    CCBReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent,
                                   const char* propertyName, engine::ccBlendFunc blendFunc,
                                   CCBReader* reader) override;
    void onHandlePropTypeTexture(engine::CCNode* node, engine::CCNode* parent,
                                 const char* propertyName, engine::CCTexture2D* texture,
                                 CCBReader* reader) override;
};

}  // namespace engine::extension
