#include "platform/linux/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace engine::platform {
namespace {

/// Every character 10 pixels wide unless given.
std::vector<TextLine> breakText(const std::u32string& text, long maxWidthPixels,
                                long advancePixels = 10)
{
    const std::vector<long> advances(text.size(), advancePixels * 64);
    std::vector<TextLine> lines;
    breakParagraph(text.data(), advances.data(), text.size(), maxWidthPixels * 64, lines);
    return lines;
}

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

Spans spansOf(const std::vector<TextLine>& lines)
{
    Spans spans;
    for (const TextLine& line : lines) spans.emplace_back(line.begin, line.end);
    return spans;
}

TEST(TextLayout, BreaksAtTheCasesTheRendererPromises)
{
    struct Case {
        const char* what;
        std::u32string text;
        long width;
        Spans expected;
    };
    const Case cases[] = {
        {"no width keeps one line", U"abc def", 0, {{0, 7}}},
        {"fits", U"abc def", 70, {{0, 7}}},
        {"breaks after the space, which is not drawn", U"abc def", 50, {{0, 3}, {4, 7}}},
        {"between any two CJK characters", U"\u4E2D\u6587\u5B57\u7B26", 25, {{0, 2}, {2, 4}}},
        {"between Latin and CJK", U"ab\u4E2D\u6587", 35, {{0, 3}, {3, 4}}},
        {"a long word is cut at a character", U"abcdefgh", 35, {{0, 3}, {3, 6}, {6, 8}}},
        {"closing punctuation stays with its character", U"\u4E2D\u6587\uFF0C\u597D", 25,
         {{0, 1}, {1, 3}, {3, 4}}},
        {"opening punctuation stays with the next character", U"\u4E2D\u300C\u6587", 25,
         {{0, 1}, {1, 3}}},
        {"several spaces at a break are all left out", U"ab   cd", 40, {{0, 2}, {5, 7}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spansOf(breakText(c.text, c.width)), c.expected) << c.what;
    }
}

TEST(TextLayout, GlyphWiderThanTheWidthStillAdvancesOneCharacterPerLine)
{
    const auto lines = breakText(U"abc", 5, 100);
    EXPECT_EQ(spansOf(lines), (Spans{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(lines[0].width, 100 * 64);
}

TEST(TextLayout, WidthLeavesOutSpacesAtAWrapButKeepsThemAtTheEnd)
{
    const auto lines = breakText(U"ab cd  ", 40);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 20 * 64);
    EXPECT_EQ(lines[1].width, 40 * 64);
}

TEST(TextLayout, EmptyParagraphIsOneEmptyLine)
{
    const auto lines = breakText(U"", 100);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].begin, lines[0].end);
    EXPECT_EQ(lines[0].width, 0);
}

}  // namespace
}  // namespace engine::platform
