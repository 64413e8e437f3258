/*
 * Keeps a text together with its styled ranges and hands each accepted range to the base label for
 * drawing. The three range setters each fill in one Attribute and pass it to add, which draws and
 * records it only if fits agrees. Ranges have to be set after the text, because setText drops the
 * earlier ones.
 */
#include "Views/PelkAttributedLabel.h"

#include "UITextField.h"

void PelkAttributedLabel::setText(const std::string& text)
{
    uikit::UILabel::setText(text);
    clearStyles();
    m_attString = AttributedString{};
    if (text.empty()) return;
    m_attString.hasText = true;
    m_attString.text = text;
}

// The start must lie on an existing unit, so even an empty range at the very end is refused: for
// "abc", index 1 with length 2 fits, index 3 with length 0 does not. The sum is taken in long long
// so that large int arguments cannot overflow.
bool PelkAttributedLabel::fits(int index, int length) const
{
    if (!m_attString.hasText) return false;
    const long long units = uikit::UITextField::utf16Length(m_attString.text);
    return index >= 0 && index <= units - 1 && length >= 0 &&
           static_cast<long long>(index) + static_cast<long long>(length) <= units;
}

void PelkAttributedLabel::add(Attribute attribute, int index, int length)
{
    if (!fits(index, length)) return;
    attribute.index = index;
    attribute.length = length;
    // Drawn as well as kept.
    switch (attribute.kind) {
    case Attribute::Kind::Color: addColor(attribute.color, index, length); break;
    case Attribute::Kind::Font: addFont(attribute.fontName, attribute.fontSize, index, length); break;
    case Attribute::Kind::Underline: addUnderline(attribute.style, index, length); break;
    }
    m_attString.attributes.push_back(attribute);
}

void PelkAttributedLabel::setColor(const uikit::UIColor& color, int index, int length)
{
    Attribute attribute;
    attribute.kind = Attribute::Kind::Color;
    attribute.color = color;
    add(attribute, index, length);
}

void PelkAttributedLabel::setFont(const std::string& fontName, float size, int index, int length)
{
    Attribute attribute;
    attribute.kind = Attribute::Kind::Font;
    attribute.fontName = fontName;
    attribute.fontSize = size;
    add(attribute, index, length);
}

void PelkAttributedLabel::setStyle(int style, int index, int length)
{
    Attribute attribute;
    attribute.kind = Attribute::Kind::Underline;
    attribute.style = style;
    add(attribute, index, length);
}
