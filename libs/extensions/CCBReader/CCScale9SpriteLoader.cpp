/*
 * Creates scale-9 sprites for nodes read from a document and applies their properties one at a
 * time. A handler casts the node, compares the property name, and passes a matching value to the
 * sprite; a failed cast or an unknown name goes on to CCNodeLoader with the arguments unchanged.
 * Two names, "blendFunc" and "contentSize", are consumed without touching the sprite. The class
 * adds no fields, so what a handler does depends on its arguments alone.
 */
#include "CCBReader/CCScale9SpriteLoader.h"

#include "CCBReader/detail/PropertyName.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"

namespace engine::extension {

using detail::is;

CCScale9SpriteLoader* CCScale9SpriteLoader::loader()
{
    // The reference from new passes to the autorelease pool, so a caller that keeps the loader
    // must retain it.
    auto* loader = new CCScale9SpriteLoader();
    loader->autorelease();
    return loader;
}

// Parent and reader are not used. The sprite starts without a frame and gets one when
// "spriteFrame" is handled.
engine::CCNode* CCScale9SpriteLoader::createCCNode(engine::CCNode*, CCBReader*) { return CCScale9Sprite::create(); }

void CCScale9SpriteLoader::onHandlePropTypeSpriteFrame(engine::CCNode* node, engine::CCNode* parent,
                                                       const char* propertyName, engine::CCSpriteFrame* frame,
                                                       CCBReader* reader)
{
    auto* sprite = dynamic_cast<CCScale9Sprite*>(node);
    if (sprite && is(propertyName, "spriteFrame")) {
        // A null frame still counts as handled: the sprite keeps what it has and the base handler
        // is not called.
        if (frame) sprite->initWithSpriteFrame(frame);
    } else {
        CCNodeLoader::onHandlePropTypeSpriteFrame(node, parent, propertyName, frame, reader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeColor3(engine::CCNode* node, engine::CCNode* parent,
                                                  const char* propertyName, engine::ccColor3B color, CCBReader* reader)
{
    auto* sprite = dynamic_cast<CCScale9Sprite*>(node);
    if (sprite && is(propertyName, "color")) {
        sprite->setColor(color);
    } else {
        CCNodeLoader::onHandlePropTypeColor3(node, parent, propertyName, color, reader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeByte(engine::CCNode* node, engine::CCNode* parent,
                                                const char* propertyName, unsigned char value, CCBReader* reader)
{
    auto* sprite = dynamic_cast<CCScale9Sprite*>(node);
    if (sprite && is(propertyName, "opacity")) {
        sprite->setOpacity(value);
    } else {
        CCNodeLoader::onHandlePropTypeByte(node, parent, propertyName, value, reader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeBlendFunc(engine::CCNode* node, engine::CCNode* parent,
                                                     const char* propertyName, engine::ccBlendFunc blendFunc,
                                                     CCBReader* reader)
{
    // The value is dropped here, neither applied to the sprite nor offered to the base handler.
    if (dynamic_cast<CCScale9Sprite*>(node) && is(propertyName, "blendFunc")) return;
    CCNodeLoader::onHandlePropTypeBlendFunc(node, parent, propertyName, blendFunc, reader);
}

void CCScale9SpriteLoader::onHandlePropTypeSize(engine::CCNode* node, engine::CCNode* parent,
                                                const char* propertyName, engine::CCSize size, CCBReader* reader)
{
    auto* sprite = dynamic_cast<CCScale9Sprite*>(node);
    // Returning before the base call keeps this value from competing with the preferred size,
    // whichever of the two is read first.
    if (sprite && is(propertyName, "contentSize")) return;
    // The name is compared exactly, so the spelling with a single "r" has to stay; a corrected one
    // would no longer match and the value would go to the base handler.
    if (sprite && is(propertyName, "preferedSize")) {
        sprite->setPreferredSize(size);
    } else {
        CCNodeLoader::onHandlePropTypeSize(node, parent, propertyName, size, reader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypePoint(engine::CCNode* node, engine::CCNode* parent,
                                                 const char* propertyName, engine::CCPoint point, CCBReader* reader)
{
    auto* sprite = dynamic_cast<CCScale9Sprite*>(node);
    if (sprite && is(propertyName, "anchorPoint")) {
        sprite->setAnchorPoint(point);
    } else {
        CCNodeLoader::onHandlePropTypePoint(node, parent, propertyName, point, reader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeFloat(engine::CCNode* node, engine::CCNode* parent,
                                                 const char* propertyName, float value, CCBReader* reader)
{
    auto* sprite = dynamic_cast<CCScale9Sprite*>(node);
    // Testing the cast first lets the inset branches use the sprite freely. One call sets one
    // inset: "insetLeft" with 12 calls setInsetLeft(12) and leaves the other three setters alone.
    if (!sprite) {
        CCNodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
    } else if (is(propertyName, "insetLeft")) {
        sprite->setInsetLeft(value);
    } else if (is(propertyName, "insetTop")) {
        sprite->setInsetTop(value);
    } else if (is(propertyName, "insetRight")) {
        sprite->setInsetRight(value);
    } else if (is(propertyName, "insetBottom")) {
        sprite->setInsetBottom(value);
    } else {
        CCNodeLoader::onHandlePropTypeFloat(node, parent, propertyName, value, reader);
    }
}

}  // namespace engine::extension
