#pragma once

// A one-line label of coloured runs, written as "<font size=17
// color='#686868'>text</font>…": each run takes its font's size and colour
// (text outside a font tag takes the label's), one font weight for the
// label, laid left to right from the left edge or centred, along the top
// of the frame (the frame may be taller than its line), and cut at the
// right edge. Other tags are dropped; nothing is fetched or run.

#include <string>
#include <vector>

#include "UILabel.h"

namespace uikit {

class UIRichTextLabel : public UIView {
public:
    using UIView::UIView;
    std::string className() const override { return nameOr("UIRichTextLabel"); }

    struct Run {
        std::string text;
        float size = 17;
        UIColor color = UIColor::black();
    };
    /// The runs of a text, sizes and colours defaulting to the given ones.
    static std::vector<Run> parse(const std::string& text, float size, const UIColor& color);

    void setText(const std::string& text);
    const std::string& text() const { return m_text; }
    /// The runs' texts joined.
    std::string plainText() const;
    const std::vector<Run>& runs() const { return m_runs; }
    void setFont(float size, bool bold);
    void setTextAlignment(UITextAlignment alignment);
    /// Lays the runs out again after a frame change.
    void setFrameAndLayout(const UIRect& frame)
    {
        setFrame(frame);
        layout();
    }

private:
    void layout();

    std::string m_text;
    std::vector<Run> m_runs;
    float m_size = 17;
    bool m_bold = false;
    UITextAlignment m_alignment = UITextAlignment::Left;
};

}  // namespace uikit
