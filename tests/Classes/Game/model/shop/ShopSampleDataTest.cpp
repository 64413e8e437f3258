// The sample VIP-pack shop and the dev server's goods agree, and the packs
// run one per VIP level from 0 up, so no level's pack is missing from the
// page; and each summon box's ten draws cost ten single draws at the
// discount its tag shows, full price with no tag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "WorldData.h"
#include "support/SampleWorld.h"
#include "model/shop/QD_ShopGoodsItem.h"
#include "model/shop/QD_ShopInfo.h"
#include "model/shop/QD_ShopManager.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/main/JN_FunctionItem.h"

namespace shopsampledatatest {

constexpr uint16_t kVipPackShop = 4;

class ShopSampleData : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        testsupport::readSampleWorld(world);
    }
    void TearDown() override
    {
        QD_ShopManager::destroyInstance();
        GameWindowTest::TearDown();
    }
    devserver::World world;
};

TEST_F(ShopSampleData, TheVipPacksRunOnePerLevelFromZeroAndTheServerSellsThemAsListed)
{
    QD_ShopInfo* shop = QD_ShopManager::getInstance()->getShopInfoByID(kVipPackShop);
    ASSERT_NE(shop, nullptr);
    engine::CCArray* goods = shop->getGoods();
    ASSERT_TRUE(goods && goods->count() > 1);
    for (unsigned int i = 0; i < goods->count(); ++i) {
        auto* item = static_cast<QD_ShopGoodsItem*>(goods->objectAtIndex(i));
        EXPECT_EQ(static_cast<int>(i), item->getVipLimit()) << "pack " << item->getGoodsID() << " (" << item->name << ")";
        const devserver::ShopGoods* sold = nullptr;
        for (const devserver::ShopGoods& g : world.shops.goods)
            if (g.shop == kVipPackShop && g.goods == item->getGoodsID()) sold = &g;
        ASSERT_NE(sold, nullptr) << "pack " << item->getGoodsID() << " is not sold by the server";
        EXPECT_EQ(item->getVipLimit(), sold->vip) << item->getGoodsID();
        EXPECT_EQ(item->getPrice(), static_cast<int32_t>(sold->price)) << item->getGoodsID();
        EXPECT_EQ(item->getCoinType(), sold->money) << item->getGoodsID();
    }
}

TEST_F(ShopSampleData, TheExploreShopsSellTheirGoodsAtTheCardsPricesAndTheMysteryShopOpensWithTheShop)
{
    // A card shows the goods table's price, currency and limit: the server
    // charges and limits by the same.
    ASSERT_FALSE(world.exploration.shops.empty());
    for (const devserver::ExploreShop& shop : world.exploration.shops) {
        for (uint16_t id : shop.goods) {
            SCOPED_TRACE("explore shop " + std::to_string(shop.shop) + " goods " + std::to_string(id));
            const QD_ShopGoodsItem* card = QD_ShopManager::getInstance()->getShopGoodsItemByID(id);
            ASSERT_NE(card, nullptr);
            const devserver::ShopGoods* sold = nullptr;
            for (const devserver::ShopGoods& g : world.shops.goods)
                if (g.shop == shop.shop && g.goods == id) sold = &g;
            ASSERT_NE(sold, nullptr) << "not sold by the server";
            EXPECT_EQ(card->getPrice(), static_cast<int32_t>(sold->price));
            EXPECT_EQ(card->getCoinType(), sold->money);
            EXPECT_EQ(card->getBuyNum(), sold->limit == 0 ? -1 : static_cast<int32_t>(sold->limit));
            EXPECT_EQ(card->getVipLimit(), static_cast<int8_t>(sold->vip));
        }
    }
    const JN_FunctionItem* shop = JN_FunctionConfigure::getInstance()->queryFunctionItemByType(109);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getNeedLevel(), world.shops.mysteryLevel) << "the mystery page is stocked from the shop's level";
    JN_FunctionConfigure::destroyInstance();
}

TEST_F(ShopSampleData, TenDrawsCostTenSingleDrawsAtTheDiscountTheTagShows)
{
    ASSERT_FALSE(world.shops.boxes.empty());
    for (const devserver::SummonBox& box : world.shops.boxes) {
        // The page's tag reads "discount / 10" (tenths of the price) while
        // the activity runs; without it no tag shows.
        const uint32_t tenths = box.activity ? box.discount / 10 : 10;
        EXPECT_EQ(box.cost10, box.cost1 * tenths) << "box " << box.id << ": " << box.cost1 << " x 10 at " << tenths
                                                  << " tenths";
    }
}

}  // namespace shopsampledatatest
