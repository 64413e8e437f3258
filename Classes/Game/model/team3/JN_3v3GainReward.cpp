/*
 * Decodes a match reward; the read order is the wire format, so the calls must not be rearranged.
 */
#include "model/team3/JN_3v3GainReward.h"

#include "Common/SerBuffer.h"

bool JN_3v3GainReward::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT8(&m_nIsWin);
    buf->ReadUINT32(&m_nAddCoin);
    buf->ReadUINT32(&m_nAddExp);
    buf->ReadUINT32(&m_nAddScroe);
    buf->ReadUINT32(&m_nOldRank);
    buf->ReadUINT32(&m_nNewRnak);
    return true;
}
