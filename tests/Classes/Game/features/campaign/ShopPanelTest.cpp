// The explore shop panel: waiting for bought counts, slots in display order
// with hidden empty slots, prices and their colours, currency icon and name,
// buying (10704/10705), manual refresh, the refresh countdown and replies.

#include "ExplorePanelKit.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/campaign/QD_ExplorerShop.h"
#include "model/campaign/QD_ExplorerShopItemData.h"
#include "features/campaign/QD_NodeGerShop.h"
#include "model/player/QD_GerManager.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/NodeBoxes.h"

namespace {

using namespace explorepaneltest;

// The refresh countdown test uses this value plus one as the id of another shop.
constexpr uint16_t kShopId = 5;

// Sets up a small goods table, a shop listing four goods and a role with just enough or just too
// little money. A test sets the shop's init flag before open unless it wants to see the panel
// waiting for the bought counts.
class ShopPanel : public ExplorePanelTest {
protected:
    void SetUp() override
    {
        ExplorePanelTest::SetUp();
        // Goods 101 (10 diamonds, once), 103 (1000 coins, twice), 104 (5
        // badges, no limit); 102 is not in the table.
        writable.write("Res/xml/shop/goods.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<goods>
  <GoodsItem GoodsID="101" GoodsName="a" GoodsDescription="" GoodsIcon="" Star="4" BuyNum="1" MoneyType="1" Price="10" needVipLevel="0">
    <Reward RewardType="0" RewardValue="10" BuyNumOnce="1" level="1" Ranking="0"/>
  </GoodsItem>
  <GoodsItem GoodsID="103" GoodsName="b" GoodsDescription="" GoodsIcon="" Star="3" BuyNum="2" MoneyType="2" Price="1000" needVipLevel="0">
    <Reward RewardType="0" RewardValue="12" BuyNumOnce="1" level="1" Ranking="0"/>
  </GoodsItem>
  <GoodsItem GoodsID="104" GoodsName="c" GoodsDescription="" GoodsIcon="" Star="5" BuyNum="-1" MoneyType="3" Price="5" needVipLevel="0">
    <Reward RewardType="0" RewardValue="20" BuyNumOnce="1" level="1" Ranking="0"/>
  </GoodsItem>
</goods>
)");
        // The order matters: cached entries are dropped and the manager is destroyed before it is
        // created again, so that it reads the table just written and not an earlier one.
        engine::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        QD_ShopManager::destroyInstance();
        QD_ShopManager::getInstance();
        shop = new QD_ExplorerShop();
        shop->setID(QD_ExplorerManager::kGerShopTemplate);
        shop->setType(2);
        shop->setShop(kShopId);
        // 59 seconds ahead of the test's present time, which the countdown shows as 00:00:59.
        shop->setCloseTime(static_cast<int32_t>(kNow + 59));
        auto* goods = engine::CCArray::create();
        for (uint16_t id : {101, 102, 103, 104}) {
            auto* good = new QD_ExplorerShopItemData();
            good->setSellID(id);
            goods->addObject(good);
            // The array holds its own reference, so the one from new is given up here.
            good->release();
        }
        shop->setShopItems(goods);
        // The purse sits at the edge of the prices: 10 diamonds for a price of 10, 999 coins for
        // 1000, and 5 badges, kept as reputation, for 5.
        role()->setGold(10);
        role()->setGoldBoune(0);
        role()->setCoin(999);
        role()->setReputation(5);
    }
    void TearDown() override
    {
        if (shop) shop->release();
        ExplorePanelTest::TearDown();
    }
    // A failed create gives null and nothing is pushed, so tests assert on the result.
    QD_NodeGerShop* open()
    {
        QD_NodeGerShop* panel = QD_NodeGerShop::create(shop);
        if (panel) container->pushLayer(panel, false);
        return panel;
    }
    // The index counts the shop's own list, not the slots on screen. Index 1 is good 102, which is
    // not displayed, while slot 1 shows good 103.
    static QD_ExplorerShopItemData* good(QD_ExplorerShop* shop, unsigned int i)
    {
        return static_cast<QD_ExplorerShopItemData*>(shop->getShopItems()->objectAtIndex(i));
    }
    static bool colourIs(engine::CCLabelTTF* label, int r, int g, int b)
    {
        const engine::ccColor3B c = label->getColor();
        return c.r == r && c.g == g && c.b == b;
    }

    QD_ExplorerShop* shop = nullptr;  // owned
};

TEST_F(ShopPanel, WithoutBoughtCountsTheRootHidesAndTheCountsAreAsked)
{
    QD_NodeGerShop* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->getRoot()->isVisible());
    EXPECT_TRUE(waiting());
    EXPECT_EQ(sentOf(10701).size(), 1u);

    // The reply below is delivered to the panel alone, so the flag that the counts have arrived is
    // set by hand.
    shop->setIsInit(true);
    deliver(panel, 10702, Body().u16(0).bytes);
    EXPECT_FALSE(waiting());
    // The reply just marks the panel. Its contents are rebuilt in a later frame, which is why the
    // root is checked after more time has run.
    EXPECT_TRUE(panel->isDirty());
    frames(0.05);
    EXPECT_TRUE(panel->getRoot()->isVisible());
    // Four goods are listed, and 102 falls out because the table does not know it.
    EXPECT_EQ(panel->getDisplayed().size(), 3u);
}

/// The panel is a framed window under the broadcast strip: the refresh row
/// under its title, every slot inside the frame, and in each slot the card,
/// the name, the price and both buttons inside the slot with a margin.
TEST_F(ShopPanel, SlotsAndTheRefreshRowStandInsideTheFrame)
{
    using testsupport::worldBox;
    shop->setIsInit(true);
    QD_NodeGerShop* panel = open();
    ASSERT_NE(panel, nullptr);
    // The window's frame is picked out by class and by its width of at least 600, which passes
    // over narrower sprites of the same class.
    engine::CCNode* frame = testsupport::findNode(panel, [](engine::CCNode* node) {
        return dynamic_cast<engine::extension::CCScale9Sprite*>(node) && node->getContentSize().width >= 600;
    });
    ASSERT_NE(frame, nullptr);
    const engine::CCRect frameBox = worldBox(frame);
    EXPECT_LE(frameBox.getMaxY(), 830) << "under the broadcast strip";
    EXPECT_GE(frameBox.getMinY(), 128) << "over the command bar";
    engine::CCNode* refresh = testsupport::findLabel(panel, "刷新倒计时");
    ASSERT_NE(refresh, nullptr);
    // Goes through every slot, including those left empty by the three known goods, since their
    // layout has to fit as well.
    for (int i = 0; i < QD_NodeGerShop::kSlots; ++i) {
        const engine::CCRect slot = worldBox(panel->getSlot(i));
        EXPECT_GE(testsupport::marginInside(slot, frameBox), 8) << i;
        EXPECT_GE(testsupport::gapBelow(slot, worldBox(refresh)), 8) << i;
        engine::CCNode* detail = testsupport::findNode(panel->getSlot(i), [](engine::CCNode* node) {
            return dynamic_cast<engine::CCMenuItemImage*>(node) != nullptr;
        });
        ASSERT_NE(detail, nullptr) << i;
        // The casts bring the parts to one pointer type, which the braced list needs in order to
        // be looped over.
        for (engine::CCNode* part : {static_cast<engine::CCNode*>(panel->getBuyButton(i)), detail,
                                     static_cast<engine::CCNode*>(panel->getGerName(i)),
                                     static_cast<engine::CCNode*>(panel->getMoneyIcon(i))})
            EXPECT_GE(testsupport::marginInside(worldBox(part), slot), 6) << i;
    }
    // The card (its holder's child) stands inside the slot, clear of the buttons.
    for (int i = 0; i < 3; ++i) {
        // Checked before the child is taken, because an empty holder has no child array to index.
        ASSERT_EQ(panel->getGerNode(i)->getChildrenCount(), 1u) << i;
        auto* card = static_cast<engine::CCNode*>(panel->getGerNode(i)->getChildren()->objectAtIndex(0));
        const engine::CCRect slot = worldBox(panel->getSlot(i));
        // A card's layout draws its frame centred on the card's position.
        engine::CCRect cardBox = worldBox(card);
        ASSERT_GT(cardBox.size.width, 0) << i;
        // Moves the box by half its size: a card 100 wide whose box starts at 200 really covers
        // 150 to 250.
        cardBox.origin.x -= cardBox.size.width / 2;
        cardBox.origin.y -= cardBox.size.height / 2;
        EXPECT_GE(testsupport::marginInside(cardBox, slot), 6) << i;
    }
}

TEST_F(ShopPanel, KnownGoodsFillTheSlotsInOrderAndEmptySlotsHide)
{
    shop->setIsInit(true);
    good(shop, 0)->setBuyTimes(1);  // its one purchase used
    QD_NodeGerShop* panel = open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getDisplayed().size(), 3u);
    // The unknown good 102 leaves no gap, and the ones after it move up a slot.
    const uint16_t shown[] = {101, 103, 104};
    // These are the reward values of the three goods in the table, and they select the names and
    // cards.
    const unsigned int generals[] = {10, 12, 20};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panel->getDisplayed()[i]->getSellID(), shown[i]);
        EXPECT_TRUE(panel->getSlot(i)->isVisible());
        EXPECT_EQ(panel->getGerNode(i)->getChildrenCount(), 1u);
        EXPECT_EQ(panel->getGerName(i)->getString(),
                  QD_GerManager::getInstance()->getGerRealName(static_cast<unsigned short>(generals[i]), 0));
    }
    for (int i = 3; i < QD_NodeGerShop::kSlots; ++i) EXPECT_FALSE(panel->getSlot(i)->isVisible()) << i;
    EXPECT_TRUE(colourIs(panel->getGerName(0), 200, 80, 255)) << "a star-4 name";
    EXPECT_EQ(panel->getCost(0)->getString(), std::string("10"));
    EXPECT_EQ(panel->getCost(1)->getString(), std::string("1000"));
    // Having exactly the price is enough, here 10 for 10 and in slot 2 5 for 5. Being affordable
    // is separate from the purchase limit: this good is bought up and still counts as affordable.
    EXPECT_TRUE(panel->isAffordable(0));
    EXPECT_FALSE(panel->isAffordable(1)) << "999 coins";
    EXPECT_TRUE(panel->isAffordable(2));
    // A price the role cannot pay is shown in dark red, and one it can pay is not.
    EXPECT_TRUE(colourIs(panel->getCost(1), 128, 0, 0));
    EXPECT_FALSE(colourIs(panel->getCost(0), 128, 0, 0));
    EXPECT_FALSE(panel->getBuyButton(0)->isEnabled()) << "bought up";
    // The button follows the purchase limit and not the purse, so it stays enabled for a good that
    // costs too much. The click itself then explains what is lacking.
    EXPECT_TRUE(panel->getBuyButton(1)->isEnabled());
    EXPECT_TRUE(panel->getBuyButton(2)->isEnabled()) << "no limit";
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // "currency.xml": coins show "item_coin.png", badges their own "item_badge.png".
    EXPECT_TRUE(panel->getMoneyIcon(1)->isFrameDisplayed(frames->spriteFrameByName("item_coin.png")));
    EXPECT_TRUE(panel->getMoneyIcon(2)->isFrameDisplayed(frames->spriteFrameByName("item_badge.png")));
}

TEST_F(ShopPanel, BuyingActsOnTheDisplayedGoodAndAnUnaffordableOneNamesItsCurrency)
{
    shop->setIsInit(true);
    QD_NodeGerShop* panel = open();
    ASSERT_NE(panel, nullptr);
    // Slot 1 costs 1000 coins and the role has 999, so the click must end in a message.
    panel->onGerBuyClick(1);
    EXPECT_EQ(toastText(), "金币不足");
    panel->onGerBuyClick(5);  // an empty slot
    panel->onGerBuyClick(2);
    EXPECT_TRUE(waiting());
    const std::vector<ByteVector> sent = sentOf(10704);
    // One request after three clicks shows that neither the unaffordable slot nor the empty one
    // sent anything.
    ASSERT_EQ(sent.size(), 1u);
    // The request names the good on display. Indexing the shop's list with the slot number would
    // have sent 103.
    EXPECT_EQ(sent[0], Body().u16(kShopId).u16(104).u8(1).bytes) << "slot 2 shows good 104";
}

TEST_F(ShopPanel, ASuccessfulPurchaseRecomputesTheSlotsAndSaysSo)
{
    shop->setIsInit(true);
    QD_NodeGerShop* panel = open();
    ASSERT_NE(panel, nullptr);
    // The click puts a purchase under way before its reply is delivered.
    panel->onGerBuyClick(0);
    good(shop, 0)->setBuyTimes(1);  // what the store does with the same reply
    // The payment is also applied by hand, so the recomputed slot has to find both its limit used
    // up and its price of 10 out of reach.
    role()->setGold(0);
    deliver(panel, 10705, Body().u8(1).bytes);
    EXPECT_EQ(toastText(), "购买成功");
    EXPECT_FALSE(panel->getBuyButton(0)->isEnabled());
    EXPECT_FALSE(panel->isAffordable(0));
}

TEST_F(ShopPanel, ManualRefreshNeedsATicketOrTenDiamonds)
{
    shop->setIsInit(true);
    QD_NodeGerShop* panel = open();
    ASSERT_NE(panel, nullptr);
    // One diamond short and without a ticket, so the refresh is refused and no request leaves.
    role()->setGold(9);
    panel->onQuickFreeClick(nullptr, 0);
    EXPECT_EQ(toastText(), "钻石和黑市货币都不足");
    EXPECT_TRUE(sentOf(10720).empty());
    // Removes what the last click put up, so that the next check sees just the effect of its own
    // click.
    clearPopups();
    role()->setGold(10);
    panel->onQuickFreeClick(nullptr, 0);
    EXPECT_TRUE(waiting());
    clearPopups();
    role()->setGold(0);
    // With no diamonds left, the ticket alone has to pay for this refresh.
    addItems(QD_NodeGerShop::kRefreshTicket, 1, 9001);
    panel->onQuickFreeClick(nullptr, 0);
    const std::vector<ByteVector> sent = sentOf(10720);
    // The refused click sent nothing. The two requests belong to the refresh paid with diamonds
    // and the one paid with a ticket.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], u16(kShopId));
}

TEST_F(ShopPanel, TheCountdownRunsToTheRefreshThenWaitsForThePush)
{
    shop->setIsInit(true);
    QD_NodeGerShop* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getRefreshTime()->getString(), std::string("00:00:59"));
    // One second past the closing time. The remaining time would be -1, and the display must stop
    // at zero.
    serverNow() = kNow + 60;
    frames(1.05);
    EXPECT_EQ(panel->getRefreshTime()->getString(), std::string("00:00:00"));
    // Reaching zero does not fetch new goods by itself: the panel waits until the server announces
    // the refresh.
    EXPECT_TRUE(waiting());

    deliver(panel, 10730, u16(kShopId + 1));
    EXPECT_TRUE(waiting()) << "the other shop's refresh";
    EXPECT_FALSE(panel->isDirty());
    // The new closing time is set before the push, as the panel takes it from the shop. The clock
    // already stands at 60, so 3600 - 60 = 3540 seconds remain, shown as 00:59:00.
    shop->setCloseTime(static_cast<int32_t>(kNow + 3600));
    deliver(panel, 10730, u16(kShopId));
    EXPECT_FALSE(waiting());
    frames(0.05);
    EXPECT_EQ(panel->getRefreshTime()->getString(), std::string("00:59:00"));
}

TEST_F(ShopPanel, ClosingLeavesTheContainerAndMarksTheExplorationWindow)
{
    shop->setIsInit(true);
    QD_NodeGerShop* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->onCloseClick(nullptr, 0);
    // Closing takes the panel out of the container and leaves no other window in its place.
    EXPECT_EQ(container->getSubLayer(), nullptr);
    // The exploration window is marked so that it refreshes its contents after the shop has
    // closed.
    EXPECT_TRUE(exploration->isDirty());
    // Without a shop there is nothing to show, so create gives null and not an empty panel.
    EXPECT_EQ(QD_NodeGerShop::create(nullptr), nullptr);
}

}  // namespace

namespace {

TEST_F(ShopPanel, WithTwoPurchasesInFlightOnlyTheFirstReplyCounts)
{
    shop->setIsInit(true);
    // The manager books a purchase on the shop it holds, so it needs this one before the replies
    // arrive.
    manager()->setGerShop(shop);
    QD_NodeGerShop* panel = open();
    ASSERT_NE(panel, nullptr);
    // Slots 0 and 2 are both affordable, and both requests leave before a reply comes back.
    panel->onGerBuyClick(0);
    panel->onGerBuyClick(2);
    EXPECT_EQ(sentOf(10704).size(), 2u);
    // Each reply reaches the manager before the panel, so the panel finds the counts already
    // updated. The reply carries a single byte and no good's id, so it cannot say which purchase
    // it answers.
    for (int reply = 0; reply < 2; ++reply) {
        deliver(manager(), 10705, Body().u8(1).bytes);
        deliver(panel, 10705, Body().u8(1).bytes);
    }
    int bought = 0;
    // Adds up the whole list, so a purchase booked on the wrong good would be counted too.
    for (unsigned int i = 0; i < shop->getShopItems()->count(); ++i) bought += good(shop, i)->getBuyTimes();
    // The second reply finds no purchase pending and must not book another one.
    EXPECT_EQ(bought, 1);
    EXPECT_FALSE(manager()->isPurchasePending());
    // The manager lets go of the shop while the fixture still holds its own reference.
    manager()->setGerShop(nullptr);
}

}  // namespace
