#include "network/detail/RedirectRule.h"

#include <algorithm>
#include <cctype>

#include "network/detail/CurlLibrary.h"

namespace engine {
namespace extension {
namespace {

struct Origin {
    std::string scheme;
    std::string host;
    std::string port;
};

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Reads one part of a parsed URL; false when it is missing.
bool urlPart(const CurlLibrary& lib, CURLU* url, CURLUPart part, unsigned int flags, std::string* out) {
    char* text = nullptr;
    if (lib.url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) return false;
    *out = text;
    lib.free(text);
    return true;
}

/// Scheme, host and port of an absolute URL (default port filled in); false
/// when libcurl cannot read it or is unavailable.
bool originOf(const std::string& text, Origin* origin) {
    const CurlLibrary* lib = CurlLibrary::shared();
    if (lib == nullptr) return false;
    CURLU* url = lib->url();
    if (url == nullptr) return false;
    bool ok = lib->url_set(url, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK &&
              urlPart(*lib, url, CURLUPART_SCHEME, 0, &origin->scheme) &&
              urlPart(*lib, url, CURLUPART_HOST, 0, &origin->host);
    if (ok && !urlPart(*lib, url, CURLUPART_PORT, CURLU_DEFAULT_PORT, &origin->port)) origin->port.clear();
    lib->url_cleanup(url);
    origin->scheme = lowered(origin->scheme);
    origin->host = lowered(origin->host);
    return ok;
}

}  // namespace

RedirectRule checkRedirect(const std::string& fromUrl, const std::string& toUrl) {
    RedirectRule rule;
    Origin from;
    Origin to;
    if (!originOf(fromUrl, &from) || !originOf(toUrl, &to)) {
        rule.why = "redirect to an unreadable address refused";
        return rule;
    }
    if (to.scheme != "http" && to.scheme != "https") {
        rule.why = "redirect to a scheme other than http or https refused";
        return rule;
    }
    if (from.scheme == "https" && to.scheme == "http") {
        rule.why = "redirect from https to http refused";
        return rule;
    }
    rule.follow = true;
    rule.sameOrigin = from.scheme == to.scheme && from.host == to.host && from.port == to.port;
    return rule;
}

}  // namespace extension
}  // namespace engine
