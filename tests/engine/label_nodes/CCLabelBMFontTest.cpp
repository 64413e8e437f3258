/*
 * Checks glyph placement, kerning, line breaking, alignment, colour cascading and drawn pixels of
 * a label built from a bitmap font. The fixtures generate a tiny font, a text description plus its
 * glyph image, in a temporary directory, so every expected coordinate can be worked out from the
 * numbers in that description. Glyph sprites are children of the label, tagged with the index of
 * their character in the laid-out text, and the tests look them up by that tag. Parsed fonts are
 * cached outside the fixtures, so each teardown empties that cache before the base fixture goes.
 */
#include "label_nodes/CCLabelBMFont.h"

#include <gtest/gtest.h>

#include <string>

#include "CCDirector.h"
#include "base_nodes/CCNodeRGBA.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCPoolManager.h"
#include "label_nodes/CCBMFontConfiguration.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "sprite_nodes/CCSprite.h"
#include "support/DirectorGLTest.h"
#include "support/ImageCompare.h"
#include "support/PooledGLTest.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"

namespace engine {
namespace {

// Glyph cells of the generated font: A, B and C are 12 x 20 with an advance
// of 12, space is empty with an advance of 6, U+4E2D is 20 x 20 with 22.
const char kFnt[] =
    "info face=\"Gen\" size=20 bold=0 italic=0 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=24 base=20 scaleW=128 scaleH=32 pages=1 packed=0\n"
    "page id=0 file=\"gen.png\"\n"
    "chars count=5\n"
    "char id=65 x=0 y=0 width=12 height=20 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=66 x=12 y=0 width=12 height=20 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=67 x=24 y=0 width=12 height=20 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=32 x=36 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=6 page=0 chnl=15\n"
    "char id=20013 x=48 y=0 width=20 height=20 xoffset=0 yoffset=2 xadvance=22 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

/// The glyph image: every cell opaque white, the rest transparent.
testsupport::Bytes glyphImage()
{
    const unsigned width = 128, height = 32;
    testsupport::Bytes rgba(width * height * 4, 0);
    // Each entry is x, width and height, and has to agree with the char lines of kFnt. The space
    // has no entry because its cell is 0 x 0.
    const int cells[][3] = {{0, 12, 20}, {12, 12, 20}, {24, 12, 20}, {48, 20, 20}};
    for (const auto& cell : cells) {
        for (int y = 0; y < cell[2]; ++y) {
            for (int x = cell[0]; x < cell[0] + cell[1]; ++x) {
                // Colour and alpha are both 255, so multiplying the colour by the alpha would
                // change nothing.
                for (int k = 0; k < 4; ++k) rgba[(y * width + x) * 4 + k] = 255;
            }
        }
    }
    return testsupport::encodeTestPngRgba(width, height, rgba);
}

class LabelBMFont : public testsupport::DirectorGLTest {
protected:
    void SetUp() override
    {
        DirectorGLTest::SetUp();
        // The font description names its page as plain gen.png, so the image goes into the same
        // directory, before any label loads the font.
        dir.write("gen.png", testsupport::toString(glyphImage()));
        fnt = dir.write("gen.fnt", kFnt);
    }
    void TearDown() override
    {
        // Clears the cached font while the base fixture's environment still stands, so nothing
        // parsed from this temporary directory reaches the next test.
        FNTConfigRemoveCache();
        DirectorGLTest::TearDown();
    }

    // A failed creation is reported here but does not stop the test, since EXPECT carries on.
    // Callers that go on to use the label check for null themselves.
    CCLabelBMFont* label(const char* text)
    {
        CCLabelBMFont* made = CCLabelBMFont::create(text, fnt.c_str());
        EXPECT_NE(made, nullptr);
        return made;
    }
    // Gives null when no sprite has the tag, as for the index of a line feed.
    static CCSprite* glyph(CCLabelBMFont* label, int tag)
    {
        return static_cast<CCSprite*>(label->getChildByTag(tag));
    }

    testsupport::TempDir dir;
    std::string fnt;
};

/// The generated font without a director.
class LabelBMFontAlone : public testsupport::PooledGLTest {
protected:
    void SetUp() override
    {
        PooledGLTest::SetUp();
        dir.write("gen.png", testsupport::toString(glyphImage()));
        fnt = dir.write("gen.fnt", kFnt);
    }
    void TearDown() override
    {
        FNTConfigRemoveCache();
        PooledGLTest::TearDown();
    }

    testsupport::TempDir dir;
    std::string fnt;
};

TEST_F(LabelBMFontAlone, MakingOneLeavesTheDirectorUnmade)
{
    ASSERT_FALSE(CCDirector::hasSharedDirector()) << "an earlier test left a director";
    CCLabelBMFont* label = CCLabelBMFont::create("AB", fnt.c_str());
    ASSERT_NE(label, nullptr);
    label->setString("ABC");
    EXPECT_FALSE(CCDirector::hasSharedDirector());
    // 3 × 12 - 2 = 34: the A-B kerning takes two pixels off the three advances.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 34.0f) << "one pixel per point";
}

TEST_F(LabelBMFont, KerningMovesTheSecondGlyphAlsoAcrossALineFeed)
{
    CCLabelBMFont* ab = label("AB");
    ASSERT_NE(ab, nullptr);
    // Positions are glyph centres, so an A starting at 0 lies at 12 / 2 = 6.
    EXPECT_FLOAT_EQ(glyph(ab, 0)->getPositionX(), 6.0f);
    EXPECT_FLOAT_EQ(glyph(ab, 1)->getPositionX(), 16.0f);  // 12 + 6 - 2
    EXPECT_EQ(ab->kerningAmountForFirst('A', 'B'), -2);
    // A kerning pair is ordered. The font lists only A then B, and a pair it does not list counts
    // as 0.
    EXPECT_EQ(ab->kerningAmountForFirst('B', 'A'), 0);

    CCLabelBMFont* split = label("A\nB");
    ASSERT_NE(split, nullptr);
    // The line feed uses up index 1 without getting a sprite, so B is found under tag 2.
    EXPECT_EQ(split->getChildByTag(1), nullptr);
    // A line feed sends the pen back to 0, yet B is still kerned against the A before it.
    EXPECT_FLOAT_EQ(glyph(split, 2)->getPositionX(), 4.0f);  // 0 + 6 - 2
    EXPECT_FLOAT_EQ(glyph(split, 0)->getPositionY() - glyph(split, 2)->getPositionY(), 24.0f);
}

TEST_F(LabelBMFont, LinesAreCountedWithoutATrailingLineFeed)
{
    struct Case { const char* text; float height; };
    // Each line is 24 high. An empty line in the middle counts, so "A\n\nB" gives 3 × 24 = 72,
    // while a line feed at the very end adds nothing.
    const Case cases[] = {{"A", 24}, {"A\n", 24}, {"A\nB", 48}, {"A\n\nB", 72}};
    for (const Case& c : cases) {
        CCLabelBMFont* made = label(c.text);
        ASSERT_NE(made, nullptr);
        EXPECT_FLOAT_EQ(made->getContentSize().height, c.height) << c.text;
    }
    EXPECT_FLOAT_EQ(label("ABC")->getContentSize().width, 34.0f);  // kerning -2
    EXPECT_FLOAT_EQ(label("CCC")->getContentSize().width, 36.0f);
}

TEST_F(LabelBMFont, ShorterTextHidesGlyphsThatALongerTextReuses)
{
    CCLabelBMFont* made = label("ABC");
    ASSERT_NE(made, nullptr);
    // Kept so that the later comparison can prove the same sprite is used again, not an equal new
    // one.
    CCSprite* third = glyph(made, 2);
    made->setString("A");
    // Sprites that are no longer needed stay as hidden children, so the child count is not the
    // text length.
    EXPECT_EQ(made->getChildrenCount(), 3u);
    EXPECT_TRUE(glyph(made, 0)->isVisible());
    EXPECT_FALSE(third->isVisible());
    made->setString("ABA");
    EXPECT_EQ(glyph(made, 2), third);
    EXPECT_TRUE(third->isVisible());
    EXPECT_FLOAT_EQ(third->getTextureRect().origin.x, 0.0f);  // now an A
}

TEST_F(LabelBMFont, EmptyTextHidesEveryGlyphAndKeepsTheSize)
{
    CCLabelBMFont* made = label("AB");
    ASSERT_NE(made, nullptr);
    made->setString("");
    EXPECT_FALSE(glyph(made, 0)->isVisible());
    EXPECT_FALSE(glyph(made, 1)->isVisible());
    // 12 + 12 - 2 = 22 is the size of the earlier "AB". Code that needs the size of an empty label
    // cannot rely on this value.
    EXPECT_FLOAT_EQ(made->getContentSize().width, 22.0f);
    EXPECT_STREQ(made->getString(), "");
}

TEST_F(LabelBMFont, WordThatWouldOverflowMovesToTheNextLine)
{
    CCLabelBMFont* made = label("AAA CCC");
    ASSERT_NE(made, nullptr);
    // "AAA CCC" is 36 + 6 + 36 = 78 wide and does not fit in 60, while "AAA" alone does.
    made->setWidth(60);
    // The breaks belong to the layout only; the text read back is the one that was set.
    EXPECT_STREQ(made->getString(), "AAA CCC");
    EXPECT_FLOAT_EQ(made->getContentSize().height, 48.0f);
    // Laid out as "AAA\nCCC": the space before the break is gone.
    CCSprite* firstC = glyph(made, 4);
    // The line feed takes the index of the dropped space, 3, so the first C keeps tag 4.
    ASSERT_NE(firstC, nullptr);
    EXPECT_FLOAT_EQ(firstC->getPositionX(), 6.0f);
    EXPECT_FLOAT_EQ(glyph(made, 0)->getPositionY() - firstC->getPositionY(), 24.0f);
}

TEST_F(LabelBMFont, LineBreakWithoutSpacesCutsAWordAtTheOverflowingGlyph)
{
    CCLabelBMFont* made = label("AAAAAAA");
    ASSERT_NE(made, nullptr);
    made->setLineBreakWithoutSpace(true);
    // Three glyphs end at 36 and a fourth would end at 48, past 40, so a line takes three.
    made->setWidth(40);
    // "AAA\nAAA\nA": three lines.
    EXPECT_FLOAT_EQ(made->getContentSize().height, 72.0f);
    // The inserted line feed occupies index 3, which shifts the fourth A to tag 4. It opens the
    // second line, so its centre is back at 6.
    ASSERT_NE(glyph(made, 4), nullptr);
    EXPECT_FLOAT_EQ(glyph(made, 4)->getPositionX(), 6.0f);
}

TEST_F(LabelBMFont, GlyphWiderThanTheWidthStillAdvances)
{
    CCLabelBMFont* made = label("AB");
    ASSERT_NE(made, nullptr);
    made->setLineBreakWithoutSpace(true);
    // Both glyphs are wider than 5. If a break were placed before every glyph that overflows, the
    // layout would never get past the first one; 2 × 24 = 48 shows that each line takes one glyph.
    made->setWidth(5);
    EXPECT_FLOAT_EQ(made->getContentSize().height, 48.0f);
}

TEST_F(LabelBMFont, CentreAlignmentShiftsShorterLinesByHalfTheDifference)
{
    CCLabelBMFont* made = CCLabelBMFont::create("A\nAAA", fnt.c_str(), CCLabelBMFont::kAutomaticWidth,
                                                kCCTextAlignmentCenter, CCPoint(0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_FLOAT_EQ(glyph(made, 0)->getPositionX(), 18.0f);  // 6 + (36 - 12) / 2
    EXPECT_FLOAT_EQ(glyph(made, 2)->getPositionX(), 6.0f);   // as wide as the label: not moved
    made->setAlignment(kCCTextAlignmentRight);
    // Right alignment shifts by the whole difference: 6 + (36 - 12) = 30.
    EXPECT_FLOAT_EQ(glyph(made, 0)->getPositionX(), 30.0f);
}

TEST_F(LabelBMFont, Utf8TextUsesTheWideGlyph)
{
    CCLabelBMFont* made = label("A\xE4\xB8\xAD");
    ASSERT_NE(made, nullptr);
    // The three bytes decode to U+4E2D, which is char id 20013, and form one character with tag 1.
    // The centre uses the cell width of 20, whereas the label's width uses the advance: 12 + 22 =
    // 34.
    EXPECT_FLOAT_EQ(glyph(made, 1)->getPositionX(), 22.0f);  // 12 + 10
    EXPECT_FLOAT_EQ(made->getContentSize().width, 34.0f);
}

TEST_F(LabelBMFont, ColourAndOpacityCascadeToTheGlyphs)
{
    CCLabelBMFont* made = label("AB");
    ASSERT_NE(made, nullptr);
    made->setColor(ccColor3B{200, 100, 50});
    made->setOpacity(128);
    for (int tag : {0, 1}) {
        const ccColor3B& colour = glyph(made, tag)->getDisplayedColor();
        // Colour and opacity reach the glyphs as separate values: the red stays 200 although the
        // opacity is 128.
        EXPECT_EQ(colour.r, 200);
        EXPECT_EQ(colour.g, 100);
        EXPECT_EQ(colour.b, 50);
        EXPECT_EQ(glyph(made, tag)->getDisplayedOpacity(), 128);
    }
    // A glyph made later starts with the label's displayed colour.
    made->setString("ABC");
    EXPECT_EQ(glyph(made, 2)->getDisplayedColor().r, 200);
    EXPECT_EQ(glyph(made, 2)->getDisplayedOpacity(), 128);

    made->setCascadeColorEnabled(false);
    made->setColor(ccColor3B{10, 20, 30});
    EXPECT_EQ(made->getDisplayedColor().r, 10);
    // With the cascade off, the label's own displayed colour changes but the glyphs keep the last
    // one they were given.
    EXPECT_EQ(glyph(made, 0)->getDisplayedColor().r, 200);
}

TEST_F(LabelBMFont, DisplayedValuesAreRealTimesParentOverTwoFiftyFive)
{
    // 51 × 155 / 255 is exactly 31; scaling by 155 / 255 first comes out just
    // under 31 and truncates to 30.
    CCNodeRGBA* parent = CCNodeRGBA::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(155);
    parent->setColor(ccColor3B{155, 187, 255});
    CCLabelBMFont* made = label("A");
    ASSERT_NE(made, nullptr);
    parent->addChild(made);
    made->setOpacity(51);
    made->setColor(ccColor3B{51, 75, 200});

    EXPECT_EQ(made->getDisplayedOpacity(), 31);
    EXPECT_EQ(made->getDisplayedColor().r, 31);
    EXPECT_EQ(made->getDisplayedColor().g, 55);  // 75 × 187 / 255 = 55 exactly
    // The parent's blue of 255 is neutral, so 200 comes through unchanged.
    EXPECT_EQ(made->getDisplayedColor().b, 200);
    // A glyph takes over the label's displayed 31. Scaling by the parent once more would give 31 ×
    // 155 / 255 = 18.
    EXPECT_EQ(glyph(made, 0)->getDisplayedOpacity(), 31);
    EXPECT_EQ(glyph(made, 0)->getDisplayedColor().r, 31);
}

TEST_F(LabelBMFont, UnreadableFontGivesNoLabel)
{
    EXPECT_EQ(CCLabelBMFont::create("A", "missing.fnt"), nullptr);
    // Creating without arguments is not a failure: it gives a usable label with empty text and no
    // font file.
    CCLabelBMFont* empty = CCLabelBMFont::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty->getString(), "");
}

TEST_F(LabelBMFont, GlyphsLeaveInkExactlyAtTheCellsTheFileGives)
{
    CCScene* scene = CCScene::create();
    CCLayerColor* black = CCLayerColor::create(ccColor4B{0, 0, 0, 255});
    CCLabelBMFont* made = label("AB");
    ASSERT_NE(made, nullptr);
    // With the anchor at the bottom left, the position is the label's lower left corner, and cell
    // offsets can simply be added to 100 and 500.
    made->setAnchorPoint(CCPoint(0, 0));
    made->setPosition(100, 500);
    // Added first, so it lies beneath the label and gives each pixel outside the glyphs a known
    // colour.
    scene->addChild(black);
    scene->addChild(made);
    director()->runWithScene(scene);
    frame();

    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));
    // Glyph tops at 500 + 24 - 2 = 522 in GL coordinates: row 960 - 522.
    testsupport::Frame expected = testsupport::solidFrame(640, 960, testsupport::Rgba8{0, 0, 0, 255});
    testsupport::fillRect(expected, 100, 438, 12, 20, testsupport::Rgba8{255, 255, 255, 255});
    // B starts at 100 + 12 - 2 = 110 and so overlaps the last two columns of A; together they
    // cover 22 columns.
    testsupport::fillRect(expected, 110, 438, 12, 20, testsupport::Rgba8{255, 255, 255, 255});
    // Linear filtering softens the cells' last row a little.
    EXPECT_TRUE(testsupport::framesMatch(shot, expected, 12));
}

}  // namespace
}  // namespace engine
