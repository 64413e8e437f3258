/*
 * Declares a layer loader that creates its own node class and takes colour, byte, point and blend
 * function values. CCNodeLoader::parseProperties reads each value and then calls the matching
 * handler declared here.
 */
#pragma once

#include "CCBReader/CCLayerLoader.h"

namespace engine::extension {

/// Loader of "CCLayerGradient" nodes: "startColor", "endColor",
/// "startOpacity", "endOpacity", "blendFunc", "vector".
class CCLayerGradientLoader : public CCLayerLoader {
public:
    /// Autoreleased.
    static CCLayerGradientLoader* loader();

protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    void onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                engine::ccColor3B color, CCBReader* reader) override;
    void onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              unsigned char value, CCBReader* reader) override;
    // CCNodeLoader's version of this handler applies "anchorPoint", so a name not taken here has
    // to be passed up for the anchor to be set.
    void onHandlePropTypePoint(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                               engine::CCPoint point, CCBReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                   engine::ccBlendFunc blendFunc, CCBReader* reader) override;
};

}  // namespace engine::extension
