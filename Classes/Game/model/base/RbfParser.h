#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cocoa/CCGeometry.h"

// Rich-text markup to rows of styled runs.
//
// Markup: "<prop" and a space, then up to five fields joined by "-" and
// closed by ">": colour as hex AARRGGBB, size (points), font, vertical
// alignment (0 top, 1 middle, other bottom), row alignment (0 left, 1 centre,
// 2 right). "/n" or a newline breaks the line; a carriage return is dropped.
// Every character is measured with the text renderer in its run's font and
// size (the size a one-character label would have), and runs wrap at the
// first character that passes the content width. Main thread only.

/// The box's settings and text; written by the owner, then re-parsed.
struct sRbfContent {
    /// Extra vertical space below every row, points.
    int lineSpace = 0;
    /// Font of runs whose tag names none.
    std::string fontName = "Helvetica";
    /// Wrapping width and the box's width, points.
    float width = 200;
    /// The visible height while scrolling is on, points.
    float height = 100;
    /// Non-zero: fixed height, clipping and finger scrolling; 0: the box
    /// grows to the text's height.
    int scrollable = 1;
    /// UTF-8 markup.
    std::string text;
};

/// One styled run of text, or a line break.
struct sRbText {
    static constexpr int kText = 0;
    static constexpr int kLineBreak = 3;

    int type = kText;
    /// Measured size in points; set when the run is placed in a row.
    engine::CCSize size;
    /// UTF-8.
    std::string text;
    /// 0xAARRGGBB.
    std::uint32_t color = 0xFFFFFFFFu;
    std::string fontName;
    /// Points.
    float fontSize = 14;
    /// Row alignment: 0 left, 1 centre, 2 right.
    int align = 0;
    /// Position in its row: 0 top, 1 middle, other values bottom.
    int vAlign = 0;
};

/// One laid-out row: its runs in drawing order.
struct srbRowElement {
    std::vector<std::unique_ptr<sRbText>> elements;
    int align = 0;
    /// Points.
    int height = 0;
};

class RbfParser {
public:
    /// Largest font size a style tag may ask for, points; larger sizes read
    /// as this (a text asking for 99999 points would make a huge glyph).
    static constexpr int kMaxFontSize = 256;

    RbfParser();
    virtual ~RbfParser();
    RbfParser(const RbfParser&) = delete;
    RbfParser& operator=(const RbfParser&) = delete;

    /// Content back to the defaults (text emptied), all rows dropped.
    void clearAllData();
    /// Rebuilds the rows from the content's text; an empty text keeps the old rows.
    void reParse();

    /// Owned by the parser; never null.
    sRbfContent* getRbfContent() { return &m_content; }
    const sRbfContent* getRbfContent() const { return &m_content; }
    const std::vector<std::unique_ptr<srbRowElement>>& getRowElement() const { return m_rows; }

    /// The size a one-character label of `character` (one UTF-8 character)
    /// would have in `fontName` at `fontSize` points; (0, 0) when nothing can
    /// be drawn. Answers are cached per font, size and character.
    static engine::CCSize measureCharacter(const std::string& character, const std::string& fontName, int fontSize);
    /// Byte length of the UTF-8 character at `index` (1 to 4): a sequence cut
    /// short or an invalid byte counts as a one-byte character. Never reads
    /// at or past `size`.
    static std::size_t characterLength(const char* text, std::size_t size, std::size_t index);
    /// Whether the character at `character` (`length` bytes) is a full-width
    /// mark that closes what comes before it (，。、！？；：）」』”’》〉】): a row
    /// never begins with one, so it stays at the end of the row before.
    static bool isClosingMark(const char* character, std::size_t length);
    /// Hex text to a number: value x 16 + digit for each character, a
    /// non-hex character adding -1, in unsigned 32-bit arithmetic.
    static std::uint32_t hexStrToUint32(const std::string& text);

protected:
    /// Splits the text into segments, each starting at a style tag (the first
    /// may not), and makes one run of each.
    void parseRbfText2Elment(const std::string& text, std::vector<sRbText>& runs);
    /// Breaks runs at line breaks, then lays them out in rows.
    void parseElements2Row(std::vector<sRbText>& runs);
    /// Replaces each run holding "/n" or newlines by its pieces and break runs.
    void tansformReturnToElement(std::vector<sRbText>& runs);
    /// Places one run (wrapping as needed) from `x`; returns the new x.
    float element2Row(const sRbText& run, const std::string& text, float x);
    /// Whether a style tag (a '<' whose tag, up to the next '>', contains
    /// "prop") starts at `index`.
    bool calculateIsPropNode(const std::string& text, std::size_t index) const;
    /// A run of the default style, restyled by the segment's leading style tag.
    sRbText parseAndGenerateRbText(const std::string& segment) const;
    /// Whether a line break ("/n" or a newline) starts at `index`; sets its length.
    static bool isReturnChar(const std::string& text, std::size_t index, std::size_t& length);
    /// A run of `run`'s style holding `text`.
    static sRbText generateRbtextByElement(const sRbText& run, const std::string& text);

private:
    /// Opens a new last row.
    srbRowElement& openRow(int height, int align);
    /// Adds a copy of `run` with `text` and `size` to the last row.
    void addPiece(const sRbText& run, std::string text, const engine::CCSize& size);

    sRbfContent m_content;
    std::vector<std::unique_ptr<srbRowElement>> m_rows;
    /// For calculateIsPropNode during one parse: next '>' and next "prop" at
    /// or after each index (text size when none).
    std::vector<std::size_t> m_nextClose;
    std::vector<std::size_t> m_nextProp;
};
