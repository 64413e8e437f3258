#pragma once

#include <cstdint>

#include "Common/SerBuffer.h"
#include "cocoa/CCObject.h"

/// A frame to send, or the routing record of a received one.
///
/// To send: `new SocketRequest`, write the frame into `getData()` (WriteBegin,
/// WriteUINT8(0), WriteUINT16(id), body, WriteEnd), set the reply id,
/// `SocketClient::Send`, then release. The receive thread makes one per
/// (frame, registered owner) with the received id, the owner and its handler.
class SocketRequest : public engine::CCObject {
public:
    SocketRequest() = default;

    /// The frame to send; owned by the request, never null.
    SerBuffer* getData() { return &m_data; }

    /// For a request: the reply its sender expects (replies are routed by
    /// registration, not by this id). For a routing record: the received id.
    uint16_t getReplyId() const { return m_replyId; }
    void setReplyId(uint16_t id) { m_replyId = id; }

    /// Receiver of a routed reply; not retained. Null in requests being sent.
    engine::CCObject* getOwner() const { return m_pOwner; }
    void setOwner(engine::CCObject* owner) { m_pOwner = owner; }
    /// Called on the owner with the reply; null in requests being sent.
    engine::NodeDataSelector getHandler() const { return m_pfnHandler; }
    void setHandler(engine::NodeDataSelector handler) { m_pfnHandler = handler; }

private:
    SerBuffer m_data;
    uint16_t m_replyId = 0;
    engine::CCObject* m_pOwner = nullptr;  // not owned
    engine::NodeDataSelector m_pfnHandler = nullptr;
};
