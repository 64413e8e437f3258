/*
 * Reads the fields common to the ladder rows; the call order is the wire layout, so a swap would
 * misread the fields after it.
 */
#include "model/worldking/JN_WorldKingFighterHead.h"

#include "Common/SerBuffer.h"
#include "model/worldking/detail/Wire.h"

void JN_WorldKingFighterHead::readHead(SerBuffer* buf)
{
    buf->ReadUINT32(&m_nRoleID);
    buf->ReadUINT64(&m_nFightPower);
    buf->ReadUINT8(&m_nSex);
    buf->ReadUINT8(&m_nTitle);
    buf->ReadUINT32(&m_nHead);
    buf->ReadUINT16(&m_nLevel);
    worldkingwire::readString(buf, m_sRoleName);
    buf->ReadUINT32(&m_nRank);
    buf->ReadUINT16(&m_nServerID);
}
