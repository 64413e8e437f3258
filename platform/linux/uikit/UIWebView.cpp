/*
 * Turns simple HTML into a column of styled labels and loads such pages over HTTP. parseHtml()
 * cuts the text into coloured runs, and loadHTMLString() joins the runs into lines and stacks one
 * label for each. loadRequest() checks the address and hands it to fetch(), which performs one hop
 * on the worker and comes back to the main thread to follow a redirect, fail or show the page. The
 * load's generation number travels with every hop, so an answer that a newer load has overtaken is
 * dropped. setDispatchers() has to come before the first loadRequest().
 */
#include "UIWebView.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "UILabel.h"
#include "UIStyledLabel.h"
#include "UITextField.h"
#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "network/detail/CurlTransfer.h"

namespace uikit {
namespace {

// The lead byte gives the sequence length and each byte after it must have the form 10xxxxxx. For
// C3 A9, C3 >> 5 is 6, so two bytes are expected and A9 fits. A sequence cut off by the end of the
// text fails; empty text passes.
bool validUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Zero, surrogates and values above 0x10FFFF append nothing. U+00E9 becomes two bytes: 0xC0 | 3 is
// C3 and 0x80 | 0x29 is A9.
void appendUtf8(std::string& out, unsigned long cp)
{
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// Decodes the entity starting at html[i] ('&'); returns the bytes used (0
/// when it is not one).
size_t decodeEntity(const std::string& html, size_t i, std::string& out)
{
    const size_t semi = html.find(';', i);
    // A semicolon further than ten bytes away belongs to later text, so this '&' stays a plain
    // character.
    if (semi == std::string::npos || semi - i > 10) return 0;
    const std::string name = html.substr(i + 1, semi - i - 1);
    if (name == "amp") out += '&';
    else if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else if (name == "nbsp") out += ' ';
    else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        char* end = nullptr;
        const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        if (end == nullptr || *end != '\0') return 0;
        // A refused code point still counts as an entity, so "&#0;" vanishes from the text instead
        // of showing as typed.
        appendUtf8(out, cp);
    } else {
        return 0;
    }
    // Counts the '&' and the ';' too: "&#233;" gives 6.
    return semi - i + 1;
}

// Works byte for byte, so a position found in the lowered copy is the same position in the
// original; parseHtml() relies on this to skip scripts.
std::string lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads the first six-digit "#" value after the word "color"; "#ff8000" gives red 1, green 128/255
// and blue 0. On false the colour is untouched, so a font tag without such a value keeps the
// colour around it.
bool parseColour(const std::string& tag, UIColor& colour)
{
    const std::string low = lower(tag);
    const size_t at = low.find("color");
    if (at == std::string::npos) return false;
    const size_t hash = low.find('#', at);
    if (hash == std::string::npos || hash + 7 > low.size()) return false;
    char* end = nullptr;
    const std::string hex = low.substr(hash + 1, 6);
    const unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    if (end != hex.c_str() + 6) return false;
    colour = {((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f, 1};
    return true;
}

}  // namespace

std::vector<UIWebView::Run> UIWebView::parseHtml(const std::string& html)
{
    std::vector<Run> runs;
    if (!validUtf8(html)) return runs;
    // A stack of the open font colours. The black at the bottom is never popped, so a stray
    // closing tag does no harm.
    std::vector<UIColor> colours{UIColor::black()};
    Run current;
    auto flush = [&](bool endsLine) {
        // An empty run is kept when it ends a line, which is how "a<br><br>b" gets its blank line
        // in the middle.
        if (current.text.empty() && !endsLine) return;
        current.color = colours.back();
        current.endsLine = endsLine;
        runs.push_back(current);
        current = Run();
    };
    // Lowered once: finding the end of a script must not lower the page again.
    const std::string lowered = lower(html);
    size_t i = 0;
    // Starts true, and is set again after each break, so that white space at the start of a line
    // is dropped.
    bool lastWasSpace = true;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const size_t close = html.find('>', i);
            // A '<' that is never closed ends the parse; the text before it is still flushed
            // below.
            if (close == std::string::npos) break;
            const std::string tag = html.substr(i + 1, close - i - 1);
            // The search starts past a leading '/', so "/p" keeps its slash as the mark of a
            // closing tag while "br/" becomes "br".
            std::string name = lower(tag.substr(0, tag.find_first_of(" \t\r\n/>", tag[0] == '/' ? 1 : 0)));
            i = close + 1;
            if (name == "script" || name == "style" || name == "title") {
                const size_t end = lowered.find("</" + name, i);
                i = end == std::string::npos ? html.size() : html.find('>', end) + 1;
                // When the closing tag has no '>', npos + 1 wraps to 0; without this the parse
                // would start again from the top.
                if (i == 0) i = html.size();
                continue;
            }
            const bool closing = !name.empty() && name[0] == '/';
            if (closing) name = name.substr(1);
            if (name == "font") {
                if (closing) {
                    flush(false);
                    if (colours.size() > 1) colours.pop_back();
                } else {
                    // The text so far belongs to the outer colour, so it is flushed before the new
                    // one is pushed. Every opening tag pushes, even without a colour of its own,
                    // to match the pop of its closing tag.
                    flush(false);
                    UIColor colour = colours.back();
                    parseColour(tag, colour);
                    colours.push_back(colour);
                }
            } else if (name == "br" || ((name == "p" || name == "div" || name == "li" || name == "h1" ||
                                           name == "h2" || name == "h3") && closing)) {
                flush(true);
                lastWasSpace = true;
            }
            continue;
        }
        if (c == '&') {
            std::string decoded;
            const size_t used = decodeEntity(html, i, decoded);
            if (used > 0) {
                current.text += decoded;
                // A decoded "&nbsp;" does not count as white space, so it and a space after it
                // both stay.
                lastWasSpace = false;
                i += used;
                continue;
            }
        }
        if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
            // Any stretch of white space becomes one space, even when it spans tags that do not
            // break the line.
            if (!lastWasSpace) current.text += ' ';
            lastWasSpace = true;
            ++i;
            continue;
        }
        current.text += c;
        lastWasSpace = false;
        ++i;
    }
    flush(false);
    return runs;
}

void UIWebView::loadHTMLString(const std::string& html)
{
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    setContentOffset({0, 0});
    m_plain.clear();
    float y = 4;
    // Leaves 8 points on each side of the labels; y likewise starts 4 points down.
    const float width = frame().width - 16;
    std::string line;
    /// The colour of each run of the line: [UTF-16 start, length).
    struct Colouring {
        int start, length;
        UIColor color;
    };
    std::vector<Colouring> colourings;
    int units = 0;
    auto addLine = [&]() {
        auto label = std::make_shared<UIStyledLabel>(UIRect{8, y, width, 0});
        label->setFont(m_fontSize, false);
        label->setNumberOfLines(0);
        label->setText(line);
        for (const Colouring& c : colourings) label->addColor(c.color, c.start, c.length);
        label->setUserInteractionEnabled(false);
        // An empty line is as high as a space.
        const float height = std::ceil(line.empty() ? UILabel::sizeWithFont(" ", m_fontSize, false, {width, 100000}).height
                                                    : label->textHeight());
        label->setFrame({8, y, width, height});
        addSubview(label);
        y += height;
        // Blank lines ahead of the first text get a label but are left out of the plain text.
        if (!m_plain.empty() || !line.empty()) m_plain += line + "\n";
        line.clear();
        colourings.clear();
        units = 0;
    };
    for (const Run& run : parseHtml(html)) {
        // Each run keeps its own colour.
        const int length = static_cast<int>(UITextField::utf16Length(run.text));
        // Positions count from the start of the line: "Hi " in black and then "you" in red give
        // one entry with start 3 and length 3.
        if (length > 0 && run.color != UIColor::black()) colourings.push_back({units, length, run.color});
        units += length;
        line += run.text;
        if (run.endsLine) addLine();
    }
    // Text after the last break has no run that ends its line, so it is added here.
    if (!line.empty()) addLine();
    // The bottom margin matches the top one, so a page without lines has a fitted height of 8.
    m_fitted = y + 4;
    setContentSize({frame().width, m_fitted});
}

namespace {

struct Dispatchers {
    UIWebView::Runner background;
    UIWebView::Runner main;
};

// One pair of runners shared by all web views.
Dispatchers& dispatchers()
{
    static Dispatchers instance;
    return instance;
}

// Eight characters are enough for the longer prefix; they are lowered because a scheme may be
// written in any case.
bool isWebAddress(const std::string& url)
{
    const std::string low = lower(url.substr(0, 8));
    return low.compare(0, 7, "http://") == 0 || low.compare(0, 8, "https://") == 0;
}

/// What one hop brought back.
struct Hop {
    bool ok = false;
    std::string body;
    std::string location;
    std::string error;
};

// Makes one request and blocks until it is over, so it runs on the worker and touches no view.
Hop get(const std::string& url)
{
    using engine::extension::CCHttpRequest;
    using engine::extension::CCHttpResponse;
    CCHttpRequest* request = new CCHttpRequest();
    request->setRequestType(CCHttpRequest::kHttpGet);
    request->setUrl(url.c_str());
    CCHttpResponse* response = new CCHttpResponse(request);
    engine::extension::CurlTransferOptions options;
    options.connectTimeoutSeconds = 10;
    options.totalTimeoutSeconds = 20;
    options.maxResponseBytes = UIWebView::kMaxPageBytes;
    // Redirects come back as a location, so that fetch() can put each one to the delegate.
    options.followRedirects = false;
    Hop hop;
    options.location = &hop.location;
    engine::extension::performCurlTransfer(request, response, options);
    hop.ok = response->isSucceed();
    if (!hop.ok && hop.location.empty()) hop.error = response->getErrorBuffer();
    if (hop.ok) hop.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
    // An HTTP failure may leave the error buffer empty; the delegate then hears, for example,
    // "status 404".
    if (!hop.ok && hop.location.empty() && hop.error.empty())
        hop.error = "status " + std::to_string(response->getResponseCode());
    response->release();
    request->release();
    return hop;
}

}  // namespace

void UIWebView::setDispatchers(Runner background, Runner main)
{
    dispatchers().background = std::move(background);
    dispatchers().main = std::move(main);
}

void UIWebView::fail(const std::string& why)
{
    // Cleared before the delegate is called: it may start another load, whose loading flag must
    // stay set.
    m_loading = false;
    if (m_delegate.didFailLoad) m_delegate.didFailLoad(*this, why);
}

void UIWebView::loadRequest(const std::string& url)
{
    // Bumped before any check, so even a refused address cuts off the load before it.
    const unsigned generation = ++m_generation;
    m_url = url;
    if (!isWebAddress(url) || url.size() > kMaxLocationBytes) {
        fail("unsupported address");
        return;
    }
    // A refusal of the first address ends quietly, without didFailLoad; a refused redirect is
    // reported by fetch().
    if (m_delegate.shouldStartLoad && !m_delegate.shouldStartLoad(*this, url)) {
        m_loading = false;
        return;
    }
    if (!dispatchers().background || !dispatchers().main) {
        fail("no worker for loading pages");
        return;
    }
    m_loading = true;
    if (m_delegate.didStartLoad) m_delegate.didStartLoad(*this);
    if (generation != m_generation) return;  // the delegate started another load
    fetch(url, 0, generation);
}

void UIWebView::fetch(const std::string& url, int redirects, unsigned generation)
{
    engine::extension::curlGlobalInit();
    // The view may be destroyed during the transfer, so the job holds it weakly. This needs a view
    // owned by a shared_ptr; shared_from_this() throws otherwise.
    std::weak_ptr<UIView> weak = shared_from_this();
    // Copied here so that the worker never reads the shared dispatchers.
    const Runner main = dispatchers().main;
    dispatchers().background([url, redirects, generation, weak, main] {
        Hop hop = get(url);
        main([hop = std::move(hop), redirects, generation, weak] {
            // Keeps the view alive through the callbacks below, even if the delegate lets go of
            // it.
            const std::shared_ptr<UIView> alive = weak.lock();
            auto* view = static_cast<UIWebView*>(alive.get());
            if (view == nullptr || view->m_generation != generation) return;
            if (!hop.location.empty()) {
                // Ten redirects are followed: the request made with redirects at 9 may still lead
                // to another, but a location in answer to the one at 10 gives 11 and fails.
                if (redirects + 1 > kMaxRedirects) return view->fail("too many redirects");
                if (hop.location.size() > kMaxLocationBytes || !isWebAddress(hop.location))
                    return view->fail("unsupported address");
                view->m_url = hop.location;
                if (view->m_delegate.shouldStartLoad && !view->m_delegate.shouldStartLoad(*view, hop.location)) {
                    // The delegate may have started another load while being asked; this one then
                    // ends without a word.
                    if (view->m_generation == generation) view->fail("frame load interrupted");
                    return;
                }
                if (view->m_generation != generation) return;
                return view->fetch(hop.location, redirects + 1, generation);
            }
            if (!hop.ok) return view->fail(hop.error);
            view->loadHTMLString(hop.body);
            // The page is laid out and the flag cleared before didFinishLoad, so the delegate
            // reads the final height and may start a new load.
            view->m_loading = false;
            if (view->m_delegate.didFinishLoad) view->m_delegate.didFinishLoad(*view);
        });
    });
}

}  // namespace uikit
