/*
 * Declares the loader for TrueType labels. Properties come in through one override per value type,
 * and most of these accept a single name; the labelled integer handler serves both alignments.
 * Names that an override does not know go on to CCNodeLoader, which also receives the types not
 * overridden here.
 */
#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace engine::extension {

/// Loader of "CCLabelTTF" nodes: "color", "opacity", "blendFunc",
/// "fontName", "string", "fontSize", "horizontalAlignment",
/// "verticalAlignment", "dimensions".
class CCLabelTTFLoader : public CCNodeLoader {
public:
    /// Autoreleased.
    static CCLabelTTFLoader* loader();

protected:
    // Creates a label with no properties set; parent and reader are unused.
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    void onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                engine::ccColor3B color, CCBReader* reader) override;
    void onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              unsigned char value, CCBReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                   engine::ccBlendFunc blendFunc, CCBReader* reader) override;
    // Takes the font name alone, without the size.
    void onHandlePropTypeFontTTF(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                 const char* fontName, CCBReader* reader) override;
    void onHandlePropTypeText(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              const char* text, CCBReader* reader) override;
    // Sets the font size if it is within the accepted text extent; otherwise the label keeps its
    // size.
    void onHandlePropTypeFloatScale(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                    float value, CCBReader* reader) override;
    // Values outside 0 to 2 are not applied to the label but handed to the base class.
    void onHandlePropTypeIntegerLabeled(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                        int value, CCBReader* reader) override;
    // The size is applied as a whole or not at all.
    void onHandlePropTypeSize(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              engine::CCSize size, CCBReader* reader) override;
};

}  // namespace engine::extension
