/*
 * Creates plain sprites for document nodes and applies their frame, flip, tint, opacity and
 * blending. The handlers share one pattern: cast the node, compare the name, then call the
 * sprite's setter or pass everything on to CCNodeLoader. No handler relies on another having run
 * before it, so the code asks for no order among the properties.
 */
#include "CCBReader/CCSpriteLoader.h"

#include "CCBReader/detail/PropertyName.h"
#include "sprite_nodes/CCSprite.h"

namespace engine::extension {

using detail::is;

CCSpriteLoader* CCSpriteLoader::loader() {
    // The reference from new goes to the autorelease pool; retain the loader to keep it.
    auto* loader = new CCSpriteLoader();
    loader->autorelease();
    return loader;
}

// Starts the sprite without an image, which "displayFrame" brings later.
engine::CCNode* CCSpriteLoader::createCCNode(engine::CCNode*, CCBReader*) { return engine::CCSprite::create(); }

void CCSpriteLoader::onHandlePropTypeSpriteFrame(engine::CCNode* node, engine::CCNode* parent,
                                                 const char* propertyName, engine::CCSpriteFrame* frame,
                                                 CCBReader* reader) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    if (sprite && is(propertyName, "displayFrame")) {
        // A null frame ends here as handled: the sprite keeps its current image and the base
        // handler is not asked.
        if (frame) sprite->setDisplayFrame(frame);
    } else {
        CCNodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, frame, reader);
    }
}

void CCSpriteLoader::onHandlePropTypeFlip(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                          const CCBFlipPair& flip, CCBReader* reader) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    if (sprite && is(propertyName, "flip")) {
        // Entry 0 is the horizontal flip and entry 1 the vertical one, so the pair {true, false}
        // mirrors left to right only. Both are written, which also clears an earlier flip.
        sprite->setFlipX(flip[0]);
        sprite->setFlipY(flip[1]);
    } else {
        CCNodeLoader::onHandlePropTypeFlip(node, parent, propertyName, flip, reader);
    }
}

void CCSpriteLoader::onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                            engine::ccColor3B color, CCBReader* reader) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    if (sprite && is(propertyName, "color")) {
        sprite->setColor(color);
    } else {
        CCNodeLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
    }
}

void CCSpriteLoader::onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent, const char* propertyName,
                                          unsigned char value, CCBReader* reader) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    if (sprite && is(propertyName, "opacity")) {
        sprite->setOpacity(value);
    } else {
        CCNodeLoader::onHandlePropTypeByte(node, parent, propertyName, value, reader);
    }
}

void CCSpriteLoader::onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent,
                                               const char* propertyName, engine::ccBlendFunc blendFunc,
                                               CCBReader* reader) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    if (sprite && is(propertyName, "blendFunc")) {
        // The pair of blend factors is passed on as read, without a check of its values.
        sprite->setBlendFunc(blendFunc);
    } else {
        CCNodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
    }
}

}  // namespace engine::extension
