#pragma once

// Building and sending one game-server request: the frame start, a zero byte
// and the id, the body the caller writes, the frame end; the request names
// the reply its sender expects and is released once handed to the client.

#include <cstdint>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketRequest.h"

namespace playermsg {

template <typename Body>
void send(uint16_t id, uint16_t replyId, Body&& writeBody)
{
    auto* request = new SocketRequest();
    SerBuffer* data = request->getData();
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(id);
    writeBody(*data);
    data->WriteEnd();
    request->setReplyId(replyId);
    SocketClient::getInstance()->Send(request);
    request->release();
}

inline void send(uint16_t id, uint16_t replyId)
{
    send(id, replyId, [](SerBuffer&) {});
}

/// Rewinds a received frame and skips its head (u16 length, u8 flag); the
/// message id, or 0 when the frame is too short to hold one.
inline uint16_t openReply(SerBuffer* data)
{
    data->m_nReadPos = 0;
    data->SkipUINT16();
    data->SkipUINT8();
    uint16_t id = 0;
    data->ReadUINT16(&id);
    return id;
}

}  // namespace playermsg
