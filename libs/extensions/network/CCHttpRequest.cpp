/*
 * Copies the body bytes and manages the reference to the callback target.
 */
#include "network/CCHttpRequest.h"

namespace engine {
namespace extension {

CCHttpRequest::~CCHttpRequest() {
    if (_pTarget) _pTarget->release();
}

void CCHttpRequest::setRequestData(const char* buffer, unsigned int len) {
    if (!buffer || len == 0) {
        _requestData.clear();
        return;
    }
    _requestData.assign(buffer, buffer + len);
}

void CCHttpRequest::setResponseCallback(CCObject* target, NodeDataSelector selector) {
    // Retained before the old target is released, so setting the same target again cannot destroy
    // it in between.
    if (target) target->retain();
    if (_pTarget) _pTarget->release();
    _pTarget = target;
    _pSelector = selector;
}

}  // namespace extension
}  // namespace engine
