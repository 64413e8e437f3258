/*
 * Makes an item without images or handler and later turns each given sprite frame into a sprite,
 * which the inherited image setters adopt as a child. Set the normal frame first, because the
 * other two images copy its position.
 */
#include "menu_nodes/CCMenuItemImage.h"

#include "sprite_nodes/CCSprite.h"

namespace engine {

CCMenuItemImage* CCMenuItemImage::create() {
    auto* item = new CCMenuItemImage();
    if (!item->init()) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCMenuItemImage::init() {
    return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr);
}

void CCMenuItemImage::setNormalSpriteFrame(CCSpriteFrame* frame) {
    if (frame) setNormalImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setSelectedSpriteFrame(CCSpriteFrame* frame) {
    if (frame) setSelectedImage(CCSprite::createWithSpriteFrame(frame));
}

void CCMenuItemImage::setDisabledSpriteFrame(CCSpriteFrame* frame) {
    if (frame) setDisabledImage(CCSprite::createWithSpriteFrame(frame));
}

}  // namespace engine
