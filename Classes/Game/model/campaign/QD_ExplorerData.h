#pragma once

#include <cstdint>
#include <string>

#include "model/campaign/QD_ChapterData.h"
#include "model/player/detail/Property.h"

// One row of the exploration template table ("xml/chapter/adventurelist.xml").
// The same object stands in the manager's active list while its encounter is
// open; its position is always -1. Times are server seconds.
class QD_ExplorerData : public QD_ChapterData {
public:
    /// Sprite-frame name of the chapter card picture.
    std::string chapterCard;
    const std::string& getChapterCard() const { return chapterCard; }

    QD_RECORD_PROPERTY(int32_t, m_nCloseTime, CloseTime)
    QD_RECORD_PROPERTY(int32_t, m_nCollectEndTime, CollectEndTime)
    QD_RECORD_PROPERTY(int32_t, m_nChapterisgiveup, Chapterisgiveup)
    QD_RECORD_PROPERTY(int32_t, m_nChapterrate, Chapterrate)
    QD_RECORD_PROPERTY(int32_t, m_nCostType1, CostType1)
    QD_RECORD_PROPERTY(int32_t, m_nCostType2, CostType2)
    QD_RECORD_PROPERTY(int32_t, m_nCostType3, CostType3)
    QD_RECORD_PROPERTY(uint8_t, m_nCollectType, CollectType)
    QD_RECORD_PROPERTY(uint16_t, m_nCollectValue, CollectValue)
    QD_RECORD_PROPERTY(int32_t, m_nCollectNum, CollectNum)
    QD_RECORD_PROPERTY(int32_t, m_nShop, Shop)
    QD_RECORD_PROPERTY(uint16_t, m_nItemID, ItemID)
    QD_RECORD_PROPERTY(bool, m_bIsCollected, IsCollected)

public:
    QD_ExplorerData();
};
