#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One reward of a goods row: what one purchase gives.
class QD_ShopGoodsReward : public engine::CCObject {
public:
    /// 0 a general, any other value an item.
    QD_RECORD_PROPERTY(uint8_t, m_nRewardType, RewardType)
    /// The general's or the item's template id.
    QD_RECORD_PROPERTY(uint32_t, m_nRewardValue, RewardValue)
    QD_RECORD_PROPERTY(int32_t, m_nBuyNumOnce, BuyNumOnce)
    QD_RECORD_PROPERTY(int32_t, m_nLevel, Level)
    QD_RECORD_PROPERTY(int32_t, m_nRanking, Ranking)
};
