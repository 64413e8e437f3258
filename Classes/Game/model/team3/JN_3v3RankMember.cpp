/*
 * Reads score and rank behind the shared member fields, neither being required.
 */
#include "model/team3/JN_3v3RankMember.h"

#include "Common/SerBuffer.h"

bool JN_3v3RankMember::read(SerBuffer* buf)
{
    if (!buf || !readMember(buf)) return false;
    buf->ReadUINT32(&m_nScore);
    buf->ReadUINT32(&m_nRank);
    return true;
}
