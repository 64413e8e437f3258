#pragma once

// A label whose text is drawn in styled ranges: a range (in UTF-16 units of
// the text) gives its text another colour, another font (name and size; a
// name with "bold" in it is drawn bold) or an underline (0 none, 1 single,
// 2 thick, 9 double, any other value single). Text no range covers keeps the
// label's own font and colour; where ranges of one kind overlap, the one
// added last wins. A range is clamped to the text; one that covers nothing is
// dropped.
//
// The text is laid out into pieces, runs of one style on one line, that the
// overlay draws each with the engine's text renderer, and underline strokes.
// They are built on the first use after the text, the ranges, the label's
// font, colour, alignment, line count or width changed, never per frame; a
// height change only moves them. Lines wrap at the label's width, at a space
// where the line has one and between characters elsewhere; "\n" breaks a
// line. One line (the label's default) does not wrap and is cut at the right
// edge; another count above 0 keeps that many lines. The lines are centred
// in the label's height. Text that is not UTF-8 draws nothing.

#include <string>
#include <vector>

#include "UILabel.h"

namespace uikit {

class UIStyledLabel : public UILabel {
public:
    using UILabel::UILabel;
    std::string className() const override { return nameOr("UIStyledLabel"); }

    void addColor(const UIColor& color, int index, int length);
    void addFont(const std::string& fontName, float size, int index, int length);
    void addUnderline(int style, int index, int length);
    /// Drops every range.
    void clearStyles();

    /// A run of one style on one line, in the label's points.
    struct Piece {
        std::string text;
        UIRect frame;
        std::string fontName;
        float fontSize = 17;
        bool bold = false;
        UIColor color = UIColor::black();
        int underline = 0;
    };
    /// A line drawn under a piece, in its colour.
    struct Stroke {
        UIRect frame;
        UIColor color;
    };
    const std::vector<Piece>& pieces() const;
    const std::vector<Stroke>& strokes() const;
    /// The height the laid-out lines take.
    float textHeight() const;
    /// How many times the text has been laid out (benchmarks and tests).
    int layouts() const { return m_layouts; }

private:
    enum class Kind { Color, Font, Underline };
    struct Range {
        Kind kind = Kind::Color;
        int start = 0, end = 0;
        UIColor color;
        std::string fontName;
        float fontSize = 0;
        int underline = 0;
    };
    void add(Range range, int index, int length);
    /// Lays the text out again when what it depends on changed, and places
    /// the lines in the label's height.
    void update() const;
    void layout() const;

    std::vector<Range> m_ranges;
    unsigned m_rangesRevision = 0;

    /// What the last layout was made from.
    struct Key {
        std::string text;
        unsigned ranges = 0;
        float fontSize = 0;
        bool bold = false;
        UIColor color;
        UITextAlignment alignment = UITextAlignment::Left;
        int lines = 0;
        float width = 0;
        bool operator==(const Key& o) const
        {
            return text == o.text && ranges == o.ranges && fontSize == o.fontSize && bold == o.bold &&
                   color == o.color && alignment == o.alignment && lines == o.lines && width == o.width;
        }
    };
    mutable Key m_key;
    mutable bool m_laidOut = false;
    mutable int m_layouts = 0;
    /// Laid out from the top of the text; placed copies below.
    mutable std::vector<Piece> m_laidPieces;
    mutable std::vector<Stroke> m_laidStrokes;
    mutable float m_textHeight = 0;
    mutable float m_placedFor = -1;
    mutable std::vector<Piece> m_pieces;
    mutable std::vector<Stroke> m_strokes;
};

}  // namespace uikit
