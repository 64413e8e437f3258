/*
 * Reads the shared head, then the streak length and its still-running byte.
 */
#include "model/worldking/JN_WorldKingFighter3.h"

#include "Common/SerBuffer.h"

bool JN_WorldKingFighter3::read(SerBuffer* buf)
{
    if (!buf) return false;
    readHead(buf);
    buf->ReadUINT16(&m_nMuiltKillCount);
    buf->ReadUINT8(&m_nInContinuous);
    return true;
}
