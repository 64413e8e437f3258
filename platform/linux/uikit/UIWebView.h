#pragma once

// A web view in its HTML form: it loads an HTML string without a base
// address and shows its text only. Tags are stripped; "br", "p", "div",
// "li" and headings break lines; "font color" colours its text; entities
// are decoded; scripts, styles and the title are dropped with their content. It runs
// nothing, loads nothing from the network and has no links. Text that is not
// UTF-8 shows an empty page. Lines are laid out top down in the view's width
// and the page's fitted height is reported.

#include <string>
#include <vector>

#include "UIScrollView.h"

namespace uikit {

class UIWebView : public UIScrollView {
public:
    using UIScrollView::UIScrollView;
    std::string className() const override { return nameOr("UIWebView"); }

    /// One run of text of one colour, ending its line when `endsLine`.
    struct Run {
        std::string text;
        UIColor color = UIColor::black();
        bool endsLine = false;
    };
    /// The runs of an HTML text (empty for text that is not UTF-8).
    static std::vector<Run> parseHtml(const std::string& html);

    void loadHTMLString(const std::string& html);
    void setFontSize(float size) { m_fontSize = size; }
    /// The plain text shown, lines joined by "\n".
    const std::string& plainText() const { return m_plain; }
    float fittedHeight() const { return m_fitted; }

private:
    float m_fontSize = 14;
    std::string m_plain;
    float m_fitted = 0;
};

}  // namespace uikit
