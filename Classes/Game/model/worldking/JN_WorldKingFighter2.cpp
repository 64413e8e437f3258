/*
 * Reads the shared head, then the kill count after it.
 */
#include "model/worldking/JN_WorldKingFighter2.h"

#include "Common/SerBuffer.h"

bool JN_WorldKingFighter2::read(SerBuffer* buf)
{
    if (!buf) return false;
    readHead(buf);
    buf->ReadUINT16(&m_nKillCount);
    return true;
}
