/*
 * Holds a reference to the request for the response's whole life, so callbacks can still read it.
 */
#include "network/CCHttpResponse.h"

#include "network/CCHttpRequest.h"

namespace engine {
namespace extension {

CCHttpResponse::CCHttpResponse(CCHttpRequest* request) : _pHttpRequest(request) {
    if (_pHttpRequest) _pHttpRequest->retain();
}

CCHttpResponse::~CCHttpResponse() {
    if (_pHttpRequest) _pHttpRequest->release();
}

}  // namespace extension
}  // namespace engine
