#pragma once

// What the shop tests share: the role-record fixture (sample tables, running
// scene for pop-ups, fake game server) with small goods and shop tables of
// their own, bag items delivered as the item store's reply carries them, and
// the shop model released before the leak check.

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/RoleDataFixture.h"
#include "cocoa/CCArray.h"
#include "ui/frame/QD_MessageBox3.h"
#include "model/player/ItemManager.h"
#include "model/player/RewardTempleteValue.h"
#include "model/shop/QD_MysterShopInfo.h"
#include "model/shop/QD_ShopBoxTemplete.h"
#include "model/shop/QD_ShopGoodsItem.h"
#include "model/shop/QD_ShopGoodsReward.h"
#include "model/shop/QD_ShopInfo.h"
#include "model/shop/QD_ShopManager.h"

namespace shoptest {

using playertest::Bytes;
using playertest::deliver;

class ShopTest : public roletest::RoleTest {
protected:
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        QD_ShopManager::destroyInstance();
        RoleTest::TearDown();
    }

    QD_ShopManager* shops() { return QD_ShopManager::getInstance(); }

    /// One goods row with every attribute in order and one item reward.
    static std::string goodsRow(int id, int limit, int money, int price, int vip = 0, int star = 3,
                                int rewardType = 1, int rewardValue = 20001)
    {
        return "<GoodsItem GoodsID=\"" + std::to_string(id) + "\" GoodsName=\"g" + std::to_string(id) +
               "\" GoodsDescription=\"d\" GoodsIcon=\"i.png\" Star=\"" + std::to_string(star) + "\" BuyNum=\"" +
               std::to_string(limit) + "\" MoneyType=\"" + std::to_string(money) + "\" Price=\"" +
               std::to_string(price) + "\" needVipLevel=\"" + std::to_string(vip) + "\"><Reward RewardType=\"" +
               std::to_string(rewardType) + "\" RewardValue=\"" + std::to_string(rewardValue) +
               "\" BuyNumOnce=\"1\" level=\"0\" Ranking=\"0\"/></GoodsItem>\n";
    }
    static std::string shopRow(int id, const std::string& name, const std::vector<int>& goods)
    {
        std::string row = "<ShopItem ShopId=\"" + std::to_string(id) + "\" ShopName=\"" + name + "\">";
        for (int g : goods) row += "<GoodsID>" + std::to_string(g) + "</GoodsID>";
        return row + "</ShopItem>\n";
    }
    /// Goods 101-104 (points, limits 2, 1, -1, 0), 201-203 (packs of VIP
    /// limits 0, 3, 5, limit 1), 301-302 (mystery goods, a general and an
    /// item); shop 3 sells 101-104, shop 4 sells 201-203 and 101.
    void standardTables()
    {
        table("shop/goods.xml", "Goods",
              goodsRow(101, 2, 4, 50) + goodsRow(102, 1, 4, 80) + goodsRow(103, -1, 4, 10) +
                  goodsRow(104, 0, 4, 10) + goodsRow(201, 1, 1, 60, 0) + goodsRow(202, 1, 1, 300, 3) +
                  goodsRow(203, 1, 1, 900, 5) + goodsRow(301, 3, 2, 5000, 0, 4, 0, 10) +
                  goodsRow(302, 5, 1, 20, 0, 2, 1, 20001));
        table("shop/shop.xml", "Shops",
              shopRow(3, "积分商店", {101, 102, 103, 104}) + shopRow(4, "礼包", {201, 202, 203, 101}));
    }

    /// One shop entry of 10711/10721/10730.
    static Bytes& shopEntry(Bytes& body, uint16_t shop, uint32_t refresh, const std::vector<uint16_t>& goods)
    {
        body.u16(shop).u32(refresh).u16(goods.size());
        for (uint16_t g : goods) body.u16(g);
        return body;
    }
    /// A 10730 body: one shop entry.
    static Bytes pushBody(uint16_t shop, uint32_t refresh, const std::vector<uint16_t>& goods)
    {
        Bytes body;
        shopEntry(body, shop, refresh, goods);
        return body;
    }
    /// Goods ids of a shop, in order.
    std::vector<int> goodsOf(uint16_t shopId)
    {
        std::vector<int> ids;
        QD_ShopInfo* shop = shops()->getShopInfoByID(shopId);
        for (unsigned int i = 0; shop && i < shop->getGoods()->count(); ++i)
            ids.push_back(static_cast<QD_ShopGoodsItem*>(shop->getGoods()->objectAtIndex(i))->getGoodsID());
        return ids;
    }
    /// The queued rewards as (type, id, number), oldest first.
    std::vector<std::vector<unsigned int>> queued()
    {
        std::vector<std::vector<unsigned int>> out;
        engine::CCArray* queue = shops()->getRewardArray();
        for (unsigned int i = 0; i < queue->count(); ++i) {
            auto* r = static_cast<RewardTempleteValue*>(queue->objectAtIndex(i));
            out.push_back({r->getType(), r->getValueID(), r->getNumber()});
        }
        return out;
    }
    /// Bag stacks of (uid, template id, number).
    static void ownItems(const std::vector<std::vector<unsigned int>>& stacks)
    {
        Bytes body;
        body.u16(stacks.size());
        for (const auto& s : stacks) playertest::itemRecord(body, s[0], s[1], 0, 0, s[2]);
        deliver(ItemManager::getInstance(), 10602, body);
    }
    bool waiting() { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
};

}  // namespace shoptest
