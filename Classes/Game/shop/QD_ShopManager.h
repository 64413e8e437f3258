#pragma once

#include <cstdint>

namespace engine {
class CCArray;
}
class QD_ShopGoodsItem;

// The shops' store: purchase counts, the exploration shop and the box shop.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_ShopManager {
public:
    /// The store, made on first use.
    static QD_ShopManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The exploration shop met: 10710 (no body), reply 10711.
    void cs_shop_encounter();

    /// The purchase counts: 10701 (no body), reply 10702.
    void cs_shop_buy_num();

    /// The box shop: 12007 (no body), reply 12008.
    void cs_box_shop_info();

    /// Reads "xml/shop/goods.xml" into the goods list (file order); false when
    /// the file cannot be read.
    bool initShopGoods();
    /// The first goods row with that id, or null.
    QD_ShopGoodsItem* getShopGoodsItemByID(uint16_t goodsId) const;

private:
    QD_ShopManager();
    ~QD_ShopManager();

    engine::CCArray* m_pGoods = nullptr;  // QD_ShopGoodsItem, owned
};
