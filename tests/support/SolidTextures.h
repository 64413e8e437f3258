#pragma once

// Textures and sprites of one colour, uploaded from raw pixels (straight
// alpha, no PNG round trip), for tests that need something to draw.

#include <cstdint>

#include "sprite_nodes/CCSprite.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"

namespace testsupport {

/// A new texture of width x height copies of one RGBA pixel, its content
/// size in points equal to its pixels. The caller owns the one reference.
inline engine::CCTexture2D* newSolidTexture(unsigned width, unsigned height, std::uint8_t r,
                                            std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const Bytes pixels = solidRgba(width, height, r, g, b, a);
    auto* texture = new engine::CCTexture2D();
    texture->initWithData(pixels.data(), engine::kCCTexture2DPixelFormat_RGBA8888, width, height,
                          engine::CCSize(static_cast<float>(width), static_cast<float>(height)));
    return texture;
}

/// An autoreleased sprite showing the whole of an opaque width x height
/// texture of one colour (the sprite holds the texture).
inline engine::CCSprite* solidSprite(unsigned width, unsigned height, std::uint8_t r,
                                     std::uint8_t g, std::uint8_t b) {
    engine::CCTexture2D* texture = newSolidTexture(width, height, r, g, b, 255);
    engine::CCSprite* sprite = engine::CCSprite::createWithTexture(texture);
    texture->release();
    return sprite;
}

}  // namespace testsupport
