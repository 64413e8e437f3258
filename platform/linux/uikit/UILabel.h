#pragma once

// A label: text in the system font of a size (bold drawn with the same face:
// the layer has one), colour, alignment, line count (0 any) and shadow.
// sizeWithFont measures text within a box as the engine's text renderer lays
// it out.

#include <string>

#include "UIView.h"

namespace uikit {

enum class UITextAlignment { Left, Center, Right };

class UILabel : public UIView {
public:
    using UIView::UIView;
    std::string className() const override { return nameOr("UILabel"); }

    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    float fontSize() const { return m_fontSize; }
    bool isBold() const { return m_bold; }
    void setFont(float size, bool bold);
    const UIColor& textColor() const { return m_textColor; }
    void setTextColor(const UIColor& color);
    UITextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(UITextAlignment alignment);
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    const UIColor& shadowColor() const { return m_shadowColor; }
    UISize shadowOffset() const { return m_shadowOffset; }
    void setShadow(const UIColor& color, UISize offset);

    /// The size the text takes in that font within `box` (points).
    static UISize sizeWithFont(const std::string& text, float fontSize, bool bold, UISize box);

private:
    std::string m_text;
    float m_fontSize = 17;
    bool m_bold = false;
    UIColor m_textColor = UIColor::black();
    UITextAlignment m_alignment = UITextAlignment::Left;
    int m_lines = 1;
    UIColor m_shadowColor = UIColor::clear();
    UISize m_shadowOffset{0, -1};
};

}  // namespace uikit
