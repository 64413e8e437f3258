#pragma once

#include <cstdint>

#include "model/shop/QD_ShopInfo.h"

// The mystery shop: the server picks its goods and refreshes them at a set
// time. Its goods are copies of the goods records (see
// QD_ShopManager::getShopGoodsItemInShop), each sold once per refresh.
class QD_MysterShopInfo : public QD_ShopInfo {
    /// Server time (seconds) of the next automatic refresh.
    QD_RECORD_PROPERTY(uint32_t, m_nRefreshsec, Refreshsec)
};
