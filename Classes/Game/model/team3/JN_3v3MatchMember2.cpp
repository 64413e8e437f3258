/*
 * Adds the beaten flag behind the shared member fields; it is optional.
 */
#include "model/team3/JN_3v3MatchMember2.h"

#include "Common/SerBuffer.h"

bool JN_3v3MatchMember2::read(SerBuffer* buf)
{
    if (!buf || !readMember(buf)) return false;
    uint8_t dead = 0;
    if (buf->ReadUINT8(&dead)) m_bIsDead = dead != 0;
    return true;
}
