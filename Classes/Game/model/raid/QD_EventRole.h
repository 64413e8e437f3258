#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One row of an endless-dungeon rank list: the player's name, his score and
// his role id.
class QD_EventRole : public engine::CCObject {
public:
    /// An autoreleased row.
    static QD_EventRole* create(const std::string& name, uint16_t score, int32_t roleId);

    std::string name;

    QD_RECORD_PROPERTY(unsigned short, m_nSore, Sore)
    QD_RECORD_PROPERTY(int, m_nRoleID, RoleID)
};
