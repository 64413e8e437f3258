/*
 * Checks how a label that shows one fixed-size cell of an image per text byte lays out its quads,
 * sizes itself and stores its colour. The fixture writes a plain PNG into its own temporary
 * directory, and the tests hand its path to create together with a cell size and the character
 * shown by the first cell. The picture is uniform, so the tests read texture coordinates, vertices
 * and sizes from the label instead of looking at drawn pixels.
 */
#include "label_nodes/CCLabelAtlas.h"

#include <gtest/gtest.h>

#include <string>

#include "CCDirector.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCConfiguration.h"
#include "shaders/CCShaderCache.h"
#include "support/HeadlessGL.h"
#include "support/PooledGLTest.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace engine {
namespace {

class LabelAtlas : public testsupport::PooledGLTest {
protected:
    /// A map of width x height pixels with alpha (so premultiplied).
    std::string charMap(unsigned width, unsigned height)
    {
        // The file name is the same for every call, so a test works with one map at a time.
        return dir.write("digits.png",
                         testsupport::toString(testsupport::encodeTestPngRgba(
                             width, height, testsupport::solidRgba(width, height, 255, 255, 255, 200))));
    }

    testsupport::TempDir dir;
};

TEST_F(LabelAtlas, CapacityGrowsWithTheTextAndQuadsFollowItsLength)
{
    // Ten digits in cells of 46 x 48, the first cell showing "0".
    CCLabelAtlas* label = CCLabelAtlas::create("0", charMap(460, 48).c_str(), 46, 48, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 1u);
    EXPECT_EQ(label->getQuadsToDraw(), 1u);

    label->setString("123");
    // Three bytes need three quads, so the atlas grows from 1 to 3, and the width becomes 3 × 46 =
    // 138.
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 3u);
    EXPECT_EQ(label->getQuadsToDraw(), 3u);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 138.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 48.0f);
    EXPECT_STREQ(label->getString(), "123");

    label->setString("7");
    // A shorter text lowers only the number of quads to draw. The capacity stays at 3, so it says
    // nothing about the current length.
    EXPECT_EQ(label->getTextureAtlas()->getCapacity(), 3u);
    EXPECT_EQ(label->getQuadsToDraw(), 1u);
}

TEST_F(LabelAtlas, MakingOneLeavesTheDirectorUnmade)
{
    // The director is shared by the whole process. One left over from elsewhere would make the
    // check after setString fail for a reason unrelated to the label.
    ASSERT_FALSE(CCDirector::hasSharedDirector()) << "an earlier test left a director";
    CCLabelAtlas* label = CCLabelAtlas::create("12", charMap(460, 48).c_str(), 46, 48, '0');
    ASSERT_NE(label, nullptr);
    label->setString("345");
    EXPECT_FALSE(CCDirector::hasSharedDirector());
    EXPECT_FLOAT_EQ(label->getContentSize().width, 138.0f) << "one pixel per point";
}

TEST_F(LabelAtlas, EachByteSelectsItsCellAndItsPlace)
{
    CCLabelAtlas* label = CCLabelAtlas::create("03", charMap(460, 96).c_str(), 46, 48, '0');
    ASSERT_NE(label, nullptr);
    const ccV3F_C4B_T2F_Quad& three = label->getTextureAtlas()->getQuads()[1];
    // '3' - '0' = 3, so the cell covers pixels 138 to 184 of 460, which is 0.3 to 0.4. The map is
    // two cells high, so the first row ends at 48 / 96 = 0.5.
    EXPECT_FLOAT_EQ(three.bl.texCoords.u, 0.3f);
    EXPECT_FLOAT_EQ(three.br.texCoords.u, 0.4f);
    EXPECT_FLOAT_EQ(three.tl.texCoords.v, 0.0f);
    EXPECT_FLOAT_EQ(three.bl.texCoords.v, 0.5f);
    // The place follows from the index in the text, not from the cell: the second byte spans 46 to
    // 92.
    EXPECT_FLOAT_EQ(three.bl.vertices.x, 46.0f);
    EXPECT_FLOAT_EQ(three.br.vertices.x, 92.0f);
    EXPECT_FLOAT_EQ(three.tl.vertices.y, 48.0f);
    EXPECT_FLOAT_EQ(three.bl.vertices.y, 0.0f);
}

TEST_F(LabelAtlas, ByteBelowTheStartCharacterWrapsToCell255)
{
    // 16 cells per row: cell 255 is column 15 of row 15.
    CCLabelAtlas* label = CCLabelAtlas::create("/", charMap(160, 160).c_str(), 10, 10, '0');
    ASSERT_NE(label, nullptr);
    // '/' is 0x2F, one below '0', so the difference of -1 wraps to 255 in a byte. 255 = 15 × 16 +
    // 15, and both column 15 and row 15 start at pixel 150 of 160.
    const ccV3F_C4B_T2F_Quad& quad = label->getTextureAtlas()->getQuads()[0];
    EXPECT_FLOAT_EQ(quad.bl.texCoords.u, 150.0f / 160.0f);
    EXPECT_FLOAT_EQ(quad.tl.texCoords.v, 150.0f / 160.0f);
}

TEST_F(LabelAtlas, ColourOnAPremultipliedMapIsStoredTimesTheOpacity)
{
    CCLabelAtlas* label = CCLabelAtlas::create("0", charMap(460, 48).c_str(), 46, 48, '0');
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->getTexture()->hasPremultipliedAlpha());
    EXPECT_TRUE(label->isOpacityModifyRGB());
    EXPECT_EQ(label->getBlendFunc().src, static_cast<GLenum>(GL_ONE));
    label->setOpacity(128);
    label->setColor(ccColor3B{200, 100, 50});
    const ccColor3B& shown = label->getDisplayedColor();
    // 200 × 128 / 255 is 100.4 and is cut to 100; 100 and 50 become 50 and 25 in the same way.
    EXPECT_EQ(shown.r, 100);
    EXPECT_EQ(shown.g, 50);
    EXPECT_EQ(shown.b, 25);
    // The colour as set is kept apart from the multiplied one, so reading it back does not lose
    // precision.
    const ccColor3B& asSet = label->getColor();
    EXPECT_EQ(asSet.r, 200);
    EXPECT_EQ(asSet.g, 100);
    EXPECT_EQ(asSet.b, 50);
}

TEST_F(LabelAtlas, EmptyTextIsOneCellHighAndDrawsNothing)
{
    CCLabelAtlas* label = CCLabelAtlas::create("", charMap(460, 48).c_str(), 46, 48, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 0.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 48.0f);
    EXPECT_EQ(label->getQuadsToDraw(), 0u);
    // No expectation follows: the test is that a visit with zero quads completes.
    label->visit();
}

TEST_F(LabelAtlas, MapNarrowerThanOneCellIsRefused)
{
    // A map 40 pixels wide holds 40 / 46 = 0 whole cells, and a cell width of 0 allows no division
    // at all. Both must end in null, as a missing file does.
    EXPECT_EQ(CCLabelAtlas::create("0", charMap(40, 48).c_str(), 46, 48, '0'), nullptr);
    EXPECT_EQ(CCLabelAtlas::create("0", charMap(460, 48).c_str(), 0, 48, '0'), nullptr);
    EXPECT_EQ(CCLabelAtlas::create("0", "missing.png", 46, 48, '0'), nullptr);
}

}  // namespace
}  // namespace engine
