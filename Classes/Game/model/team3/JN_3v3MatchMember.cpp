/*
 * Fills a team member from a server reply in which only the role id is required: the later reads
 * go unchecked, so a shorter body still gives a member.
 */
#include "model/team3/JN_3v3MatchMember.h"

#include "Common/SerBuffer.h"
#include "model/worldking/detail/Wire.h"

bool JN_3v3MatchMember::read(SerBuffer* buf) { return buf && readMember(buf); }

bool JN_3v3MatchMember::readMember(SerBuffer* buf)
{
    if (!buf->ReadUINT32(&m_nRoleID)) return false;
    buf->ReadUINT64(&m_nFightPower);
    uint8_t male = 0;
    if (buf->ReadUINT8(&male)) m_bIsMale = male != 0;
    buf->ReadUINT8(&m_nTitle);
    buf->ReadUINT32(&m_nHead);
    buf->ReadUINT16(&m_nLevel);
    worldkingwire::readString(buf, m_sRoleName);
    return true;
}
