#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

// One good of an explore shop: its id in the goods tables and how often the
// player bought it since the shop's last refresh.
class QD_ExplorerShopItemData : public engine::CCObject {
public:
    QD_RECORD_PROPERTY(uint16_t, m_nSellID, SellID)
    QD_RECORD_PROPERTY(uint16_t, m_nBuyTimes, BuyTimes)
};
