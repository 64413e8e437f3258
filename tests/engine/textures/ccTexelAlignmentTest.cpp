/*
 * Checks the function that decides whether a textured quad shows whole texels on whole pixels, one
 * to one. Quads from quadAt go through a projection where a point is a pixel and then through a
 * viewport, and the cases disturb the position, texture coordinates, rotation, projection scale or
 * viewport.
 */
#include "textures/ccTexelAlignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "kazmath/mat4.h"

using engine::ccPixelViewport;
using engine::kmMat4;
using engine::ccQuadSamplesWholeTexels;
using engine::ccV3F_C4B_T2F_Quad;

namespace {

/// A 640 x 960 window under the 2D projection: points are pixels.
kmMat4 windowProjection(float scale = 1.0f) {
    kmMat4 m;
    // x = 10 becomes 2 * 10 / 640 - 1 = -0.96875, which a viewport 640 wide turns back into pixel
    // 10; with a scale of 1.5 it lands on 15.
    m.mat[0] = 2.0f / 640.0f * scale;
    m.mat[5] = 2.0f / 960.0f * scale;
    m.mat[10] = 1.0f;
    m.mat[12] = -1.0f;
    m.mat[13] = -1.0f;
    m.mat[15] = 1.0f;
    return m;
}

/// A w x h quad with its lower-left corner at (x, y), showing the texels
/// from (u, v) (top left) of a 64 x 64 texture, turned by `degrees`.
ccV3F_C4B_T2F_Quad quadAt(float x, float y, float w, float h, float u, float v,
                          float degrees = 0.0f) {
    // The turn is counterclockwise about (x, y). The float cosine of 90 degrees is not exactly 0,
    // so the quarter-turn case also needs the check to allow for rounding.
    const float radians = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    auto place = [&](engine::ccV3F_C4B_T2F& corner, float dx, float dy, float tu, float tv) {
        corner.vertices = {x + dx * c - dy * s, y + dx * s + dy * c, 0.0f};
        corner.texCoords = {tu / 64.0f, tv / 64.0f};
    };
    ccV3F_C4B_T2F_Quad quad;
    // v grows downwards while y grows upwards, so the top corners get v and the bottom ones v + h.
    place(quad.tl, 0, h, u, v);
    place(quad.bl, 0, 0, u, v + h);
    place(quad.tr, w, h, u + w, v);
    place(quad.br, w, 0, u + w, v + h);
    return quad;
}

struct Case {
    const char* what;
    ccV3F_C4B_T2F_Quad quad;
    float projectionScale;
    bool expected;
};

}  // namespace

TEST(TexelAlignment, OnlyUnitScaleWholePixelQuadsSampleWholeTexels) {
    ccV3F_C4B_T2F_Quad collapsed = quadAt(5, 5, 0, 0, 0, 0);
    ccV3F_C4B_T2F_Quad flipped = quadAt(10, 20, 16, 8, 0, 0);
    // u now runs backwards, still one texel a pixel.
    std::swap(flipped.tl.texCoords, flipped.tr.texCoords);
    std::swap(flipped.bl.texCoords, flipped.br.texCoords);
    ccV3F_C4B_T2F_Quad stretchedTexels = quadAt(10, 20, 16, 8, 0, 0);
    // 32 texels now lie across 16 pixels.
    stretchedTexels.tr.texCoords.u = stretchedTexels.br.texCoords.u = 32.0f / 64.0f;
    // At a scale of 1.5 the corners still hit whole pixels, x from 15 to 39, but 16 texels cover
    // 24 pixels: whole corners are not enough. One degree lifts the far corner by only 0.28 pixels
    // and must still fail.
    const Case cases[] = {
        {"whole pixels, whole texels", quadAt(10, 20, 16, 8, 4, 2), 1.0f, true},
        {"mirrored", flipped, 1.0f, true},
        {"a quarter turn", quadAt(100, 20, 16, 8, 4, 2, 90.0f), 1.0f, true},
        {"collapsed (hidden)", collapsed, 1.0f, true},
        {"half a pixel right", quadAt(10.5f, 20, 16, 8, 4, 2), 1.0f, false},
        {"half a pixel up", quadAt(10, 20.5f, 16, 8, 4, 2), 1.0f, false},
        {"half a texel in", quadAt(10, 20, 16, 8, 4.5f, 2), 1.0f, false},
        {"scaled by 2", quadAt(10, 20, 16, 8, 4, 2), 2.0f, false},
        {"scaled by 1.5", quadAt(10, 20, 16, 8, 4, 2), 1.5f, false},
        {"texels stretched over pixels", stretchedTexels, 1.0f, false},
        {"turned 45 degrees", quadAt(100, 100, 16, 8, 4, 2, 45.0f), 1.0f, false},
        {"turned 1 degree", quadAt(100, 100, 16, 8, 4, 2, 1.0f), 1.0f, false},
    };
    const ccPixelViewport viewport{0, 0, 640, 960};
    for (const Case& c : cases) {
        EXPECT_EQ(ccQuadSamplesWholeTexels(c.quad, windowProjection(c.projectionScale), viewport,
                                           64.0f, 64.0f),
                  c.expected)
            << c.what;
    }
}

TEST(TexelAlignment, TheViewportScaleAndOffsetCount) {
    // x runs from 10 to 26. The doubled viewport makes that 20 to 52, 32 pixels for 16 texels; an
    // offset of 3 gives 13 to 29, still whole.
    const ccV3F_C4B_T2F_Quad quad = quadAt(10, 20, 16, 8, 4, 2);
    // A design resolution drawn into a framebuffer twice its size.
    EXPECT_FALSE(ccQuadSamplesWholeTexels(quad, windowProjection(), {0, 0, 1280, 1920}, 64, 64));
    // Letterboxed by a whole and by half a pixel.
    EXPECT_TRUE(ccQuadSamplesWholeTexels(quad, windowProjection(), {3, 7, 640, 960}, 64, 64));
    EXPECT_FALSE(ccQuadSamplesWholeTexels(quad, windowProjection(), {0.5f, 0, 640, 960}, 64, 64));
    // No viewport or no texture.
    EXPECT_FALSE(ccQuadSamplesWholeTexels(quad, windowProjection(), {0, 0, 0, 0}, 64, 64));
    EXPECT_FALSE(ccQuadSamplesWholeTexels(quad, windowProjection(), {0, 0, 640, 960}, 0, 0));
}
