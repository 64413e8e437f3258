#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One ladder entry: a player as the ladder list shows him, and the record of
// the player being challenged. A new entry is all zero with an empty name.
class QD_DataPVPRank : public engine::CCObject {
public:
    static QD_DataPVPRank* create();

    QD_RECORD_PROPERTY(uint32_t, m_nRoleID, RoleID)
    QD_RECORD_PROPERTY(uint8_t, m_nIsMale, IsMale)
    QD_RECORD_PROPERTY(uint8_t, m_nRoleLevel, RoleLevel)
    QD_RECORD_PROPERTY(uint8_t, m_nRoleTitle, RoleTitle)
    QD_RECORD_PROPERTY(uint64_t, m_nRoleFightPower, RoleFightPower)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleRank, RoleRank)
    /// 0: the title's face for the entry's sex; otherwise a general's type id
    /// plus 10,000,000 times a face variant.
    QD_RECORD_PROPERTY(uint32_t, m_nHead, Head)
    QD_RECORD_PROPERTY(bool, m_bCanFight, CanFight)

public:
    std::string m_sRoleName;
};
