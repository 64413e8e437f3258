/*
 * Declares the loader that turns a document's scale-9 nodes into sprites. The factory hands out a
 * loader, createCCNode() makes the node, and the handlers then receive that node again with one
 * property name and value per call. The overrides differ by value type, and names they do not know
 * are left to CCNodeLoader.
 */
#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace engine::extension {

/// Loader of "CCScale9Sprite" nodes: "spriteFrame", "color", "opacity",
/// "blendFunc" and "contentSize" (accepted, ignored: the size comes from
/// "preferedSize"), "preferedSize", "anchorPoint" and the four insets.
class CCScale9SpriteLoader : public CCNodeLoader {
public:
    /// Autoreleased.
    static CCScale9SpriteLoader* loader();

protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    // The frame may be null, which leaves the sprite as it was.
    void onHandlePropTypeSpriteFrame(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                     engine::CCSpriteFrame* frame, CCBReader* reader) override;
    void onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                engine::ccColor3B color, CCBReader* reader) override;
    void onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              unsigned char value, CCBReader* reader) override;
    void onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                   engine::ccBlendFunc blendFunc, CCBReader* reader) override;
    // Sees two size names but applies only "preferedSize"; other sizes go to the base class.
    void onHandlePropTypeSize(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                              engine::CCSize size, CCBReader* reader) override;
    void onHandlePropTypePoint(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                               engine::CCPoint point, CCBReader* reader) override;
    void onHandlePropTypeFloat(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                               float value, CCBReader* reader) override;
};

}  // namespace engine::extension
