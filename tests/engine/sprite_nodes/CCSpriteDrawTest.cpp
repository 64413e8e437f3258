// Whole frames drawn by the director: a colour layer with a sprite over it,
// compared pixel by pixel with the picture they should make.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "sprite_nodes/CCSprite.h"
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

    // The sprite alone is one draw call.
    calls.reset();
    sprite->visit();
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

// A frame of many moving sprites of one texture over an opaque layer sends,
// per sprite, only its matrix, its three vertex pointers and its draw: the
// program, texture, blending and attribute switches happen once per frame.
TEST_F(SpriteFrameDrawing, SpritesOfOneTextureSendNoStateBetweenThem) {
    testsupport::TempDir dir;
    const std::string png = dir.write(
        "sprite.png", testsupport::toString(testsupport::encodeTestPngRgba(
                          8, 8, testsupport::solidRgba(8, 8, 255, 255, 255, 128))));
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{20, 40, 60, 255}));
    constexpr int kSprites = 40;
    std::vector<engine::CCSprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        engine::CCSprite* sprite = engine::CCSprite::create(png.c_str());
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(static_cast<float>(10 + i * 15), static_cast<float>(20 + i * 20));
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
    EXPECT_EQ(calls.draws(), static_cast<unsigned>(kSprites + 1));
    EXPECT_LE(calls.count(GLCall::UniformMatrix4fv), static_cast<unsigned>(kSprites + 1));
    EXPECT_EQ(calls.count(GLCall::VertexAttribPointer), static_cast<unsigned>(3 * kSprites + 2));
    // Switches between the layer's state and the sprites' state, once each.
    EXPECT_LE(calls.count(GLCall::UseProgram), 2u);
    EXPECT_LE(calls.count(GLCall::BindTexture), 1u);
    EXPECT_LE(calls.count(GLCall::Enable) + calls.count(GLCall::Disable) +
                  calls.count(GLCall::BlendFunc),
              3u);
    EXPECT_LE(calls.count(GLCall::EnableVertexAttribArray) +
                  calls.count(GLCall::DisableVertexAttribArray),
              2u);
    EXPECT_EQ(calls.count(GLCall::Uniform4f) + calls.count(GLCall::Uniform4fv) +
                  calls.count(GLCall::Uniform1i),
              0u);
    EXPECT_EQ(calls.count(GLCall::Clear), 1u);
}
