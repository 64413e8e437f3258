#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One player who entered the own invite code, as the invited list reply
// gives it: role id, sex, level, title, name and whether he has paid.
class inviteData : public engine::CCObject {
    QD_RECORD_PROPERTY(int32_t, m_nRoleID, RoleID)
    QD_RECORD_PROPERTY(bool, m_bisMale, isMale)
    QD_RECORD_PROPERTY(uint8_t, m_nlevel, level)
    QD_RECORD_PROPERTY(uint8_t, m_nTitle, Title)
    QD_RECORD_PROPERTY(bool, m_bIspay, Ispay)

public:
    std::string roleName;
};
