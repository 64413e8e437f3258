#pragma once

#include <string>
#include <vector>

#include "cocoa/CCObject.h"

namespace engine {
namespace extension {

class CCHttpRequest;

/// The answer to one CCHttpRequest, made by the client's worker and handed to
/// the request's callback on the main thread.
class CCHttpResponse : public CCObject {
public:
    /// Retains the request (may be null).
    explicit CCHttpResponse(CCHttpRequest* request);
    ~CCHttpResponse() override;

    CCHttpRequest* getHttpRequest() const { return _pHttpRequest; }
    /// True only when the transfer worked and the status was 200.
    bool isSucceed() const { return _succeed; }
    /// The body exactly as received (not terminated); also the bytes that
    /// arrived before a failure.
    std::vector<char>* getResponseData() { return &_responseData; }
    /// HTTP status, or -1 when none was obtained.
    int getResponseCode() const { return _responseCode; }
    /// Why the request failed; empty when it did not, or when the server's
    /// status alone made it fail.
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }

    void setSucceed(bool value) { _succeed = value; }
    void setResponseCode(int value) { _responseCode = value; }
    void setErrorBuffer(const char* value) { _errorBuffer = value ? value : ""; }

private:
    CCHttpRequest* _pHttpRequest = nullptr;  ///< retained
    bool _succeed = false;
    std::vector<char> _responseData;
    int _responseCode = -1;
    std::string _errorBuffer;
};

}  // namespace extension
}  // namespace engine
