/*
 * Manages the reference a function window holds on its data source, and unpacks server replies for
 * onMsgDeliver.
 */
#include "ui/frame/CCFunctionWnd.h"

#include "Common/SocketResponse.h"

namespace NSGameFunction {

CCFunctionWnd::~CCFunctionWnd()
{
    if (m_pHeldSource) m_pHeldSource->release();
}

void CCFunctionWnd::holdDataSource(CCFunctionDataSource* source)
{
    // The source interface is cast across to its CCObject for counting. A null source, or one that
    // is no CCObject, gives null here and so drops the one held.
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
    // A reply whose header cannot be read is dropped, and onMsgDeliver is not called.
    if (readReplyHeader(static_cast<SocketResponse*>(response), messageId, buffer)) onMsgDeliver(messageId, buffer);
}

}  // namespace NSGameFunction
