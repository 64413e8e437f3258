/*
 * Holds the label's text properties and measures text for layout. Setters other than setShadow
 * return early when the new value equals the stored one, so changed() runs for real changes;
 * setShadow calls it each time. sizeWithFont is static and reads no label state, so other views
 * can use it before any label exists.
 */
#include "UILabel.h"

#include <cmath>

#include "CCDirector.h"
#include "platform/CCImage.h"
#include "UIScreen.h"

namespace uikit {

void UILabel::setText(const std::string& text)
{
    if (text == m_text) return;
    m_text = text;
    changed();
}

void UILabel::setFont(float size, bool bold)
{
    if (size == m_fontSize && bold == m_bold) return;
    m_fontSize = size;
    m_bold = bold;
    changed();
}

void UILabel::setTextColor(const UIColor& color)
{
    if (color == m_textColor) return;
    m_textColor = color;
    changed();
}

void UILabel::setTextAlignment(UITextAlignment alignment)
{
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    changed();
}

void UILabel::setNumberOfLines(int lines)
{
    if (lines == m_lines) return;
    m_lines = lines;
    changed();
}

void UILabel::setShadow(const UIColor& color, UISize offset)
{
    m_shadowColor = color;
    m_shadowOffset = offset;
    changed();
}

UISize UILabel::sizeWithFont(const std::string& text, float fontSize, bool, UISize box)
{
    if (text.empty()) return {0, 0};
    // Laid out in pixels at the screen's scale, then back to points.
    // Measured as the renderer lays it out, without drawing it.
    const float scale = UIScreen::scale();
    // Rounded down, so the wrap width does not exceed the box: 100.3 points at scale 2 wrap at 200
    // pixels.
    const int width = static_cast<int>(std::floor(box.width * scale));
    const int pixels = static_cast<int>(std::lround(fontSize * scale));
    int measuredW = 0, measuredH = 0;
    // Width 0 asks for the unwrapped layout, and a failed measurement gives an empty size.
    if (!engine::CCImage::measureString(text.c_str(), 0, nullptr, pixels, measuredW, measuredH)) return {0, 0};
    float w = measuredW / scale;
    float h = measuredH / scale;
    if (box.width > 0 && w > box.width) {
        // Wider than the box: laid out again wrapped at its width.
        if (engine::CCImage::measureString(text.c_str(), width, nullptr, pixels, measuredW, measuredH)) {
            w = measuredW / scale;
            h = measuredH / scale;
        }
    }
    // A box height of 0 or less means no limit.
    if (box.height > 0) h = std::min(h, box.height);
    return {std::ceil(w), std::ceil(h)};
}

}  // namespace uikit
