/*
 * Checks the quad a sprite builds from its texture or frame, and how that quad reaches the screen.
 * The fixture makes small textures and keeps a reference to each until teardown, while the tests
 * read corner positions, texture coordinates and colours back through getQuad(). Flips, trimming,
 * rotation, opacity and blending are each compared with numbers worked out by hand. The last test
 * follows a quad through the shared queue and counts the draw calls. Expected sizes take one point
 * to be one pixel.
 */
#include "sprite_nodes/CCSprite.h"

#include <gtest/gtest.h>

#include "platform/CCConfiguration.h"

#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCImage.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "shaders/CCShaderCache.h"
#include "shaders/ccSpriteQuadQueue.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "support/PooledGLTest.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using engine::CCImage;
using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using engine::CCSprite;
using engine::CCSpriteFrame;
using engine::CCTexture2D;

namespace {

class Sprite : public testsupport::PooledGLTest {
protected:
    void TearDown() override {
        // Gives up the fixture's references while the base fixture is still in place, as releasing
        // a texture may need its GL context.
        for (CCTexture2D* texture : textures_) texture->release();
        PooledGLTest::TearDown();
    }

    /// A texture of width x height; a premultiplied one comes from a PNG with
    /// alpha, the other from raw pixels.
    CCTexture2D* texture(unsigned width, unsigned height, bool premultiplied = true) {
        testsupport::Bytes rgba = testsupport::solidRgba(width, height, 200, 100, 50, 255);
        // The pixels are opaque, so both routes carry the same colour; what differs is the
        // premultiplied flag the texture ends up with.
        testsupport::Bytes bytes = premultiplied ? testsupport::encodeTestPngRgba(width, height, rgba) : rgba;
        auto* image = new CCImage;
        EXPECT_TRUE(image->initWithImageData(bytes.data(), static_cast<int>(bytes.size()),
                                             premultiplied ? CCImage::kFmtPng : CCImage::kFmtRawData,
                                             static_cast<int>(width), static_cast<int>(height), 8));
        auto* result = new CCTexture2D;
        EXPECT_TRUE(result->initWithImage(image));
        // The texture has been built from the image by now, so the image is no longer needed.
        image->release();
        textures_.push_back(result);
        return result;
    }

    std::vector<CCTexture2D*> textures_;
};

// Compares with a tolerance of a few float steps, since corners come out of divisions and sums.
void expectVertex(const engine::ccV3F_C4B_T2F& v, float x, float y) {
    EXPECT_FLOAT_EQ(v.vertices.x, x);
    EXPECT_FLOAT_EQ(v.vertices.y, y);
}

void expectTexCoords(const engine::ccV3F_C4B_T2F& v, float u, float t) {
    EXPECT_FLOAT_EQ(v.texCoords.u, u);
    EXPECT_FLOAT_EQ(v.texCoords.v, t);
}

// Checks the four corners together, because a sprite has one colour across its whole quad.
void expectColour(const engine::ccV3F_C4B_T2F_Quad& quad, int r, int g, int b, int a) {
    for (const auto* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        EXPECT_EQ(v->colors.r, r);
        EXPECT_EQ(v->colors.g, g);
        EXPECT_EQ(v->colors.b, b);
        EXPECT_EQ(v->colors.a, a);
    }
}

}  // namespace

TEST_F(Sprite, WholeTextureGivesTheQuadAndTextureCoordinates) {
    CCSprite* sprite = CCSprite::createWithTexture(texture(100, 50));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize().width, 100.0f);
    EXPECT_EQ(sprite->getContentSize().height, 50.0f);
    EXPECT_EQ(sprite->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(sprite->getAnchorPoint().y, 0.5f);
    const auto& quad = sprite->getQuad();
    expectVertex(quad.bl, 0, 0);
    expectVertex(quad.tr, 100, 50);
    expectVertex(quad.tl, 0, 50);
    expectVertex(quad.br, 100, 0);
    // Positions grow upwards while texture rows run downwards, so the bottom left corner at (0, 0)
    // samples t = 1 and the top right samples t = 0.
    expectTexCoords(quad.bl, 0, 1);
    expectTexCoords(quad.tr, 1, 0);
    expectColour(quad, 255, 255, 255, 255);
    EXPECT_EQ(sprite->getShaderProgram(),
              engine::CCShaderCache::sharedShaderCache()->programForKey("ShaderPositionTextureColor"));

    // Flipping exchanges texture coordinates only: bottom left goes from u = 0 to u = 1 while its
    // position stays at (0, 0).
    sprite->setFlipX(true);
    expectTexCoords(sprite->getQuad().bl, 1, 1);
    expectTexCoords(sprite->getQuad().tr, 0, 0);
    expectVertex(sprite->getQuad().bl, 0, 0);
    expectVertex(sprite->getQuad().tr, 100, 50);
    sprite->setFlipY(true);
    // The horizontal flip is still on, so u stays 1 and only t changes, from 1 to 0.
    expectTexCoords(sprite->getQuad().bl, 1, 0);
}

TEST_F(Sprite, TrimmedFrameIsPlacedByItsOffsetAndFlipMirrorsTheOffset) {
    CCTexture2D* sheet = texture(128, 128);
    // A 50 by 40 piece trimmed from a 60 by 60 original, its centre shifted by (2, -3) from the
    // original's centre.
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(sheet, CCRect(10, 10, 50, 40), false,
                                                            CCPoint(2, -3), CCSize(60, 60));
    CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize().width, 60.0f);
    EXPECT_EQ(sprite->getContentSize().height, 60.0f);
    // The margin is split evenly and the offset added: (60 - 50) / 2 + 2 = 7 across and (60 - 40)
    // / 2 - 3 = 7 up. The far corner is then 7 + 50 = 57 and 7 + 40 = 47.
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().x, 7);
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().y, 7);
    expectVertex(sprite->getQuad().bl, 7, 7);
    expectVertex(sprite->getQuad().tr, 57, 47);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));

    sprite->setFlipX(true);
    // The flip negates the horizontal offset, giving 5 - 2 = 3; the vertical one is untouched.
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().x, 3);
    EXPECT_FLOAT_EQ(sprite->getOffsetPosition().y, 7);

    CCSpriteFrame* shown = sprite->displayFrame();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->getRectInPixels().equals(CCRect(10, 10, 50, 40)));
    // The frame handed back carries the offset as it was given, not the mirrored one, so showing
    // it again would not apply the flip twice.
    EXPECT_TRUE(shown->getOffsetInPixels().equals(CCPoint(2, -3)));
    EXPECT_EQ(shown->getTexture(), sheet);
    // Sharing the texture is not enough; the rectangle has to match too.
    EXPECT_FALSE(sprite->isFrameDisplayed(CCSpriteFrame::createWithTexture(sheet, CCRect(0, 0, 5, 5))));
}

TEST_F(Sprite, RotatedFrameExchangesWidthAndHeightInTheTexture) {
    CCTexture2D* sheet = texture(256, 256);
    CCSprite* sprite = CCSprite::createWithSpriteFrame(CCSpriteFrame::createWithTexture(
        sheet, CCRect(10, 20, 30, 40), true, CCPoint(0, 0), CCSize(30, 40)));
    ASSERT_NE(sprite, nullptr);
    const auto& quad = sprite->getQuad();
    // The 30 by 40 frame lies on its side in the sheet, covering 40 across and 30 down: u runs
    // from 10 to 50 and v from 20 to 50, over 256. Walking from bottom left to bottom right on
    // screen therefore moves along v, not u.
    expectTexCoords(quad.bl, 10 / 256.0f, 20 / 256.0f);
    expectTexCoords(quad.br, 10 / 256.0f, 50 / 256.0f);
    expectTexCoords(quad.tl, 50 / 256.0f, 20 / 256.0f);
    expectTexCoords(quad.tr, 50 / 256.0f, 50 / 256.0f);
    // On screen the sprite is upright again, 30 wide and 40 high.
    expectVertex(quad.tr, 30, 40);
}

TEST_F(Sprite, OpacityPremultipliesTheVertexColourOnlyWhenAsked) {
    CCSprite* sprite = CCSprite::createWithTexture(texture(4, 4, true));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isOpacityModifyRGB());
    sprite->setColor(engine::ccRED);
    sprite->setOpacity(128);
    // Red is scaled by the opacity, 255 * 128 / 255 = 128, to match a texture whose colours are
    // already multiplied by alpha.
    expectColour(sprite->getQuad(), 128, 0, 0, 128);
    sprite->setOpacityModifyRGB(false);
    // Switching the option off has to rebuild the colours at once, bringing red back to 255 while
    // alpha stays 128.
    expectColour(sprite->getQuad(), 255, 0, 0, 128);
    sprite->updateDisplayedOpacity(0);
    // Only alpha drops to 0; the colour is left alone because the option is still off.
    expectColour(sprite->getQuad(), 255, 0, 0, 0);
}

TEST_F(Sprite, BlendingFollowsTheTexturesPremultipliedFlag) {
    CCSprite* premultiplied = CCSprite::createWithTexture(texture(4, 4, true));
    // Premultiplied colours already contain alpha, so the source factor is one; multiplying by
    // alpha again would darken translucent edges.
    EXPECT_EQ(premultiplied->getBlendFunc().src, static_cast<unsigned>(GL_ONE));
    EXPECT_EQ(premultiplied->getBlendFunc().dst, static_cast<unsigned>(GL_ONE_MINUS_SRC_ALPHA));
    CCSprite* straight = CCSprite::createWithTexture(texture(4, 4, false));
    EXPECT_EQ(straight->getBlendFunc().src, static_cast<unsigned>(GL_SRC_ALPHA));
    EXPECT_EQ(straight->getBlendFunc().dst, static_cast<unsigned>(GL_ONE_MINUS_SRC_ALPHA));
    EXPECT_FALSE(straight->isOpacityModifyRGB());
    // Changing the texture must update the blend function and the opacity option together, or
    // colours and blending would disagree.
    straight->setTexture(premultiplied->getTexture());
    EXPECT_EQ(straight->getBlendFunc().src, static_cast<unsigned>(GL_ONE));
    EXPECT_TRUE(straight->isOpacityModifyRGB());

    CCSprite* empty = CCSprite::create();
    ASSERT_NE(empty, nullptr);
    // A sprite without a texture gets the premultiplied setting.
    EXPECT_EQ(empty->getBlendFunc().src, static_cast<unsigned>(GL_ONE));
    EXPECT_EQ(empty->getTexture(), nullptr);
}

TEST_F(Sprite, MissingImagesAndFramesGiveNoSprite) {
    testsupport::LogCapture log;
    EXPECT_EQ(CCSprite::create("/no/such/image.png"), nullptr);
    // A null frame is an accepted argument and gives no sprite, which is also how a failed frame
    // lookup would arrive here.
    EXPECT_EQ(CCSprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(Sprite, DrawIsOneDrawCallAndNothingWithoutAProgram) {
    CCSprite* sprite = CCSprite::createWithTexture(texture(8, 8));
    engine::platform::GLCallCounter calls;
    // The counter is global and may already have moved, so the check is on the difference.
    const unsigned before = engine::g_uNumberOfDraws;
    // The quad waits in the queue for its neighbours; flushed, it is one draw.
    sprite->draw();
    EXPECT_EQ(engine::ccSpriteQuadQueueCount(), 1u);
    engine::ccSpriteQuadQueueFlush();
    EXPECT_EQ(calls.draws(), 1u);
    EXPECT_EQ(engine::g_uNumberOfDraws, before + 1);

    testsupport::LogCapture log;
    // The log capture is in place before the program is taken away, so a message from either draw
    // is caught.
    sprite->setShaderProgram(nullptr);
    calls.reset();
    sprite->draw();
    sprite->draw();
    EXPECT_EQ(calls.draws(), 0u);
    // Two draws may log one line at most, so a sprite without a program does not fill the log
    // frame after frame.
    EXPECT_LE(log.lines().size(), 1u);
}
