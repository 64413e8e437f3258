#pragma once

#include <cstdint>
#include <unordered_map>

#include "cocoa/CCObject.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
class QD_MysterShopInfo;
class QD_ShopBoxTemplete;
class QD_ShopGoodsItem;
class QD_ShopInfo;
class RewardTempleteValue;
struct SerBuffer;

// The model of every shop sold for game currencies: the goods of
// "xml/shop/goods.xml", the shops of "xml/shop/shop.xml" followed by the
// mystery shop the server stocks, the bought counts the server reports, the
// summon boxes it describes, and the rewards of the last box opening or
// summon draw waiting to be shown. It sends the shop (107xx) and box (120xx)
// requests and applies their replies; the server decides every purchase.
//
// A reply is applied record by record: a record whose fields are not all in
// the body is not applied, and reading stops there, keeping the records
// before it. Made on first use, released before every load. The goods table
// is read at the first lookup of a goods record, the shop table (with the
// goods it names) at the first lookup of a shop; each once. Main thread only.
class QD_ShopManager : public engine::CCObject {
public:
    /// The mystery shop's id (also the exploration general shop's).
    static constexpr uint16_t kMysteryShopID = 6666;
    /// Black-market currency: the mystery page's refresh ticket.
    static constexpr uint16_t kRefreshItemID = 20003;

    /// The model, made on first use (replies registered; no table read yet).
    static QD_ShopManager* getInstance();
    /// Releases the model; the next getInstance() makes a new one.
    static void destroyInstance();
    static bool hasInstance();

    // ------------------------------------------------------------- tables
    /// Empties the goods list and reads "xml/shop/goods.xml" into it (file
    /// order); false when the file cannot be read. The lookups call it once
    /// by themselves; an explicit call reads the file again.
    bool initShopGoods();
    /// Reads "xml/shop/shop.xml" into the shop list (the goods table first,
    /// when it has not been read) and appends the mystery shop; false, and no
    /// mystery shop, when the file cannot be read. Read once by the lookups;
    /// an explicit call reads the file again.
    bool initShopData();

    // ------------------------------------------------------------ lookups
    /// The first goods record with that id in the goods list, or null.
    QD_ShopGoodsItem* getShopGoodsItemByID(uint16_t goodsId) const;
    /// The first shop with that id, or null.
    QD_ShopInfo* getShopInfoByID(uint16_t shopId) const;
    /// The goods record of that id among that shop's goods, or null. For the
    /// mystery shop it is the shop's own copy of the goods record.
    QD_ShopGoodsItem* getShopGoodsItemInShop(uint16_t shopId, uint16_t goodsId) const;
    /// The mystery shop, or null when "shop.xml" could not be read.
    QD_MysterShopInfo* getMysteryShop() const;
    /// Adds 1 to the bought count of that goods in that shop (nothing when absent).
    void autoAddShopGoodsRealNum(uint16_t shopId, uint16_t goodsId);
    /// False when absent; true for an unlimited goods; else bought < limit.
    bool shopGoodsCanBuy(uint16_t shopId, uint16_t goodsId) const;
    /// False for null or when the role's VIP level is below the goods' VIP
    /// limit; else the limit test.
    bool shopGoodsCanBuy(const QD_ShopGoodsItem* goods) const;
    /// The oldest queued reward, taken off the queue (autoreleased); null
    /// when the queue is empty.
    RewardTempleteValue* showRewardFromArray();
    /// Whether the bag holds the summon item of box 0 (false without box 0).
    bool hasBall() const;
    /// The same for box 1.
    bool hasStone() const;

    /// QD_ShopGoodsItem of "goods.xml", file order.
    engine::CCArray* getGoodsArray() const;
    /// QD_ShopInfo of "shop.xml", file order, then the mystery shop.
    engine::CCArray* getShopArray() const;
    /// QD_ShopBoxTemplete in the server's order: 0 the general summon box,
    /// 1 the equipment summon box.
    engine::CCArray* getBoxTempleteArray() const { return m_pBoxes; }
    /// The box at `index`, or null.
    QD_ShopBoxTemplete* getBoxTemplete(unsigned int index) const;
    /// RewardTempleteValue waiting to be shown, oldest first.
    engine::CCArray* getRewardArray() const { return m_pRewards; }
    /// The purchase last sent and not yet answered (0, 0 when none).
    uint16_t getPendingShopID() const { return m_nPendingShop; }
    uint16_t getPendingGoodsID() const { return m_nPendingGoods; }

    // ----------------------------------------------------------- requests
    /// Bought counts: 10701 (no body), reply 10702.
    bool cs_shop_buy_num();
    /// One purchase: 10704 {u16 shop, u16 goods, u8 count} under a 15 s
    /// waiting indicator, reply 10705. False, with the toast
    /// "购买次数已达到上限." and nothing sent, when the limit is reached. A
    /// purchase sent while another is pending replaces it.
    bool cs_shop_buy(uint16_t shopId, uint16_t goodsId, uint8_t count);
    /// The mystery and exploration shops' goods: 10710 (no body), reply 10711.
    bool cs_shop_encounter();
    /// A paid refresh of the mystery shop: 10720 {u16 6666}, reply 10721.
    bool cs_shop_refresh();
    /// Opens a box item: 12001 {u16 item id} under a 30 s waiting indicator,
    /// reply 12002.
    bool cs_box_item(uint16_t itemTypeId);
    /// A summon draw: 12003 {u32 box id, u8 draw type}, reply 12004. Draw
    /// type 0 pays with the box's summon item, 1 one draw for Cost1
    /// diamonds, 2 ten draws for Cost10.
    bool cs_box_shop(uint32_t boxId, uint8_t drawType);
    /// The summon boxes: 12007 (no body), reply 12008.
    bool cs_box_shop_info();

    /// Applies one of the registered replies (10702, 10705, 10711, 10721,
    /// 10730, 12002, 12004, 12008, 12012).
    void onServerMsgRecv(engine::CCNode* node, void* response);

private:
    QD_ShopManager();
    ~QD_ShopManager() override;

    void sc_shop_buy_num(SerBuffer* data);
    void sc_shop_buy(SerBuffer* data);
    void sc_shop_encounter(SerBuffer* data);
    void sc_shop_refresh(SerBuffer* data);
    void sc_shop_auto_refresh(SerBuffer* data);
    void sc_box_item(SerBuffer* data);
    void sc_box_shop(SerBuffer* data);
    void sc_box_shop_info(SerBuffer* data);
    void sc_box_get_spirit_equip_count(SerBuffer* data);
    /// Restocks the mystery shop: copies of the named goods, each with limit 1
    /// and count 0 (unknown ids skipped).
    void replaceMysteryGoods(uint32_t refreshTime, const uint16_t* goodsIds, unsigned int count);
    /// A purchase paid in spending points takes its price from the role's.
    void takeSpendingPoints(const QD_ShopGoodsItem* goods);
    bool boxItemHeld(unsigned int index) const;
    /// Reads the goods table, or the shop table with it, unless read already
    /// (a failed read counts: it is not tried again by a lookup).
    void ensureGoods() const;
    void ensureShops() const;
    /// The tables' readers behind initShopGoods and initShopData. The lists
    /// they fill are the manager's cache of the files, so a const lookup may
    /// read them.
    bool readGoodsTable() const;
    bool readShopTable() const;

    uint16_t m_nPendingShop = 0;
    uint16_t m_nPendingGoods = 0;
    engine::CCArray* m_pBoxes = nullptr;    // QD_ShopBoxTemplete
    engine::CCArray* m_pRewards = nullptr;  // RewardTempleteValue
    engine::CCArray* m_pGoods = nullptr;    // QD_ShopGoodsItem
    /// The first goods record of each id in m_pGoods.
    mutable std::unordered_map<uint16_t, QD_ShopGoodsItem*> m_goodsById;
    engine::CCArray* m_pShops = nullptr;    // QD_ShopInfo
    mutable bool m_bGoodsRead = false;
    mutable bool m_bShopsRead = false;
};
