// libcurl (OpenSSL flavour) transfers for the HTTP client. Only http and https
// are allowed, also for redirects; peer and host verification stay on with
// the system CA bundle; no signals are used (the worker is not the main
// thread). URLs and bodies are never logged: they carry account data.

#include "network/detail/CurlTransfer.h"

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <vector>

#include "network/CCHttpRequest.h"
#include "network/CCHttpResponse.h"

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
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    ~EasyHandle() {
        if (curl) curl_easy_cleanup(curl);
        if (headers) curl_slist_free_all(headers);
    }
};

bool headerIsSafe(const std::string& line) { return line.find_first_of("\r\n") == std::string::npos; }

void fail(CCHttpResponse* response, const char* why) {
    response->setSucceed(false);
    response->setErrorBuffer(why);
}

}  // namespace

void curlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void performCurlTransfer(CCHttpRequest* request, CCHttpResponse* response, const CurlTransferOptions& options) {
    response->setResponseCode(-1);
    const CCHttpRequest::HttpRequestType type = request->getRequestType();
    if (type != CCHttpRequest::kHttpGet && type != CCHttpRequest::kHttpPost) {
        fail(response, "request type not set");
        return;
    }
    for (const std::string& line : request->getHeaders()) {
        if (!headerIsSafe(line)) {
            fail(response, "header line contains a line break");
            return;
        }
    }
    EasyHandle handle;
    if (!handle.curl) {
        fail(response, "cannot create a transfer handle");
        return;
    }
    // One error buffer per transfer: nothing is shared between requests.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    WriteTarget target{response->getResponseData(), options.maxResponseBytes, false};
    CURL* curl = handle.curl;

    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = curl_easy_setopt(curl, option, value);
    };
    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_TIMEOUT, static_cast<long>(options.totalTimeoutSeconds));
    set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.connectTimeoutSeconds));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &progress);
    set(CURLOPT_XFERINFODATA, static_cast<const void*>(options.abort));
    if (!request->getHeaders().empty()) {
        for (const std::string& line : request->getHeaders()) {
            curl_slist* grown = curl_slist_append(handle.headers, line.c_str());
            if (!grown) {
                fail(response, "out of memory for the header list");
                return;
            }
            handle.headers = grown;
        }
        set(CURLOPT_HTTPHEADER, handle.headers);
    }
    set(CURLOPT_URL, request->getUrl());
    set(CURLOPT_WRITEFUNCTION, &writeData);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&target));
    if (type == CCHttpRequest::kHttpGet) {
        set(CURLOPT_FOLLOWLOCATION, 1L);
        // A redirect loop would otherwise spin until the whole-transfer time-out.
        set(CURLOPT_MAXREDIRS, 20L);
    } else {
        static const char kEmpty[] = "";
        const char* body = request->getRequestData();
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->getRequestDataSize()));
        set(CURLOPT_POSTFIELDS, body ? body : kEmpty);
    }
    if (code != CURLE_OK) {
        fail(response, errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        return;
    }

    code = curl_easy_perform(curl);
    long status = 0;
    if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status != 0) {
        response->setResponseCode(static_cast<int>(status));
    }
    if (code != CURLE_OK) {
        std::string why = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        if (target.overflowed) {
            why = "response body larger than " + std::to_string(options.maxResponseBytes) + " bytes";
        }
        fail(response, why.c_str());
        return;
    }
    response->setSucceed(status == 200);
}

}  // namespace extension
}  // namespace engine
