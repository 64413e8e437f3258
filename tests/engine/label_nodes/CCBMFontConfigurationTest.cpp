/*
 * Checks the parser for bitmap font description files and the cache in front of it. Each test
 * writes a font file under the bundle root and loads it with FNTConfigLoadFile, which returns a
 * configuration that the cache keeps alive under the name it was asked for. The tests then read
 * glyphs, kerning, metrics and the atlas path from that object. The cache has to be emptied at the
 * end of a test, or its objects would count as leaks.
 */
#include "label_nodes/CCBMFontConfiguration.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/CCFileUtils.h"
#include "support/FileUtilsRoots.h"
#include "support/ObjectLeakCheck.h"

namespace engine {
namespace {

// One x is fractional, one code does not fit in a byte, and the text ends without a line break, so
// the last kerning pair also tests a line closed by the end of the file.
const char kFont[] =
    "info face=\"Test\" size=32 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=1,2,3,4 spacing=1,1\n"
    "common lineHeight=37 base=29 scaleW=256 scaleH=128 pages=1 packed=0\n"
    "page id=0 file=\"glyphs.png\"\n"
    "chars count=3\n"
    "char id=65   x=10    y=20    width=15    height=22    xoffset=-1    yoffset=4    xadvance=14   page=0  chnl=15\n"
    "char id=86   x=30.5  y=0     width=16    height=23    xoffset=0     yoffset=3    xadvance=15   page=0  chnl=15\n"
    "char id=20013 x=50   y=60    width=30    height=31    xoffset=1     yoffset=2    xadvance=32   page=0  chnl=15\n"
    "kernings count=2\n"
    "kerning first=65  second=86  amount=-2\n"
    "kerning first=86  second=65  amount=-3";

class BMFontConfigurationTest : public testsupport::ObjectLeakTest {
protected:
    void TearDown() override
    {
        // Must come before the base class TearDown, which looks for leaked objects: the cache
        // still holds references to the fonts loaded.
        FNTConfigRemoveCache();
        ObjectLeakTest::TearDown();
    }

    testsupport::FileUtilsRoots roots;
};

TEST_F(BMFontConfigurationTest, ParsesGlyphsLineHeightPaddingAndAtlasPath)
{
    roots.bundle.write("fonts/test.fnt", kFont);
    CCBMFontConfiguration* config = FNTConfigLoadFile("fonts/test.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(*config->getCharacterSet(), (std::set<unsigned int>{65, 86, 20013}));
    EXPECT_EQ(config->getCommonHeight(), 37);
    // The file's padding=1,2,3,4 is read in the order top, right, bottom, left.
    EXPECT_EQ(config->getPadding().top, 1);
    EXPECT_EQ(config->getPadding().right, 2);
    EXPECT_EQ(config->getPadding().bottom, 3);
    EXPECT_EQ(config->getPadding().left, 4);
    // The page line names only glyphs.png; the directory comes from the font's own path.
    EXPECT_EQ(config->getAtlasName(), "fonts/glyphs.png");

    const ccBMFontDef* a = config->getFontDef(65);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->rect.equals(CCRect(10, 20, 15, 22)));
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 4);
    EXPECT_EQ(a->xAdvance, 14);
    EXPECT_FLOAT_EQ(config->getFontDef(86)->rect.origin.x, 30.5f);
    EXPECT_EQ(config->getFontDef(20013)->xAdvance, 32);
    EXPECT_EQ(config->getFontDef(66), nullptr);
}

TEST_F(BMFontConfigurationTest, CountLinesAreNeitherCharactersNorKerningPairs)
{
    roots.bundle.write("test.fnt", kFont);
    CCBMFontConfiguration* config = FNTConfigLoadFile("test.fnt");
    ASSERT_NE(config, nullptr);
    // "chars count=3" would otherwise define character 0; "kernings count=2" a pair.
    EXPECT_EQ(config->getCharacterSet()->count(0), 0u);
    EXPECT_EQ(config->getFontDef(0), nullptr);
    // A key holds the first character times 65536 plus the second, here 4259926. Order matters:
    // the reversed pair has its own amount, and a pair not listed gives 0.
    EXPECT_EQ(config->kerningAmountForKey(65 * 65536 + 86), -2);
    EXPECT_EQ(config->kerningAmountForKey(86 * 65536 + 65), -3);
    EXPECT_EQ(config->kerningAmountForKey(0), 0);
    EXPECT_EQ(config->kerningAmountForKey(65 * 65536 + 65), 0);
}

TEST_F(BMFontConfigurationTest, WindowsLineEndingsParseLikeLineFeeds)
{
    std::string crlf;
    // Puts a carriage return before each line feed. Any that leaked into a value would make the
    // two configurations differ below.
    for (char c : std::string(kFont)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    roots.bundle.write("lf.fnt", kFont);
    roots.bundle.write("crlf.fnt", crlf);
    CCBMFontConfiguration* lf = FNTConfigLoadFile("lf.fnt");
    CCBMFontConfiguration* windows = FNTConfigLoadFile("crlf.fnt");
    ASSERT_NE(lf, nullptr);
    ASSERT_NE(windows, nullptr);
    EXPECT_EQ(*windows->getCharacterSet(), *lf->getCharacterSet());
    EXPECT_EQ(windows->getCommonHeight(), 37);
    EXPECT_EQ(windows->getAtlasName(), lf->getAtlasName());
    for (unsigned int code : *lf->getCharacterSet()) {
        const ccBMFontDef* a = lf->getFontDef(code);
        const ccBMFontDef* b = windows->getFontDef(code);
        EXPECT_TRUE(a->rect.equals(b->rect));
        EXPECT_EQ(a->xAdvance, b->xAdvance);
    }
    EXPECT_EQ(windows->kerningAmountForKey(86 * 65536 + 65), -3);
}

TEST_F(BMFontConfigurationTest, LaterDefinitionOfACharacterWins)
{
    roots.bundle.write("twice.fnt",
                       "common lineHeight=10\n"
                       "char id=65 x=1 y=1 width=5 height=5 xoffset=0 yoffset=0 xadvance=6\n"
                       "char id=65 x=9 y=9 width=7 height=7 xoffset=0 yoffset=0 xadvance=8\n");
    CCBMFontConfiguration* config = FNTConfigLoadFile("twice.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getCharacterSet()->size(), 1u);
    // The second line replaces the whole entry, so the advance is 8 rather than 6, and the
    // character set still lists the code once.
    EXPECT_EQ(config->getFontDef(65)->xAdvance, 8);
}

TEST_F(BMFontConfigurationTest, CacheReturnsTheSameObjectUntilRemoved)
{
    roots.bundle.write("fonts/test.fnt", kFont);
    CCBMFontConfiguration* first = FNTConfigLoadFile("fonts/test.fnt");
    ASSERT_NE(first, nullptr);
    // Keeps the first object alive after the cache is emptied. Otherwise its memory could be
    // reused for the fresh one, and the pointer comparison would fail by chance.
    first->retain();
    EXPECT_EQ(FNTConfigLoadFile("fonts/test.fnt"), first);
    // Another name for the same file is another entry.
    CCFileUtils::sharedFileUtils()->addSearchPath("fonts");
    CCBMFontConfiguration* other = FNTConfigLoadFile("test.fnt");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);

    FNTConfigRemoveCache();
    CCBMFontConfiguration* fresh = FNTConfigLoadFile("fonts/test.fnt");
    EXPECT_NE(fresh, first);
    first->release();
}

TEST_F(BMFontConfigurationTest, UnreadableFileGivesNullAndCachesNothing)
{
    EXPECT_EQ(FNTConfigLoadFile("missing.fnt"), nullptr);
    EXPECT_EQ(FNTConfigLoadFile(nullptr), nullptr);
    // The name that just failed now loads, which it could not do if the failure had been
    // remembered.
    roots.bundle.write("missing.fnt", kFont);
    EXPECT_NE(FNTConfigLoadFile("missing.fnt"), nullptr);
}

TEST_F(BMFontConfigurationTest, MalformedLinesKeepDefaultsWithoutFailing)
{
    roots.bundle.write("bad.fnt",
                       "info face padding=\n"
                       "common lineHeight=x\n"
                       "page id=0 file=\"unterminated.png\n"
                       "char\n"
                       "char id=99999999999 xadvance=70000 x=nan\n"
                       "kerning first=\n");
    CCBMFontConfiguration* config = FNTConfigLoadFile("bad.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getCommonHeight(), 0);
    // A file name with no closing quote is dropped entirely, not taken up to the end of the line.
    EXPECT_EQ(config->getAtlasName(), "");
    // Broken char lines still define character 0, so the pointer is usable here, and its advance
    // is the default rather than the 70000 given above.
    EXPECT_EQ(config->getFontDef(0)->xAdvance, 0);
}

}  // namespace
}  // namespace engine
