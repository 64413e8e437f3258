#pragma once

#include "CCBReader/CCNodeLoader.h"

namespace engine::extension {

/// Base of menu-item loaders: "block" (the tap handler) and "isEnabled".
/// Makes no node itself.
class CCMenuItemLoader : public CCNodeLoader {
protected:
    engine::CCNode* createCCNode(engine::CCNode* parent, CCBReader* reader) override = 0;
    void onHandlePropTypeBlock(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                               const BlockData* block, CCBReader* reader) override;
    void onHandlePropTypeCheck(engine::CCNode* node, engine::CCNode* parent, const char* propertyName, bool value,
                               CCBReader* reader) override;
};

}  // namespace engine::extension
