// The mystery page over the shop model: slots filled from the mystery
// shop's goods (generals in the first four, items in the last four), the
// countdown on the server clock, the refresh currency and the paid refresh,
// the buy button through a purchase and its reply, and slots left behind by a
// shorter list.

#include <gtest/gtest.h>

#include "Classes/Game/features/campaign/ExplorationFixture.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemSprite.h"
#include "sprite_nodes/CCSprite.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_RoleData.h"
#include "features/shop/QD_ShopMystery.h"
#include "support/FramesUntil.h"

namespace {

using exploretest::serverNow;
using playertest::Bytes;
using playertest::deliver;

// Feeds the page through the same routes as the game: goods come from sample tables, while stock
// and bag items arrive as message bodies delivered to their managers. A test stocks the shop
// before it opens the page, and after a later delivery calls onResetWnd again so the cards are
// read from the new stock. The page's getters then expose each card for checking. Tests that send
// requests must also call connect first.
class ShopMystery : public exploretest::ExplorationTest {
protected:
    /// Goods 401-404 sell generals 3, 10, 11, 12 and 405-408 items 1001,
    /// 1002, 20001, 20003 (prices 100-103, 200-203); 409 names no template.
    void SetUp() override
    {
        ExplorationTest::SetUp();
        std::string rows;
        const int generals[] = {3, 10, 11, 12};
        const int items[] = {1001, 1002, 20001, 20003};
        for (int i = 0; i < 4; ++i) rows += shopGoods(401 + i, 0, generals[i], 100 + i);
        for (int i = 0; i < 4; ++i) rows += shopGoods(405 + i, 1, items[i], 200 + i);
        // Goods 409 is a valid goods row whose item id 9999 has no template, so the goods lookup
        // works and only the reward lookup finds nothing.
        rows += shopGoods(409, 1, 9999, 5);
        table("shop/goods.xml", "Goods", rows);
        // The table lists only shop 3. The mystery shop, id 6666, gets its goods solely from the
        // message that stock delivers.
        table("shop/shop.xml", "Shops", "<ShopItem ShopId=\"3\" ShopName=\"s\"><GoodsID>401</GoodsID></ShopItem>\n");
    }
    static std::string shopGoods(int id, int rewardType, int value, int price)
    {
        return "<GoodsItem GoodsID=\"" + std::to_string(id) + "\" GoodsName=\"g\" BuyNum=\"1\" MoneyType=\"1\" Price=\"" +
               std::to_string(price) + "\"><Reward RewardType=\"" + std::to_string(rewardType) + "\" RewardValue=\"" +
               std::to_string(value) + "\"/></GoodsItem>\n";
    }
    /// The mystery shop stocked with `goods`, refreshing at `refresh`.
    void stock(uint32_t refresh, const std::vector<int>& goods)
    {
        Bytes body;
        // The body holds one shop entry: shop id, refresh time, goods count, then the ids. The
        // count must match the ids that follow.
        body.u16(1).u16(6666).u32(refresh).u16(goods.size());
        for (int g : goods) body.u16(g);
        deliver(QD_ShopManager::getInstance(), 10711, body);
    }
    // Returns null when init fails, after releasing the page. Otherwise the page is autoreleased
    // and the scene's reference keeps it alive, so a test must not release it. The cards are
    // filled before the page joins the scene.
    QD_ShopMystery* openPage()
    {
        auto* page = new QD_ShopMystery();
        if (!page->init()) {
            page->release();
            return nullptr;
        }
        page->autorelease();
        page->onResetWnd();
        scene->addChild(page);
        return page;
    }
    // Each stack is (uid, template id, number) and must have all three values, since they are read
    // by index.
    static void ownItems(const std::vector<std::vector<unsigned int>>& stacks)
    {
        Bytes body;
        body.u16(stacks.size());
        for (const auto& s : stacks) playertest::itemRecord(body, s[0], s[1], 0, 0, s[2]);
        deliver(ItemManager::getInstance(), 10602, body);
    }
    bool waiting() { return dynamic_cast<QD_MessageBox3*>(scene->getChildByTag(popup::kBoxTag)) != nullptr; }
    static std::string text(engine::CCLabelTTF* label) { return label ? label->getString() : "<none>"; }
};

TEST_F(ShopMystery, SlotsShowGeneralsThenItemsWithTheirPricesAndTheCountdown)
{
    // 3725 seconds is 3600 + 120 + 5, which the countdown must show as 1 hour, 2 minutes and 5
    // seconds.
    stock(kNow + 3725, {401, 402, 403, 404, 405, 406, 407, 408});
    ownItems({{1, 20003, 2}});
    QD_ShopMystery* page = openPage();
    ASSERT_NE(page, nullptr);
    for (int slot = 0; slot < QD_ShopMystery::kSlots; ++slot) {
        EXPECT_EQ(page->getSlotGoods(slot), 401 + slot);
        // Prices restart at 200 with the items: slot 3 costs 103, slot 4 costs 200 and slot 7
        // costs 203.
        EXPECT_EQ(text(page->getCost(slot)), std::to_string(slot < 4 ? 100 + slot : 200 + slot - 4)) << slot;
        EXPECT_EQ(page->getIconNode(slot)->getChildrenCount(), 1u) << slot;
        EXPECT_TRUE(page->getBuyButton(slot)->isEnabled()) << slot;
    }
    EXPECT_EQ(text(page->getName(4)), ItemManager::getInstance()->getItemTempleteByID(1001)->getName());
    // The two units of item 20003 put in the bag above are the refresh currency being counted.
    EXPECT_EQ(text(page->getFreshCount()), "2");
    EXPECT_EQ(text(page->getRefreshTime()), "01时02分05秒");
    // The clock now stands 75 seconds past the refresh time, so an unclamped difference would be
    // negative.
    serverNow() = kNow + 3800;
    // The label is given up to 120 frames to catch up with the clock, and the loop stops as soon
    // as it does.
    for (int i = 0; i < 120 && text(page->getRefreshTime()) != "00时00分00秒"; ++i) frame();
    EXPECT_EQ(text(page->getRefreshTime()), "00时00分00秒") << "zero once the time has passed";
}

TEST_F(ShopMystery, ACardWhoseGoodsItsSlotCannotShowOrThatTheStockLeftShowsAndSellsNothing)
{
    stock(kNow + 60, {401, 402, 403, 404, 405, 406, 407, 408});
    QD_ShopMystery* page = openPage();
    ASSERT_NE(page, nullptr);
    // A refresh that puts an item into a general's slot (3), a general into an
    // item's slot (7) and goods without a template into slot 0: none of those
    // cards keeps the name, price or currency of the goods it showed before.
    stock(kNow + 60, {409, 402, 403, 408, 405, 406, 407, 401});
    page->onResetWnd();
    for (int slot : {0, 3, 7}) {
        EXPECT_EQ(text(page->getName(slot)), "") << slot;
        EXPECT_EQ(text(page->getCost(slot)), "") << slot;
        // The icon node itself stays on the card; only the picture inside it goes.
        EXPECT_EQ(page->getIconNode(slot)->getChildrenCount(), 0u) << slot;
        EXPECT_FALSE(page->getBuyButton(slot)->isEnabled()) << slot;
        // The stock does hold goods 408 for slot 3 and 401 for slot 7, yet the slot reports 0
        // because it cannot show them.
        EXPECT_EQ(page->getSlotGoods(slot), 0) << "nothing to buy or detail in slot " << slot;
        ASSERT_NE(page->getDetailItem(slot), nullptr) << slot;
        EXPECT_FALSE(page->getDetailItem(slot)->isEnabled()) << "an empty card's picture takes no tap: " << slot;
        auto* detail = dynamic_cast<engine::CCMenuItemSprite*>(page->getDetailItem(slot));
        ASSERT_NE(detail, nullptr) << slot;
        auto* normal = dynamic_cast<engine::CCSprite*>(detail->getNormalImage());
        auto* greyed = dynamic_cast<engine::CCSprite*>(detail->getDisabledImage());
        ASSERT_TRUE(normal && greyed) << slot;
        EXPECT_TRUE(greyed->isVisible()) << slot;
        // Visibility alone would pass if the disabled image were cut from the same area as the
        // normal one, so the texture rectangles are compared too.
        EXPECT_FALSE(greyed->getTextureRect().equals(normal->getTextureRect()))
            << "its 详情 looks greyed, not as a live one: " << slot;
    }
    // These slots receive the same goods as before, for example 405 in slot 4, and must be
    // untouched by the emptied cards beside them.
    for (int slot : {1, 2, 4, 5, 6}) {
        EXPECT_EQ(page->getSlotGoods(slot), slot < 4 ? 401 + slot : 401 + slot) << slot;
        EXPECT_NE(text(page->getName(slot)), "") << slot;
        EXPECT_EQ(page->getIconNode(slot)->getChildrenCount(), 1u) << slot;
        EXPECT_TRUE(page->getBuyButton(slot)->isEnabled()) << slot;
        EXPECT_TRUE(page->getDetailItem(slot)->isEnabled()) << slot;
    }
    // A card's look comes back with goods of its kind.
    stock(kNow + 60, {401, 402, 403, 404, 405, 406, 407, 408});
    page->onResetWnd();
    EXPECT_EQ(text(page->getCost(3)), "103");
    EXPECT_EQ(text(page->getName(7)), ItemManager::getInstance()->getItemTempleteByID(20003)->getName());
    EXPECT_TRUE(page->getBuyButton(7)->isEnabled());
    EXPECT_TRUE(page->getDetailItem(3)->isEnabled()) << "a card filled again details its goods";

    // A shorter stock empties the cards it no longer fills.
    stock(kNow + 60, {401, 402});
    page->onResetWnd();
    // Two goods fill slots 0 and 1, so the emptied cards start at slot 2.
    for (int slot = 2; slot < QD_ShopMystery::kSlots; ++slot) {
        EXPECT_EQ(page->getSlotGoods(slot), 0) << slot;
        EXPECT_EQ(text(page->getName(slot)), "") << slot;
        EXPECT_EQ(text(page->getCost(slot)), "") << slot;
        EXPECT_EQ(page->getIconNode(slot)->getChildrenCount(), 0u) << slot;
        EXPECT_FALSE(page->getBuyButton(slot)->isEnabled()) << slot;
    }
}

TEST_F(ShopMystery, APageOfAShopNotStockedForTheRoleShowsEmptyCardsThatTakeNoTap)
{
    // No stock was delivered, so the page has to open and lay out its cards without any goods for
    // the shop.
    QD_ShopMystery* page = openPage();
    ASSERT_NE(page, nullptr);
    for (int slot = 0; slot < QD_ShopMystery::kSlots; ++slot) {
        EXPECT_EQ(text(page->getName(slot)), "") << slot;
        EXPECT_EQ(text(page->getCost(slot)), "") << slot;
        EXPECT_FALSE(page->getBuyButton(slot)->isEnabled()) << slot;
        ASSERT_NE(page->getDetailItem(slot), nullptr) << slot;
        EXPECT_FALSE(page->getDetailItem(slot)->isEnabled()) << slot;
    }
}

TEST_F(ShopMystery, TheRefreshNeedsTheCurrencyOrTenDiamonds)
{
    connect();
    stock(kNow + 60, {401});
    struct Case {
        int tickets;
        int gold;
        int bonus;
        // Gold and bonus count together: 5 + 4 = 9 is one short, 6 + 4 = 10 is just enough, and a
        // single ticket suffices with no diamonds at all.
        bool sent;
    } cases[] = {{0, 5, 4, false}, {0, 6, 4, true}, {1, 0, 0, true}};
    size_t sent = 0;
    for (const Case& c : cases) {
        // A case without tickets delivers nothing and so would not clear the bag, which is why the
        // ticket case comes last.
        if (c.tickets) ownItems({{1, 20003, static_cast<unsigned>(c.tickets)}});
        QD_RoleData::getInstance()->setGold(c.gold);
        QD_RoleData::getInstance()->setGoldBoune(c.bonus);
        QD_ShopMystery* page = openPage();
        page->onQuickFreeClick(nullptr, 0);
        EXPECT_EQ(waiting(), c.sent) << c.gold + c.bonus;
        if (!c.sent) {
            EXPECT_EQ(toastText(), "钻石和黑市货币都不足");
        } else {
            // The server's frame count is cumulative, so the expected number grows only in cases
            // that send a request.
            ASSERT_TRUE(server.waitForFrames(++sent));
            EXPECT_EQ(server.received().back().id, 10720);
            // The body is just the shop id, high byte first: 0x1a0a is 6666.
            EXPECT_EQ(server.received().back().body, (std::vector<uint8_t>{0x1a, 0x0a}));
        }
        // The page and any waiting box must go before the next case, or waiting() could find the
        // box this one left.
        page->removeFromParentAndCleanup(true);
        clearPopups();
    }
}

TEST_F(ShopMystery, ABuyDisablesTheButtonWhichTheReplyRestoresOrLeavesOffWhenSoldOut)
{
    connect();
    stock(kNow + 60, {401, 402});
    QD_ShopMystery* page = openPage();
    size_t sent = 0;
    // Result 2 runs first because it gives the button back for another tap; result 1 leaves it off
    // for good.
    for (uint8_t result : {2, 1}) {
        engine::extension::CCControlButton* button = page->getBuyButton(1);
        page->onBuyClicked(button, 0);
        EXPECT_FALSE(button->isEnabled()) << "off at the tap";
        ASSERT_TRUE(server.waitForFrames(++sent));
        // Shop 6666 (0x1a0a), then goods 402 (0x0192) from slot 1, then a single byte 1.
        EXPECT_EQ(server.received().back().body, (std::vector<uint8_t>{0x1a, 0x0a, 0x01, 0x92, 0x01}));
        ASSERT_TRUE(server.push(10705, {result}));
        SocketClient* socket = SocketClient::getInstance();
        // Both sides must have settled: the shop model has cleared its pending goods and the
        // socket awaits no more replies. Checking the button earlier would see the state left by
        // the tap.
        auto delivered = [&] {
            return QD_ShopManager::getInstance()->getPendingGoodsID() == 0 && socket->getPendingResponseCount() == 0;
        };
        ASSERT_TRUE(testsupport::framesUntil(delivered, [this] { frame(); }));
        EXPECT_EQ(button->isEnabled(), result != 1) << "result " << int(result);
    }
    // The card that was not bought keeps its button through both replies.
    EXPECT_TRUE(page->getBuyButton(0)->isEnabled());
}

}  // namespace
