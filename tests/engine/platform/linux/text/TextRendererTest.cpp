#include "platform/linux/text/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDirs.h"
#include "support/TestFonts.h"

namespace engine::platform {
namespace {

// The fixed test fonts (installed by scripts/install-deps.sh).
using testsupport::kSans;
const char kMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char kCjk[] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

/// Line height and advances straight from FreeType, as the renderer must use them.
class FaceMetrics {
public:
    FaceMetrics(const char* path, int pixels)
    {
        FT_Init_FreeType(&library_);
        FT_New_Face(library_, path, 0, &face_);
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels));
    }
    ~FaceMetrics()
    {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    int lineHeight() const
    {
        const FT_Size_Metrics& m = face_->size->metrics;
        const long ascent = (m.ascender + 63) >> 6;
        const long descent = (-m.descender + 63) >> 6;
        return static_cast<int>(std::max((m.height + 63) >> 6, ascent + descent));
    }
    /// Width of one unwrapped line of ASCII text, whole pixels rounded up.
    int width(const std::string& text) const
    {
        long sum = 0;
        for (unsigned char c : text) {
            FT_Load_Glyph(face_, FT_Get_Char_Index(face_, c), FT_LOAD_DEFAULT);
            sum += face_->glyph->advance.x;
        }
        return static_cast<int>((sum + 63) >> 6);
    }
    long advance26(char32_t c) const
    {
        FT_Load_Glyph(face_, FT_Get_Char_Index(face_, c), FT_LOAD_DEFAULT);
        return face_->glyph->advance.x;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

TextRequest request(const char* text, int size = 20, int boxW = 0, int boxH = 0,
                    TextHAlign h = TextHAlign::Left, TextVAlign v = TextVAlign::Top)
{
    TextRequest r;
    r.text = text;
    r.fontName = kSans;
    r.fontSize = size;
    r.boxWidth = boxW;
    r.boxHeight = boxH;
    r.hAlign = h;
    r.vAlign = v;
    return r;
}

/// Bounds of the pixels with ink: first and last row and column, -1 when blank.
struct Ink {
    int top = -1, bottom = -1, left = -1, right = -1;
};

Ink inkOf(const TextBitmap& bitmap, int x0 = 0, int x1 = -1)
{
    if (x1 < 0) x1 = static_cast<int>(bitmap.width);
    Ink ink;
    for (int y = 0; y < static_cast<int>(bitmap.height); ++y) {
        for (int x = x0; x < x1; ++x) {
            if (bitmap.pixels[(static_cast<std::size_t>(y) * bitmap.width + x) * 4 + 3] == 0) continue;
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

TEST(TextRenderer, FontPathReducesToItsStem)
{
    EXPECT_EQ(reduceFontName("fonts/MyFont.ttf"), "MyFont");
    EXPECT_EQ(reduceFontName("Helvetica"), "Helvetica");
    EXPECT_EQ(reduceFontName("a/b.c/Name"), "Name");
    EXPECT_EQ(reduceFontName(nullptr), "");
}

TEST(TextRenderer, UnboxedTextHasExactlyItsMeasuredSize)
{
    const FaceMetrics metrics(kSans, 20);
    TextBitmap bitmap;
    ASSERT_TRUE(TextRenderer::shared().render(request("Hello"), bitmap));
    EXPECT_EQ(bitmap.width, static_cast<unsigned>(metrics.width("Hello")));
    EXPECT_EQ(bitmap.height, static_cast<unsigned>(metrics.lineHeight()));
}

TEST(TextRenderer, LinesMeasureWidestByTheSumOfTheirHeights)
{
    const FaceMetrics metrics(kSans, 24);
    int width = 0, height = 0;
    ASSERT_TRUE(TextRenderer::shared().measure(request("AB\nABCD\nA", 24), width, height));
    EXPECT_EQ(width, metrics.width("ABCD"));
    EXPECT_EQ(height, 3 * metrics.lineHeight());
}

TEST(TextRenderer, BoxWidthWrapsAtTheSpaceAndLeavesItOut)
{
    const FaceMetrics metrics(kSans, 20);
    const int box = metrics.width("abc def") - 1;
    int width = 0, height = 0;
    ASSERT_TRUE(TextRenderer::shared().measure(request("abc def", 20, box), width, height));
    EXPECT_EQ(width, metrics.width("abc"));
    EXPECT_EQ(height, 2 * metrics.lineHeight());
}

TEST(TextRenderer, VerticalNibblePlacesTheTextInTheBox)
{
    const FaceMetrics metrics(kSans, 20);
    const int th = metrics.lineHeight();
    const int boxH = th + 71;
    TextBitmap top, centre, bottom;
    ASSERT_TRUE(TextRenderer::shared().render(request("Hg", 20, 200, boxH), top));
    ASSERT_TRUE(TextRenderer::shared().render(
        request("Hg", 20, 200, boxH, TextHAlign::Left, TextVAlign::Center), centre));
    ASSERT_TRUE(TextRenderer::shared().render(
        request("Hg", 20, 200, boxH, TextHAlign::Left, TextVAlign::Bottom), bottom));
    EXPECT_EQ(top.width, 200u);
    EXPECT_EQ(top.height, static_cast<unsigned>(boxH));
    const Ink t = inkOf(top), c = inkOf(centre), b = inkOf(bottom);
    ASSERT_GE(t.top, 0);
    EXPECT_EQ(c.top - t.top, 35);  // (boxH - th) / 2, fraction dropped
    EXPECT_EQ(b.top - t.top, 71);
}

TEST(TextRenderer, HorizontalAlignmentShiftsEachLineInTheBox)
{
    const FaceMetrics metrics(kSans, 20);
    const int lineWidth = metrics.width("Hi");
    TextBitmap left, centre, right;
    ASSERT_TRUE(TextRenderer::shared().render(request("Hi", 20, 121, 0), left));
    ASSERT_TRUE(TextRenderer::shared().render(request("Hi", 20, 121, 0, TextHAlign::Center), centre));
    ASSERT_TRUE(TextRenderer::shared().render(request("Hi", 20, 121, 0, TextHAlign::Right), right));
    const Ink l = inkOf(left), c = inkOf(centre), r = inkOf(right);
    EXPECT_EQ(c.left - l.left, (121 - lineWidth) / 2);
    EXPECT_EQ(r.left - l.left, 121 - lineWidth);
}

TEST(TextRenderer, OutputIsPremultipliedWhite)
{
    TextBitmap bitmap;
    ASSERT_TRUE(TextRenderer::shared().render(request("Wq@", 30), bitmap));
    int inked = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(bitmap.width) * bitmap.height; ++i) {
        const std::uint8_t* p = bitmap.pixels.get() + i * 4;
        ASSERT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]) << "pixel " << i;
        if (p[3] == 255) ++inked;
    }
    EXPECT_GT(inked, 20);
}

TEST(TextRenderer, UnknownFontFallsBackToTheDefaultSans)
{
    GlyphSource unknown, plainUnknown;
    ASSERT_TRUE(TextRenderer::shared().glyphFor("Some/Dir/Fancy.ttf", U'A', unknown));
    ASSERT_TRUE(TextRenderer::shared().glyphFor("NoSuchFontAnywhere", U'A', plainUnknown));
    EXPECT_EQ(unknown.fontFile, plainUnknown.fontFile);
    EXPECT_NE(unknown.glyphIndex, 0u);
    TextRequest r = request("Fancy");
    r.fontName = "Some/Dir/Fancy.ttf";
    TextBitmap bitmap;
    ASSERT_TRUE(TextRenderer::shared().render(r, bitmap));
    EXPECT_GE(inkOf(bitmap).top, 0);
}

TEST(TextRenderer, InstalledFontsAreFoundByFamilyAndPostScriptName)
{
    GlyphSource byFamily, byPostScript;
    ASSERT_TRUE(TextRenderer::shared().glyphFor("DejaVu Sans Mono", U'A', byFamily));
    ASSERT_TRUE(TextRenderer::shared().glyphFor("fonts/DejaVuSansMono.ttf", U'A', byPostScript));
    EXPECT_EQ(byFamily.fontFile, kMono);
    EXPECT_EQ(byPostScript.fontFile, kMono);
}

TEST(TextRenderer, RegisteredFontFileIsFoundByItsStem)
{
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() + "fonts");
    const std::string copy = dir.path() + "fonts/GameTitleFace.ttf";
    std::filesystem::copy_file(kMono, copy);
    dir.write("fonts/notes.txt", "not a font");
    EXPECT_EQ(TextRenderer::shared().registerFontsIn(dir.path()), 1);
    GlyphSource source;
    ASSERT_TRUE(TextRenderer::shared().glyphFor("fonts/GameTitleFace.ttf", U'A', source));
    EXPECT_EQ(source.fontFile, copy);
}

TEST(TextRenderer, EveryCjkCharacterGetsARealGlyphWithInkInItsCell)
{
    const std::u32string codes = U"\u6B22\u8FCE\u6765\u5230\u602A\u517D\u4E16\u754C";
    const char utf8[] = "\u6B22\u8FCE\u6765\u5230\u602A\u517D\u4E16\u754C";
    std::string usedFile;
    for (char32_t c : codes) {
        GlyphSource source;
        ASSERT_TRUE(TextRenderer::shared().glyphFor(kSans, c, source));
        EXPECT_NE(source.glyphIndex, 0u) << "U+" << std::hex << static_cast<unsigned>(c);
        usedFile = source.fontFile;
    }
    EXPECT_EQ(usedFile, kCjk);

    const FaceMetrics cjk(kCjk, 24);
    TextBitmap bitmap;
    ASSERT_TRUE(TextRenderer::shared().render(request(utf8, 24), bitmap));
    long pen = 0;
    for (char32_t c : codes) {
        const long next = pen + cjk.advance26(c);
        const Ink ink = inkOf(bitmap, static_cast<int>(pen >> 6), static_cast<int>(next >> 6));
        EXPECT_GE(ink.top, 0) << "no ink in the cell of U+" << std::hex << static_cast<unsigned>(c);
        pen = next;
    }
}

TEST(TextRenderer, BadRequestsFailWithoutABitmap)
{
    TextBitmap bitmap;
    EXPECT_FALSE(TextRenderer::shared().render(request(nullptr), bitmap));
    EXPECT_FALSE(TextRenderer::shared().render(request("x", 0), bitmap));
    EXPECT_FALSE(TextRenderer::shared().render(request("x", -5), bitmap));
    EXPECT_FALSE(TextRenderer::shared().render(request(""), bitmap));
    EXPECT_FALSE(TextRenderer::shared().render(request("x", 20, 70000, 10), bitmap));
    EXPECT_FALSE(TextRenderer::shared().render(request("x", 20, 9000, 9000), bitmap));
    EXPECT_EQ(bitmap.pixels, nullptr);
}

TEST(TextRenderer, MalformedUtf8StillRenders)
{
    TextBitmap bitmap;
    EXPECT_TRUE(TextRenderer::shared().render(request("a\xFF\xE4\xB8 b\r\n\xC0"), bitmap));
    EXPECT_GT(bitmap.width, 0u);
}

/// The alpha of one character drawn by FreeType itself at its place in a
/// one-character text: pen at 0, baseline at the ascent.
std::vector<std::uint8_t> freeTypeAlpha(const char* path, char32_t c, int pixels, unsigned width,
                                        unsigned height)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Init_FreeType(&library);
    FT_New_Face(library, path, 0, &face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
    const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_RENDER);
    const FT_GlyphSlot slot = face->glyph;
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height, 0);
    for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
        for (unsigned col = 0; col < slot->bitmap.width; ++col) {
            const int x = slot->bitmap_left + static_cast<int>(col);
            const int y = ascent - slot->bitmap_top + static_cast<int>(row);
            if (x < 0 || y < 0 || x >= static_cast<int>(width) || y >= static_cast<int>(height)) continue;
            alpha[static_cast<std::size_t>(y) * width + x] = slot->bitmap.buffer[row * slot->bitmap.pitch + col];
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return alpha;
}

TEST(TextRenderer, AGlyphDrawnAgainAfterOtherSizesIsStillFreeTypesOwnAtItsSize)
{
    // Glyphs are kept between texts by face, glyph and size: the same
    // character at sizes in turn must each time be the glyph of its size.
    for (int pixels : {37, 12, 37, 53, 12}) {
        TextBitmap bitmap;
        ASSERT_TRUE(TextRenderer::shared().render(request("g", pixels), bitmap)) << pixels;
        const std::vector<std::uint8_t> expected =
            freeTypeAlpha(kSans, U'g', pixels, bitmap.width, bitmap.height);
        std::vector<std::uint8_t> drawn(expected.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) drawn[i] = bitmap.pixels[i * 4 + 3];
        EXPECT_EQ(drawn, expected) << pixels << " pixels";
    }
}

}  // namespace
}  // namespace engine::platform
