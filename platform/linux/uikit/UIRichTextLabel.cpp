/*
 * Turns text with font tags into styled runs and shows each run as a UILabel child. setText parses
 * into m_runs and then calls layout(), which throws the old children away and places new ones side
 * by side. Sizes and colours are settled while parsing, whereas weight and alignment are applied
 * in layout(). A font change therefore goes back through setText, and an alignment change only
 * lays out again.
 */
#include "UIRichTextLabel.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "UIWebView.h"

namespace uikit {
namespace {

/// The value of `name=` inside a tag, quoted or not; "" without one.
std::string attribute(const std::string& tag, const std::string& name)
{
    size_t at = 0;
    while ((at = tag.find(name, at)) != std::string::npos) {
        // The name has to begin the tag or follow a blank, so "size" is not found inside
        // "fontsize=12". Other hits are skipped and the search goes on.
        const bool starts = at == 0 || tag[at - 1] == ' ' || tag[at - 1] == '\t';
        size_t eq = at + name.size();
        while (eq < tag.size() && tag[eq] == ' ') ++eq;
        if (!starts || eq >= tag.size() || tag[eq] != '=') {
            at += name.size();
            continue;
        }
        size_t start = eq + 1;
        while (start < tag.size() && tag[start] == ' ') ++start;
        if (start < tag.size() && (tag[start] == '\'' || tag[start] == '"')) {
            const size_t close = tag.find(tag[start], start + 1);
            // A value whose closing quote is absent runs to the end of the tag.
            return tag.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
        }
        const size_t end = tag.find_first_of(" \t", start);
        return tag.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return "";
}

// Accepts exactly "#" and six hex digits, and leaves colour untouched otherwise, so the caller's
// inherited colour stays. "#686868" gives 104 / 255, about 0.41, in each channel.
bool hexColour(const std::string& value, UIColor& colour)
{
    if (value.size() != 7 || value[0] != '#') return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(value.c_str() + 1, &end, 16);
    if (end != value.c_str() + 7) return false;
    colour = {((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f, 1};
    return true;
}

}  // namespace

// Keeps a stack of styles whose top applies to the text being read; the bottom entry is the given
// default. "a<font size=12>b</font>c" gives three runs: "a" at the default size, "b" at 12 and "c"
// at the default again.
std::vector<UIRichTextLabel::Run> UIRichTextLabel::parse(const std::string& text, float size, const UIColor& color)
{
    std::vector<Run> runs;
    std::vector<Run> styles{Run{"", size, color}};
    Run current = styles.back();
    auto flush = [&] {
        if (!current.text.empty()) runs.push_back(current);
        current = styles.back();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            const size_t next = text.find('<', i);
            current.text += text.substr(i, next == std::string::npos ? std::string::npos : next - i);
            i = next == std::string::npos ? text.size() : next;
            continue;
        }
        const size_t close = text.find('>', i);
        // A "<" without a ">" ends the parsing, and the text from there on is dropped.
        if (close == std::string::npos) break;
        const std::string tag = text.substr(i + 1, close - i - 1);
        i = close + 1;
        if (tag.compare(0, 5, "font ") == 0 || tag == "font") {
            flush();
            // Starts from the enclosing style, so a nested tag that names just a colour keeps the
            // outer size. An absent or unreadable size parses as 0 and is ignored.
            Run style = styles.back();
            const float fontSize = std::strtof(attribute(tag, "size").c_str(), nullptr);
            if (fontSize > 0 && fontSize < 200) style.size = fontSize;
            hexColour(attribute(tag, "color"), style.color);
            styles.push_back(style);
            current = style;
        } else if (tag == "/font") {
            flush();
            // The default stays on the stack, so a surplus closing tag cannot empty it.
            if (styles.size() > 1) styles.pop_back();
            current = styles.back();
        }
    }
    flush();
    return runs;
}

void UIRichTextLabel::setText(const std::string& text)
{
    m_text = text;
    // Text that is not UTF-8 shows nothing, as in the text-only web view.
    m_runs.clear();
    if (!UIWebView::parseHtml(text).empty()) m_runs = parse(text, m_size, UIColor::black());
    layout();
}

std::string UIRichTextLabel::plainText() const
{
    std::string plain;
    for (const Run& run : m_runs) plain += run.text;
    return plain;
}

void UIRichTextLabel::setFont(float size, bool bold)
{
    m_size = size;
    m_bold = bold;
    // The label's size is baked into the runs, so the text has to be parsed again.
    setText(m_text);
}

void UIRichTextLabel::setTextAlignment(UITextAlignment alignment)
{
    m_alignment = alignment;
    layout();
}

void UIRichTextLabel::layout()
{
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    std::vector<UISize> sizes;
    float total = 0;
    for (const Run& run : m_runs) {
        // Measured in a very wide box, so a run does not wrap.
        sizes.push_back(UILabel::sizeWithFont(run.text, run.size, m_bold, {100000, frame().height}));
        total += sizes.back().width;
    }
    // Centring uses the full width of all runs: 80 and 120 points in a 300-point frame start at
    // 50. Runs wider than the frame start at the left edge.
    float x = m_alignment == UITextAlignment::Center ? (frame().width - total) / 2 : 0;
    if (x < 0) x = 0;
    for (size_t i = 0; i < m_runs.size() && x < frame().width; ++i) {
        const float width = std::min(sizes[i].width, frame().width - x);
        auto label = std::make_shared<UILabel>(UIRect{x, 0, width, sizes[i].height});
        label->setFont(m_runs[i].size, m_bold);
        label->setTextColor(m_runs[i].color);
        label->setText(m_runs[i].text);
        label->setUserInteractionEnabled(false);
        addSubview(label);
        // Advances by the uncut width, so a run that was cut ends the loop.
        x += sizes[i].width;
    }
}

}  // namespace uikit
