/*
 * Takes the friend's role id off the buffer, then reads the stead.
 */
#include "model/home/JN_HomeSteadFriendData.h"

#include "Common/SerBuffer.h"

bool JN_HomeSteadFriendData::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT32(&m_nRoleID);
    return JN_HomeSteadData::read(buf);
}
