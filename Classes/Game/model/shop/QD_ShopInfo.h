#pragma once

#include <cstdint>
#include <string>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"

namespace engine {
class CCArray;
}

// One shop of "xml/shop/shop.xml": its id, its name and the goods it sells.
// The goods are the goods list's own records (not copies), so a goods sold
// by two shops shows one bought count in both.
class QD_ShopInfo : public engine::CCObject {
public:
    QD_RECORD_PROPERTY(int32_t, m_nShopID, ShopID)

public:
    std::string name;

    QD_ShopInfo();
    ~QD_ShopInfo() override;

    /// QD_ShopGoodsItem in the shop's order (retained, shared with the goods list).
    engine::CCArray* getGoods() const { return m_pGoods; }

private:
    engine::CCArray* m_pGoods = nullptr;
};
