// libcurl (OpenSSL flavour) transfers for the HTTP client. Only http and https
// are allowed; a GET's redirects are followed here, hop by hop, so that a
// redirect never lowers https to http and the caller's own headers never
// reach another origin (libcurl would forward them to any host). Peer and
// host verification stay on with the system CA bundle; no signals are used
// (the worker is not the main thread). URLs and bodies are never logged:
// they carry account data.

#include "network/detail/CurlTransfer.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"
#include "network/detail/CurlLibrary.h"
#include "network/detail/RedirectRule.h"

namespace engine {
namespace extension {
namespace {

struct WriteTarget {
    std::vector<char>* data = nullptr;
    size_t limit = 0;
    bool overflowed = false;
};

size_t writeData(char* ptr, size_t size, size_t nmemb, void* userdata) {
    WriteTarget* target = static_cast<WriteTarget*>(userdata);
    const size_t bytes = size * nmemb;
    if (target->data->size() + bytes > target->limit) {
        target->overflowed = true;
        return 0;  // makes libcurl stop with a write error
    }
    target->data->insert(target->data->end(), ptr, ptr + bytes);
    return bytes;
}

int progress(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const std::atomic<bool>* abort = static_cast<const std::atomic<bool>*>(clientp);
    return (abort && abort->load()) ? 1 : 0;
}

/// Frees the easy handle and header list on every way out.
struct EasyHandle {
    explicit EasyHandle(const CurlLibrary& library) : lib(library), curl(library.easy_init()) {}
    EasyHandle(const EasyHandle&) = delete;
    EasyHandle& operator=(const EasyHandle&) = delete;
    ~EasyHandle() {
        if (curl) lib.easy_cleanup(curl);
        if (headers) lib.slist_free_all(headers);
    }
    const CurlLibrary& lib;
    CURL* curl;
    curl_slist* headers = nullptr;
};

bool headerIsSafe(const std::string& line) { return line.find_first_of("\r\n") == std::string::npos; }

void fail(CCHttpResponse* response, const char* why) {
    response->setSucceed(false);
    response->setErrorBuffer(why);
}

/// Certificates trusted instead of the system bundle; empty in the game.
std::mutex s_trustMutex;
std::string s_trustedPem;

std::string trustedCertificates() {
    std::lock_guard<std::mutex> lock(s_trustMutex);
    return s_trustedPem;
}

/// How many redirects a GET follows; a loop would otherwise spin until the
/// whole-transfer time-out.
constexpr int kMaxRedirects = 20;

/// What one request/answer exchange gave.
struct Hop {
    CURLcode code = CURLE_OK;
    /// Status read, 0 when none.
    long status = 0;
    /// Absolute target of a redirect answer; empty when there is none.
    std::string location;
    std::string error;
};

/// One exchange on a fresh handle, never following a redirect itself: the
/// caller decides where each redirect may go and what goes with it.
Hop performHop(const CurlLibrary& lib, CCHttpRequest* request, const std::string& url, bool withHeaders,
               long timeoutMs, WriteTarget* target, const CurlTransferOptions& options) {
    Hop hop;
    EasyHandle handle(lib);
    if (!handle.curl) {
        hop.code = CURLE_FAILED_INIT;
        hop.error = "cannot create a transfer handle";
        return hop;
    }
    // One error buffer per transfer: nothing is shared between requests.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    CURL* curl = handle.curl;
    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = lib.easy_setopt(curl, option, value);
    };
    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_TIMEOUT_MS, timeoutMs);
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connectTimeoutSeconds));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // Copied by libcurl; must outlive only the setopt call.
    const std::string trusted = trustedCertificates();
    if (!options.caFile.empty()) set(CURLOPT_CAINFO, options.caFile.c_str());
    if (!trusted.empty()) {
        curl_blob blob{const_cast<char*>(trusted.data()), trusted.size(), CURL_BLOB_COPY};
        set(CURLOPT_CAINFO_BLOB, &blob);
    }
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &progress);
    set(CURLOPT_XFERINFODATA, static_cast<const void*>(options.abort));
    if (withHeaders && !request->getHeaders().empty()) {
        for (const std::string& line : request->getHeaders()) {
            curl_slist* grown = lib.slist_append(handle.headers, line.c_str());
            if (!grown) {
                hop.code = CURLE_OUT_OF_MEMORY;
                hop.error = "out of memory for the header list";
                return hop;
            }
            handle.headers = grown;
        }
        set(CURLOPT_HTTPHEADER, handle.headers);
    }
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_WRITEFUNCTION, &writeData);
    set(CURLOPT_WRITEDATA, static_cast<void*>(target));
    if (request->getRequestType() == CCHttpRequest::kHttpPost) {
        static const char kEmpty[] = "";
        const char* body = request->getRequestData();
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->getRequestDataSize()));
        set(CURLOPT_POSTFIELDS, body ? body : kEmpty);
    }
    if (code != CURLE_OK) {
        hop.code = code;
        hop.error = errorBuffer[0] ? errorBuffer : lib.easy_strerror(code);
        return hop;
    }

    hop.code = lib.easy_perform(curl);
    long status = 0;
    if (lib.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) hop.status = status;
    if (hop.code != CURLE_OK) {
        hop.error = errorBuffer[0] ? errorBuffer : lib.easy_strerror(hop.code);
        return hop;
    }
    // libcurl names the absolute target of a 3xx answer with a Location.
    char* location = nullptr;
    if (hop.status >= 300 && hop.status < 400 &&
        lib.easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr) {
        hop.location = location;
    }
    return hop;
}

}  // namespace

bool curlGlobalInit(std::string* error) { return CurlLibrary::shared(error) != nullptr; }

void setTrustedCertificatesForTesting(const std::string& pem) {
    std::lock_guard<std::mutex> lock(s_trustMutex);
    s_trustedPem = pem;
}

void performCurlTransfer(CCHttpRequest* request, CCHttpResponse* response, const CurlTransferOptions& options) {
    response->setResponseCode(-1);
    const CCHttpRequest::HttpRequestType type = request->getRequestType();
    if (type != CCHttpRequest::kHttpGet && type != CCHttpRequest::kHttpPost) {
        fail(response, "request type not set");
        return;
    }
    std::string unavailable;
    const CurlLibrary* lib = CurlLibrary::shared(&unavailable);
    if (!lib) {
        fail(response, ("no HTTP transfer library: " + unavailable).c_str());
        return;
    }
    for (const std::string& line : request->getHeaders()) {
        if (!headerIsSafe(line)) {
            fail(response, "header line contains a line break");
            return;
        }
    }
    std::vector<char>* body = response->getResponseData();
    WriteTarget target{body, options.maxResponseBytes, false};
    // The caller's headers were set for the origin of its URL: once a
    // redirect leaves that origin they are dropped for the rest of the chain.
    bool withHeaders = true;
    std::string url = request->getUrl();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::max(0, options.totalTimeoutSeconds));
    for (int redirects = 0;; ++redirects) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            fail(response, "timed out while following redirects");
            return;
        }
        body->clear();
        const Hop hop = performHop(*lib, request, url, withHeaders, static_cast<long>(left.count()), &target, options);
        if (hop.status != 0) response->setResponseCode(static_cast<int>(hop.status));
        if (hop.code != CURLE_OK) {
            std::string why = hop.error;
            if (target.overflowed) {
                why = "response body larger than " + std::to_string(options.maxResponseBytes) + " bytes";
            }
            fail(response, why.c_str());
            return;
        }
        // A POST is never redirected: its 3xx answer is its answer.
        if (type != CCHttpRequest::kHttpGet || hop.location.empty()) {
            response->setSucceed(hop.status == 200);
            return;
        }
        // A redirect's own body is not the answer.
        body->clear();
        if (!options.followRedirects) {
            if (options.location) *options.location = hop.location;
            response->setSucceed(false);
            return;
        }
        if (redirects == kMaxRedirects) {
            fail(response, "too many redirects");
            return;
        }
        const RedirectRule rule = checkRedirect(url, hop.location);
        if (!rule.follow) {
            fail(response, rule.why.c_str());
            return;
        }
        if (!rule.sameOrigin) withHeaders = false;
        url = hop.location;
    }
}

}  // namespace extension
}  // namespace engine
