// Whole frames drawn by the director: a colour layer with a sprite over it,
// compared pixel by pixel with the picture they should make.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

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
