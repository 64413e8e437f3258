#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One owned item stack, as the server sends it (module 106).
class ItemData : public engine::CCObject {
public:
    /// Worn or placed: ItemPos or ItemGerID is not 0.
    bool getUsed() const { return m_nItemPos != 0 || m_nItemGerID != 0; }
    /// Star of its template; 0 without template.
    uint8_t getTemplateStar() const;
    /// The template exists and belongs to `suit`.
    bool isSuitPart(int suit) const;

    QD_RECORD_PROPERTY(uint64_t, m_nItemUID, ItemUID)
    QD_RECORD_PROPERTY(uint16_t, m_nItemID, ItemID)
    QD_RECORD_PROPERTY(uint8_t, m_nItemLevel, ItemLevel)
    QD_RECORD_PROPERTY(uint8_t, m_nItemRank, ItemRank)
    QD_RECORD_PROPERTY(uint16_t, m_nItemNumber, ItemNumber)
    QD_RECORD_PROPERTY(uint64_t, m_nItemGerID, ItemGerID)
    QD_RECORD_PROPERTY(uint8_t, m_nItemPos, ItemPos)
    QD_RECORD_PROPERTY(uint32_t, m_nItemRankOverTim, ItemRankOverTim)
    QD_RECORD_PROPERTY(bool, m_bReadyForSell, ReadyForSell)
    QD_RECORD_PROPERTY(uint8_t, m_nItemType, ItemType)
    QD_RECORD_PROPERTY(uint16_t, m_nExp, Exp)
};
