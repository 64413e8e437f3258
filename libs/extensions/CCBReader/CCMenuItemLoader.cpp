/*
 * Applies the tap callback and the enabled flag to menu items, and passes other names to
 * CCNodeLoader.
 */
#include "CCBReader/CCMenuItemLoader.h"

#include <cstring>

#include "menu_nodes/CCMenuItem.h"

namespace engine::extension {

void CCMenuItemLoader::onHandlePropTypeBlock(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                             const BlockData* block, CCBReader* reader) {
    auto* item = dynamic_cast<engine::CCMenuItem*>(node);
    if (item && std::strcmp(propertyName, "block") == 0) {
        // Null means parsePropTypeBlock could not bind the selector; the item then keeps its
        // present target. The block is a local variable of parseProperties, so its fields are
        // handed over here and the pointer must not be kept.
        if (block) item->setTarget(block->mTarget, block->mSELMenuHandler);
    } else {
        CCNodeLoader::onHandlePropTypeBlock(node, parent, propertyName, block, reader);
    }
}

void CCMenuItemLoader::onHandlePropTypeCheck(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                             bool value, CCBReader* reader) {
    auto* item = dynamic_cast<engine::CCMenuItem*>(node);
    if (item && std::strcmp(propertyName, "isEnabled") == 0) {
        item->setEnabled(value);
    } else {
        CCNodeLoader::onHandlePropTypeCheck(node, parent, propertyName, value, reader);
    }
}

}  // namespace engine::extension
