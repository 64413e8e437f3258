// The markup parser: runs and their styles, line breaks, wrapping at the
// content width, and character measuring that matches one-character labels.

#include "model/base/RbfParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "label_nodes/CCLabelTTF.h"
#include "support/DirectorStage.h"

namespace {

using engine::CCSize;

std::vector<std::string> rowTexts(const RbfParser& parser)
{
    std::vector<std::string> texts;
    for (const auto& row : parser.getRowElement()) {
        std::string text;
        for (const auto& run : row->elements) text += run->text;
        texts.push_back(text);
    }
    return texts;
}

void parse(RbfParser& parser, const std::string& text, float width = 200)
{
    parser.getRbfContent()->text = text;
    parser.getRbfContent()->width = width;
    parser.reParse();
}

float widthOf(const std::string& text, int size = 14)
{
    float width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = RbfParser::characterLength(text.data(), text.size(), i);
        width += RbfParser::measureCharacter(text.substr(i, n), "Helvetica", size).width;
        i += n;
    }
    return width;
}

TEST(RbfParser, PlainTextIsOneRowOfOneDefaultRun)
{
    RbfParser parser;
    parse(parser, "hello");
    const auto& rows = parser.getRowElement();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0]->elements.size(), 1u);
    const sRbText& run = *rows[0]->elements[0];
    EXPECT_EQ(run.type, sRbText::kText);
    EXPECT_EQ(run.text, "hello");
    EXPECT_EQ(run.color, 0xFFFFFFFFu);
    EXPECT_EQ(run.fontName, "Helvetica");
    EXPECT_EQ(run.fontSize, 14);
    EXPECT_EQ(run.align, 0);
    EXPECT_EQ(rows[0]->align, 0);
    EXPECT_FLOAT_EQ(run.size.width, widthOf("hello"));
    EXPECT_GT(rows[0]->height, 0);
}

TEST(RbfParser, StyleTagsStartRunsAndSlashNBreaksTheRow)
{
    RbfParser parser;
    parse(parser, "<prop ffff0000-18>some words/n<prop ffffffff-24>more words");
    const auto& rows = parser.getRowElement();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0]->elements.size(), 1u);
    ASSERT_EQ(rows[1]->elements.size(), 1u);
    EXPECT_EQ(rows[0]->elements[0]->text, "some words");
    EXPECT_EQ(rows[0]->elements[0]->color, 0xFFFF0000u);
    EXPECT_EQ(rows[0]->elements[0]->fontSize, 18);
    EXPECT_EQ(rows[1]->elements[0]->text, "more words");
    EXPECT_EQ(rows[1]->elements[0]->color, 0xFFFFFFFFu);
    EXPECT_EQ(rows[1]->elements[0]->fontSize, 24);
}

struct TagCase {
    const char* markup;
    std::uint32_t color;
    float size;
    const char* font;
    int vAlign;
    int align;
    const char* text;
};

TEST(RbfParser, TagFieldsReadAsTheMarkupDefines)
{
    const TagCase cases[] = {
        {"<prop ff00ff00-20-Serif-1-2>x", 0xFF00FF00u, 20, "Serif", 1, 2, "x"},
        // Six digits leave alpha 0.
        {"<prop ff0000-16>x", 0x00FF0000u, 16, "Helvetica", 0, 0, "x"},
        // Fields beyond the fifth are ignored.
        {"<prop ff0000ff-12-Mono-2-1-99-77>x", 0xFF0000FFu, 12, "Mono", 2, 1, "x"},
        // An empty font keeps the content's; letters read as 0.
        {"<prop ffffffff-10--abc>x", 0xFFFFFFFFu, 10, "Helvetica", 0, 0, "x"},
        // Non-hex characters add -1 each: (0 - 1) x 16 - 1.
        {"<prop zz>x", 0xFFFFFFEFu, 14, "Helvetica", 0, 0, "x"},
        // Upper-case hex, spaces removed from the colour only.
        {"<prop  FF 00 00 FF>x", 0xFF0000FFu, 14, "Helvetica", 0, 0, "x"},
        // Huge and non-numeric sizes.
        {"<prop ffffffff-99999>x", 0xFFFFFFFFu, 256, "Helvetica", 0, 0, "x"},
        {"<prop ffffffff-99999999999999999999>x", 0xFFFFFFFFu, 256, "Helvetica", 0, 0, "x"},
        // A leading tag that is not a style tag is dropped; unterminated tag: empty run.
        {"<b>x", 0xFFFFFFFFu, 14, "Helvetica", 0, 0, "x"},
        {"<prop ff000000-20 x", 0xFF000000u, 20, "Helvetica", 0, 0, ""},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.markup);
        RbfParser parser;
        parse(parser, c.markup);
        const auto& rows = parser.getRowElement();
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0]->elements.size(), 1u);
        const sRbText& run = *rows[0]->elements[0];
        EXPECT_EQ(run.color, c.color);
        EXPECT_EQ(run.fontSize, c.size);
        EXPECT_EQ(run.fontName, c.font);
        EXPECT_EQ(run.vAlign, c.vAlign);
        EXPECT_EQ(run.align, c.align);
        EXPECT_EQ(run.text, c.text);
    }
}

TEST(RbfParser, TextBeforeTheFirstTagAndNonStyleTagsInsideRunsStayText)
{
    RbfParser parser;
    parse(parser, "a<b>c<prop ff00ff00>d");
    const auto& rows = parser.getRowElement();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0]->elements.size(), 2u);
    EXPECT_EQ(rows[0]->elements[0]->text, "a<b>c");
    EXPECT_EQ(rows[0]->elements[0]->color, 0xFFFFFFFFu);
    EXPECT_EQ(rows[0]->elements[1]->text, "d");
    EXPECT_EQ(rows[0]->elements[1]->color, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(rows[0]->elements[1]->size.width, widthOf("d"));
}

TEST(RbfParser, WrapsAtTheFirstCharacterPassingTheWidthKeepingLatinWordsWhole)
{
    struct Case {
        std::string text;
        std::string fitting;  // the row's width is exactly this text's
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"aaaaa", "aaa", {"aaa", "aa"}},
        {"\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", "\xE4\xB8\xAD\xE4\xB8\xAD",
         {"\xE4\xB8\xAD\xE4\xB8\xAD", "\xE4\xB8\xAD\xE4\xB8\xAD"}},
        // The first character of a row stays even when wider than the width.
        {"WW", "", {"W", "W"}},
        // A word of Latin letters, digits and signs after other text moves
        // whole to the next row; one that began its row wraps as above.
        {"\xE4\xB8\xAD\xE4\xB8\xAD 12:34:56", "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD 12:3",
         {"\xE4\xB8\xAD\xE4\xB8\xAD ", "12:34:56"}},
        {"ab cdef", "ab cd", {"ab ", "cdef"}},
        {"\xE4\xB8\xAD" "99", "\xE4\xB8\xAD" "9", {"\xE4\xB8\xAD", "99"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RbfParser parser;
        parse(parser, c.text, c.fitting.empty() ? 1.0f : widthOf(c.fitting));
        EXPECT_EQ(rowTexts(parser), c.rows);
    }
}

TEST(RbfParser, AClosingMarkNeverBeginsARow)
{
    // "中中，中" in the width of "中中": the comma stays at the end of the
    // first row (past the width by itself) and the row after it starts with
    // the next character; a mark that begins the text stays where it is.
    const std::string zh = "\xE4\xB8\xAD", comma = "\xEF\xBC\x8C", stop = "\xE3\x80\x82", bracket = "\xE3\x80\x91";
    struct Case {
        std::string text;
        std::string fitting;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {zh + zh + comma + zh, zh + zh, {zh + zh + comma, zh}},
        {zh + zh + comma + stop + zh, zh + zh, {zh + zh + comma + stop, zh}},
        {comma + zh + zh, comma, {comma, zh, zh}},
        // A Latin letter and a closing bracket in less than the letter's
        // width: one row, past the width by the mark (a row may pass the width
        // by its first character and the closing marks after it, no more).
        {"p" + bracket, "", {"p" + bracket}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RbfParser parser;
        parse(parser, c.text, c.fitting.empty() ? 1.0f : widthOf(c.fitting));
        EXPECT_EQ(rowTexts(parser), c.rows);
    }
}

TEST(RbfParser, WrappedRestStartsTheNextRowAtZero)
{
    RbfParser parser;
    // "ab" fills the first row; the second run continues after "c" at x 0.
    parse(parser, "abc<prop ffff0000>d", widthOf("ab"));
    const auto& rows = parser.getRowElement();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rowTexts(parser), (std::vector<std::string>{"ab", "cd"}));
    ASSERT_EQ(rows[1]->elements.size(), 2u);
    EXPECT_FLOAT_EQ(rows[1]->elements[0]->size.width, widthOf("c"));
    EXPECT_EQ(rows[1]->elements[1]->color, 0xFFFF0000u);
}

TEST(RbfParser, ATimeInARunOfItsOwnMovesWholeToTheNextRow)
{
    RbfParser parser;
    // The chat line's time is a run of its own after the message.
    parse(parser, "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD<prop ffff0000>12:58:24", widthOf("\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD" "12:5"));
    const auto& rows = parser.getRowElement();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rowTexts(parser), (std::vector<std::string>{"\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", "12:58:24"}));
    ASSERT_EQ(rows[1]->elements.size(), 1u);
    EXPECT_FLOAT_EQ(rows[1]->elements[0]->size.width, widthOf("12:58:24"));
    EXPECT_EQ(rows[1]->elements[0]->color, 0xFFFF0000u);
}

TEST(RbfParser, DoubleBreakGivesAnEmptyRowAsHighAsTheOneBefore)
{
    RbfParser parser;
    parse(parser, "<prop ffffffff-30>A/n/n<prop ffffffff-10>B");
    const auto& rows = parser.getRowElement();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[1]->elements.empty());
    EXPECT_EQ(rows[1]->height, rows[0]->height);
    EXPECT_GE(rows[2]->height, rows[0]->height);
}

TEST(RbfParser, NewlinesBreakAndCarriageReturnsAreDropped)
{
    RbfParser parser;
    parse(parser, "a\r\nb\rc");
    EXPECT_EQ(rowTexts(parser), (std::vector<std::string>{"a", "bc"}));
}

TEST(RbfParser, EmptyTextKeepsTheOldRows)
{
    RbfParser parser;
    parse(parser, "a/nb");
    parse(parser, "");
    EXPECT_EQ(rowTexts(parser), (std::vector<std::string>{"a", "b"}));
    parser.clearAllData();
    EXPECT_TRUE(parser.getRowElement().empty());
    EXPECT_EQ(parser.getRbfContent()->width, 200);
    EXPECT_EQ(parser.getRbfContent()->scrollable, 1);
}

TEST(RbfParser, CharacterLengthsNeverReachPastTheText)
{
    struct Case {
        std::string text;
        std::size_t length;
    };
    const Case cases[] = {
        {"a", 1},
        {"\xC3\xA9", 2},
        {"\xE4\xB8\xAD", 3},
        {"\xF0\x9F\x98\x80", 4},
        {"\xE4\xB8", 1},   // cut at the end
        {"\xE4" "a", 1},   // broken
        {"\x80", 1},       // stray continuation byte
        {"\xFF\x80\x80", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RbfParser::characterLength(c.text.data(), c.text.size(), 0), c.length) << testing::PrintToString(c.text);
    }
}

class RbfParserLabels : public testsupport::DirectorStageTest {};

TEST_F(RbfParserLabels, CharacterSizesEqualOneCharacterLabels)
{
    for (int size : {14, 24}) {
        for (const char* character : {"A", "g", "W", " ", "\xE4\xB8\xAD", "\xEF\xBC\x9C", "1"}) {
            SCOPED_TRACE(std::string(character) + " at " + std::to_string(size));
            engine::CCLabelTTF* label = engine::CCLabelTTF::create(character, "Helvetica", static_cast<float>(size));
            ASSERT_NE(label, nullptr);
            const CCSize measured = RbfParser::measureCharacter(character, "Helvetica", size);
            EXPECT_FLOAT_EQ(measured.width, label->getContentSize().width);
            EXPECT_FLOAT_EQ(measured.height, label->getContentSize().height);
            EXPECT_GT(measured.width, 0);
        }
    }
}

}  // namespace
