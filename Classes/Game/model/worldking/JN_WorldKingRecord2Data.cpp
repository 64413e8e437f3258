/*
 * Decodes one global record line; the two names vary in length, so later fields are found only by
 * reading in this order.
 */
#include "model/worldking/JN_WorldKingRecord2Data.h"

#include "Common/SerBuffer.h"
#include "model/worldking/detail/Wire.h"

bool JN_WorldKingRecord2Data::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT8(&m_nType);
    worldkingwire::readString(buf, m_sAtkName);
    worldkingwire::readString(buf, m_sDefName);
    buf->ReadUINT16(&m_nMuiltKillCount);
    buf->ReadUINT16(&m_nKillCount);
    buf->ReadUINT64(&m_nReplayUID);
    buf->ReadUINT32(&m_nTimestamp);
    return true;
}
