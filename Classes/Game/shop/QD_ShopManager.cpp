/*
 * Reads the goods table into an array when the singleton is made, then serves lookups by id from
 * it; it also sends three body-less shop requests. Each goods row carries its own array of
 * rewards, built from the child elements of its XML node. The array owns the rows and the rows own
 * their rewards, so destroyInstance() frees them all unless someone else retained them.
 */
#include "shop/QD_ShopManager.h"

#include "Common/QD_XmlReader.h"
#include "cocoa/CCArray.h"
#include "player/detail/Request.h"
#include "player/detail/XmlRows.h"
#include "shop/QD_ShopGoodsItem.h"
#include "shop/QD_ShopGoodsReward.h"

namespace {

QD_ShopManager* g_instance = nullptr;

}  // namespace

QD_ShopManager* QD_ShopManager::getInstance()
{
    if (!g_instance) g_instance = new QD_ShopManager();
    return g_instance;
}

QD_ShopManager::QD_ShopManager()
{
    m_pGoods = engine::CCArray::create();
    m_pGoods->retain();
    // The result is not checked: if the file cannot be read, the manager still exists with an
    // empty goods list and each lookup gives null.
    initShopGoods();
}

QD_ShopManager::~QD_ShopManager() { m_pGoods->release(); }

void QD_ShopManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void QD_ShopManager::cs_shop_encounter() { playermsg::send(10710, 10711); }

void QD_ShopManager::cs_shop_buy_num() { playermsg::send(10701, 10702); }

void QD_ShopManager::cs_box_shop_info() { playermsg::send(12007, 12008); }

bool QD_ShopManager::initShopGoods()
{
    // Cleared before reading, so a second call replaces the rows instead of doubling them. A
    // failed reread therefore leaves the list empty, and rows nobody else retained are gone.
    m_pGoods->removeAllObjects();
    xmlDoc* doc = QD_XmlReader::readXml("xml/shop/goods.xml");
    if (!doc) return false;
    const xmlNode* root = xmlDocGetRootElement(doc);
    // The loop walks only the root's direct children; an empty document has no root and yields no
    // rows.
    for (const xmlNode* node = root ? root->children : nullptr; node; node = node->next) {
        // Skips the whitespace text and comments that libxml2 also lists as children, along with
        // other elements and rows without attributes.
        if (!playerxml::isElement(node, "GoodsItem") || !playerxml::hasAttributes(node)) continue;
        auto* goods = new QD_ShopGoodsItem();
        playerxml::readOrdered(node,
                               {"GoodsID", "GoodsName", "GoodsDescription", "GoodsIcon", "Star", "BuyNum",
                                "MoneyType", "Price", "needVipLevel"},
                               [goods](std::size_t index, const std::string& text) {
                                   const int value = playerxml::toInt(text);
                                   // The case numbers are positions in the name list above, so a
                                   // name added or moved there needs the same change here.
                                   switch (index) {
                                   case 0: goods->setGoodsID(static_cast<uint16_t>(value)); break;
                                   case 1: goods->name = text; break;
                                   case 2: goods->description = text; break;
                                   case 3: goods->icon = text; break;
                                   case 4: goods->setStar(value); break;
                                   case 5: goods->setBuyNum(value); break;
                                   case 6: goods->setCoinType(static_cast<uint8_t>(value)); break;
                                   case 7: goods->setPrice(value); break;
                                   // Index 8, needVipLevel, lands here. The value is narrowed to a
                                   // signed byte, so it must lie between -128 and 127.
                                   default: goods->setVipLimit(static_cast<int8_t>(value)); break;
                                   }
                               });
        for (const xmlNode* child = node->children; child; child = child->next) {
            // The element's name is not looked at: any child element with attributes becomes a
            // reward.
            if (child->type != XML_ELEMENT_NODE || !playerxml::hasAttributes(child)) continue;
            auto* reward = new QD_ShopGoodsReward();
            playerxml::readOrdered(child, {"RewardType", "RewardValue", "BuyNumOnce", "level", "Ranking"},
                                   [reward](std::size_t index, const std::string& text) {
                                       switch (index) {
                                       case 0: reward->setRewardType(static_cast<uint8_t>(playerxml::toInt(text))); break;
                                       // Read as 64 bits because the field is unsigned 32: a value
                                       // such as 3000000000 would not fit an int.
                                       case 1: reward->setRewardValue(static_cast<uint32_t>(playerxml::toInt64(text))); break;
                                       case 2: reward->setBuyNumOnce(playerxml::toInt(text)); break;
                                       case 3: reward->setLevel(playerxml::toInt(text)); break;
                                       // Index 4, Ranking, lands here.
                                       default: reward->setRanking(playerxml::toInt(text)); break;
                                       }
                                   });
            goods->getRewards()->addObject(reward);
            // The array took its own reference in addObject, so the one from new is given up; the
            // goods row below is handled alike.
            reward->release();
        }
        m_pGoods->addObject(goods);
        goods->release();
    }
    // Freed only after the loop, as the nodes walked above belong to the document. The goods keep
    // their own copies of the texts.
    xmlFreeDoc(doc);
    return true;
}

QD_ShopGoodsItem* QD_ShopManager::getShopGoodsItemByID(uint16_t goodsId) const
{
    for (unsigned int i = 0; i < m_pGoods->count(); ++i) {
        auto* goods = static_cast<QD_ShopGoodsItem*>(m_pGoods->objectAtIndex(i));
        // A linear scan in file order, so a repeated id finds its first row. The row stays owned
        // by the manager.
        if (goods->getGoodsID() == goodsId) return goods;
    }
    return nullptr;
}
