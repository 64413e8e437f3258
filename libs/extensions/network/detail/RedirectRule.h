#pragma once

// Which redirects the HTTP client follows, and whether the caller's own
// headers go along. Used by the transfer code on the worker thread; pure.

#include <string>

namespace engine {
namespace extension {

struct RedirectRule {
    /// False: the redirect is not followed and the transfer fails with `why`.
    bool follow = false;
    /// True when the target has the origin (scheme, host, port) of the URL
    /// redirected from: only then may the caller's headers go along.
    bool sameOrigin = false;
    /// Why a redirect is refused; empty when it is followed.
    std::string why;
};

/// Judges a redirect from `fromUrl` to the absolute `toUrl`. Refused: a
/// target that is not http or https, https lowered to http, an unreadable URL.
/// Hosts compare without regard to case; a missing port is the scheme's default.
RedirectRule checkRedirect(const std::string& fromUrl, const std::string& toUrl);

}  // namespace extension
}  // namespace engine
