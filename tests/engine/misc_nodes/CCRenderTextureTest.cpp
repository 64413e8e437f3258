// Render textures: storage sizes, clearing, reading the picture back in
// both row orders, saving it as PNG and JPEG, refusing an incomplete
// framebuffer, and showing a picture drawn into it exactly as drawn directly.

#include "misc_nodes/CCRenderTexture.h"

#include <gtest/gtest.h>

#include <string>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCGL.h"
#include "platform/CCImage.h"
#include "sprite_nodes/CCSprite.h"
#include "support/DirectorGLTest.h"
#include "support/ImageCompare.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"

using engine::CCRenderTexture;
using testsupport::Rgba8;

namespace {

class RenderTextureTest : public testsupport::DirectorGLTest {
protected:
    /// A sprite of a 64 x 32 picture whose quadrants differ: top left white,
    /// top right red, bottom left green, bottom right blue (all opaque).
    static engine::CCSprite* quadrantSprite() {
        // Rows are appended top first, the order PNG stores them in, so the first 16 rows really
        // are the top of the picture.
        testsupport::Bytes rgba;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x) {
                const bool top = y < 16;
                const bool left = x < 32;
                const Rgba8 c = top ? (left ? Rgba8{255, 255, 255, 255} : Rgba8{255, 0, 0, 255})
                                    : (left ? Rgba8{0, 255, 0, 255} : Rgba8{0, 0, 255, 255});
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        }
        const testsupport::Bytes png = testsupport::encodeTestPngRgba(64, 32, rgba);
        auto* image = new engine::CCImage();
        // EXPECT is used here because ASSERT returns without a value and cannot compile in a
        // function that returns a sprite. The cast is needed as the image takes a non-const
        // pointer.
        EXPECT_TRUE(image->initWithImageData(const_cast<std::uint8_t*>(png.data()),
                                             static_cast<int>(png.size())));
        auto* texture = new engine::CCTexture2D();
        EXPECT_TRUE(texture->initWithImage(image));
        image->release();
        engine::CCSprite* sprite = engine::CCSprite::createWithTexture(texture);
        // The sprite holds its own reference to the texture, so the one from new is given up here
        // and the texture lives as long as the sprite needs it.
        texture->release();
        return sprite;
    }

    static Rgba8 pixel(const engine::CCImage* image, int x, int y) {
        // Assumes four bytes a pixel and rows without padding. In an image 32 wide, pixel (31, 15)
        // starts at byte (15 * 32 + 31) * 4 = 2044. Neither coordinate is checked against the
        // size.
        const unsigned char* p = image->getData() + (y * image->getWidth() + x) * 4;
        return Rgba8{p[0], p[1], p[2], p[3]};
    }
};

/// Refuses non-power-of-two storage, as older GPUs do.
class PowerOfTwoRenderTexture : public CCRenderTexture {
protected:
    // Forces the rounding path whatever the GL in use reports, so the test gives the same sizes on
    // every machine.
    bool supportsNPOT() const override { return false; }
};

TEST_F(RenderTextureTest, TextureHasThePixelSizeAndTheSpriteShowsItFlipped) {
    CCRenderTexture* rt = CCRenderTexture::create(100, 50);
    ASSERT_NE(rt, nullptr);
    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_EQ(rt->getSprite()->getParent(), rt);
    engine::CCTexture2D* texture = rt->getSprite()->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->getContentSizeInPixels().equals(engine::CCSize(100, 50)));
    // GL stores the bottom row first, while a sprite shows the first row of its texture at the
    // top. The negative scale turns the picture upright.
    EXPECT_EQ(rt->getSprite()->getScaleY(), -1.0f);
    EXPECT_EQ(rt->getSprite()->getBlendFunc().src, 1u);
    EXPECT_EQ(rt->getSprite()->getBlendFunc().dst, 771u);
}

TEST_F(RenderTextureTest, WithoutNPOTTheStorageIsRoundedUpButTheImageKeepsThePixelSize) {
    // At scale 2 the 100 x 50 points become 200 x 100 pixels, which round up to 256 x 128 of
    // storage. The factor is read at creation, so it has to be set first.
    director()->setContentScaleFactor(2);
    auto* rt = new PowerOfTwoRenderTexture();
    ASSERT_TRUE(rt->initWithWidthAndHeight(100, 50, engine::kCCTexture2DPixelFormat_RGBA8888));
    engine::CCTexture2D* texture = rt->getSprite()->getTexture();
    EXPECT_EQ(texture->getPixelsWide(), 256u);
    EXPECT_EQ(texture->getPixelsHigh(), 128u);
    EXPECT_TRUE(texture->getContentSizeInPixels().equals(engine::CCSize(200, 100)));
    engine::CCImage* image = rt->newCCImage(true);
    ASSERT_NE(image, nullptr);
    // The padding added by the rounding must not reach the image: it has the 200 x 100 used
    // pixels, not the 256 x 128 stored ones.
    EXPECT_EQ(image->getWidth(), 200);
    EXPECT_EQ(image->getHeight(), 100);
    image->release();
    rt->release();
    director()->setContentScaleFactor(1);
}

TEST_F(RenderTextureTest, ClearFillsTheTextureAndKeepsTheGLClearColour) {
    CCRenderTexture* rt = CCRenderTexture::create(8, 8);
    ASSERT_NE(rt, nullptr);
    // Four different values, none of them equal to what the clear below uses, so a channel that is
    // not put back shows up.
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    // The binding is compared with what it was before instead of with 0, since the surface may
    // draw into a framebuffer of its own.
    GLint boundBefore = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundBefore);

    rt->clear(0, 0, 0, 0.7f);

    GLfloat colour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
    EXPECT_FLOAT_EQ(colour[3], 1.0f);
    GLint boundAfter = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundAfter);
    EXPECT_EQ(boundAfter, boundBefore);

    engine::CCImage* image = rt->newCCImage(true);
    ASSERT_NE(image, nullptr);
    const Rgba8 p = pixel(image, 3, 3);
    EXPECT_EQ(p.r, 0);
    // 0.7 * 255 is 178.5, which may be rounded to either side, hence the tolerance of one.
    EXPECT_NEAR(p.a, 178, 1);
    image->release();
}

TEST_F(RenderTextureTest, DepthBufferIsClearedWithoutChangingGLsClearDepth) {
    auto* rt = new CCRenderTexture();
    ASSERT_TRUE(rt->initWithWidthAndHeight(32, 16, engine::kCCTexture2DPixelFormat_RGBA8888,
                                           GL_DEPTH_COMPONENT16));
    // Differs both from the 0.25 passed below and from GL's default of 1, so neither a leaked
    // value nor a reset to the default would pass.
    glClearDepthf(0.75f);
    rt->beginWithClear(0, 1, 0, 1, 0.25f, 0, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    rt->end();
    GLfloat depth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_FLOAT_EQ(depth, 0.75f);
    engine::CCImage* image = rt->newCCImage(true);
    ASSERT_NE(image, nullptr);
    // This is the last pixel of the 32 x 16 picture, so the clear has to reach the far corner as
    // well.
    EXPECT_EQ(pixel(image, 31, 15), (Rgba8{0, 255, 0, 255}));
    image->release();
    rt->release();
    // Puts GL's default depth back, as the value set above is state of the context and not of the
    // render texture.
    glClearDepthf(1.0f);
}

TEST_F(RenderTextureTest, FlippedImagesStartAtTheTopUnflippedOnesKeepGLOrder) {
    CCRenderTexture* rt = CCRenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    engine::CCSprite* sprite = quadrantSprite();
    // Placed by its centre, the 64 x 32 sprite covers the render texture exactly, so each quadrant
    // falls on known pixels.
    sprite->setPosition(32, 16);
    rt->beginWithClear(0, 0, 0, 1, 0, 0, GL_COLOR_BUFFER_BIT);
    sprite->visit();
    rt->end();

    engine::CCImage* flipped = rt->newCCImage(true);
    engine::CCImage* glOrder = rt->newCCImage(false);
    ASSERT_NE(flipped, nullptr);
    ASSERT_NE(glOrder, nullptr);
    EXPECT_EQ(pixel(flipped, 5, 5), (Rgba8{255, 255, 255, 255})) << "top left";
    EXPECT_EQ(pixel(flipped, 60, 5), (Rgba8{255, 0, 0, 255})) << "top right";
    EXPECT_EQ(pixel(flipped, 5, 28), (Rgba8{0, 255, 0, 255})) << "bottom left";
    EXPECT_EQ(pixel(glOrder, 5, 5), (Rgba8{0, 255, 0, 255})) << "GL's first row is the bottom";
    // Row 28 of the GL order lies in the upper half of the picture, since rows count up from the
    // bottom; on the right that half is red.
    EXPECT_EQ(pixel(glOrder, 60, 28), (Rgba8{255, 0, 0, 255}));
    flipped->release();
    glOrder->release();

    // A saved file is a picture like any other: top row first.
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/quadrants.png";
    ASSERT_TRUE(rt->saveToFile(path.c_str()));
    std::string bytes = testsupport::readFile(path);
    auto* saved = new engine::CCImage();
    // Decoding the file again checks the row order as any reader of the PNG would see it, not just
    // the buffer that was written.
    ASSERT_TRUE(saved->initWithImageData(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(pixel(saved, 5, 5), (Rgba8{255, 255, 255, 255})) << "top left";
    EXPECT_EQ(pixel(saved, 60, 28), (Rgba8{0, 0, 255, 255})) << "bottom right";
    saved->release();
}

TEST_F(RenderTextureTest, SavesPNGWithAlphaAndJPEG) {
    testsupport::TempDir dir;
    CCRenderTexture* rt = CCRenderTexture::create(16, 8);
    ASSERT_NE(rt, nullptr);
    rt->clear(1, 0, 0, 0.5f);

    const std::string png = dir.path() + "/shot.png";
    ASSERT_TRUE(rt->saveToFile(png.c_str()));
    std::string bytes = testsupport::readFile(png);
    ASSERT_GT(bytes.size(), 8u);
    // The PNG signature begins with a byte that is not text and then spells out the name, so the
    // comparison starts at index 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    auto* image = new engine::CCImage();
    ASSERT_TRUE(image->initWithImageData(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_EQ(image->getWidth(), 16);
    EXPECT_EQ(image->getHeight(), 8);
    const Rgba8 p = pixel(image, 2, 2);
    // Half alpha is 0.5 * 255 = 127.5, stored as a whole number, so a small tolerance is allowed.
    // PNG keeps straight colours; the decoder multiplies them by alpha, which takes a red of 255
    // down to about 128.
    EXPECT_NEAR(p.a, 128, 2) << "the alpha survives";
    EXPECT_NEAR(p.r, 128, 2) << "decoded colours are premultiplied again";
    image->release();

    const std::string jpg = dir.path() + "/shot.jpg";
    ASSERT_TRUE(rt->saveToFile(jpg.c_str()));
    bytes = testsupport::readFile(jpg);
    ASSERT_GT(bytes.size(), 3u);
    // A JPEG file starts with the marker bytes FF D8. The casts matter where char is signed, since
    // 0xFF would then compare as -1.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
}

TEST_F(RenderTextureTest, SaveAnswersFalseWhenTheFileCannotBeWritten) {
    testsupport::TempDir dir;
    CCRenderTexture* rt = CCRenderTexture::create(4, 4);
    ASSERT_NE(rt, nullptr);
    testsupport::LogCapture log;
    // The temporary folder exists but the two folders inside the path do not, so opening the file
    // has to fail.
    EXPECT_FALSE(rt->saveToFile((dir.path() + "/missing/folder/shot.png").c_str()));
}

TEST_F(RenderTextureTest, IncompleteFramebufferFailsCreationAndRestoresTheBinding) {
    GLint boundBefore = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundBefore);
    testsupport::LogCapture log;
    auto* rt = new CCRenderTexture();
    // Alpha-only textures cannot be colour attachments in GL ES 2.
    EXPECT_FALSE(rt->initWithWidthAndHeight(16, 16, engine::kCCTexture2DPixelFormat_A8));
    // A failed init leaves the object without a sprite but still usable enough to be asked for an
    // image, which answers null, and to be released.
    EXPECT_EQ(rt->getSprite(), nullptr);
    EXPECT_EQ(rt->newCCImage(true), nullptr);
    rt->release();
    GLint boundAfter = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &boundAfter);
    // The failed attempt must leave the earlier framebuffer bound, or all later drawing would go
    // into the broken one.
    EXPECT_EQ(boundAfter, boundBefore);
    // A zero width fails as well, and create reports it by returning null where init returns
    // false.
    EXPECT_EQ(CCRenderTexture::create(0, 10), nullptr);
}

TEST_F(RenderTextureTest, PictureShownThroughTheRenderTextureMatchesDirectDrawing) {
    engine::CCScene* direct = engine::CCScene::create();
    direct->addChild(engine::CCLayerColor::create(engine::ccColor4B{40, 40, 40, 255}));
    engine::CCSprite* sprite = quadrantSprite();
    // The render texture samples its picture with nearest filtering; so does
    // the sprite drawn directly, so quadrant edges compare exactly.
    sprite->getTexture()->setAliasTexParameters();
    sprite->setPosition(200, 300);
    direct->addChild(sprite);
    director()->runWithScene(direct);
    frame();
    testsupport::Frame expected;
    // Read before the second scene is drawn, because both scenes use the same surface.
    ASSERT_TRUE(testsupport::readFrame(surface(), expected));

    CCRenderTexture* rt = CCRenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    engine::CCSprite* drawn = quadrantSprite();
    drawn->setPosition(32, 16);
    // No clear is asked for here. The sprite is opaque and covers all 64 x 32 pixels, so nothing
    // beneath it can show in the comparison.
    rt->begin();
    drawn->visit();
    rt->end();
    // The render texture shows its picture centred on its own position, so this puts it over the
    // same pixels, x from 168 to 232, as the sprite drawn directly.
    rt->setPosition(200, 300);
    engine::CCScene* through = engine::CCScene::create();
    through->addChild(engine::CCLayerColor::create(engine::ccColor4B{40, 40, 40, 255}));
    through->addChild(rt);
    director()->replaceScene(through);
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 3));
}

}  // namespace
