#pragma once

// The libcurl side of the HTTP client: one blocking transfer on a fresh easy
// handle. Used only by CCHttpClient's worker thread.

#include <atomic>
#include <cstddef>
#include <string>

namespace engine {
namespace extension {

class CCHttpRequest;
class CCHttpResponse;

struct CurlTransferOptions {
    int connectTimeoutSeconds = 30;
    /// Whole-transfer limit.
    int totalTimeoutSeconds = 60;
    size_t maxResponseBytes = 0;
    /// Set by the client to abandon the transfer early; not owned.
    const std::atomic<bool>* abort = nullptr;
    /// A PEM file of certificate authorities trusted in place of the system
    /// bundle; "" keeps the system bundle. Verification itself stays on.
    std::string caFile;
    /// false: a GET's 3xx answer ends the transfer (not succeeded) and its
    /// Location goes to `location`, for a caller that checks each hop itself.
    bool followRedirects = true;
    std::string* location = nullptr;
};

/// Loads libcurl and runs its global set-up, once per process; callers run it
/// on the main thread before their first transfer. False, with the reason in
/// `error` when given, when the library is unavailable: every transfer then
/// fails with that reason.
bool curlGlobalInit(std::string* error = nullptr);

/// For tests against a loopback TLS server: PEM certificates that every
/// transfer started from now on trusts instead of the system CA bundle; ""
/// restores the system bundle. Verification itself stays on.
void setTrustedCertificatesForTesting(const std::string& pem);

/// Performs the request's GET or POST and fills the response: body bytes,
/// status (-1 when none was read), succeed (transfer worked and status 200)
/// and an error text on failure.
void performCurlTransfer(CCHttpRequest* request, CCHttpResponse* response, const CurlTransferOptions& options);

}  // namespace extension
}  // namespace engine
