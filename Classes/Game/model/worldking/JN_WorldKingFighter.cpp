/*
 * Reads the shared head first, then the two fields after it.
 */
#include "model/worldking/JN_WorldKingFighter.h"

#include "Common/SerBuffer.h"

bool JN_WorldKingFighter::read(SerBuffer* buf)
{
    if (!buf) return false;
    readHead(buf);
    buf->ReadUINT8(&m_nHpPercent);
    buf->ReadUINT32(&m_nCanBeAtkTime);
    return true;
}
