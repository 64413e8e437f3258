/*
 * Keeps the shops, their goods, the summon boxes and a queue of won rewards. Goods and shops come
 * from two XML tables, read on the first lookup; boxes, rewards, bought counts and the mystery
 * shop's goods come from server messages that onServerMsgRecv hands out by id. The cs_ methods
 * send requests and the sc_ methods apply the answers. File shops share the records of the goods
 * list, while the mystery shop gets copies of its own. Goods must be read before shops, because
 * shops find their goods by id.
 */
#include "model/shop/QD_ShopManager.h"

#include <algorithm>
#include <vector>

#include "Common/QD_XmlReader.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/QD_Message.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "model/player/detail/XmlRows.h"
#include "model/shop/QD_MysterShopInfo.h"
#include "model/shop/QD_ShopBoxTemplete.h"
#include "model/shop/QD_ShopGoodsItem.h"
#include "model/shop/QD_ShopGoodsReward.h"

namespace {

QD_ShopManager* g_shopManager = nullptr;

/// Replies and pushes the model applies, in registration order.
constexpr uint16_t kShopReplyIds[] = {12002, 12004, 10705, 10702, 12008, 10721, 10711, 10730, 12012};

constexpr const char* kMysteryShopName = "神秘商店";
constexpr float kBuyWaitSeconds = 15;
constexpr float kBoxWaitSeconds = 30;

/// Toasts of 10705 by result code 1 to 9.
constexpr const char* kBuyResultTexts[] = {"购买成功",         "钻石不足", "金币不足",
                                           "徽章不足",         "积分不足", "其他货币不足",
                                           "vip等级不足",      "购买次数超过上限",
                                           "你不拥有此商店,不能购买"};

/// Items that reward kinds 1 to 5 stand for (coins, diamonds, reputation,
/// role experience, general experience).
constexpr uint16_t kCurrencyRewardItems[] = {20007, 20008, 20006, 21103, 21104};

/// One shop entry: {u16 shop, u32 refresh time, u16 m, m x u16 goods id}.
/// False, with `goodsIds` undefined, when the body ends inside it.
bool readShopEntry(playermsg::WireReader& in, uint16_t& shopId, uint32_t& refreshTime,
                   std::vector<uint16_t>& goodsIds)
{
    uint16_t count = 0;
    if (!in.u16(shopId) || !in.u32(refreshTime) || !in.u16(count)) return false;
    // Callers reuse one vector for several entries, so the ids of the previous shop are dropped
    // here.
    goodsIds.clear();
    for (unsigned int i = 0; i < count; ++i) {
        uint16_t id = 0;
        if (!in.u16(id)) return false;
        goodsIds.push_back(id);
    }
    return true;
}

/// Reads `count` reward entries {u8 kind, u32 value} into `queue`. Stops at
/// an entry the body cannot hold and at a kind outside 1 to 7, keeping the
/// rewards before it; true when every entry was read and known.
bool readRewards(playermsg::WireReader& in, unsigned int count, engine::CCArray* queue)
{
    for (unsigned int i = 0; i < count; ++i) {
        uint8_t kind = 0;
        uint32_t value = 0;
        if (!in.u8(kind) || !in.u32(value)) return false;
        // Checked before the table is indexed, since kind 0 or 8 has no meaning here. The result
        // false also tells sc_box_item not to read the field after the rewards.
        if (kind < 1 || kind > 7) return false;
        auto* reward = new RewardTempleteValue();
        // Kinds 1 to 5 carry a plain amount: kind 2 with value 300 becomes 300 of item 20008. The
        // index is kind - 1.
        if (kind <= 5) {
            reward->setType(1);
            reward->setValueID(kCurrencyRewardItems[kind - 1]);
            reward->setNumber(value);
        } else {
            // Kinds 6 and 7 pack two numbers into the value, the template id in the high 16 bits
            // and the number in the low 16. The value 0x4E280003 splits into id 20008 and number
            // 3.
            reward->setType(kind == 6 ? 1 : 2);
            reward->setValueID(static_cast<uint16_t>(value >> 16));
            reward->setNumber(value & 0xFFFFu);
        }
        queue->addObject(reward);
        reward->release();
    }
    return true;
}

/// Bought-count test without the VIP test.
bool underLimit(const QD_ShopGoodsItem* goods)
{
    // A limit of 3 allows a purchase while the bought count is 0, 1 or 2.
    return goods->getBuyNum() == -1 || goods->getRealBuyNum() < goods->getBuyNum();
}

engine::CCArray* retainedArray()
{
    // create() autoreleases the array, so the retain keeps it until the destructor releases it.
    engine::CCArray* array = engine::CCArray::create();
    array->retain();
    return array;
}

}  // namespace

QD_ShopManager* QD_ShopManager::getInstance()
{
    if (!g_shopManager) {
        g_shopManager = new QD_ShopManager();
        SocketClient* socket = SocketClient::getInstance();
        const auto handler = static_cast<engine::NodeDataSelector>(&QD_ShopManager::onServerMsgRecv);
        // Registration happens once, right after the instance is made; the destructor takes the
        // same ids back.
        for (uint16_t id : kShopReplyIds) socket->registerResponseObject(id, handler, g_shopManager);
    }
    return g_shopManager;
}

void QD_ShopManager::destroyInstance()
{
    if (!g_shopManager) return;
    QD_ShopManager* instance = g_shopManager;
    // Cleared before the release, so nothing reached from the destructor can get the dying
    // instance through hasInstance.
    g_shopManager = nullptr;
    instance->release();
}

bool QD_ShopManager::hasInstance() { return g_shopManager != nullptr; }

QD_ShopManager::QD_ShopManager()
{
    m_pBoxes = retainedArray();
    m_pRewards = retainedArray();
    m_pGoods = retainedArray();
    m_pShops = retainedArray();
}

QD_ShopManager::~QD_ShopManager()
{
    // The registrations point at this object, so they end before it does, provided the socket
    // client still lives.
    if (SocketClient::isAlive())
        for (uint16_t id : kShopReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pShops->release();
    m_pGoods->release();
    m_pRewards->release();
    m_pBoxes->release();
}

// --- Tables ---

void QD_ShopManager::ensureGoods() const
{
    if (!m_bGoodsRead) readGoodsTable();
}

void QD_ShopManager::ensureShops() const
{
    if (!m_bShopsRead) readShopTable();
}

// Reads the table again even if it was read before, which replaces every goods record. Shops
// already built go on holding the old records, so follow this with initShopData to make both lists
// share records again.
bool QD_ShopManager::initShopGoods() { return readGoodsTable(); }

bool QD_ShopManager::initShopData() { return readShopTable(); }

bool QD_ShopManager::readGoodsTable() const
{
    // Set before the file is opened, so a missing file gives an empty list once and is not tried
    // again at every lookup.
    m_bGoodsRead = true;
    // The map holds plain pointers to records that the array keeps alive, so both are emptied
    // together.
    m_goodsById.clear();
    m_pGoods->removeAllObjects();
    xmlDoc* doc = QD_XmlReader::readXml("xml/shop/goods.xml");
    if (!doc) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (!playerxml::isElement(node, "GoodsItem") || !playerxml::hasAttributes(node)) continue;
        auto* goods = new QD_ShopGoodsItem();
        // The index passed to the lambda is the attribute's place in this list, so the list and
        // the cases must change together. The default case takes the last one, needVipLevel.
        playerxml::readOrdered(node,
                               {"GoodsID", "GoodsName", "GoodsDescription", "GoodsIcon", "Star", "BuyNum",
                                "MoneyType", "Price", "needVipLevel"},
                               [goods](std::size_t index, const std::string& text) {
                                   const int value = playerxml::toInt(text);
                                   switch (index) {
                                   case 0: goods->setGoodsID(static_cast<uint16_t>(value)); break;
                                   case 1: goods->name = text; break;
                                   case 2: goods->description = text; break;
                                   case 3: goods->icon = text; break;
                                   case 4: goods->setStar(value); break;
                                   case 5: goods->setBuyNum(value); break;
                                   case 6: goods->setCoinType(static_cast<uint8_t>(value)); break;
                                   case 7: goods->setPrice(value); break;
                                   default: goods->setVipLimit(static_cast<int8_t>(value)); break;
                                   }
                               });
        for (const xmlNode* child = node->children; child; child = child->next) {
            // A child element counts as a reward whatever its name, as long as it has attributes.
            // Text between elements is skipped.
            if (child->type != XML_ELEMENT_NODE || !playerxml::hasAttributes(child)) continue;
            auto* reward = new QD_ShopGoodsReward();
            playerxml::readOrdered(child, {"RewardType", "RewardValue", "BuyNumOnce", "level", "Ranking"},
                                   [reward](std::size_t index, const std::string& text) {
                                       switch (index) {
                                       case 0: reward->setRewardType(static_cast<uint8_t>(playerxml::toInt(text))); break;
                                       // Parsed through 64 bits because the field is an unsigned
                                       // 32-bit number: 3000000000 would not fit an int.
                                       case 1: reward->setRewardValue(static_cast<uint32_t>(playerxml::toInt64(text))); break;
                                       case 2: reward->setBuyNumOnce(playerxml::toInt(text)); break;
                                       case 3: reward->setLevel(playerxml::toInt(text)); break;
                                       default: reward->setRanking(playerxml::toInt(text)); break;
                                       }
                                   });
            goods->getRewards()->addObject(reward);
            reward->release();
        }
        m_pGoods->addObject(goods);
        m_goodsById.emplace(goods->getGoodsID(), goods);
        // The array's reference keeps the record alive for the map after this release.
        goods->release();
    }
    xmlFreeDoc(doc);
    return true;
}

bool QD_ShopManager::readShopTable() const
{
    // The goods ids below are looked up in the goods map, so it must be filled first.
    ensureGoods();
    m_bShopsRead = true;
    m_pShops->removeAllObjects();
    xmlDoc* doc = QD_XmlReader::readXml("xml/shop/shop.xml");
    // Without the file the mystery shop is not added either, and getMysteryShop then gives null,
    // so its callers have to test for that.
    if (!doc) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        if (!playerxml::isElement(node, "ShopItem") || !playerxml::hasAttributes(node)) continue;
        auto* shop = new QD_ShopInfo();
        playerxml::readOrdered(node, {"ShopId", "ShopName"}, [shop](std::size_t index, const std::string& text) {
            if (index == 0)
                shop->setShopID(playerxml::toInt(text));
            else
                shop->name = text;
        });
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (!playerxml::isElement(child, "GoodsID")) continue;
            xmlChar* content = xmlNodeGetContent(child);
            const std::string text = content ? reinterpret_cast<const char*>(content) : "";
            // libxml2 allocates the content for the caller, so it is freed here once the text has
            // been copied.
            xmlFree(content);
            // An id the goods table lacks is left out of the shop. A known one is added as the
            // same record, not a copy, so the bought count is shared.
            if (QD_ShopGoodsItem* goods = getShopGoodsItemByID(static_cast<uint16_t>(playerxml::toInt(text))))
                shop->getGoods()->addObject(goods);
        }
        m_pShops->addObject(shop);
        shop->release();
    }
    xmlFreeDoc(doc);
    // The mystery shop is not taken from the file. It stands last in the list and has no goods
    // until a server message names them.
    auto* mystery = new QD_MysterShopInfo();
    mystery->setShopID(kMysteryShopID);
    mystery->name = kMysteryShopName;
    m_pShops->addObject(mystery);
    mystery->release();
    return true;
}

// --- Lookups ---

QD_ShopGoodsItem* QD_ShopManager::getShopGoodsItemByID(uint16_t goodsId) const
{
    ensureGoods();
    const auto found = m_goodsById.find(goodsId);
    return found != m_goodsById.end() ? found->second : nullptr;
}

engine::CCArray* QD_ShopManager::getGoodsArray() const
{
    ensureGoods();
    return m_pGoods;
}

engine::CCArray* QD_ShopManager::getShopArray() const
{
    ensureShops();
    return m_pShops;
}

QD_ShopInfo* QD_ShopManager::getShopInfoByID(uint16_t shopId) const
{
    ensureShops();
    for (unsigned int i = 0; i < m_pShops->count(); ++i) {
        auto* shop = static_cast<QD_ShopInfo*>(m_pShops->objectAtIndex(i));
        if (shop->getShopID() == shopId) return shop;
    }
    return nullptr;
}

QD_ShopGoodsItem* QD_ShopManager::getShopGoodsItemInShop(uint16_t shopId, uint16_t goodsId) const
{
    // The search goes through the shop and not through the id map, because the mystery shop holds
    // its own copy under the same goods id, with its own bought count and limit.
    QD_ShopInfo* shop = getShopInfoByID(shopId);
    if (!shop) return nullptr;
    engine::CCArray* goods = shop->getGoods();
    for (unsigned int i = 0; i < goods->count(); ++i) {
        auto* item = static_cast<QD_ShopGoodsItem*>(goods->objectAtIndex(i));
        if (item->getGoodsID() == goodsId) return item;
    }
    return nullptr;
}

QD_MysterShopInfo* QD_ShopManager::getMysteryShop() const
{
    // The cast gives null both when no shop has the id and when the first one found is an ordinary
    // shop.
    return dynamic_cast<QD_MysterShopInfo*>(getShopInfoByID(kMysteryShopID));
}

void QD_ShopManager::autoAddShopGoodsRealNum(uint16_t shopId, uint16_t goodsId)
{
    if (QD_ShopGoodsItem* goods = getShopGoodsItemInShop(shopId, goodsId))
        goods->setRealBuyNum(goods->getRealBuyNum() + 1);
}

bool QD_ShopManager::shopGoodsCanBuy(uint16_t shopId, uint16_t goodsId) const
{
    const QD_ShopGoodsItem* goods = getShopGoodsItemInShop(shopId, goodsId);
    // Tests the count alone. A purchase refused for the VIP level is reported by result 7 of the
    // buy reply; the overload below tests the level too.
    return goods != nullptr && underLimit(goods);
}

bool QD_ShopManager::shopGoodsCanBuy(const QD_ShopGoodsItem* goods) const
{
    if (!goods) return false;
    // The level is cast to int so that the comparison with the signed limit is signed.
    if (static_cast<int>(QD_RoleData::getInstance()->getVipLevel()) < goods->getVipLimit()) return false;
    return underLimit(goods);
}

RewardTempleteValue* QD_ShopManager::showRewardFromArray()
{
    if (m_pRewards->count() == 0) return nullptr;
    auto* reward = static_cast<RewardTempleteValue*>(m_pRewards->objectAtIndex(0));
    // The queue may hold the last reference, so the reward is retained and autoreleased before it
    // is removed. The caller gets a live object for now and must retain it to keep it.
    reward->retain();
    reward->autorelease();
    m_pRewards->removeObjectAtIndex(0);
    return reward;
}

QD_ShopBoxTemplete* QD_ShopManager::getBoxTemplete(unsigned int index) const
{
    return index < m_pBoxes->count() ? static_cast<QD_ShopBoxTemplete*>(m_pBoxes->objectAtIndex(index)) : nullptr;
}

bool QD_ShopManager::boxItemHeld(unsigned int index) const
{
    const QD_ShopBoxTemplete* box = getBoxTemplete(index);
    if (!box) return false;
    return ItemManager::getInstance()->getItemEntityCount(static_cast<unsigned int>(box->getItemID())) >= 1;
}

// Index 0 is the general box and index 1 the equipment box, in the order
// sc_box_get_spirit_equip_count fills them.
bool QD_ShopManager::hasBall() const { return boxItemHeld(0); }

bool QD_ShopManager::hasStone() const { return boxItemHeld(1); }

// --- Requests ---

bool QD_ShopManager::cs_shop_buy_num()
{
    playermsg::send(10701, 10702);
    return true;
}

bool QD_ShopManager::cs_shop_buy(uint16_t shopId, uint16_t goodsId, uint8_t count)
{
    // A purchase the local counts rule out is refused here, before any box is shown or request
    // sent. Shops or goods that are not found end here too.
    if (!shopGoodsCanBuy(shopId, goodsId)) {
        QD_Message::toast("购买次数已达到上限.");
        return false;
    }
    // sc_shop_buy closes this waiting box when the reply comes.
    QD_Message::sharedQD_Message()->showMessage("", kBuyWaitSeconds);
    playermsg::send(10704, 10705, [&](SerBuffer& out) {
        out.WriteUINT16(shopId);
        out.WriteUINT16(goodsId);
        out.WriteUINT8(count);
    });
    // The buy reply carries only a result code, so the ids are remembered for it. There is room
    // for one pair, which means one purchase under way at a time.
    m_nPendingShop = shopId;
    m_nPendingGoods = goodsId;
    return true;
}

bool QD_ShopManager::cs_shop_encounter()
{
    playermsg::send(10710, 10711);
    return true;
}

bool QD_ShopManager::cs_shop_refresh()
{
    playermsg::send(10720, 10721, [](SerBuffer& out) { out.WriteUINT16(kMysteryShopID); });
    return true;
}

bool QD_ShopManager::cs_box_item(uint16_t itemTypeId)
{
    // sc_box_item closes this box. The draw in cs_box_shop puts up none, and its reply handler
    // closes none.
    QD_Message::sharedQD_Message()->showMessage("", kBoxWaitSeconds);
    playermsg::send(12001, 12002, [itemTypeId](SerBuffer& out) { out.WriteUINT16(itemTypeId); });
    return true;
}

bool QD_ShopManager::cs_box_shop(uint32_t boxId, uint8_t drawType)
{
    playermsg::send(12003, 12004, [&](SerBuffer& out) {
        out.WriteUINT32(boxId);
        out.WriteUINT8(drawType);
    });
    return true;
}

bool QD_ShopManager::cs_box_shop_info()
{
    playermsg::send(12007, 12008);
    return true;
}

// --- Replies ---

void QD_ShopManager::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    switch (messageId) {
    case 10702: sc_shop_buy_num(body); break;
    case 10705: sc_shop_buy(body); break;
    case 10711: sc_shop_encounter(body); break;
    case 10721: sc_shop_refresh(body); break;
    case 10730: sc_shop_auto_refresh(body); break;
    case 12002: sc_box_item(body); break;
    case 12004: sc_box_shop(body); break;
    case 12008: sc_box_shop_info(body); break;
    case 12012: sc_box_get_spirit_equip_count(body); break;
    default: break;
    }
}

void QD_ShopManager::sc_shop_buy_num(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint16_t count = 0;
    if (!in.u16(count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        uint16_t shopId = 0, goodsId = 0, bought = 0;
        if (!in.u16(shopId) || !in.u16(goodsId) || !in.u16(bought)) return;
        // The server's count replaces the local one, correcting whatever was added after single
        // purchases. Entries read before a short end stay applied.
        if (QD_ShopGoodsItem* goods = getShopGoodsItemInShop(shopId, goodsId)) goods->setRealBuyNum(bought);
    }
}

void QD_ShopManager::sc_shop_buy(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    // Only success changes anything locally; the other codes just choose a toast.
    if (result == 1) {
        autoAddShopGoodsRealNum(m_nPendingShop, m_nPendingGoods);
        takeSpendingPoints(getShopGoodsItemInShop(m_nPendingShop, m_nPendingGoods));
    }
    // Code 3 picks index 2 of the texts. Codes 0 and 10 or above lie outside the table and give
    // the unknown-error text.
    QD_Message::toast(result >= 1 && result <= 9 ? kBuyResultTexts[result - 1] : "未知错误");
    m_nPendingShop = 0;
    m_nPendingGoods = 0;
}

void QD_ShopManager::takeSpendingPoints(const QD_ShopGoodsItem* goods)
{
    // The server sends no update of the spending points: the role record
    // takes the price of a purchase paid in them, as the server did.
    if (!goods || goods->getCoinType() != kmCurrency_GoldUsed) return;
    QD_RoleData* role = QD_RoleData::getInstance();
    // Never goes below 0: with 30 points left and a price of 50, the record shows 0.
    role->setGoldUsed(std::max(0, role->getGoldUsed() - goods->getPrice()));
}

void QD_ShopManager::replaceMysteryGoods(uint32_t refreshTime, const uint16_t* goodsIds, unsigned int count)
{
    QD_MysterShopInfo* mystery = getMysteryShop();
    if (!mystery) return;
    mystery->setRefreshsec(refreshTime);
    engine::CCArray* goods = mystery->getGoods();
    // Releases the copies of the previous refresh, so a pointer to one of them must not be used
    // after a refresh.
    goods->removeAllObjects();
    for (unsigned int i = 0; i < count; ++i) {
        const QD_ShopGoodsItem* source = getShopGoodsItemByID(goodsIds[i]);
        // Ids missing from the goods table are skipped, so the shop can hold fewer goods than the
        // server named.
        if (!source) continue;
        // The two settings below would change every shop that sells this goods if they were made
        // on the shared record.
        QD_ShopGoodsItem* copy = source->copy();
        copy->setGoodsID(goodsIds[i]);
        copy->setRealBuyNum(0);
        // Together with a bought count of 0 this allows one purchase: underLimit is true at 0 and
        // false at 1.
        copy->setBuyNum(1);
        goods->addObject(copy);
        // copy() hands over a reference of its own, which is dropped once the array holds the
        // goods.
        copy->release();
    }
}

void QD_ShopManager::sc_shop_encounter(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint16_t count = 0;
    if (!in.u16(count)) return;
    std::vector<uint16_t> goodsIds;
    for (unsigned int i = 0; i < count; ++i) {
        uint16_t shopId = 0;
        uint32_t refreshTime = 0;
        if (!readShopEntry(in, shopId, refreshTime, goodsIds)) return;
        // Entries of other shops are read in full, so that the next entry starts at the right
        // place, but they change nothing. Each complete entry is applied at once and stays applied
        // if a later one is cut short.
        if (shopId == kMysteryShopID)
            replaceMysteryGoods(refreshTime, goodsIds.data(), static_cast<unsigned int>(goodsIds.size()));
    }
}

void QD_ShopManager::sc_shop_refresh(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (result != 1) {
        QD_Message::toast(result == 2 ? "钻石不足" : "未知错误");
        return;
    }
    // After the result byte the body has the layout of message 10711, so its handler reads the
    // rest. That handler makes a second reader on the same buffer and relies on it going on after
    // the byte read here.
    sc_shop_encounter(data);
}

void QD_ShopManager::sc_shop_auto_refresh(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint16_t shopId = 0;
    uint32_t refreshTime = 0;
    std::vector<uint16_t> goodsIds;
    // This push carries a single entry with no count in front, so it cannot go through
    // sc_shop_encounter.
    if (!readShopEntry(in, shopId, refreshTime, goodsIds)) return;
    if (shopId == kMysteryShopID)
        replaceMysteryGoods(refreshTime, goodsIds.data(), static_cast<unsigned int>(goodsIds.size()));
}

void QD_ShopManager::sc_box_item(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (result == 2) {
        QD_Message::toast("开启失败,道具不足.");
        return;
    }
    if (result != 1) {
        QD_Message::toast("开启失败.!");
        return;
    }
    uint16_t count = 0;
    // Read before the queue is emptied, so a reply that ends here leaves the earlier rewards in
    // place.
    if (!in.u16(count)) return;
    // The queue holds this opening's rewards only.
    m_pRewards->removeAllObjects();
    uint16_t boxItem = 0;
    // The box item's id follows the rewards and can be found only when all of them were read.
    // Otherwise the rewards already read stay queued and the bag is left alone.
    if (!readRewards(in, count, m_pRewards) || !in.u16(boxItem)) return;
    ItemManager::getInstance()->removeItemByTypeID(boxItem, 1);
}

void QD_ShopManager::sc_box_shop(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t result = 0;
    // A failed draw returns without a message and keeps the queue as it was.
    if (!in.u8(result) || result != 1) return;
    uint16_t count = 0;
    if (!in.u16(count)) return;
    // The queue holds this draw's prizes only.
    m_pRewards->removeAllObjects();
    // The result is not needed because nothing follows the prizes; those read before a bad entry
    // stay in the queue.
    readRewards(in, count, m_pRewards);
}

void QD_ShopManager::sc_box_shop_info(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint16_t count = 0;
    if (!in.u16(count)) return;
    // The list is built anew, so pointers from getBoxTemplete do not outlast this reply.
    m_pBoxes->removeAllObjects();
    for (unsigned int i = 0; i < count; ++i) {
        uint16_t id = 0;
        uint32_t cost1 = 0, cost10 = 0, discount = 0, endTime = 0;
        uint8_t open = 0;
        if (!in.u16(id) || !in.u32(cost1) || !in.u32(cost10) || !in.u8(open) || !in.u32(discount) ||
            !in.u32(endTime))
            return;
        // A box is made only after all its fields were read. Its summon item, item count and call
        // times are not in this reply; message 12012 sets them, and has to do so again after each
        // new list.
        auto* box = new QD_ShopBoxTemplete();
        box->setID(id);
        box->setCost1(static_cast<int32_t>(cost1));
        box->setCost10(static_cast<int32_t>(cost10));
        box->setisOpenActivity(open != 0);
        box->setDiscount(static_cast<int32_t>(discount));
        box->setEndtime(static_cast<int32_t>(endTime));
        m_pBoxes->addObject(box);
        box->release();
    }
}

void QD_ShopManager::sc_box_get_spirit_equip_count(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint32_t need0 = 0, need1 = 0, item0 = 0, count0 = 0, item1 = 0, count1 = 0;
    // All six numbers are read before any is applied, so a short body changes neither box. The two
    // call times come first, then an item and count pair for each box.
    if (!in.u32(need0) || !in.u32(need1) || !in.u32(item0) || !in.u32(count0) || !in.u32(item1) ||
        !in.u32(count1))
        return;
    // Applies only when the box list holds exactly two boxes, so the box info reply must have come
    // first. The test also guarantees that both lookups below find a box.
    if (m_pBoxes->count() != 2) return;
    QD_ShopBoxTemplete* general = getBoxTemplete(0);
    QD_ShopBoxTemplete* equipment = getBoxTemplete(1);
    general->setNeedCallTimes(static_cast<int32_t>(need0));
    general->setItemID(static_cast<int32_t>(item0));
    general->setItemCount(static_cast<int32_t>(count0));
    equipment->setNeedCallTimes(static_cast<int32_t>(need1));
    equipment->setItemID(static_cast<int32_t>(item1));
    equipment->setItemCount(static_cast<int32_t>(count1));
}
