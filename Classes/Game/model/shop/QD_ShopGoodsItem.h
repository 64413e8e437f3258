#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
}

// One goods row of "xml/shop/goods.xml".
class QD_ShopGoodsItem : public engine::CCObject {
public:
    QD_RECORD_PROPERTY(uint16_t, m_nGoodsID, GoodsID)
    /// Purchases allowed between refreshes; -1 unlimited.
    QD_RECORD_PROPERTY(int32_t, m_nBuyNum, BuyNum)
    QD_RECORD_PROPERTY(int32_t, m_nRealBuyNum, RealBuyNum)
    QD_RECORD_PROPERTY(int32_t, m_nPrice, Price)
    QD_RECORD_PROPERTY(int32_t, m_nStar, Star)
    /// Entry of "currency.xml": 1 diamonds, 2 coins, 3 badges, 4 spending points.
    QD_RECORD_PROPERTY(uint8_t, m_nCoinType, CoinType)
    QD_RECORD_PROPERTY(int8_t, m_nVipLimit, VipLimit)

public:
    std::string icon;
    std::string description;
    std::string name;

    QD_ShopGoodsItem();
    ~QD_ShopGoodsItem() override;

    /// QD_ShopGoodsReward in document order (owned).
    engine::CCArray* getRewards() const { return m_pRewards; }

    /// A new record (reference count 1, the caller's) with every field and a
    /// copy of every reward.
    QD_ShopGoodsItem* copy() const;

private:
    engine::CCArray* m_pRewards = nullptr;
};
