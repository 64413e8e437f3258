#pragma once

// A web view in its HTML form: it loads an HTML string without a base
// address and shows its text only. Tags are stripped; "br", "p", "div",
// "li" and headings break lines; "font color" colours its text, each run in
// its own colour within a line; entities are decoded; scripts, styles and the
// title are dropped with their content. It runs nothing, loads nothing from
// the network and has no links. Text that is not UTF-8 shows an empty page.
// Lines are laid out top down in the view's width and the page's fitted
// height is reported.
//
// It also loads addresses: a GET (http and https only) whose redirects it
// follows itself, asking its delegate before the first request and before
// each Location (at most 10 in a row; a Location longer than 8 KB or of
// another scheme fails the load). The answer's body is shown as above. The
// transfer runs on a worker given by setDispatchers; its outcome reaches the
// delegate on the main thread. Addresses are never logged.

#include <functional>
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

    struct Delegate {
        /// Asked before each address is requested; false refuses it (the
        /// load then fails with "frame load interrupted").
        std::function<bool(UIWebView&, const std::string& url)> shouldStartLoad;
        std::function<void(UIWebView&)> didStartLoad;
        /// The page has been laid out; fittedHeight() is its height.
        std::function<void(UIWebView&)> didFinishLoad;
        std::function<void(UIWebView&, const std::string& why)> didFailLoad;
    };
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    /// Loads an address (replacing a load under way).
    void loadRequest(const std::string& url);
    bool isLoading() const { return m_loading; }
    /// The address shown (or being loaded).
    const std::string& url() const { return m_url; }

    static constexpr int kMaxRedirects = 10;
    static constexpr size_t kMaxLocationBytes = 8 * 1024;
    static constexpr size_t kMaxPageBytes = 1024 * 1024;

    /// How transfers run: `background` runs a job on a worker, `main` posts
    /// work to the main thread. Until they are set, loadRequest fails.
    using Runner = std::function<void(std::function<void()>)>;
    static void setDispatchers(Runner background, Runner main);
    void setFontSize(float size) { m_fontSize = size; }
    /// The plain text shown, lines joined by "\n".
    const std::string& plainText() const { return m_plain; }
    float fittedHeight() const { return m_fitted; }

private:
    /// One hop of a load: requests `url` (already allowed by the delegate).
    void fetch(const std::string& url, int redirects, unsigned generation);
    void fail(const std::string& why);

    Delegate m_delegate;
    bool m_loading = false;
    std::string m_url;
    /// Bumped by every load: an older load's late answer is dropped.
    unsigned m_generation = 0;
    float m_fontSize = 14;
    std::string m_plain;
    float m_fitted = 0;
};

}  // namespace uikit
