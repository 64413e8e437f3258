/*
 * Paints a half-dark veil into a window-sized render texture, cuts the image's shape out of its
 * alpha and gives the texture to the target sprite.
 */
#include "ui/frame/QD_RenderLayer.h"

#include "CCDirector.h"
#include "ui/frame/QD_RenderSprite.h"
#include "misc_nodes/CCRenderTexture.h"
#include "platform/CCCommon.h"

bool QD_RenderLayer::setFileAndPos(engine::CCSprite* target, const char* file, engine::CCPoint position, float scale)
{
    if (!target) return false;
    QD_RenderSprite* hole = QD_RenderSprite::create(file);
    if (!hole) {
        engine::CCLog("Cover: image %s cannot be loaded", file ? file : "(null)");
        return false;
    }
    hole->setPosition(position);
    hole->setScale(scale);
    const engine::CCSize window = engine::CCDirector::sharedDirector()->getWinSize();
    engine::CCRenderTexture* texture =
        engine::CCRenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    if (!texture) return false;
    // The veil has to be filled in before the hole is drawn, since the hole works by lowering
    // alpha already present. Where the image is opaque the 0.7 becomes 0; where it is fully
    // transparent the 0.7 stays.
    texture->clear(0, 0, 0, kVeilAlpha);
    texture->begin();
    hole->visit();
    texture->end();
    target->setTextureRect(hole->getTextureRect());
    target->initWithTexture(texture->getSprite()->getTexture());
    target->setFlipY(true);
    return true;
}
