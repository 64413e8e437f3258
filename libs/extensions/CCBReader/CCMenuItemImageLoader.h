/*
 * Declares a menu item loader that makes its own node class and takes sprite frame values, while
 * the tap handler and the enabled flag stay with the handlers inherited from CCMenuItemLoader.
 */
#pragma once

#include "CCBReader/CCMenuItemLoader.h"

namespace engine::extension {

/// Loader of "CCMenuItemImage" nodes: "normalSpriteFrame",
/// "selectedSpriteFrame", "disabledSpriteFrame".
class CCMenuItemImageLoader : public CCMenuItemLoader {
public:
    /// Autoreleased.
    static CCMenuItemImageLoader* loader();

protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override;
    void onHandlePropTypeSpriteFrame(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                     engine::CCSpriteFrame* frame, CCBReader* reader) override;
};

}  // namespace engine::extension
