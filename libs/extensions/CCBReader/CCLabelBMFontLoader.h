/*
 * Declares the loader for bitmap font labels, which adds five properties to those of a plain node.
 * Each handler override covers one value type and accepts a single name in it; other names go on
 * to CCNodeLoader. To support a further name of a listed type, extend that override and keep its
 * forwarding branch.
 */
#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace engine::extension {

/// Loader of "CCLabelBMFont" nodes: "color", "opacity", "blendFunc",
/// "fntFile", "string".
class CCLabelBMFontLoader : public CCNodeLoader {
public:
    /// Autoreleased.
    static CCLabelBMFontLoader* loader();

protected:
    // Ignores both arguments and creates an empty label.
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    void onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                engine::ccColor3B color, CCBReader* reader) override;
    void onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              unsigned char value, CCBReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                   engine::ccBlendFunc blendFunc, CCBReader* reader) override;
    // Receives the font file's name as text and passes it to the label unchanged.
    void onHandlePropTypeFntFile(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                 const char* fntFile, CCBReader* reader) override;
    void onHandlePropTypeText(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              const char* text, CCBReader* reader) override;
};

}  // namespace engine::extension
