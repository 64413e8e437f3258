#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One dungeon template of "xml/chapter/chapter_<id>.xml" with its per-day
// state (best score, attempts left, unlocked). Built with BestScore 0; the
// readers set LeftTime to MaxTimes. The exploration dungeon record derives
// from it.
class QD_DungeonData : public engine::CCObject {
public:
    std::string name;
    /// Six characters '0'/'1', one per enemy position; '1' marks a boss.
    std::string bossPosition;

    /// Ids rise along a list's campaign: the dungeon after n is n + 1.
    QD_RECORD_PROPERTY(uint16_t, m_nID, ID)
    QD_RECORD_PROPERTY(uint16_t, m_nNumber, Number)
    /// Stars, 0 to 3.
    QD_RECORD_PROPERTY(uint8_t, m_nBestScore, BestScore)
    QD_RECORD_PROPERTY(uint16_t, m_nActiveNeedPass, ActiveNeedPass)
    /// Energy one attempt costs.
    QD_RECORD_PROPERTY(uint16_t, m_nCostEnergy, CostEnergy)
    /// Attempts left today.
    QD_RECORD_PROPERTY(uint16_t, m_nLeftTime, LeftTime)
    /// Attempts per day.
    QD_RECORD_PROPERTY(uint16_t, m_nMaxTimes, MaxTimes)
    /// Enemy general type ids.
    QD_RECORD_PROPERTY(uint16_t, m_nGeneral1, General1)
    QD_RECORD_PROPERTY(uint16_t, m_nGeneral2, General2)
    QD_RECORD_PROPERTY(uint16_t, m_nGeneral3, General3)
    QD_RECORD_PROPERTY(uint16_t, m_nGeneral4, General4)
    QD_RECORD_PROPERTY(uint16_t, m_nGeneral5, General5)
    QD_RECORD_PROPERTY(uint16_t, m_nGeneral6, General6)
    QD_RECORD_PROPERTY(int32_t, m_nCoin, Coin)
    QD_RECORD_PROPERTY(int32_t, m_nExpRole, ExpRole)
    QD_RECORD_PROPERTY(int32_t, m_nExpGeneral, ExpGeneral)
    /// Item template ids shown as possible drops.
    QD_RECORD_PROPERTY(uint16_t, m_nDropItem1, DropItem1)
    QD_RECORD_PROPERTY(uint16_t, m_nDropItem2, DropItem2)
    QD_RECORD_PROPERTY(int32_t, m_nAddMorale, AddMorale)
    /// True when the dungeon is unlocked for the player.
    QD_RECORD_PROPERTY(bool, m_bIsCanTouch, IsCanTouch)
    /// Type id of the general whose picture marks the dungeon.
    QD_RECORD_PROPERTY(int32_t, m_nDungeon_icon, Dungeon_icon)
    /// Handed with the fight to the battle scene.
    QD_RECORD_PROPERTY(uint16_t, m_nDungeonLevel, DungeonLevel)
};
