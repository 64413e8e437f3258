// Progress timers: the vertices built for radial and bar timers at given
// percentages and midpoints and what they cover on screen.

#include "misc_nodes/CCProgressTimer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CCDirector.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCImage.h"
#include "platform/linux/gl/GLCallCounter.h"
#include "sprite_nodes/CCSprite.h"
#include "support/DirectorGLTest.h"
#include "support/ImageCompare.h"
#include "support/SolidTextures.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"

using engine::CCPoint;
using engine::CCProgressTimer;
using testsupport::Rgba8;

namespace {

class ProgressTimerTest : public testsupport::DirectorGLTest {
protected:
    /// A 100 x 50 point sprite of one opaque colour.
    static engine::CCSprite* solidSprite(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return testsupport::solidSprite(100, 50, r, g, b);
    }

    /// The vertex at index as a point of the unit square of the sprite.
    static CCPoint alphaOf(const CCProgressTimer* timer, int index) {
        // Vertex positions are in the sprite's points, so dividing by the fixed 100 x 50 size
        // gives unit coordinates: (50, 50) becomes (0.5, 1). A solid sprite of another size would
        // break this helper.
        const engine::ccV2F_C4B_T2F& v = timer->getVertexData()[index];
        return CCPoint(v.x / 100.0f, v.y / 50.0f);
    }

    /// Runs a scene of a blue layer with the timer centred on it.
    static void showOnBlue(CCProgressTimer* timer) {
        engine::CCScene* scene = engine::CCScene::create();
        scene->addChild(engine::CCLayerColor::create(engine::ccColor4B{0, 0, 255, 255}));
        // The frame is 640 x 960, so this is its centre and the expected rectangles can be written
        // as whole pixels.
        timer->setPosition(320, 480);
        scene->addChild(timer);
        director()->runWithScene(scene);
    }

    static ::testing::AssertionResult near(CCPoint actual, CCPoint expected) {
        // The tolerance is in unit-square terms: 1e-4 is 0.01 points across the width and 0.005
        // points up the height.
        if (std::fabs(actual.x - expected.x) < 1e-4f && std::fabs(actual.y - expected.y) < 1e-4f) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y
                                             << "), expected (" << expected.x << ", "
                                             << expected.y << ")";
    }
};

TEST_F(ProgressTimerTest, NewTimerDrawsNothingUntilThePercentageChanges) {
    CCProgressTimer* timer = CCProgressTimer::create(solidSprite(255, 0, 0));
    EXPECT_EQ(timer->getVertexCount(), 0);
    EXPECT_TRUE(timer->getContentSize().equals(engine::CCSize(100, 50)));
    // The counter goes on adding over both visits, so the later expectation of one draw also shows
    // that the first visit issued none.
    engine::platform::GLCallCounter calls;
    timer->visit();
    EXPECT_EQ(calls.draws(), 0u);

    timer->setPercentage(30);
    EXPECT_GT(timer->getVertexCount(), 0);
    timer->visit();
    EXPECT_EQ(calls.draws(), 1u);
}

struct RadialCase {
    float percentage;
    CCPoint midpoint;
    // Three vertices are fixed: the centre, the twelve o'clock point and the hit. Every corner the
    // sweep has passed adds one, so 25 percent gives 4 and a full turn gives 3 + 4 = 7.
    int vertexCount;
    /// The last vertex, where the sweep ends, in unit-square coordinates.
    CCPoint hit;
};

class RadialProgress : public ProgressTimerTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RadialProgress, SweepsClockwiseFromTwelveOClock) {
    const RadialCase& c = GetParam();
    CCProgressTimer* timer = CCProgressTimer::create(solidSprite(255, 0, 0));
    timer->setMidpoint(c.midpoint);
    // An unchanged percentage rebuilds nothing, so the timer is first sent to a different value.
    // Without this the 0 percent case would find the timer still at its starting 0, with no
    // vertices at all.
    timer->setPercentage(c.percentage == 0 ? 50 : 0);
    timer->setPercentage(c.percentage);
    ASSERT_EQ(timer->getVertexCount(), c.vertexCount);
    EXPECT_TRUE(near(alphaOf(timer, 0), c.midpoint)) << "the centre";
    EXPECT_TRUE(near(alphaOf(timer, 1), CCPoint(c.midpoint.x, 1))) << "twelve o'clock";
    // The corners are listed in the order a clockwise sweep meets them, starting at the top right.
    // At 75 percent there are 6 vertices, so indices 2 to 4 are checked against the top right,
    // bottom right and bottom left.
    const CCPoint corners[] = {CCPoint(1, 1), CCPoint(1, 0), CCPoint(0, 0), CCPoint(0, 1)};
    for (int i = 2; i < c.vertexCount - 1; ++i) {
        EXPECT_TRUE(near(alphaOf(timer, i), corners[i - 2])) << "corner " << i - 2;
    }
    EXPECT_TRUE(near(alphaOf(timer, c.vertexCount - 1), c.hit));
}

// Angles are measured in the unit square, not in points. Ten percent is 36 degrees, or 0.2 pi; the
// ray from the centre rises 0.5 to the top edge and moves 0.5 * tan(36 degrees), about 0.363, to
// the right. It ends at x = 0.863, short of the corner, so no corner vertex is added.
INSTANTIATE_TEST_SUITE_P(
    Percentages, RadialProgress,
    ::testing::Values(
        RadialCase{0, CCPoint(0.5f, 0.5f), 3, CCPoint(0.5f, 1)},
        RadialCase{10, CCPoint(0.5f, 0.5f), 3, CCPoint(0.5f + 0.5f * std::tan(0.2f * 3.14159265f), 1)},
        RadialCase{25, CCPoint(0.5f, 0.5f), 4, CCPoint(1, 0.5f)},
        RadialCase{50, CCPoint(0.5f, 0.5f), 5, CCPoint(0.5f, 0)},
        RadialCase{75, CCPoint(0.5f, 0.5f), 6, CCPoint(0, 0.5f)},
        RadialCase{100, CCPoint(0.5f, 0.5f), 7, CCPoint(0.5f, 1)},
        // Off-centre: half a turn around a point left of the middle ends
        // straight below it.
        RadialCase{50, CCPoint(0.25f, 0.5f), 5, CCPoint(0.25f, 0)},
        RadialCase{25, CCPoint(0.25f, 0.75f), 4, CCPoint(1, 0.75f)}));

struct BarCase {
    CCPoint midpoint;
    // Says per axis how far the percentage drives the size. With (1, 0) at 50 percent the bar is
    // 0.5 wide but keeps its full height of 1.
    CCPoint rate;
    float percentage;
    // The lower left and upper right corners of the expected bar, in unit-square coordinates with
    // y pointing up.
    CCPoint min;
    CCPoint max;
};

class BarProgress : public ProgressTimerTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarProgress, GrowsFromTheMidpointInsideTheSprite) {
    const BarCase& c = GetParam();
    CCProgressTimer* timer = CCProgressTimer::create(solidSprite(255, 0, 0));
    timer->setType(engine::kCCProgressTimerTypeBar);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percentage);
    ASSERT_EQ(timer->getVertexCount(), 4);
    // The order is left pair, then right pair, each from top to bottom, which is what a triangle
    // strip needs to cover the rectangle with two triangles.
    EXPECT_TRUE(near(alphaOf(timer, 0), CCPoint(c.min.x, c.max.y))) << "top left";
    EXPECT_TRUE(near(alphaOf(timer, 1), c.min)) << "bottom left";
    EXPECT_TRUE(near(alphaOf(timer, 2), c.max)) << "top right";
    EXPECT_TRUE(near(alphaOf(timer, 3), CCPoint(c.max.x, c.min.y))) << "bottom right";
}

INSTANTIATE_TEST_SUITE_P(
    Meters, BarProgress,
    ::testing::Values(
        // The game's meters: growing rightwards, always full height.
        BarCase{CCPoint(0, 1), CCPoint(1, 0), 50, CCPoint(0, 0), CCPoint(0.5f, 1)},
        BarCase{CCPoint(0.5f, 0.5f), CCPoint(1, 1), 50, CCPoint(0.25f, 0.25f),
                CCPoint(0.75f, 0.75f)},
        // Pushed back inside the sprite.
        BarCase{CCPoint(0.9f, 0.5f), CCPoint(1, 0), 50, CCPoint(0.5f, 0), CCPoint(1, 1)},
        BarCase{CCPoint(0, 1), CCPoint(1, 0), 100, CCPoint(0, 0), CCPoint(1, 1)}));

TEST_F(ProgressTimerTest, PercentageAndMidpointAreClamped) {
    CCProgressTimer* timer = CCProgressTimer::create(solidSprite(255, 0, 0));
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100.0f);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    // Each axis is clamped on its own to 0 to 1, so one value too large and one too small are
    // tried together.
    timer->setMidpoint(CCPoint(2, -1));
    EXPECT_TRUE(timer->getMidpoint().equals(CCPoint(1, 0)));
}

TEST_F(ProgressTimerTest, AnotherSpriteBlanksTheTimerUntilThePercentageChanges) {
    CCProgressTimer* timer = CCProgressTimer::create(solidSprite(255, 0, 0));
    timer->setPercentage(40);
    ASSERT_GT(timer->getVertexCount(), 0);
    timer->setSprite(solidSprite(0, 255, 0));
    EXPECT_EQ(timer->getVertexCount(), 0);
    // The percentage survives the change of sprite, so setting 40 again counts as no change and
    // the timer stays blank.
    timer->setPercentage(40);
    EXPECT_EQ(timer->getVertexCount(), 0) << "an unchanged percentage rebuilds nothing";
    timer->setPercentage(41);
    // In the unit square the bottom-right corner lies at 135 degrees, or 37.5 percent. A sweep of
    // 41 percent has passed two corners, which gives 3 + 2 = 5 vertices.
    EXPECT_EQ(timer->getVertexCount(), 5);
}

TEST_F(ProgressTimerTest, TimerWithoutSpriteDrawsNothing) {
    CCProgressTimer* timer = CCProgressTimer::create(nullptr);
    timer->setPercentage(50);
    timer->setType(engine::kCCProgressTimerTypeBar);
    // The value differs from the 50 set before, so a rebuild is really attempted, this time for a
    // bar, with no sprite to take the geometry from.
    timer->setPercentage(60);
    EXPECT_EQ(timer->getVertexCount(), 0);
    engine::platform::GLCallCounter calls;
    timer->visit();
    EXPECT_EQ(calls.draws(), 0u);
}

TEST_F(ProgressTimerTest, VerticesTakeTheSpritesColour) {
    engine::CCSprite* sprite = solidSprite(255, 255, 255);
    sprite->setColor(engine::ccColor3B{10, 20, 30});
    CCProgressTimer* timer = CCProgressTimer::create(sprite);
    timer->setColor(engine::ccColor3B{200, 0, 0});
    timer->setPercentage(100);
    // Read from the sprite only after both colours are set, so the vertices are held to the colour
    // the sprite ends up with. The full turn gives all seven radial vertices to compare.
    const engine::ccColor4B expected = sprite->getQuad().tl.colors;
    for (int i = 0; i < timer->getVertexCount(); ++i) {
        const engine::ccColor4B c = timer->getVertexData()[i].colors;
        EXPECT_EQ(c.r, expected.r);
        EXPECT_EQ(c.g, expected.g);
        EXPECT_EQ(c.b, expected.b);
        EXPECT_EQ(c.a, expected.a);
    }
}

TEST_F(ProgressTimerTest, RadialQuarterCoversTheTopRightQuarterOnScreen) {
    CCProgressTimer* timer = CCProgressTimer::create(solidSprite(255, 0, 0));
    timer->setPercentage(25);
    showOnBlue(timer);
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    // The sprite spans x 270..370 and y 455..505 (top-left origin).
    testsupport::Frame expected = testsupport::solidFrame(640, 960, Rgba8{0, 0, 255, 255});
    // A quarter turn from twelve o'clock ends at the middle of the right edge, so it fills the 50
    // x 25 block whose lower left corner is the sprite's centre at (320, 480).
    testsupport::fillRect(expected, 320, 455, 50, 25, Rgba8{255, 0, 0, 255});
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 2));
}

TEST_F(ProgressTimerTest, BarMeterCoversTheLeftPartOnScreen) {
    CCProgressTimer* timer = CCProgressTimer::create(solidSprite(0, 255, 0));
    timer->setType(engine::kCCProgressTimerTypeBar);
    timer->setMidpoint(CCPoint(0, 1));
    timer->setBarChangeRate(CCPoint(1, 0));
    timer->setPercentage(30);
    showOnBlue(timer);
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::Frame expected = testsupport::solidFrame(640, 960, Rgba8{0, 0, 255, 255});
    // Thirty percent of the 100 point width is 30 pixels, counted from the sprite's left edge at
    // 320 - 50 = 270. The zero vertical rate keeps all 50 rows.
    testsupport::fillRect(expected, 270, 455, 30, 50, Rgba8{0, 255, 0, 255});
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 2));
}

}  // namespace
