// Whole frames drawn by the director: a colour layer with a sprite over it,
// compared pixel by pixel with the picture they should make.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "shaders/ccSpriteQuadQueue.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteBatchNode.h"
#include "textures/CCTexture2D.h"
#include "support/DirectorGLTest.h"
#include "support/ImageCompare.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"

using testsupport::Rgba8;

namespace {

class SpriteFrameDrawing : public testsupport::DirectorGLTest {};

}  // namespace

TEST_F(SpriteFrameDrawing, RedSpriteCentredOnABlueLayer) {
    testsupport::TempDir dir;
    const std::string red = dir.write(
        "red.png", testsupport::toString(testsupport::encodeTestPngRgba(
                       100, 50, testsupport::solidRgba(100, 50, 255, 0, 0, 255))));

    engine::CCScene* scene = engine::CCScene::create();
    ASSERT_NE(scene, nullptr);
    engine::CCLayerColor* blue = engine::CCLayerColor::create(engine::ccColor4B{0, 0, 255, 255});
    ASSERT_NE(blue, nullptr);
    engine::CCSprite* sprite = engine::CCSprite::create(red.c_str());
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(320, 480);
    scene->addChild(blue);
    scene->addChild(sprite);
    director()->runWithScene(scene);

    engine::platform::GLCallCounter calls;
    frame();
    EXPECT_EQ(calls.draws(), 2u) << "one draw for the layer, one for the sprite";

    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    EXPECT_TRUE(testsupport::pixelIs(actual, 320, 480, Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::pixelIs(actual, 0, 0, Rgba8{0, 0, 255, 255}));
    testsupport::Frame expected = testsupport::solidFrame(640, 960, Rgba8{0, 0, 255, 255});
    testsupport::fillRect(expected, 270, 455, 100, 50, Rgba8{255, 0, 0, 255});
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 2));

    // The sprite alone is one draw call, made when the queue is flushed.
    calls.reset();
    sprite->visit();
    EXPECT_EQ(engine::ccSpriteQuadQueueCount(), 1u);
    engine::ccSpriteQuadQueueFlush();
    EXPECT_EQ(calls.draws(), 1u);
}

TEST(ImageCompare, MismatchNamesThePixelAndWritesActualExpectedAndDiffImages) {
    testsupport::Frame expected = testsupport::solidFrame(4, 3, Rgba8{0, 0, 255, 255});
    testsupport::Frame actual = expected;
    testsupport::fillRect(actual, 2, 1, 1, 1, Rgba8{255, 0, 0, 255});
    EXPECT_TRUE(testsupport::framesMatch(expected, expected));

    const ::testing::AssertionResult result = testsupport::framesMatch(actual, expected, 2);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("1 pixels differ"), std::string::npos) << message;
    EXPECT_NE(message.find("(2, 1)"), std::string::npos) << message;
    for (const char* suffix : {".actual.png", ".expected.png", ".diff.png"}) {
        const std::size_t at = message.find(suffix);
        ASSERT_NE(at, std::string::npos) << suffix;
        const std::size_t start = message.rfind(' ', at) + 1;
        const std::string path = message.substr(start, at + std::strlen(suffix) - start);
        EXPECT_FALSE(testsupport::readFile(path).empty()) << path;
        std::remove(path.c_str());
    }
}

// Unbatched sprites of one texture, program and blend function drawn one
// after the other make one draw call: their quads are merged, and the
// program, texture, blending and attribute switches happen once per frame.
TEST_F(SpriteFrameDrawing, SpritesOfOneTextureAreDrawnInOneCall) {
    testsupport::TempDir dir;
    const std::string png = dir.write(
        "sprite.png", testsupport::toString(testsupport::encodeTestPngRgba(
                          8, 8, testsupport::solidRgba(8, 8, 255, 255, 255, 128))));
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{20, 40, 60, 255}));
    constexpr int kSprites = 500;
    std::vector<engine::CCSprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        engine::CCSprite* sprite = engine::CCSprite::create(png.c_str());
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(static_cast<float>(10 + i % 40 * 15), static_cast<float>(20 + i / 40 * 70));
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    director()->runWithScene(scene);
    frame();
    for (engine::CCSprite* sprite : sprites) {
        sprite->setPosition(sprite->getPosition() + engine::CCPoint(0.5f, 1.5f));
    }
    using engine::platform::GLCall;
    engine::platform::GLCallCounter calls;
    frame();
    EXPECT_EQ(calls.draws(), 2u) << "one for the layer, one for the 500 sprites";
    // The layer's matrices; the merged sprites carry theirs in their vertices.
    EXPECT_LE(calls.count(GLCall::UniformMatrix4fv), 3u);
    EXPECT_EQ(calls.count(GLCall::VertexAttribPointer), 2u + 3u + 4u);
    EXPECT_LE(calls.count(GLCall::UseProgram), 2u);
    EXPECT_LE(calls.count(GLCall::BindTexture), 1u);
    EXPECT_LE(calls.count(GLCall::Enable) + calls.count(GLCall::Disable) +
                  calls.count(GLCall::BlendFunc),
              3u);
    // The layer's and the sprites' attribute sets, and the four matrix columns.
    EXPECT_LE(calls.count(GLCall::EnableVertexAttribArray) +
                  calls.count(GLCall::DisableVertexAttribArray),
              2u + 8u);
    EXPECT_EQ(calls.count(GLCall::Clear), 1u);
}

namespace {

/// A sprite subclass: not a plain sprite, so it draws alone, as sprites did
/// before their quads were merged.
class LoneSprite : public engine::CCSprite {
public:
    static LoneSprite* create(const char* file) {
        auto* sprite = new LoneSprite;
        if (!sprite->initWithFile(file)) {
            sprite->release();
            return nullptr;
        }
        sprite->autorelease();
        return sprite;
    }
};

/// Clips its children to a rectangle with raw GL calls around them, as the
/// game's clipping windows do.
class RawClip : public engine::CCNode {
public:
    static RawClip* create() {
        auto* clip = new RawClip;
        clip->init();
        clip->autorelease();
        return clip;
    }
    void visit() override {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 320, 960);
        engine::CCNode::visit();
        glDisable(GL_SCISSOR_TEST);
    }
};

}  // namespace

// Merged sprites draw exactly the pixels the same sprites draw one by one:
// turned, scaled, skewed, flipped, at fractional places, tinted, with two
// textures and both blend functions interleaved, under a colour layer and a
// sprite child of a sprite.
TEST_F(SpriteFrameDrawing, MergedSpritesDrawThePixelsOfSpritesDrawnAlone) {
    testsupport::TempDir dir;
    testsupport::Bytes gradient(37 * 23 * 4);
    for (std::size_t i = 0; i < gradient.size(); i += 4) {
        const auto p = static_cast<unsigned>(i / 4);
        gradient[i] = static_cast<std::uint8_t>(p * 7);
        gradient[i + 1] = static_cast<std::uint8_t>(p * 13);
        gradient[i + 2] = static_cast<std::uint8_t>(255 - p);
        gradient[i + 3] = static_cast<std::uint8_t>(p % 3 == 0 ? 255 : 90 + p % 160);
    }
    const std::string a = dir.write("a.png", testsupport::toString(testsupport::encodeTestPngRgba(37, 23, gradient)));
    const std::string b = dir.write(
        "b.png", testsupport::toString(testsupport::encodeTestPngRgba(
                     9, 31, testsupport::solidRgba(9, 31, 40, 200, 90, 160))));

    auto draw = [&](bool alone) {
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{30, 30, 40, 255}));
        for (int i = 0; i < 120; ++i) {
            const char* file = i % 5 == 4 ? b.c_str() : a.c_str();
            engine::CCSprite* sprite = alone ? LoneSprite::create(file) : engine::CCSprite::create(file);
            sprite->setPosition(engine::CCPoint(13.37f + static_cast<float>(i % 12) * 51.3f,
                                                40.25f + static_cast<float>(i / 12) * 91.7f));
            sprite->setRotation(static_cast<float>(i * 17 % 360));
            sprite->setScaleX(0.6f + static_cast<float>(i % 7) * 0.35f);
            sprite->setScaleY(0.8f + static_cast<float>(i % 4) * 0.45f);
            if (i % 9 == 0) sprite->setSkewX(12.5f);
            sprite->setFlipX(i % 6 == 1);
            sprite->setFlipY(i % 8 == 3);
            sprite->setOpacity(static_cast<GLubyte>(255 - i % 3 * 70));
            sprite->setColor(engine::ccColor3B{255, static_cast<GLubyte>(255 - i), 200});
            if (i % 11 == 2) sprite->setBlendFunc(engine::ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
            if (i % 10 == 5) {
                engine::CCSprite* child = alone ? LoneSprite::create(a.c_str()) : engine::CCSprite::create(a.c_str());
                child->setPosition(engine::CCPoint(30.5f, -10.25f));
                child->setRotation(33.0f);
                sprite->addChild(child, i % 20 == 5 ? -1 : 1);
            }
            scene->addChild(sprite);
        }
        director()->replaceScene(scene);
        frame();
        frame();
        testsupport::Frame shot;
        EXPECT_TRUE(testsupport::readFrame(surface(), shot));
        return shot;
    };
    engine::platform::GLCallCounter calls;
    const testsupport::Frame merged = draw(false);
    const unsigned mergedDraws = calls.draws();
    calls.reset();
    const testsupport::Frame alone = draw(true);
    EXPECT_LT(mergedDraws, calls.draws());
    EXPECT_TRUE(testsupport::framesMatch(merged, alone, 0));
}

// Quads queued before a node that changes GL state itself are drawn before
// it does (a sprite before a clip is not clipped), and quads queued inside it
// are drawn before it puts the state back (a sprite inside is clipped).
TEST_F(SpriteFrameDrawing, QueuedSpritesAreDrawnUnderTheStateTheyWereDrawnIn) {
    testsupport::TempDir dir;
    const std::string red = dir.write(
        "red.png", testsupport::toString(testsupport::encodeTestPngRgba(
                       100, 100, testsupport::solidRgba(100, 100, 255, 0, 0, 255))));
    const std::string green = dir.write(
        "green.png", testsupport::toString(testsupport::encodeTestPngRgba(
                         100, 100, testsupport::solidRgba(100, 100, 0, 255, 0, 255))));
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{0, 0, 255, 255}));
    engine::CCSprite* before = engine::CCSprite::create(red.c_str());
    before->setPosition(engine::CCPoint(320, 800));  // across the clip's edge, x 270 to 370
    scene->addChild(before);
    RawClip* clip = RawClip::create();
    engine::CCSprite* inside = engine::CCSprite::create(green.c_str());
    inside->setPosition(engine::CCPoint(320, 480));
    clip->addChild(inside);
    scene->addChild(clip);
    engine::CCSprite* after = engine::CCSprite::create(red.c_str());
    after->setPosition(engine::CCPoint(320, 160));
    scene->addChild(after);
    director()->runWithScene(scene);
    frame();

    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));
    // Rows from the top: y 800 is row 159, 480 is row 479, 160 is row 799.
    EXPECT_TRUE(testsupport::pixelIs(shot, 300, 159, Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::pixelIs(shot, 340, 159, Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::pixelIs(shot, 300, 479, Rgba8{0, 255, 0, 255}));
    EXPECT_TRUE(testsupport::pixelIs(shot, 340, 479, Rgba8{0, 0, 255, 255}));
    EXPECT_TRUE(testsupport::pixelIs(shot, 300, 799, Rgba8{255, 0, 0, 255}));
    EXPECT_TRUE(testsupport::pixelIs(shot, 340, 799, Rgba8{255, 0, 0, 255}));
}

// Floating texts: each holder (a plain node) carries a sprite of texture A
// over one of texture B. Plain holders let the quads merge across them; the
// parent that groups its quads by texture draws each texture once, and where
// nothing of two textures overlaps the picture is the one drawn in order.
TEST_F(SpriteFrameDrawing, AHolderGroupingItsQuadsByTextureDrawsEachTextureOnce) {
    testsupport::TempDir dir;
    const std::string a = dir.write(
        "a.png", testsupport::toString(testsupport::encodeTestPngRgba(
                     12, 8, testsupport::solidRgba(12, 8, 230, 40, 40, 255))));
    const std::string b = dir.write(
        "b.png", testsupport::toString(testsupport::encodeTestPngRgba(
                     20, 6, testsupport::solidRgba(20, 6, 250, 240, 200, 200))));
    auto draw = [&](bool grouped, unsigned& draws) {
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{30, 30, 40, 255}));
        engine::CCNode* zone = engine::CCNode::create();
        zone->setGroupsQuadsByTexture(grouped);
        for (int i = 0; i < 60; ++i) {
            engine::CCNode* holder = engine::CCNode::create();
            holder->setPosition(engine::CCPoint(20.0f + static_cast<float>(i % 10) * 60.0f,
                                                30.0f + static_cast<float>(i / 10) * 40.0f));
            engine::CCSprite* digits = engine::CCSprite::create(a.c_str());
            engine::CCSprite* name = engine::CCSprite::create(b.c_str());
            name->setPosition(engine::CCPoint(0, 12));
            holder->addChild(digits);
            holder->addChild(name);
            zone->addChild(holder);
        }
        scene->addChild(zone);
        director()->replaceScene(scene);
        frame();
        engine::platform::GLCallCounter calls;
        frame();
        draws = calls.draws();
        testsupport::Frame shot;
        EXPECT_TRUE(testsupport::readFrame(surface(), shot));
        return shot;
    };
    unsigned inOrder = 0, grouped = 0;
    const testsupport::Frame ordered = draw(false, inOrder);
    const testsupport::Frame batched = draw(true, grouped);
    EXPECT_EQ(inOrder, 1u + 120u) << "the layer, then each texture change in visiting order";
    EXPECT_EQ(grouped, 1u + 2u) << "the layer, then one call per texture";
    EXPECT_TRUE(testsupport::framesMatch(batched, ordered, 0));
}

// A sprite that lands one texel per pixel (scale 1, unturned, corners on
// whole pixels) is sampled nearest, and shows exactly its texels: the pixels
// linear filtering gives at texel centres. Anything scaled, turned or placed
// between pixels keeps linear filtering; a merged draw or a batch samples
// nearest only when all its quads land on whole texels. The 3D projection
// shows one point per pixel at z = 0, so a sprite at whole points lands on
// whole pixels there too, at the window's corners as at its centre; one
// drawn there with linear filtering (its draw shared with a sprite between
// pixels) shows the same texels, so choosing nearest changes no pixel. No
// draw asks GL for its state: the viewport the check needs is kept.
TEST_F(SpriteFrameDrawing, SpritesOnWholePixelsSampleNearestAndShowTheirTexelsExactly) {
    constexpr unsigned kWide = 8, kHigh = 6;
    testsupport::Bytes texels(kWide * kHigh * 4);
    for (unsigned p = 0; p < kWide * kHigh; ++p) {
        texels[4 * p] = static_cast<std::uint8_t>(p * 37);
        texels[4 * p + 1] = static_cast<std::uint8_t>(255 - p * 11);
        texels[4 * p + 2] = static_cast<std::uint8_t>(p * 5 + 40);
        texels[4 * p + 3] = 255;
    }
    testsupport::TempDir dir;
    const std::string png =
        dir.write("texels.png", testsupport::toString(testsupport::encodeTestPngRgba(kWide, kHigh, texels)));

    enum class Way { Queued, Alone, Batched };
    constexpr auto k2D = engine::kCCDirectorProjection2D;
    constexpr auto k3D = engine::kCCDirectorProjection3D;
    struct Case {
        const char* what;
        Way way;
        float x, y, scale, rotation;
        bool secondBetweenPixels;  // a second sprite of the texture at (100.5, 100)
        bool nearest;
        engine::ccDirectorProjection projection;
    };
    const Case cases[] = {
        {"queued, on whole pixels", Way::Queued, 320, 480, 1, 0, false, true, k2D},
        {"alone, on whole pixels", Way::Alone, 320, 480, 1, 0, false, true, k2D},
        {"batched, on whole pixels", Way::Batched, 320, 480, 1, 0, false, true, k2D},
        {"queued, half a pixel right", Way::Queued, 320.5f, 480, 1, 0, false, false, k2D},
        {"alone, half a pixel up", Way::Alone, 320, 480.5f, 1, 0, false, false, k2D},
        {"queued, scaled by 2", Way::Queued, 320, 480, 2, 0, false, false, k2D},
        {"batched, turned", Way::Batched, 320, 480, 1, 30, false, false, k2D},
        {"queued with one between pixels", Way::Queued, 320, 480, 1, 0, true, false, k2D},
        {"batched with one between pixels", Way::Batched, 320, 480, 1, 0, true, false, k2D},
        {"3D, queued, whole points at the centre", Way::Queued, 320, 480, 1, 0, false, true, k3D},
        {"3D, alone, whole points at the bottom left", Way::Alone, 4, 3, 1, 0, false, true, k3D},
        {"3D, batched, whole points at the top right", Way::Batched, 636, 957, 1, 0, false, true,
         k3D},
        {"3D, queued, whole points at the top left", Way::Queued, 4, 957, 1, 0, false, true, k3D},
        {"3D, queued, half a pixel right", Way::Queued, 320.5f, 480, 1, 0, false, false, k3D},
        {"3D, alone, scaled by 2", Way::Alone, 320, 480, 2, 0, false, false, k3D},
        {"3D, batched, turned", Way::Batched, 320, 480, 1, 30, false, false, k3D},
        {"3D, queued at the top right with one between pixels", Way::Queued, 636, 957, 1, 0, true,
         false, k3D},
        {"3D, batched at the bottom left with one between pixels", Way::Batched, 4, 3, 1, 0, true,
         false, k3D},
    };
    for (const Case& c : cases) {
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{0, 0, 0, 255}));
        engine::CCNode* parent = scene;
        if (c.way == Way::Batched) {
            engine::CCSpriteBatchNode* batch = engine::CCSpriteBatchNode::create(png.c_str(), 4);
            ASSERT_NE(batch, nullptr);
            scene->addChild(batch);
            parent = batch;
        }
        auto add = [&](float x, float y) {
            engine::CCSprite* sprite = c.way == Way::Alone ? LoneSprite::create(png.c_str())
                                                           : engine::CCSprite::create(png.c_str());
            sprite->setPosition(engine::CCPoint(x, y));
            sprite->setScale(c.scale);
            sprite->setRotation(c.rotation);
            parent->addChild(sprite);
            return sprite;
        };
        engine::CCSprite* sprite = add(c.x, c.y);
        if (c.secondBetweenPixels) add(100.5f, 100);
        director()->setProjection(c.projection);
        director()->replaceScene(scene);
        frame();
        engine::platform::GLCallCounter calls;
        frame();
        EXPECT_EQ(calls.count(engine::platform::GLCall::GetIntegerv), 0u)
            << c.what << ": a frame asks GL for no state";
        engine::CCTexture2D* texture = sprite->getTexture();
        ASSERT_NE(texture, nullptr) << c.what;
        EXPECT_EQ(texture->samplesNearest(), c.nearest) << c.what;
        const bool onWholePixels = c.scale == 1 && c.rotation == 0 && c.x == std::floor(c.x) &&
                                   c.y == std::floor(c.y);
        if (!onWholePixels) continue;
        testsupport::Frame shot;
        ASSERT_TRUE(testsupport::readFrame(surface(), shot));
        testsupport::Frame expected = testsupport::solidFrame(640, 960, Rgba8{0, 0, 0, 255});
        // Texel (i, j), top row first, at pixel (x - 4 + i, 960 - (y + 3) + j)
        // from the top left.
        const int left = static_cast<int>(c.x) - static_cast<int>(kWide / 2);
        const int top = 960 - (static_cast<int>(c.y) + static_cast<int>(kHigh / 2));
        for (unsigned j = 0; j < kHigh; ++j) {
            for (unsigned i = 0; i < kWide; ++i) {
                const std::uint8_t* t = &texels[4 * (j * kWide + i)];
                testsupport::fillRect(expected, left + static_cast<int>(i), top + static_cast<int>(j),
                                      1, 1, Rgba8{t[0], t[1], t[2], 255});
            }
        }
        if (c.secondBetweenPixels) {
            // The other sprite (x 96.5 to 104.5, 857 to 863 from the top) is
            // not compared: linear filtering between pixels mixes texels.
            for (testsupport::Frame* f : {&shot, &expected}) {
                testsupport::fillRect(*f, 94, 855, 13, 10, Rgba8{255, 0, 255, 255});
            }
        }
        EXPECT_TRUE(testsupport::framesMatch(shot, expected, 0)) << c.what;
    }
    director()->setProjection(engine::kCCDirectorProjectionDefault);
}
