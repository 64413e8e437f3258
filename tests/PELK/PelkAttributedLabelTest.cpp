// The attributed label draws its ranges: the pieces it lays its text out in
// carry each range's colour, font and underline, wrap within its width, and
// are built once per change of what they depend on.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "UIScreen.h"
#include "UIStyledLabel.h"
#include "Views/PelkAttributedLabel.h"

namespace {

using uikit::UIColor;
using uikit::UIStyledLabel;

// Compares the pieces and strokes that the two labels lay out, not drawn pixels. A test sets a
// text, then adds ranges by index and length, and reads the outcome through pieces() and
// strokes(). That order matters because a new text drops the ranges of the old one. The four
// colours differ, so colours() can turn the pieces into a string with one letter per character,
// while joined() gives back the drawn text. layouts() counts how often the pieces were built,
// which lets the later tests check that reading them again costs nothing.
const UIColor kOrange{1, 0.4f, 0, 1};
const UIColor kYellow{1, 1, 0.2f, 1};
const UIColor kRed{1, 0, 0, 1};
const UIColor kBlue{0, 0, 1, 1};

class PelkAttributedLabelTest : public ::testing::Test {
protected:
    // The screen's state is static, so it is reset on both sides of a test: nothing is inherited
    // from an earlier test or left for the next.
    void SetUp() override { uikit::UIScreen::resetForTests(); }
    void TearDown() override { uikit::UIScreen::resetForTests(); }

    /// One letter per code point drawn: its piece's colour (O orange, Y
    /// yellow, R red, B blue, K black, ? other).
    static std::string colours(const UIStyledLabel& label)
    {
        std::string out;
        for (const UIStyledLabel::Piece& piece : label.pieces()) {
            const char code = piece.color == kOrange   ? 'O'
                              : piece.color == kYellow ? 'Y'
                              : piece.color == kRed    ? 'R'
                              : piece.color == kBlue   ? 'B'
                              : piece.color == UIColor::black() ? 'K'
                                                                : '?';
            // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped, so a
            // three-byte Chinese character adds one letter, not three.
            for (unsigned char c : piece.text)
                if ((c & 0xC0) != 0x80) out += code;
        }
        return out;
    }

    // Joins the pieces in their stored order, so a lost, repeated or misplaced character shows up
    // as a difference from the label's text.
    static std::string joined(const UIStyledLabel& label)
    {
        std::string out;
        for (const UIStyledLabel::Piece& piece : label.pieces()) out += piece.text;
        return out;
    }
};

TEST_F(PelkAttributedLabelTest, DrawsEachRangeInItsColourFontAndUnderline)
{
    PelkAttributedLabel label(uikit::UIRect{0, 0, 300, 40});
    label.setTextColor(kOrange);
    label.setText("pay 5.00 yuan now");
    // The three ranges do not overlap: colour covers characters 4 to 7 (5.00), the underline 9 to
    // 12 (yuan) and the font 0 to 2 (pay).
    label.setColor(kYellow, 4, 4);
    label.setStyle(1, 9, 4);
    label.setFont("Helvetica-Bold", 24, 0, 3);

    const std::vector<UIStyledLabel::Piece>& pieces = label.pieces();
    std::vector<std::string> texts;
    for (const auto& piece : pieces) texts.push_back(piece.text);
    // A piece ends wherever an attribute changes, here at 3, 4, 8, 9 and 13. The spaces at 3 and 8
    // lie between two ranges and so become pieces of their own, while the last space stays with
    // "now".
    ASSERT_EQ(texts, (std::vector<std::string>{"pay", " ", "5.00", " ", "yuan", " now"}));
    EXPECT_EQ(colours(label), "OOOOYYYYOOOOOOOOO");
    EXPECT_EQ(pieces[0].fontSize, 24);
    EXPECT_TRUE(pieces[0].bold);
    EXPECT_EQ(pieces[0].fontName, "Helvetica-Bold");
    // A piece outside the font range falls back on the label's own size and weight.
    EXPECT_EQ(pieces[2].fontSize, label.fontSize());
    EXPECT_FALSE(pieces[2].bold);
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(pieces[i].text);
        EXPECT_EQ(pieces[i].underline, i == 4 ? 1 : 0);
        EXPECT_GT(pieces[i].frame.width, 0);
        // One line: each piece starts where the one before ended, all on
        // the same bottom, the larger font taller.
        if (i > 0) {
            EXPECT_FLOAT_EQ(pieces[i].frame.x, pieces[i - 1].frame.x + pieces[i - 1].frame.width);
        }
        EXPECT_FLOAT_EQ(pieces[i].frame.y + pieces[i].frame.height, pieces[0].frame.y + pieces[0].frame.height);
    }
    EXPECT_GT(pieces[0].frame.height, pieces[2].frame.height);

    ASSERT_EQ(label.strokes().size(), 1u) << "only the underlined word";
    const UIStyledLabel::Stroke& stroke = label.strokes()[0];
    EXPECT_FLOAT_EQ(stroke.frame.x, pieces[4].frame.x);
    EXPECT_FLOAT_EQ(stroke.frame.width, pieces[4].frame.width);
    EXPECT_GT(stroke.frame.y, pieces[4].frame.y);
    EXPECT_LE(stroke.frame.y + stroke.frame.height, pieces[4].frame.y + pieces[4].frame.height);
    // The underlined word has no colour range, so its stroke takes the label's text colour.
    EXPECT_EQ(stroke.color, kOrange);

    label.setText("plain");
    // The yellow range began at index 4, which is the n of "plain", so a range that outlived its
    // text could show here. The orange text colour is not a range and stays.
    EXPECT_EQ(colours(label), "OOOOO") << "a new text starts without ranges";
    EXPECT_TRUE(label.strokes().empty());
}

TEST_F(PelkAttributedLabelTest, UnderlineStylesDrawTheirStrokes)
{
    // Pairs of an underline style and the strokes it must draw. Style 0 draws none and 9 draws
    // two; 77, unlike the others in the list, still gives a single stroke.
    const std::pair<int, size_t> cases[] = {{0, 0}, {1, 1}, {2, 1}, {9, 2}, {77, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        UIStyledLabel label(uikit::UIRect{0, 0, 200, 30});
        label.setText("under");
        label.addUnderline(c.first, 0, 5);
        EXPECT_EQ(label.strokes().size(), c.second);
        // Styles 1 and 2 both give one stroke, so the count cannot confirm style 2; its height of
        // 2 is checked as well.
        if (c.first == 2) {
            EXPECT_EQ(label.strokes()[0].frame.height, 2);
        }
    }
}

/// A range over "abcdef": red or blue, index, length.
struct RangeCase {
    const char* name;
    // Colour letter, index and length, applied in the order listed, which decides who wins an
    // overlap.
    std::vector<std::tuple<char, int, int>> ranges;
    const char* clamped;  // the view layer's label clamps to the text
    const char* kept;     // the SDK's label ignores what does not fit
};

TEST_F(PelkAttributedLabelTest, RangesOverlapClampAndNeverBreakTheLabel)
{
    // Index -3 with length 5 ends before character 2, so clamping leaves the first two characters
    // red, while the other label drops the range whole. INT_MAX from index 1 has an end that does
    // not fit an int, so index plus length cannot be formed as a plain int sum. INT_MIN with
    // INT_MAX ends at -1, before the text, and colours nothing even when clamped.
    const RangeCase cases[] = {
        {"inside", {{'R', 1, 2}}, "KRRKKK", "KRRKKK"},
        {"the last one added wins", {{'R', 0, 4}, {'B', 2, 1}}, "RRBRKK", "RRBRKK"},
        {"a wider one added later", {{'B', 2, 1}, {'R', 0, 4}}, "RRRRKK", "RRRRKK"},
        {"touching", {{'R', 0, 3}, {'B', 3, 3}}, "RRRBBB", "RRRBBB"},
        {"empty", {{'R', 2, 0}}, "KKKKKK", "KKKKKK"},
        {"negative length", {{'R', 2, -1}}, "KKKKKK", "KKKKKK"},
        {"starts before the text", {{'R', -3, 5}}, "RRKKKK", "KKKKKK"},
        {"ends past the text", {{'R', 4, 100}}, "KKKKRR", "KKKKKK"},
        {"wholly past the text", {{'R', 10, 2}}, "KKKKKK", "KKKKKK"},
        {"at the text's length", {{'R', 6, 0}}, "KKKKKK", "KKKKKK"},
        {"the largest length", {{'R', 1, INT_MAX}}, "KRRRRR", "KKKKKK"},
        {"the smallest index", {{'R', INT_MIN, INT_MAX}}, "KKKKKK", "KKKKKK"},
        {"the whole text", {{'B', 0, 6}}, "BBBBBB", "BBBBBB"},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        UIStyledLabel styled(uikit::UIRect{0, 0, 200, 30});
        styled.setText("abcdef");
        PelkAttributedLabel attributed(uikit::UIRect{0, 0, 200, 30});
        attributed.setText("abcdef");
        for (const auto& range : c.ranges) {
            const UIColor& colour = std::get<0>(range) == 'R' ? kRed : kBlue;
            styled.addColor(colour, std::get<1>(range), std::get<2>(range));
            attributed.setColor(colour, std::get<1>(range), std::get<2>(range));
            // Font and underline get the same ranges, bad ones included; neither may disturb the
            // colours or the drawn text.
            attributed.setFont("Helvetica", 20, std::get<1>(range), std::get<2>(range));
            attributed.setStyle(1, std::get<1>(range), std::get<2>(range));
        }
        EXPECT_EQ(colours(styled), c.clamped);
        EXPECT_EQ(colours(attributed), c.kept);
        EXPECT_EQ(joined(styled), "abcdef");
        EXPECT_EQ(joined(attributed), "abcdef");
    }
}

TEST_F(PelkAttributedLabelTest, WrapsInItsWidthKeepingEachRunsColour)
{
    // The text-message confirmation: orange text with the company, the
    // service and the fee in yellow.
    const std::vector<std::pair<std::string, const UIColor*>> runs = {
        {"您将使用", &kOrange},           {"拉杜迪尔网络", &kYellow}, {"公司提供的", &kOrange},
        {"游戏点数", &kYellow},           {"业务进行代支付,资费是", &kOrange}, {"5.00", &kYellow},
        {"元，您将收到相关的短信提示，请注意查收！", &kOrange}};
    // The height of 0 does not limit the text: with the number of lines at 0 it wraps at 150 for
    // as many lines as it needs.
    UIStyledLabel label(uikit::UIRect{0, 0, 150, 0});
    label.setNumberOfLines(0);
    std::string text, expected;
    for (const auto& run : runs) text += run.first;
    label.setText(text);
    int at = 0;
    for (const auto& run : runs) {
        // Ranges count characters, not bytes: the first run has 4 characters in 12 bytes, so the
        // second run starts at index 4.
        int units = 0;
        for (unsigned char c : run.first)
            if ((c & 0xC0) != 0x80) ++units;
        label.addColor(*run.second, at, units);
        expected += std::string(units, *run.second == kYellow ? 'Y' : 'O');
        at += units;
    }
    EXPECT_EQ(joined(label), text) << "every character drawn once, in order";
    EXPECT_EQ(colours(label), expected);
    int lines = 0;
    float lastY = -1;
    for (const UIStyledLabel::Piece& piece : label.pieces()) {
        EXPECT_LE(piece.frame.x + piece.frame.width, 150.5f) << piece.text;
        // A piece more than 1 below the previous one starts a line. A first piece at y 0 adds
        // nothing, as 0 is not above -1 + 1, so the count may leave out the first line.
        if (piece.frame.y > lastY + 1) ++lines;
        lastY = piece.frame.y;
    }
    EXPECT_GE(lines, 3);
    EXPECT_GT(label.textHeight(), 2 * label.pieces()[0].frame.height);

    // One line (the default) does not wrap: it is cut at the right edge.
    label.setNumberOfLines(1);
    for (const UIStyledLabel::Piece& piece : label.pieces()) {
        EXPECT_LE(piece.frame.x + piece.frame.width, 150.5f) << piece.text;
        EXPECT_FLOAT_EQ(piece.frame.y, label.pieces()[0].frame.y);
    }
    // Fewer bytes that still match from the start mean a true prefix: the cut drops the end and
    // puts nothing, such as an ellipsis, in its place.
    EXPECT_LT(joined(label).size(), text.size());
    EXPECT_EQ(text.compare(0, joined(label).size(), joined(label)), 0);
}

TEST_F(PelkAttributedLabelTest, ALongParagraphIsLaidOutWhole)
{
    // A page's paragraph of some thousand characters in a narrow label.
    std::string text;
    for (int i = 0; i < 400; ++i) text += i % 3 == 0 ? "充值帮助 " : "words of the page ";
    UIStyledLabel label(uikit::UIRect{0, 0, 150, 0});
    label.setNumberOfLines(0);
    label.setText(text);
    // The range runs over many lines and ends inside the text, so wrapping has to carry a colour
    // across breaks.
    label.addColor(kYellow, 10, 3000);
    std::string drawn;
    for (const UIStyledLabel::Piece& piece : label.pieces()) {
        EXPECT_LE(piece.frame.x + piece.frame.width, 150.5f);
        drawn += piece.text;
    }
    // Only the spaces the lines broke at are not drawn.
    std::string withoutSpaces = text, drawnWithoutSpaces = drawn;
    for (std::string* s : {&withoutSpaces, &drawnWithoutSpaces}) s->erase(std::remove(s->begin(), s->end(), ' '), s->end());
    EXPECT_EQ(drawnWithoutSpaces, withoutSpaces);
    // One layout for all the setters and the reading: the pieces are built on demand, not at each
    // change.
    EXPECT_EQ(label.layouts(), 1);
}

TEST_F(PelkAttributedLabelTest, LineBreaksStartNewLinesAndSpacesArePreferredBreaks)
{
    UIStyledLabel label(uikit::UIRect{0, 0, 400, 200});
    label.setNumberOfLines(0);
    label.setText("first\nsecond");
    // The newline itself belongs to neither piece.
    ASSERT_EQ(label.pieces().size(), 2u);
    EXPECT_EQ(label.pieces()[0].text, "first");
    EXPECT_EQ(label.pieces()[1].text, "second");
    EXPECT_GT(label.pieces()[1].frame.y, label.pieces()[0].frame.y);
    EXPECT_EQ(label.pieces()[1].frame.x, 0);

    const float one = uikit::UILabel::sizeWithFont("words", label.fontSize(), false, {0, 0}).width;
    // At 1.6 words wide a line has room for one word but not two. Breaking at characters instead
    // would fit part of the second word and fail the check below.
    label.setFrame({0, 0, one * 1.6f, 200});
    label.setText("words words words");
    for (const UIStyledLabel::Piece& piece : label.pieces()) {
        // Broken at spaces: no word is cut.
        std::string word = piece.text;
        while (!word.empty() && word.back() == ' ') word.pop_back();
        EXPECT_EQ(word, "words");
    }
}

TEST_F(PelkAttributedLabelTest, PiecesAreBuiltOncePerChangeNotPerDraw)
{
    PelkAttributedLabel label(uikit::UIRect{0, 0, 300, 40});
    label.setText("pay 5.00 yuan");
    label.setColor(kYellow, 4, 4);
    // Forces the first layout, so the count taken next is a settled baseline.
    label.pieces();
    const int built = label.layouts();
    const float y = label.pieces()[0].frame.y;
    for (int frame = 0; frame < 100; ++frame) label.pieces();
    label.setFrame({50, 60, 300, 40});
    label.pieces();
    EXPECT_EQ(label.layouts(), built) << "drawing again or moving lays nothing out";
    label.setFrame({50, 60, 300, 80});
    // The extra 40 of height moves the text down by half, 20. The label now stands at y 60, yet
    // the piece moved only by 20: piece frames are relative to the label.
    EXPECT_FLOAT_EQ(label.pieces()[0].frame.y, y + 20) << "a taller label centres the text again";
    EXPECT_EQ(label.layouts(), built) << "without laying it out";

    label.setStyle(1, 0, 3);
    label.pieces();
    EXPECT_EQ(label.layouts(), built + 1);
    // Pieces carry their colour, so even a new text colour has to build them again.
    label.setTextColor(kBlue);
    label.pieces();
    EXPECT_EQ(label.layouts(), built + 2);
    label.setText("other");
    label.pieces();
    EXPECT_EQ(label.layouts(), built + 3);
}

TEST_F(PelkAttributedLabelTest, TextThatIsNotUtf8DrawsNothing)
{
    PelkAttributedLabel label(uikit::UIRect{0, 0, 300, 40});
    // The byte 0xff cannot occur in UTF-8. One such byte empties the whole drawing, the valid
    // first word with its range included, while text() still returns the bytes as they were set.
    label.setText("bad \xff byte");
    label.setColor(kYellow, 0, 3);
    EXPECT_TRUE(label.pieces().empty());
    EXPECT_TRUE(label.strokes().empty());
    EXPECT_EQ(label.text(), "bad \xff byte");
}

}  // namespace
