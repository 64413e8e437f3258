/*
 * Splits a paragraph greedily into lines: characters are added until the next one would pass the
 * width, then the line ends at the last break opportunity seen. The character tests decide where
 * those opportunities lie, and the next line starts where the previous one was cut, before its
 * trailing white space was trimmed.
 */
#include "platform/linux/text/TextLayout.h"

namespace engine::platform {

namespace {

/// Punctuation that must not begin a line (it stays with the character before).
bool noBreakBefore(char32_t c)
{
    switch (c) {
    case U',': case U'.': case U'!': case U'?': case U':': case U';': case U')': case U']':
    case U'}': case U'%':
    case U'\u3001': case U'\u3002': case U'\u3009': case U'\u300B': case U'\u300D':
    case U'\u300F': case U'\u3011': case U'\u3015': case U'\u3017': case U'\u30FC':
    case U'\u3005': case U'\u2019': case U'\u201D': case U'\u2026':
    case U'\uFF01': case U'\uFF09': case U'\uFF0C': case U'\uFF0E': case U'\uFF1A':
    case U'\uFF1B': case U'\uFF1F': case U'\uFF3D': case U'\uFF5D':
        return true;
    default:
        return false;
    }
}

/// Punctuation that must not end a line (it stays with the character after).
bool noBreakAfter(char32_t c)
{
    switch (c) {
    case U'(': case U'[': case U'{':
    case U'\u3008': case U'\u300A': case U'\u300C': case U'\u300E': case U'\u3010':
    case U'\u3014': case U'\u3016': case U'\u2018': case U'\u201C':
    case U'\uFF08': case U'\uFF3B': case U'\uFF5B':
        return true;
    default:
        return false;
    }
}

// Two non-CJK characters never part here, so Latin words break only at white space. U+4E00
// followed by U+3002 also stays together, because the full stop may not begin a line.
bool canBreakBetween(char32_t before, char32_t after)
{
    if (!isCjkCharacter(before) && !isCjkCharacter(after)) return false;
    return !noBreakBefore(after) && !noBreakAfter(before);
}

}  // namespace

bool isCjkCharacter(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool isBreakingSpace(char32_t c)
{
    // U+2007 is skipped between the two ranges because Unicode defines it as a non-breaking space.
    return c == U' ' || c == U'\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) ||
           (c >= 0x2008 && c <= 0x200A) || c == 0x205F || c == 0x3000;
}

void breakParagraph(const char32_t* codes, const long* advances, std::size_t count, long maxWidth,
                    std::vector<TextLine>& lines)
{
    if (count == 0) {
        lines.push_back(TextLine{});
        return;
    }
    const bool wrap = maxWidth > 0;
    std::size_t start = 0;
    while (start < count) {
        long width = 0;
        std::size_t lastBreak = start;  // start of the next line at the last opportunity
        std::size_t end = count;
        for (std::size_t j = start; j < count; ++j) {
            const char32_t c = codes[j];
            if (isBreakingSpace(c)) {
                // White space may hang past the edge; the line may break after it.
                width += advances[j];
                lastBreak = j + 1;
                continue;
            }
            // Must run before the overflow test, so that a break right before the overflowing
            // character still counts.
            if (j > start && canBreakBetween(codes[j - 1], c)) lastBreak = j;
            // With advances of 10 and maxWidth 35, "ab cd" overflows at c (30 + 10), and lastBreak
            // is 3: the line draws [0, 2) and the next starts at 3. The j > start test keeps a
            // first character that is too wide by itself, so end always passes start.
            if (wrap && j > start && width + advances[j] > maxWidth) {
                end = lastBreak > start ? lastBreak : j;
                break;
            }
            width += advances[j];
        }
        std::size_t drawnEnd = end;
        // A wrapped line of nothing but white space trims down to an empty range; start still
        // moves on to end.
        if (end < count) {
            while (drawnEnd > start && isBreakingSpace(codes[drawnEnd - 1])) --drawnEnd;
        }
        TextLine line;
        line.begin = start;
        line.end = drawnEnd;
        for (std::size_t k = start; k < drawnEnd; ++k) line.width += advances[k];
        lines.push_back(line);
        start = end;
    }
}

}  // namespace engine::platform
