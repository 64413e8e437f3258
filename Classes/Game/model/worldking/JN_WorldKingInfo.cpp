/*
 * Decodes the battlefield state and its ladder page, which readFightersOnly can also read alone
 * into the same row array.
 */
#include "model/worldking/JN_WorldKingInfo.h"

#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "model/player/QD_RoleData.h"
#include "model/worldking/JN_WorldKingFighter.h"
#include "model/worldking/detail/Wire.h"

JN_WorldKingInfo::JN_WorldKingInfo() : m_pFighters(worldkingwire::newArray()) {}

JN_WorldKingInfo::~JN_WorldKingInfo() { m_pFighters->release(); }

bool JN_WorldKingInfo::read(SerBuffer* buf)
{
    if (!buf) return false;
    // Starts from the current state, so a failed read changes nothing.
    uint8_t open = m_bOpen ? 1 : 0;
    if (buf->ReadUINT8(&open)) m_bOpen = open != 0;
    buf->ReadUINT32(&m_nEndTimestamp);
    buf->ReadUINT8(&m_nGroupID);
    buf->ReadUINT8(&m_nSign);
    buf->ReadUINT8(&m_nLeftTimes);
    // The page lies in the middle of the wire form, so it must be consumed before the reset
    // fields.
    readFightersOnly(buf);
    buf->ReadUINT32(&m_nResetTimestamp);
    buf->ReadUINT16(&m_nResetNeedGold);
    buf->ReadUINT8(&m_nTotalTimes);
    buf->ReadUINT8(&m_nPrice);
    return true;
}

bool JN_WorldKingInfo::readFightersOnly(SerBuffer* buf)
{
    if (!buf) return false;
    const int count = worldkingwire::readCount(buf);
    m_pFighters->removeAllObjects();
    worldkingwire::readRows<JN_WorldKingFighter>(buf, m_pFighters, count);
    const char* ownName = QD_RoleData::getInstance()->getName();
    for (unsigned int i = 0; i < m_pFighters->count(); ++i) {
        auto* fighter = static_cast<JN_WorldKingFighter*>(m_pFighters->objectAtIndex(i));
        // Compares the text of the names; with no break, the later of two rows with the same name
        // sets the rank and time.
        if (fighter->getRoleName() != ownName) continue;
        m_nMyRank = fighter->getRank();
        m_nCanAtkTime = fighter->getCanBeAtkTime();
    }
    return true;
}
