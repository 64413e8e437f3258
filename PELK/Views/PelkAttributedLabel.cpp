#include "Views/PelkAttributedLabel.h"

#include "UITextField.h"

void PelkAttributedLabel::setText(const std::string& text)
{
    uikit::UILabel::setText(text);
    m_attString = AttributedString{};
    if (text.empty()) return;
    m_attString.hasText = true;
    m_attString.text = text;
}

bool PelkAttributedLabel::fits(int index, int length) const
{
    if (!m_attString.hasText) return false;
    const long long units = uikit::UITextField::utf16Length(m_attString.text);
    return index >= 0 && index <= units - 1 && length >= 0 &&
           static_cast<long long>(index) + static_cast<long long>(length) <= units;
}

void PelkAttributedLabel::setColor(const uikit::UIColor& color, int index, int length)
{
    if (!fits(index, length)) return;
    Attribute attribute;
    attribute.kind = Attribute::Kind::Color;
    attribute.index = index;
    attribute.length = length;
    attribute.color = color;
    m_attString.attributes.push_back(attribute);
}

void PelkAttributedLabel::setFont(const std::string& fontName, float size, int index, int length)
{
    if (!fits(index, length)) return;
    Attribute attribute;
    attribute.kind = Attribute::Kind::Font;
    attribute.index = index;
    attribute.length = length;
    attribute.fontName = fontName;
    attribute.fontSize = size;
    m_attString.attributes.push_back(attribute);
}

void PelkAttributedLabel::setStyle(int style, int index, int length)
{
    if (!fits(index, length)) return;
    Attribute attribute;
    attribute.kind = Attribute::Kind::Underline;
    attribute.index = index;
    attribute.length = length;
    attribute.style = style;
    m_attString.attributes.push_back(attribute);
}
