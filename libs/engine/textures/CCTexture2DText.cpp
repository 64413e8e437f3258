// CCTexture2D's text initialiser: the text is drawn by CCImage's platform
// text renderer and uploaded like any image.

#include "platform/CCCommon.h"
#include "platform/CCConfiguration.h"
#include "platform/CCImage.h"
#include "textures/CCTexture2D.h"

namespace engine {

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize,
                                 const CCSize& dimensions, CCTextAlignment hAlignment,
                                 CCVerticalTextAlignment vAlignment)
{
    int row;
    switch (vAlignment) {
    case kCCVerticalTextAlignmentTop: row = 0x10; break;
    case kCCVerticalTextAlignmentCenter: row = 0x30; break;
    case kCCVerticalTextAlignmentBottom: row = 0x20; break;
    default: return false;
    }
    const int column = hAlignment == kCCTextAlignmentLeft     ? 0x01
                       : hAlignment == kCCTextAlignmentCenter ? 0x03
                                                              : 0x02;
    const auto align = static_cast<CCImage::ETextAlign>(row | column);

    // A box the GL cannot hold is refused before any pixel is allocated; the
    // comparisons are written so that NaN fails them too. Sizes become whole
    // pixels below, so each must fit an image side (65535) first.
    const int maxSide = CCConfiguration::sharedConfiguration()->getMaxTextureSize();
    const float largest = maxSide > 0 && maxSide < 65535 ? static_cast<float>(maxSide) : 65535.0f;
    if (!(dimensions.width >= 0 && dimensions.width <= largest && dimensions.height >= 0 &&
          dimensions.height <= largest)) {
        CCLog("Text texture: box %.0f x %.0f is larger than the largest texture (%d) or not a size",
              dimensions.width, dimensions.height, maxSide);
        return false;
    }
    if (!(fontSize >= 0 && fontSize <= 65535.0f)) {
        CCLog("Text texture: font size %g is out of range", static_cast<double>(fontSize));
        return false;
    }

    auto* image = new CCImage();
    const bool ok = image->initWithString(text, static_cast<int>(dimensions.width),
                                          static_cast<int>(dimensions.height), align, fontName,
                                          static_cast<int>(fontSize)) &&
                    initWithImage(image);
    image->release();
    return ok;
}

}  // namespace engine
