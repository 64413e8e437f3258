#pragma once

#include <cstdint>
#include <string>

#include "model/player/TeamDataStruct.h"

namespace engine {
class CCArray;
}
struct SerBuffer;

// Another player's full line-up as the detail replies 10443 and 13530 carry
// it: six positions of generals with their worn items, the lieutenants'
// type ids, the two lieutenant bonuses, and which position the equipment
// compare view opens on. Owns its generals, items and lieutenant list until
// released or handed over (takeOver).
class TeamCompareDetail {
public:
    static constexpr int kPositions = 6;

    TeamCompareDetail();
    ~TeamCompareDetail();
    TeamCompareDetail(const TeamCompareDetail&) = delete;
    TeamCompareDetail& operator=(const TeamCompareDetail&) = delete;

    /// Reads a body positioned after the message id. Generals beyond the
    /// sixth are read and dropped; items whose wearer is not in the six
    /// positions or whose slot is outside 1-11 are dropped; placements outside
    /// 1-6 are ignored. The selected index counts the occupied positions
    /// before the first general of `pressedType`, 0 when there is none. False
    /// when the body ends early (what was read stays, consistent).
    bool read(SerBuffer* data, uint16_t pressedType);

    const std::string& getRoleName() const { return m_roleName; }
    const TeamDataStruct& position(int index) const { return m_positions[index]; }
    /// Lieu_ViewData records in wire order.
    engine::CCArray* getLieutenants() const { return m_pLieutenants; }
    int getSelected() const { return m_nSelected; }
    uint16_t getAttackBonus() const { return m_nAttackBonus; }
    uint16_t getHpBonus() const { return m_nHpBonus; }

private:
    void clear();
    void selectFor(uint16_t pressedType);

    std::string m_roleName;
    TeamDataStruct m_positions[kPositions];
    engine::CCArray* m_pLieutenants = nullptr;
    int m_nSelected = 0;
    uint16_t m_nAttackBonus = 0;
    uint16_t m_nHpBonus = 0;
};
