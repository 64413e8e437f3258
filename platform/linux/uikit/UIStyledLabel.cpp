/*
 * Lays out text whose colour, font and underline vary by range, giving positioned pieces and
 * underline strokes. The add methods record ranges in UTF-16 units; no layout happens until
 * pieces(), strokes() or textHeight() is called. These go through update(), which runs layout()
 * when text, ranges, style or width have changed, and otherwise at most moves the finished result
 * vertically. layout() turns ranges into segments of one style, flows these into lines and then
 * aligns the lines.
 */
#include "UIStyledLabel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cctype>
#include <set>

#include "UIScreen.h"
#include "platform/CCImage.h"

namespace uikit {
namespace {

/// A code point of the text: where its bytes start and where it starts in
/// UTF-16 units.
struct Unit {
    size_t byte = 0;
    long long u16 = 0;
    char32_t code = 0;
};

/// The text's code points plus an end marker; empty for text that is not UTF-8.
std::vector<Unit> decode(const std::string& text)
{
    std::vector<Unit> units;
    size_t i = 0;
    long long u16 = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0xE6 starts three bytes. A continuation
        // byte in this place, or a sequence running past the end, rejects the whole text.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size()) return {};
        char32_t code = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return {};
            code = (code << 6) | (next & 0x3F);
        }
        units.push_back({i, u16, code});
        // Code points from 0x10000 up take a surrogate pair in UTF-16, hence two units.
        u16 += code >= 0x10000 ? 2 : 1;
        i += n;
    }
    // The end marker lets a slice that reaches the end of the text look up its closing byte offset
    // like any other.
    units.push_back({text.size(), u16, 0});
    return units;
}

struct Style {
    std::string fontName;
    float fontSize = 17;
    bool bold = false;
    UIColor color;
    int underline = 0;
    // Used to join neighbouring segments, so a new style property has to be compared here too or
    // its changes would be lost.
    bool operator==(const Style& o) const
    {
        return fontName == o.fontName && fontSize == o.fontSize && bold == o.bold && color == o.color &&
               underline == o.underline;
    }
};

// Ignores case, so "Arial-BoldMT" counts as bold.
bool namesBold(const std::string& name)
{
    std::string low;
    for (char c : name) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return low.find("bold") != std::string::npos;
}

/// The size of one line of text as the renderer lays it out (points).
UISize measure(const std::string& text, const std::string& fontName, float fontSize)
{
    if (text.empty()) return {0, 0};
    const float scale = UIScreen::scale();
    const int pixels = static_cast<int>(std::lround(fontSize * scale));
    int w = 0, h = 0;
    // Width 0 asks for no wrapping, and an empty font name is passed as null.
    if (!engine::CCImage::measureString(text.c_str(), 0, fontName.empty() ? nullptr : fontName.c_str(), pixels, w,
                                        h)) {
        return {0, 0};
    }
    // Fractions are kept, unlike in UILabel::sizeWithFont, so rounding does not build up along a
    // line of several pieces.
    return {w / scale, h / scale};
}

}  // namespace

// Clips the range to start at 0 or later: index -3 with length 5 becomes 0 to 2. Ranges without
// length, or lying wholly before the text, are dropped. The end is computed in 64 bits, since
// index plus length can overflow an int.
void UIStyledLabel::add(Range range, int index, int length)
{
    if (length <= 0) return;
    const long long end = static_cast<long long>(index) + length;
    range.start = std::max(0, index);
    range.end = static_cast<int>(std::min<long long>(end, INT_MAX));
    if (range.end <= range.start) return;
    m_ranges.push_back(std::move(range));
    // The layout key holds this counter, so a change of ranges is noticed without comparing them.
    ++m_rangesRevision;
    changed();
}

void UIStyledLabel::addColor(const UIColor& color, int index, int length)
{
    Range range;
    range.kind = Kind::Color;
    range.color = color;
    add(range, index, length);
}

void UIStyledLabel::addFont(const std::string& fontName, float size, int index, int length)
{
    // Written as a negated test so that NaN is refused as well.
    if (!(size > 0 && size < 1000)) return;
    Range range;
    range.kind = Kind::Font;
    range.fontName = fontName;
    range.fontSize = size;
    add(range, index, length);
}

void UIStyledLabel::addUnderline(int style, int index, int length)
{
    Range range;
    range.kind = Kind::Underline;
    range.underline = style;
    add(range, index, length);
}

void UIStyledLabel::clearStyles()
{
    if (m_ranges.empty()) return;
    m_ranges.clear();
    ++m_rangesRevision;
    changed();
}

// The reference points into a cache that is refilled by a later call after a change, so copy what
// has to last.
const std::vector<UIStyledLabel::Piece>& UIStyledLabel::pieces() const
{
    update();
    return m_pieces;
}

const std::vector<UIStyledLabel::Stroke>& UIStyledLabel::strokes() const
{
    update();
    return m_strokes;
}

float UIStyledLabel::textHeight() const
{
    update();
    return m_textHeight;
}

// Works in two stages: the costly layout depends on the key, the vertical placing on the frame
// height alone. A label that only changes height is not measured again.
void UIStyledLabel::update() const
{
    Key key{text(), m_rangesRevision, fontSize(), isBold(), textColor(), textAlignment(), numberOfLines(),
            frame().width};
    if (!m_laidOut || !(key == m_key)) {
        // Stored before layout() runs, because layout() reads its inputs from m_key.
        m_key = std::move(key);
        m_laidOut = true;
        layout();
        // Forces the placing below to run after a new layout, even if the height is the same as
        // before.
        m_placedFor = -1;
    }
    const float height = frame().height;
    if (m_placedFor == height) return;
    m_placedFor = height;
    // Centred in the height; taller text starts at the top.
    const float top = std::max(0.0f, (height - m_textHeight) / 2);
    // Starts from the untouched layout each time, so offsets from earlier heights do not add up.
    m_pieces = m_laidPieces;
    for (Piece& piece : m_pieces) piece.frame.y += top;
    m_strokes = m_laidStrokes;
    for (Stroke& stroke : m_strokes) stroke.frame.y += top;
}

// Fills m_laidPieces, m_laidStrokes and m_textHeight from m_key and m_ranges, with y counted from
// the top of the text.
void UIStyledLabel::layout() const
{
    ++m_layouts;
    m_laidPieces.clear();
    m_laidStrokes.clear();
    m_textHeight = 0;
    const std::string& all = m_key.text;
    const std::vector<Unit> units = decode(all);
    // Empty text decodes to the end marker alone and invalid text to nothing; both leave no pieces
    // and a height of 0.
    if (units.size() < 2) return;
    const int count = static_cast<int>(units.size()) - 1;

    // Each range in code points: UTF-16 offsets clamped to the text, an end
    // inside a surrogate pair moved past it.
    auto toIndex = [&](long long u16) {
        // Finds the first code point at or after the offset. For a letter, a surrogate pair and a
        // letter, the starts are 0, 1 and 3, so offset 2 gives index 2, the last letter.
        const auto it = std::lower_bound(units.begin(), units.end(), u16,
                                         [](const Unit& unit, long long value) { return unit.u16 < value; });
        return static_cast<int>(it - units.begin());
    };
    struct Event {
        int at;
        bool starts;
        size_t range;
    };
    std::vector<Event> events;
    for (size_t r = 0; r < m_ranges.size(); ++r) {
        // An offset past the text yields an index beyond the end marker, which the minimum brings
        // back to count.
        const int start = std::min(toIndex(m_ranges[r].start), count);
        const int end = std::min(toIndex(m_ranges[r].end), count);
        if (start >= end) continue;
        events.push_back({start, true, r});
        events.push_back({end, false, r});
    }
    // Ends before starts at one place: a range ending there covers nothing after it.
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.at != b.at ? a.at < b.at : (!a.starts && b.starts);
    });

    // Sweep the text: between two range edges one style holds, from the
    // ranges of each kind the one added last.
    Style base;
    base.fontSize = m_key.fontSize;
    base.bold = m_key.bold;
    base.color = m_key.color;
    struct Segment {
        int begin, end;
        Style style;
    };
    std::vector<Segment> segments;
    // One set per kind, in the order colour, font, underline, which the values of Kind have to
    // match. Each holds indices into m_ranges, so its largest element is the range added last.
    std::set<size_t> active[3];
    size_t next = 0;
    int at = 0;
    while (at < count) {
        // Applies all edges at this position before the style is worked out. With red on 0 to 10
        // and blue added later on 3 to 5, the segments are red to 3, blue to 5 and red again to
        // 10.
        while (next < events.size() && events[next].at == at) {
            const Event& e = events[next++];
            std::set<size_t>& set = active[static_cast<int>(m_ranges[e.range].kind)];
            if (e.starts) {
                set.insert(e.range);
            } else {
                set.erase(e.range);
            }
        }
        const int end = next < events.size() ? std::min(events[next].at, count) : count;
        Style style = base;
        if (!active[0].empty()) style.color = m_ranges[*active[0].rbegin()].color;
        if (!active[1].empty()) {
            const Range& font = m_ranges[*active[1].rbegin()];
            style.fontName = font.fontName;
            style.fontSize = font.fontSize;
            // The name of the range's font decides the weight here, replacing the label's own bold
            // setting.
            style.bold = namesBold(font.fontName);
        }
        if (!active[2].empty()) style.underline = m_ranges[*active[2].rbegin()].underline;
        if (end > at) {
            // Joins neighbours of equal style, so a range that changes nothing does not split the
            // text into extra pieces.
            if (!segments.empty() && segments.back().style == style) {
                segments.back().end = end;
            } else {
                segments.push_back({at, end, style});
            }
        }
        at = end;
    }

    // Lines: pieces flow left to right and wrap at the width.
    const float width = m_key.width;
    const int maxLines = m_key.lines;
    // A limit of one line, or a frame without width, turns wrapping off; a limit of 0 or less
    // means as many lines as needed.
    const bool wrap = maxLines != 1 && width > 0;
    // The height of a line that holds no piece, such as one between two newlines, kept to at least
    // one point.
    const float baseHeight = std::max(measure(" ", "", base.fontSize).height, 1.0f);
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
        float height = 0;
    };
    std::vector<Line> lines(1);
    float x = 0;
    bool full = false;  // a line that does not wrap is cut at the right edge
    bool done = false;
    // Opens the next line, or sets done when the limit is reached, which ends the loops below.
    // Callers have to check done before placing more.
    auto newLine = [&] {
        if (maxLines > 0 && static_cast<int>(lines.size()) >= maxLines) {
            done = true;
            return;
        }
        lines.emplace_back();
        x = 0;
        full = false;
    };
    auto bytes = [&](int from, int to) {
        return all.substr(units[from].byte, units[to].byte - units[from].byte);
    };
    // Adds a piece at the pen position x and widens the line. The y stays 0 until the whole line
    // is known, since its height depends on the tallest piece.
    auto place = [&](int from, int to, const Style& style, UISize size) {
        Piece piece;
        piece.text = bytes(from, to);
        piece.frame = {x, 0, size.width, size.height};
        piece.fontName = style.fontName;
        piece.fontSize = style.fontSize;
        piece.bold = style.bold;
        piece.color = style.color;
        piece.underline = style.underline;
        lines.back().pieces.push_back(std::move(piece));
        x += size.width;
        lines.back().width = x;
        lines.back().height = std::max(lines.back().height, size.height);
    };
    for (const Segment& segment : segments) {
        int i = segment.begin;
        const Style& style = segment.style;
        while (i < segment.end && !done) {
            if (units[i].code == '\n') {
                newLine();
                ++i;
                continue;
            }
            int j = i;
            while (j < segment.end && units[j].code != '\n') ++j;
            while (i < j && !done) {
                // The line has already been cut, so the rest is skipped up to the next newline or
                // the end of the segment.
                if (full) {
                    i = j;
                    break;
                }
                if (width <= 0) {
                    place(i, j, style, measure(bytes(i, j), style.fontName, style.fontSize));
                    i = j;
                    break;
                }
                // The most code points that fit: doubling, then halving, so
                // no more than about twice a line is measured at a time.
                const float avail = width - x;
                const int n = j - i;
                int fits = 0, over = -1;
                UISize fitting{0, 0};
                // With 20 code points left and 11 fitting, probes of 1, 2, 4 and 8 fit and 16 does
                // not. Halving then tries 12, 10 and 11, and ends with fits at 11 and over at 12.
                // The search relies on longer text not being narrower.
                for (int probe = 1;; probe = std::min(probe * 2, n)) {
                    const UISize size = measure(bytes(i, i + probe), style.fontName, style.fontSize);
                    if (size.width > avail) {
                        over = probe;
                        break;
                    }
                    fits = probe;
                    fitting = size;
                    if (probe == n) break;
                }
                // No probe was too wide, so the whole stretch is placed and the line stays open
                // for the next segment.
                if (over < 0) {
                    place(i, j, style, fitting);
                    i = j;
                    break;
                }
                while (over - fits > 1) {
                    const int mid = fits + (over - fits) / 2;
                    if (measure(bytes(i, i + mid), style.fontName, style.fontSize).width > avail) {
                        over = mid;
                    } else {
                        fits = mid;
                    }
                }
                if (!wrap) {
                    // Without wrapping the text is cut at the last character that fits, and not at
                    // a word.
                    if (fits > 0) place(i, i + fits, style, measure(bytes(i, i + fits), style.fontName, style.fontSize));
                    full = true;
                    i = j;
                    break;
                }
                int cut = fits;
                bool skipSpace = false;
                // The text that fits ends exactly at a word's end; the space after it is consumed,
                // so the next line does not begin with it.
                if (fits > 0 && units[i + fits].code == ' ') {
                    skipSpace = true;
                } else {
                    // Otherwise looks back for the last space and breaks after it. In "hello big
                    // world" with 11 fitting, the space at index 9 gives a cut of 10, so "world"
                    // moves down whole. Without such a space the word is split at fits.
                    for (int k = fits - 1; k > 0; --k) {
                        if (units[i + k].code == ' ') {
                            cut = k + 1;
                            break;
                        }
                    }
                }
                if (cut == 0) {
                    // Earlier pieces have used up the line, so the same text is tried again with
                    // the full width of a new one.
                    if (x > 0) {
                        newLine();
                        continue;
                    }
                    cut = 1;  // not even one character fits: it goes alone
                }
                place(i, i + cut, style, measure(bytes(i, i + cut), style.fontName, style.fontSize));
                i += cut + (skipSpace ? 1 : 0);
                newLine();
            }
        }
        if (done) break;
    }

    float y = 0;
    for (Line& line : lines) {
        const float height = line.pieces.empty() ? baseHeight : line.height;
        // Free space is shared out by alignment: a 200-point line in a width of 300 moves by 50
        // when centred and by 100 when right-aligned.
        const float shift = m_key.alignment == UITextAlignment::Center  ? (width - line.width) / 2
                            : m_key.alignment == UITextAlignment::Right ? width - line.width
                                                                        : 0;
        for (Piece& piece : line.pieces) {
            // Pieces of one line stand on its bottom.
            piece.frame.x += std::max(0.0f, shift);
            piece.frame.y = y + height - piece.frame.height;
            if (piece.underline != 0) {
                // Style 2 draws a stroke of two points, and other nonzero styles one of a single
                // point; style 9 adds a second line two points lower. The stroke lies at 85% of
                // the piece's height, so 17 points down for a height of 20.
                const float thick = piece.underline == 2 ? 2 : 1;
                const float under = piece.frame.y + piece.frame.height * 0.85f;
                m_laidStrokes.push_back({{piece.frame.x, under, piece.frame.width, thick}, piece.color});
                if (piece.underline == 9) {
                    m_laidStrokes.push_back({{piece.frame.x, under + 2, piece.frame.width, 1}, piece.color});
                }
            }
            // Moved out last, because the strokes above still read the piece's frame and colour.
            m_laidPieces.push_back(std::move(piece));
        }
        y += height;
    }
    // The sum of all line heights, which update() needs to centre the text.
    m_textHeight = y;
}

}  // namespace uikit
