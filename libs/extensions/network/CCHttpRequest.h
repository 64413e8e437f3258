#pragma once

#include <string>
#include <vector>

#include "cocoa/CCObject.h"

namespace engine {
namespace extension {

/// One HTTP request for CCHttpClient: made by the caller, filled in, sent,
/// then released by the caller (the client keeps its own reference).
class CCHttpRequest : public CCObject {
public:
    enum HttpRequestType { kHttpGet = 0, kHttpPost = 1, kHttpUnkown = 2 };

    CCHttpRequest() = default;
    /// Releases the callback target.
    ~CCHttpRequest() override;

    HttpRequestType getRequestType() const { return _requestType; }
    void setRequestType(HttpRequestType type) { _requestType = type; }

    /// Full URL including any query string; null leaves it empty.
    const char* getUrl() const { return _url.c_str(); }
    void setUrl(const char* url) { _url = url ? url : ""; }

    /// The POST body, bytes as given (zeros included).
    char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
    unsigned int getRequestDataSize() const { return static_cast<unsigned int>(_requestData.size()); }
    /// Copies len bytes; null or 0 empties the body.
    void setRequestData(const char* buffer, unsigned int len);

    /// Caller's label, returned untouched.
    const char* getTag() const { return _tag.c_str(); }
    void setTag(const char* tag) { _tag = tag ? tag : ""; }

    /// Caller's data, untouched; not owned.
    void* getUserData() const { return _userData; }
    void setUserData(void* userData) { _userData = userData; }

    /// Called on the main thread with (the client, the response). The client
    /// comes typed as CCNode* by the selector's signature but is not a node:
    /// handlers must not use it as one. The target is retained until the
    /// request is destroyed; a null target or selector means no call.
    void setResponseCallback(CCObject* target, NodeDataSelector selector);
    CCObject* getTarget() const { return _pTarget; }
    NodeDataSelector getSelector() const { return _pSelector; }

    /// Extra header lines, each complete ("Name: value"), sent in order.
    /// Lines holding CR or LF make the request fail.
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }

private:
    HttpRequestType _requestType = kHttpUnkown;
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    CCObject* _pTarget = nullptr;  ///< retained
    NodeDataSelector _pSelector = nullptr;
    void* _userData = nullptr;     ///< not owned
    std::vector<std::string> _headers;
};

}  // namespace extension
}  // namespace engine
