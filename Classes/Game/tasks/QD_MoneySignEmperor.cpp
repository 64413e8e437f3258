/*
 * Receives the sign-in reply, checks its message id and copies the body into the record's fields.
 */
#include "tasks/QD_MoneySignEmperor.h"

#include "Common/SerBuffer.h"
#include "Common/SocketResponse.h"
#include "player/detail/Request.h"
#include "player/detail/WireReader.h"

void QD_MoneySignEmperor::sc_activity_sign_emperor_info(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t isSigned = 0, day = 0, boxGot = 0, emperor = 0;
    std::string name;
    // All five fields are read into locals first, so a short body leaves the earlier values whole.
    if (!in.u8(isSigned) || !in.u8(day) || !in.u8(boxGot) || !in.u8(emperor) || !in.text(name)) return;
    m_bSigned = isSigned != 0;
    m_nSignDay = day;
    m_bBoxGot = boxGot != 0;
    m_bEmperor = emperor != 0;
    m_emperorName = name;
}

void QD_MoneySignEmperor::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    // openReply() has to run before the body is parsed; replies with another id are ignored.
    if (playermsg::openReply(data) == kInfoReply) sc_activity_sign_emperor_info(data);
}
