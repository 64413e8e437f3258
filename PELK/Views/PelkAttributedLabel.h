#pragma once

// A label with attributed ranges over its text: colour, font and underline
// style, each set over [index, index + length) of the text in UTF-16 units.
// The attributed copy is rebuilt (without ranges) by every setText. A range
// that does not lie inside the text is ignored. The label draws its text with
// the ranges: each in its colour, font and underline (see UIStyledLabel).

#include <string>
#include <vector>

#include "UIStyledLabel.h"

class PelkAttributedLabel : public uikit::UIStyledLabel {
public:
    using uikit::UIStyledLabel::UIStyledLabel;
    std::string className() const override { return nameOr("PelkAttributedLabel"); }

    /// One attribute over a range of the text.
    struct Attribute {
        enum class Kind { Color, Font, Underline } kind = Kind::Color;
        int index = 0;
        int length = 0;
        uikit::UIColor color;
        std::string fontName;
        float fontSize = 0;
        int style = 0;
    };
    /// The text and its ranges; `hasText` false for no text.
    struct AttributedString {
        bool hasText = false;
        std::string text;
        std::vector<Attribute> attributes;
    };

    void setText(const std::string& text);
    void setColor(const uikit::UIColor& color, int index, int length);
    void setFont(const std::string& fontName, float size, int index, int length);
    void setStyle(int style, int index, int length);
    const AttributedString& attString() const { return m_attString; }

private:
    bool fits(int index, int length) const;
    /// Adds the attribute over the range when the range fits.
    void add(Attribute attribute, int index, int length);

    AttributedString m_attString;
};
