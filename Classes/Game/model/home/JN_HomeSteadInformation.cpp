/*
 * Reads the owner and guardian pet fields in their fixed wire order and compares the fusion
 * cool-down with the server clock.
 */
#include "model/home/JN_HomeSteadInformation.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "model/home/detail/Wire.h"

bool JN_HomeSteadInformation::read(SerBuffer* buf)
{
    if (!buf) return false;
    homewire::readString(buf, m_sRoleName);
    buf->ReadUINT8(&m_nEnergyTimes);
    buf->ReadUINT8(&m_nMatingTimes);
    buf->ReadUINT32(&m_nMatingCoolSecond);
    buf->ReadUINT8(&m_nMatingAdd);
    buf->ReadUINT16(&m_nMonsterTypeId);
    buf->ReadUINT64(&m_nMonsterUID);
    buf->ReadUINT16(&m_nMonsterQuality);
    buf->ReadUINT16(&m_nMosterLevel);
    buf->ReadUINT32(&m_nLastTimeRefreshMating);
    return true;
}

bool JN_HomeSteadInformation::getCanMating() const
{
    // The comparison is strict: with cool second 1000 the pet is still resting at 1000 and ready
    // at 1001.
    return SocketClient::getInstance()->getServerTime() > getMatingCoolSecond();
}
