/*
 * Reads a reply's header so that its id can be dispatched on.
 */
#include "model/base/CCFunctionDataSource.h"

#include "Common/SerBuffer.h"
#include "Common/SocketResponse.h"

namespace NSGameFunction {

bool readReplyHeader(SocketResponse* response, int& messageId, SerBuffer*& buffer)
{
    if (!response) return false;
    buffer = response->getData();
    // Rewinding lets a response that was already read be parsed again from its start.
    buffer->m_nReadPos = 0;
    buffer->SkipUINT16();
    buffer->SkipUINT8();
    uint16_t id = 0;
    if (!buffer->ReadUINT16(&id)) return false;
    messageId = id;
    return true;
}

}  // namespace NSGameFunction
