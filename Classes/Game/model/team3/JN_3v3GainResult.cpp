/*
 * Reads the base reward first, because the two refresh bytes follow it on the wire.
 */
#include "model/team3/JN_3v3GainResult.h"

#include "Common/SerBuffer.h"

bool JN_3v3GainResult::read(SerBuffer* buf)
{
    if (!JN_3v3GainReward::read(buf)) return false;
    buf->ReadUINT8(&m_nRefreshSelf);
    buf->ReadUINT8(&m_nRefreshOther);
    return true;
}
