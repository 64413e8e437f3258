/*
 * Creates image menu items and gives them their sprite frames by state. The frame arrives already
 * looked up by parsePropTypeSpriteFrame, and names not known here go on to the base loader.
 */
#include "CCBReader/CCMenuItemImageLoader.h"

#include <cstring>

#include "menu_nodes/CCMenuItemImage.h"

namespace engine::extension {

CCMenuItemImageLoader* CCMenuItemImageLoader::loader() {
    auto* loader = new CCMenuItemImageLoader();
    loader->autorelease();
    return loader;
}

engine::CCNode* CCMenuItemImageLoader::createCCNode(engine::CCNode*, CCBReader*) {
    return engine::CCMenuItemImage::create();
}

void CCMenuItemImageLoader::onHandlePropTypeSpriteFrame(engine::CCNode* node, engine::CCNode* parent,
                                                        const char* propertyName, engine::CCSpriteFrame* frame,
                                                        CCBReader* reader) {
    auto* item = dynamic_cast<engine::CCMenuItemImage*>(node);
    if (item && std::strcmp(propertyName, "normalSpriteFrame") == 0) {
        // A null frame leaves the item's current one in place. The name still counts as handled,
        // so it does not reach CCNodeLoader's handler, which would log it as unexpected.
        if (frame) item->setNormalSpriteFrame(frame);
    } else if (item && std::strcmp(propertyName, "selectedSpriteFrame") == 0) {
        if (frame) item->setSelectedSpriteFrame(frame);
    } else if (item && std::strcmp(propertyName, "disabledSpriteFrame") == 0) {
        if (frame) item->setDisabledSpriteFrame(frame);
    } else {
        CCMenuItemLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, frame, reader);
    }
}

}  // namespace engine::extension
