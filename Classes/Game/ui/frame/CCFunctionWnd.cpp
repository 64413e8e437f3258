#include "frame/CCFunctionWnd.h"

#include "Common/SocketResponse.h"

namespace NSGameFunction {

bool readReplyHeader(SocketResponse* response, int& messageId, SerBuffer*& buffer)
{
    if (!response) return false;
    buffer = response->getData();
    buffer->m_nReadPos = 0;
    buffer->SkipUINT16();
    buffer->SkipUINT8();
    uint16_t id = 0;
    if (!buffer->ReadUINT16(&id)) return false;
    messageId = id;
    return true;
}

CCFunctionWnd::~CCFunctionWnd()
{
    if (m_pHeldSource) m_pHeldSource->release();
}

void CCFunctionWnd::holdDataSource(CCFunctionDataSource* source)
{
    auto* object = dynamic_cast<engine::CCObject*>(source);
    if (object == m_pHeldSource) return;
    if (object) object->retain();
    if (m_pHeldSource) m_pHeldSource->release();
    m_pHeldSource = object;
}

void CCFunctionWnd::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* buffer = nullptr;
    if (readReplyHeader(static_cast<SocketResponse*>(response), messageId, buffer)) onMsgDeliver(messageId, buffer);
}

}  // namespace NSGameFunction
