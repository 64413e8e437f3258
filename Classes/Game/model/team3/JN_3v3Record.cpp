/*
 * Reads one past match in which only the time is required; the fight ids are read only after both
 * name lists succeed, because they follow them on the wire.
 */
#include "model/team3/JN_3v3Record.h"

#include "Common/SerBuffer.h"
#include "model/worldking/detail/TeamWire.h"

bool JN_3v3Record::read(SerBuffer* buf)
{
    if (!buf || !buf->ReadUINT32(&m_nTime)) return false;
    uint8_t won = 0;
    if (buf->ReadUINT8(&won)) m_bIsWin = won != 0;
    buf->ReadUINT32(&m_nAddExp);
    buf->ReadUINT32(&m_nAddCoin);
    buf->ReadUINT32(&m_nAddScore);
    if (teamwire::readJoinedNames(buf, m_sSelfNameList) && teamwire::readJoinedNames(buf, m_sOtherNameList))
        teamwire::readIds(buf, FightIDList);
    return true;
}
