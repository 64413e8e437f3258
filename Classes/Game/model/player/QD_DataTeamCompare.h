#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
}
struct SerBuffer;

// Another player's line-up in short form, as the server sends it when the
// player looks at someone else's team: who, how strong, and which generals
// (type id, rank and level only). Read from 10420 and 13528 by the line-up
// record, two in a row from the world-king view reply.
class QD_DataTeamCompare : public engine::CCObject {
public:
    QD_DataTeamCompare();
    ~QD_DataTeamCompare() override;

    QD_RECORD_PROPERTY(uint32_t, m_nRoleID, RoleID)
    QD_RECORD_PROPERTY(uint16_t, m_nRoleLevel, RoleLevel)
    QD_RECORD_PROPERTY(uint64_t, m_nRoleFightPower, RoleFightPower)

public:
    /// Reads one record at the buffer's position: role id, name, level, fight
    /// power, then n general entries {rank, level, type id}, each appended as
    /// a new GerData in wire order. The first field the body cannot supply
    /// stops the reading; a count that cannot be read counts as 0 and no
    /// general is built from missing bytes. Returns true.
    bool read(SerBuffer* buf);
    /// The generals (GerData, owned by the record), never null.
    engine::CCArray* getGerArray() const { return m_pGerArray; }

    /// The role name (UTF-8).
    std::string m_strRoleName;

private:
    engine::CCArray* m_pGerArray = nullptr;
};

// A lieutenant's general in the detailed line-up view: its type id.
class Lieu_ViewData : public engine::CCObject {
    QD_RECORD_PROPERTY(uint16_t, m_nGerType, GerType)
};
