/*
 * Declares the loader for plain sprite nodes of a document. Its factory supplies the loader,
 * createCCNode() an empty sprite, and the handlers fill that sprite from single name and value
 * pairs, with CCNodeLoader taking the names they do not match.
 */
#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace engine::extension {

/// Loader of "CCSprite" nodes: "displayFrame", "flip", "color", "opacity",
/// "blendFunc".
class CCSpriteLoader : public CCNodeLoader {
public:
    /// Autoreleased.
    static CCSpriteLoader* loader();

protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    // A null frame is accepted and changes nothing.
    void onHandlePropTypeSpriteFrame(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                     engine::CCSpriteFrame* frame, CCBReader* reader) override;
    // The pair holds the x flip first, then the y flip.
    void onHandlePropTypeFlip(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              const CCBFlipPair& flip, CCBReader* reader) override;
    void onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                engine::ccColor3B color, CCBReader* reader) override;
    void onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              unsigned char value, CCBReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                   engine::ccBlendFunc blendFunc, CCBReader* reader) override;
};

}  // namespace engine::extension
