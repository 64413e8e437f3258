/*
 * Decodes one match report in wire order. Only the first byte decides success; the results of the
 * later reads are not checked.
 */
#include "model/team3/JN_1v3Record.h"

#include "Common/SerBuffer.h"
#include "model/worldking/detail/TeamWire.h"
#include "model/worldking/detail/Wire.h"

bool JN_1v3Record::read(SerBuffer* buf)
{
    uint8_t won = 0;
    if (!buf || !buf->ReadUINT8(&won)) return false;
    m_bIsWin = won != 0;
    buf->ReadUINT32(&m_nTime);
    worldkingwire::readString(buf, m_sWinName);
    worldkingwire::readString(buf, m_sGodName);
    teamwire::readIds(buf, FightIDList);
    return true;
}
