/*
 * Fills one dungeon's server state from a buffer; the reading order is the wire order.
 */
#include "model/campaign/JN_DungeonInfo.h"

#include "Common/SerBuffer.h"

bool JN_DungeonInfo::read(SerBuffer* buf)
{
    if (!buf) return false;
    buf->ReadUINT16(&m_nDungeonID);
    buf->ReadUINT16(&m_nRestTimes);
    buf->ReadUINT8(&m_nBestScore);
    return true;
}
