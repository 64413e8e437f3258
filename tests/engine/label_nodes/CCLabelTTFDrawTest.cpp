// A Chinese system-font label drawn by the director: every character's cell
// on screen holds ink.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <string>

#include "CCDirector.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/linux/text/TextRenderer.h"
#include "support/DirectorGLTest.h"
#include "support/FramePixels.h"
#include "support/TestFonts.h"

namespace engine {
namespace {

using testsupport::kSans;
// The test depends on this font being installed at this path. The renderer must choose it for the
// characters, and the advances are measured from the same file.
const char kCjk[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class LabelTTFDrawing : public testsupport::DirectorGLTest {};

/// 26.6 advances of the characters in the face that draws them.
std::vector<long> advancesIn(const char* fontFile, const std::u32string& codes, int pixels)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&library);
    FT_New_Face(library, fontFile, 0, &face);
    // A width of 0 tells FreeType to use the height for both directions.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    std::vector<long> advances;
    for (char32_t c : codes) {
        FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_DEFAULT);
        // Advances are in 1/64 pixel, so 32 pixels are 2048. They are returned unrounded so that
        // the caller can sum them without drift.
        advances.push_back(face->glyph->advance.x);
    }
    // The face belongs to the library and has to be released before it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return advances;
}

TEST_F(LabelTTFDrawing, EveryChineseCharacterLeavesInkInItsCell)
{
    // The same eight characters twice: as code points for looking up and measuring, and as a
    // narrow string for the label. Both must keep the same order, because cells are matched to
    // characters by position.
    const std::u32string codes = U"\u6B22\u8FCE\u6765\u5230\u602A\u517D\u4E16\u754C";
    const char text[] = "\u6B22\u8FCE\u6765\u5230\u602A\u517D\u4E16\u754C";
    for (char32_t c : codes) {
        platform::GlyphSource source;
        // The label asks for kSans, but the cells are measured in kCjk, so the cells are right
        // only if each character is drawn from that file. Glyph index 0 is the font's
        // missing-glyph shape, which could leave ink too and let the test pass without the real
        // character.
        ASSERT_TRUE(platform::TextRenderer::shared().glyphFor(kSans, c, source));
        ASSERT_NE(source.glyphIndex, 0u);
        ASSERT_EQ(source.fontFile, kCjk) << "the face that draws U+" << std::hex << static_cast<unsigned>(c);
    }

    CCScene* scene = CCScene::create();
    ASSERT_NE(scene, nullptr);
    CCLabelTTF* label = CCLabelTTF::create(text, kSans, 32);
    ASSERT_NE(label, nullptr);
    label->setAnchorPoint(CCPoint(0, 1));
    label->setPosition(40, 600);  // top-left corner of the text, GL coordinates
    scene->addChild(label);
    director()->runWithScene(scene);
    frame();

    testsupport::Frame shot;
    ASSERT_TRUE(testsupport::readFrame(surface(), shot));
    // GL counts rows from the bottom and the frame from the top; in a frame 960 rows high, y 600
    // is row 360.
    const int top = shot.height - 600;
    const int rows = static_cast<int>(label->getContentSize().height);
    long pen = 0;
    bool allInked = true;
    for (long advance : advancesIn(kCjk, codes, 32)) {
        // The pen is shifted down to whole pixels only after summing, so fractions carry over and
        // each cell starts where the previous one ended.
        const int x0 = 40 + static_cast<int>(pen >> 6);
        const int x1 = 40 + static_cast<int>((pen + advance) >> 6);
        int ink = 0;
        for (int y = top; y < top + rows; ++y) {
            for (int x = x0; x < x1; ++x) {
                // The text is light on a dark background, so a red value above half marks ink.
                // Faint edge pixels do not count.
                if (shot.at(x, y).r > 128) ++ink;
            }
        }
        EXPECT_GT(ink, 10) << "cell at x " << x0 << " to " << x1 << " is blank";
        allInked = allInked && ink > 10;
        pen += advance;
    }
    // Saved after the loop, so one picture serves for all the blank cells reported.
    if (!allInked) testsupport::saveFrameForInspection(shot, ".actual");
    // Nothing is drawn right of the text.
    const int right = 40 + static_cast<int>(pen >> 6) + 2;
    // Checks a single column, two pixels past the last advance to leave room for soft edges.
    for (int y = top; y < top + rows; ++y) {
        ASSERT_LT(shot.at(right, y).r, 16) << "ink right of the text at row " << y;
    }
}

}  // namespace
}  // namespace engine
