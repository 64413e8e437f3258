#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One row of "xml/item/item_rank.xml": the coins an item rank-up costs.
class QD_ItemQualityCostTemplete : public engine::CCObject {
    QD_RECORD_PROPERTY(uint8_t, m_nStar, Star)
    QD_RECORD_PROPERTY(uint16_t, m_nQuality, Quality)
    QD_RECORD_PROPERTY(int64_t, m_nCoin, Coin)
};
