/*
 * Decodes the sign-up conditions and state; the flag passes through a local, so a failed read
 * keeps it.
 */
#include "model/worldking/JN_WorldKingSignInfo.h"

#include "Common/SerBuffer.h"

bool JN_WorldKingSignInfo::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT8(&m_nNeedVipLevel);
    buf->ReadUINT16(&m_nNeedLevel);
    uint8_t sign = 0;
    if (buf->ReadUINT8(&sign)) m_bSign = sign != 0;
    buf->ReadUINT32(&m_nSignEndTimestamp);
    return true;
}
