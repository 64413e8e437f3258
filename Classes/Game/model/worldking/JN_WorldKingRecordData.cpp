/*
 * Decodes one fight of the player's own record in wire order, with the variable-length enemy name
 * between fixed-width fields.
 */
#include "model/worldking/JN_WorldKingRecordData.h"

#include "Common/SerBuffer.h"
#include "model/worldking/detail/Wire.h"

bool JN_WorldKingRecordData::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT8(&m_nAtkOrDef);
    buf->ReadUINT8(&m_nIsWin);
    worldkingwire::readString(buf, m_sEnemyName);
    buf->ReadUINT16(&m_nNewRank);
    buf->ReadUINT64(&m_nReplayUID);
    buf->ReadUINT32(&m_nTimestamp);
    return true;
}
