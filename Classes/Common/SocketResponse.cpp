/*
 * Holds one reference to the routing record for the response's whole lifetime.
 */
#include "Common/SocketResponse.h"

#include "Common/SocketRequest.h"

SocketResponse::SocketResponse(SocketRequest* request) : m_pRequest(request) {
    if (m_pRequest) m_pRequest->retain();
}

SocketResponse::~SocketResponse() {
    if (m_pRequest) m_pRequest->release();
}
