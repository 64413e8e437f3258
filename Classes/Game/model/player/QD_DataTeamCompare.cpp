/*
 * Reads another player's short line-up from a message buffer into a record. The array of generals
 * is made and released with the record, so it exists even before read() is called.
 */
#include "model/player/QD_DataTeamCompare.h"

#include "Common/SerBuffer.h"
#include "cocoa/CCArray.h"
#include "model/player/GerData.h"
#include "model/player/detail/WireReader.h"

QD_DataTeamCompare::QD_DataTeamCompare() : m_pGerArray(new engine::CCArray()) {}

QD_DataTeamCompare::~QD_DataTeamCompare() { m_pGerArray->release(); }

bool QD_DataTeamCompare::read(SerBuffer* buf)
{
    playermsg::WireReader in(buf);
    uint32_t id = 0;
    // Each value is stored only when its read succeeded, so a short body leaves the later fields
    // as they were.
    if (in.u32(id)) m_nRoleID = id;
    std::string name;
    if (in.text(name)) m_strRoleName = name;
    uint16_t level = 0;
    if (in.u16(level)) m_nRoleLevel = level;
    uint64_t power = 0;
    if (in.u64(power)) m_nRoleFightPower = power;
    uint16_t count = 0;
    in.u16(count);
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t rank = 0;
        uint16_t gerLevel = 0;
        uint16_t type = 0;
        if (!in.u16(rank) || !in.u16(gerLevel) || !in.u16(type)) break;
        auto* ger = new GerData();
        ger->setGerQuallity(rank);
        ger->setGerLevel(gerLevel);
        ger->setGerTypeID(type);
        // The array is not emptied first: a second read() on the same record appends.
        m_pGerArray->addObject(ger);
        ger->release();
    }
    return true;
}
