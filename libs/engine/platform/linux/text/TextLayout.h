#pragma once

// Line breaking of the text renderer, apart from any font library: one
// paragraph (no line feeds) of characters with their advances becomes lines
// no wider than a width. Breaks fall after white space and between two
// characters when either is a CJK character (Chinese text has no spaces),
// except before closing and after opening punctuation; a word wider than the
// width is cut at a character boundary. Every line holds at least one
// character, so wrapping always advances.

#include <cstddef>
#include <vector>

namespace engine::platform {

/// One laid-out line: characters [begin, end) of the paragraph are drawn;
/// white space at a wrap point lies between one line's end and the next
/// line's begin and is not drawn.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    /// Sum of the advances of the drawn characters, 26.6 fixed-point pixels.
    long width = 0;
};

/// True for the characters the renderer may break around (CJK ideographs,
/// kana, hangul, CJK symbols and full-width forms).
bool isCjkCharacter(char32_t c);

/// True for the white space the renderer breaks after.
bool isBreakingSpace(char32_t c);

/// Appends the lines of one paragraph to lines. codes and advances (26.6
/// pixels) have count entries. maxWidth <= 0 means no wrapping. An empty
/// paragraph gives one empty line. Trailing white space is left out of the
/// width of wrapped lines, kept in the last line of the paragraph.
void breakParagraph(const char32_t* codes, const long* advances, std::size_t count, long maxWidth,
                    std::vector<TextLine>& lines);

}  // namespace engine::platform
