#pragma once

#include "Common/SerBuffer.h"
#include "cocoa/CCObject.h"

class SocketRequest;

/// A received frame on its way to one owner. Its buffer holds the u16
/// big-endian payload length (frame length - 2), the flag, the message id and
/// the body; handlers set the read position to 0, skip the u16 and the flag,
/// read the id, then the body. Released right after the handler returns: a
/// handler that keeps data copies it.
class SocketResponse : public engine::CCObject {
public:
    /// Retains the routing record (message id, owner, handler); never null.
    explicit SocketResponse(SocketRequest* request);
    ~SocketResponse() override;

    /// The received payload; owned by the response, never null.
    SerBuffer* getData() { return &m_data; }
    /// The routing record; retained by the response.
    SocketRequest* getRequest() const { return m_pRequest; }

private:
    SerBuffer m_data;
    SocketRequest* m_pRequest = nullptr;
};
