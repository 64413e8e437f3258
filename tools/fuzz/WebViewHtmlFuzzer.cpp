// Feeds arbitrary bytes to the view layer's text-only HTML readers: the web
// view's runs and its laid-out page, the rich-text label's runs, and the
// payment page's choice of the abandoned step's message over addresses and
// prefixes cut from the input. Nothing may grow past the text it came from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "UIRichTextLabel.h"
#include "UIWebView.h"
#include "ViewControllers/RechargeCenter/PelkWebRechargeViewController.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    size_t text = 0;
    for (const uikit::UIWebView::Run& run : uikit::UIWebView::parseHtml(bytes)) text += run.text.size();
    // Entities never expand past four bytes for their at least four.
    if (text > size) std::abort();
    for (const uikit::UIRichTextLabel::Run& run : uikit::UIRichTextLabel::parse(bytes, 17, uikit::UIColor::black())) {
        if (run.text.size() > size || !(run.size > 0 && run.size < 200)) std::abort();
    }

    // Lines of the input: the first half addresses, the rest prefixes.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= size && lines.size() < 64) {
        const size_t end = bytes.find('\n', start);
        lines.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const size_t half = lines.size() / 2;
    std::vector<std::string> urls(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(half));
    std::map<std::string, std::string> messages;
    for (size_t i = half; i < lines.size(); ++i) messages[lines[i]] = "m" + std::to_string(i);
    const std::string chosen = PelkWebRechargeViewController::chooseCancelMessage(urls, messages);
    if (!chosen.empty()) {
        bool known = false;
        for (const auto& entry : messages) known = known || entry.second == chosen;
        if (!known) std::abort();
    }
    return 0;
}
