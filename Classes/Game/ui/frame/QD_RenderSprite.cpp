/*
 * Draws the sprite normally and then a second time to erase the destination's alpha beneath it.
 */
#include "ui/frame/QD_RenderSprite.h"

#include "platform/CCGL.h"

QD_RenderSprite* QD_RenderSprite::create(const char* file)
{
    auto* sprite = new QD_RenderSprite();
    if (!file || !sprite->initWithFile(file)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void QD_RenderSprite::draw()
{
    engine::CCSprite::draw();
    // Kept so that the next frame's first draw blends normally again.
    const engine::ccBlendFunc normal = getBlendFunc();
    setBlendFunc(engine::ccBlendFunc{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
    // Protects the colours from the second pass, whose zero source factor would otherwise darken
    // them. The mask is global GL state and must be reopened, or later draws would write alpha
    // alone.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    engine::CCSprite::draw();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    setBlendFunc(normal);
}
