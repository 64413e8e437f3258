// The shop window over the shop model: its pages and page buttons, the badge
// of VIP packs, the points and ingots pages with their goods cells, the buy
// reply from the fake game server reaching the cells, and the shop function
// interface that builds the window.

#include <gtest/gtest.h>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "ShopFixture.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/main/QD_NotificationManager.h"
#include "shell/main/QD_SceneMain.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/growth/QD_LayerGerUpdate.h"
#include "model/player/QD_RoleData.h"
#include "features/shop/JN_NodeNormalShopEntry.h"
#include "features/shop/JN_NormalShopInterface.h"
#include "features/shop/JN_ShopIngots.h"
#include "features/shop/JN_ShopPoints.h"
#include "features/shop/QD_ShopMain.h"
#include "features/shop/QD_ShopSubItem.h"
#include "features/shop/JN_ChargeEntry.h"
#include "features/shop/JN_ShopPay.h"
#include "features/shop/JN_VipPackEntry.h"
#include "model/player/QD_PayTemplete.h"
#include "features/shop/JN_ChargeInterface.h"
#include "features/shop/JN_VipPackInterface.h"
#include "support/FramesUntil.h"
#include "model/base/PopupTags.h"
#include "model/battle/FightEnergyOffer.h"
#include "ui/frame/QD_MessageBox2.h"
#include "ui/frame/QD_MessageBox4.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "features/shop/JN_RechargeSystem.h"

namespace {

using shoptest::Bytes;

// Drives the shop window and its entrances as the game would: a function interface builds the
// window, the window swaps pages, and goods cells send purchases that a fake server answers. The
// fixture loads the standard tables and holds the ordinary shop interface, while tests for the VIP
// pack and top-up functions make their own. Purchases go through buyWithReply, which needs an
// earlier connect and counts the frames sent so far. Windows use an interface as their data
// source, so teardown empties the scene and runs a frame before it releases the interface and
// destroys the shared managers.
class ShopWindow : public shoptest::ShopTest {
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        standardTables();
        function = new JN_NormalShopInterface();
    }
    void TearDown() override
    {
        // Asks the director for the scene because there may be none running. The windows leave
        // while the interface and the managers still exist, so their exit code can still reach
        // them.
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        function->release();
        QD_TutorialManager::destroyInstance();
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        QD_NotificationManager::purgeData();
        ShopTest::TearDown();
    }
    /// A shop window on the running scene.
    QD_ShopMain* openWindow()
    {
        // The interface returns a general window type; a window of another class becomes null here
        // and is not added. The scene then owns the window, so callers keep a plain pointer that
        // is good until it is removed.
        auto* window = dynamic_cast<QD_ShopMain*>(function->createFunctionDialog());
        if (window) scene->addChild(window);
        return window;
    }
    /// The goods cell in row `index` of a goods page's table, or null.
    static QD_ShopSubItem* cellAt(JN_ShopPageBase* page, unsigned int index)
    {
        // A table view holds cells only for the rows in view and gives null for the others. It may
        // also reuse cells when it reloads, so fetch the cell again after a purchase instead of
        // keeping the old pointer.
        engine::extension::CCTableViewCell* cell = page->getTable()->cellAtIndex(index);
        if (!cell || !cell->getChildren() || cell->getChildren()->count() == 0) return nullptr;
        return dynamic_cast<QD_ShopSubItem*>(static_cast<engine::CCNode*>(cell->getChildren()->objectAtIndex(0)));
    }
    static std::vector<int> listed(JN_ShopIngots* page)
    {
        // Read from the page's goods list, not from its cells, so rows scrolled out of view are
        // included.
        std::vector<int> ids;
        for (unsigned int i = 0; i < page->getGoodsList()->count(); ++i)
            ids.push_back(static_cast<QD_ShopGoodsItem*>(page->getGoodsList()->objectAtIndex(i))->getGoodsID());
        return ids;
    }
    /// Sends a purchase, lets the fake server answer `result`, and waits
    /// until the model took the reply.
    void buyWithReply(QD_ShopSubItem* cell, uint8_t result)
    {
        cell->onClickBuy(nullptr);
        // The server is asked for a running total, not for one more frame, hence the counter. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(server.waitForFrames(++sent));
        ASSERT_TRUE(server.push(10705, {result}));
        // The model takes the reply first, then the window, the page and the
        // cells, one response a frame; the cells redraw on their next tick.
        SocketClient* socket = SocketClient::getInstance();
        // A pending goods id of 0 means the model has taken the reply, but the window, page and
        // cells may still wait for theirs, so the queue must be empty as well.
        auto delivered = [&] { return shops()->getPendingGoodsID() == 0 && socket->getPendingResponseCount() == 0; };
        ASSERT_TRUE(testsupport::framesUntil(delivered, [this] { frame(); })) << "the reply arrived";
        frame();
    }

    // Holds the reference from new in SetUp until TearDown releases it.
    JN_NormalShopInterface* function = nullptr;
    // Frames the server should have received so far in this test. Code that sends without
    // buyWithReply must raise it too, as the energy test does.
    size_t sent = 0;
};

TEST_F(ShopWindow, WhileOnScreenTheShopBlocksTheTutorialSoNoStepsPointerOrSkipStaysOverIt)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    ASSERT_FALSE(tutorial->isBlockedByPopup());
    QD_ShopMain* window = openWindow();
    ASSERT_NE(window, nullptr);
    // The blocked state is read after a frame, both when the window opens and when it closes.
    frame();
    EXPECT_TRUE(tutorial->isBlockedByPopup()) << "a shown step leaves the command layer at the next window tick";
    window->removeFromParentAndCleanup(true);
    frame();
    EXPECT_FALSE(tutorial->isBlockedByPopup()) << "closed, the step shows again";
}

TEST_F(ShopWindow, OpensOnTheMysteryPageAndEveryRefreshBuildsANewPageWithItsButtonDisabled)
{
    QD_ShopMain* window = openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getCurrentPage(), kShopPageMystery);
    // Page 1 comes last twice in a row, to show that asking for the current page again still
    // replaces it.
    for (int page : {1, 2, 1, 1}) {
        engine::CCNode* before = window->getPage();
        // The window drops its old page inside go2Page. The extra reference keeps that page alive
        // long enough to check that it has no parent.
        if (before) before->retain();
        window->go2Page(page);
        engine::CCNode* shown = window->getPage();
        ASSERT_NE(shown, nullptr) << page;
        EXPECT_EQ(page == 1, dynamic_cast<JN_ShopPoints*>(shown) != nullptr);
        EXPECT_EQ(page == 2, dynamic_cast<JN_ShopIngots*>(shown) != nullptr);
        if (before) {
            EXPECT_EQ(before->getParent(), nullptr) << "the old page left, also for the same page number";
            before->release();
        }
        for (int i = 0; i < QD_ShopMain::kPages; ++i) {
            engine::CCMenuItemImage* button = window->getPageButton(i);
            ASSERT_NE(button, nullptr);
            // The tag is how a click tells the window which page is meant, so it must equal the
            // button's index.
            EXPECT_EQ(button->getTag(), i);
            EXPECT_EQ(button->isEnabled(), i != page) << "page " << page << " button " << i;
            EXPECT_EQ(button->isSelected(), i == page) << "page " << page << " button " << i;
        }
    }
    // The loop ended on page 1, so button 2 is enabled and the click is a real change of page.
    window->onPageClicked(window->getPageButton(2));
    EXPECT_EQ(window->getCurrentPage(), 2);
    EXPECT_NE(dynamic_cast<JN_ShopIngots*>(window->getPage()), nullptr);
}

TEST_F(ShopWindow, TheBadgeCountsThePacksTheRoleCanBuyAtItsVipLevel)
{
    // Shop 4: 201 (VIP 0), 202 (VIP 3), 203 (VIP 5), all limit 1, and 101 (limit 2).
    struct Case {
        int vip;
        int bought202;
        // The count is of packs, not of purchases left, so 101 adds one despite its limit of 2.
        // VIP 2 reaches 201 and 101; VIP 3 adds 202, which drops out again once bought; VIP 5
        // reaches all four.
        int count;
    } cases[] = {{2, 0, 2}, {3, 0, 3}, {3, 1, 2}, {5, 0, 4}};
    for (const Case& c : cases) {
        QD_RoleData::getInstance()->setVipLevel(c.vip);
        shops()->getShopGoodsItemByID(202)->setRealBuyNum(c.bought202);
        QD_ShopMain* window = openWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(std::string(window->getBadgeLabel()->getString()), std::to_string(c.count)) << c.vip;
        EXPECT_TRUE(window->getBadge()->isVisible());
        window->removeFromParentAndCleanup(true);
    }
    // Two purchases meet or pass the limit of each pack. The role is still VIP 5 from the last
    // case, so the zero comes from the limits and not from the level.
    for (int id : {201, 202, 203, 101}) shops()->getShopGoodsItemByID(id)->setRealBuyNum(2);
    QD_ShopMain* window = openWindow();
    EXPECT_EQ(std::string(window->getBadgeLabel()->getString()), "0");
    EXPECT_FALSE(window->getBadge()->isVisible()) << "nothing left to buy";
}

TEST_F(ShopWindow, TheIngotsPageListsPacksUpToThreeVipLevelsAheadAndDropsABoughtOutPackOnTheReply)
{
    connect();
    struct Case {
        int vip;
        std::vector<int> ids;
    } cases[] = {{1, {201, 202, 101}}, {2, {201, 202, 203, 101}}};
    for (const Case& c : cases) {
        QD_RoleData::getInstance()->setVipLevel(c.vip);
        QD_ShopMain* window = openWindow();
        window->go2Page(kShopPageIngots);
        auto* page = dynamic_cast<JN_ShopIngots*>(window->getPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(listed(page), c.ids) << c.vip;
        EXPECT_EQ(page->numberOfCellsInTableView(page->getTable()), c.ids.size());
        window->removeFromParentAndCleanup(true);
    }
    QD_ShopMain* window = openWindow();
    window->go2Page(kShopPageIngots);
    auto* page = dynamic_cast<JN_ShopIngots*>(window->getPage());
    QD_ShopSubItem* first = cellAt(page, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getGoods()->getGoodsID(), 201);
    EXPECT_TRUE(first->getBuyButton()->isEnabled());
    // Pack 201 has a limit of 1, so one accepted purchase uses it up.
    buyWithReply(first, 1);
    EXPECT_EQ(listed(page), (std::vector<int>{202, 203, 101})) << "the bought-out pack left at once";

    // A refused purchase changes nothing.
    buyWithReply(cellAt(page, 0), 2);
    // Row 0 was 202 by then, also limited to 1. Had result 2 counted as a purchase, it would be
    // gone from the list.
    EXPECT_EQ(listed(page), (std::vector<int>{202, 203, 101}));
}

TEST_F(ShopWindow, ThePointsPageKeepsABoughtOutRowWithItsBuyButtonDisabled)
{
    connect();
    QD_ShopMain* window = openWindow();
    window->go2Page(kShopPagePoints);
    auto* page = dynamic_cast<JN_ShopPoints*>(window->getPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getShopID(), 3);
    ASSERT_EQ(page->numberOfCellsInTableView(page->getTable()), 4u);
    QD_ShopSubItem* second = cellAt(page, 1);  // 102: limit 1
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::string(second->getCanBuyLabel()->getString()), "1");
    EXPECT_TRUE(second->getBuyButton()->isEnabled());
    buyWithReply(second, 1);
    // Unlike the ingots page, this page does not filter its list: four rows before, four after.
    EXPECT_EQ(page->numberOfCellsInTableView(page->getTable()), 4u) << "the row stays";
    QD_ShopSubItem* after = cellAt(page, 1);
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->getBuyButton()->isEnabled());
    EXPECT_EQ(std::string(after->getCanBuyLabel()->getString()), "0");
    ASSERT_EQ(server.received().back().id, 10704);
    // The request holds two 16-bit numbers, high byte first: shop 3, then goods 102. A single byte
    // of 1 follows.
    EXPECT_EQ(server.received().back().body, (std::vector<uint8_t>{0x00, 0x03, 0x00, 102, 0x01}));
}

TEST_F(ShopWindow, ThePointsPageShowsThePointsHeldAndAPurchaseInThemTakesThePrice)
{
    connect();
    QD_RoleData::getInstance()->setGoldUsed(200);
    QD_ShopMain* window = openWindow();
    window->go2Page(kShopPagePoints);
    auto* page = dynamic_cast<JN_ShopPoints*>(window->getPage());
    ASSERT_NE(page, nullptr);
    frame();
    ASSERT_NE(page->getBalanceLabel(), nullptr);
    EXPECT_EQ(std::string(page->getBalanceLabel()->getString()), "我的积分：200");
    // Row 1 is goods 102 (80 points), row 2 goods 103 (10 points, no limit).
    struct Case {
        unsigned int row;
        uint8_t result;
        int pointsAfter;
    } cases[] = {{1, 5, 200}, {1, 1, 120}, {2, 1, 110}, {2, 8, 110}};
    for (const Case& c : cases) {
        // Fetched anew for each case, since the reply before it may have made the table rebuild
        // its cells.
        QD_ShopSubItem* cell = cellAt(page, c.row);
        ASSERT_NE(cell, nullptr) << c.row;
        buyWithReply(cell, c.result);
        EXPECT_EQ(QD_RoleData::getInstance()->getGoldUsed(), c.pointsAfter) << c.row << " " << int(c.result);
        EXPECT_EQ(std::string(page->getBalanceLabel()->getString()), "我的积分：" + std::to_string(c.pointsAfter));
    }
    // A pack paid in diamonds leaves the points as they are.
    window->go2Page(kShopPageIngots);
    auto* packs = dynamic_cast<JN_ShopIngots*>(window->getPage());
    ASSERT_NE(packs, nullptr);
    QD_RoleData::getInstance()->setVipLevel(3);
    // Row 0 is pack 201, which has no VIP demand and is paid in diamonds.
    buyWithReply(cellAt(packs, 0), 1);
    EXPECT_EQ(QD_RoleData::getInstance()->getGoldUsed(), 110);
}

TEST_F(ShopWindow, TheGoodsCellShowsPriceCurrencyAndPurchasesLeft)
{
    table("shop/goods.xml", "Goods",
          goodsRow(101, 3, 4, 50) + goodsRow(102, 3, 1, 80) + goodsRow(103, -1, 4, 10) +
              goodsRow(104, 1, 1, 60, 3) +
              "<GoodsItem GoodsID=\"105\" GoodsName=\"bare\" BuyNum=\"1\" MoneyType=\"1\" Price=\"5\"/>\n");
    table("shop/shop.xml", "Shops", shopRow(3, "s", {101, 102, 103, 104, 105}));
    // The manager may already hold the standard goods. Destroying it makes the next shops() call
    // build one from the tables written above, so it must come before goods are looked up.
    QD_ShopManager::destroyInstance();
    // Three purchases against a limit of 3 leave 0 and turn the button off.
    shops()->getShopGoodsItemByID(102)->setRealBuyNum(3);
    QD_RoleData::getInstance()->setVipLevel(2);
    struct Case {
        int id;
        const char* money;
        const char* left;
        bool canBuy;
    } cases[] = {{101, "积分:50", "3", true},
                 {102, "钻石:80", "0", false},
                 {103, "积分:10", "不限购", true},
                 {104, "钻石:60", "1", false}};
    for (const Case& c : cases) {
        QD_ShopSubItem* cell = QD_ShopSubItem::create(3, shops()->getShopGoodsItemByID(c.id), 0, false);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(std::string(cell->getMoneyLabel()->getString()), c.money) << c.id;
        EXPECT_EQ(std::string(cell->getCanBuyLabel()->getString()), c.left) << c.id;
        EXPECT_EQ(cell->getBuyButton()->isEnabled(), c.canBuy) << c.id;
        EXPECT_EQ(std::string(cell->getNameLabel()->getString()), "g" + std::to_string(c.id));
        EXPECT_EQ(cell->getIconNode()->getChildrenCount(), 1u) << "the reward's icon";
    }
    // Without rewards, and without goods (the measuring cell): the layout as designed.
    for (QD_ShopGoodsItem* goods : {shops()->getShopGoodsItemByID(105), static_cast<QD_ShopGoodsItem*>(nullptr)}) {
        QD_ShopSubItem* cell = QD_ShopSubItem::create(3, goods, 0, false);
        ASSERT_NE(cell, nullptr);
        // Goods 105 is named "bare" in the table, yet the cell keeps its designed name: without a
        // reward nothing is filled in.
        EXPECT_EQ(std::string(cell->getNameLabel()->getString()), "商品");
        EXPECT_EQ(std::string(cell->getMoneyLabel()->getString()), "");
        EXPECT_EQ(cell->getIconNode()->getChildrenCount(), 0u);
        // The table takes its row size from a cell without goods, so the size must be there even
        // when nothing is filled in.
        EXPECT_GT(cell->getSizeNode()->getContentSize().height, 0);
    }
    QD_ShopSubItem* measure = QD_ShopSubItem::create(0, nullptr, 0, false);
    // There are no goods to read an id from, so the click has to end before a request is made.
    measure->onClickBuy(nullptr);
    EXPECT_FALSE(waiting()) << "the measuring cell cannot buy";
}

TEST_F(ShopWindow, TheShopFunctionOpensItsWindowInTheContentSlotAndItsWindowAndEntranceTakeOnlyItsInterface)
{
    EXPECT_EQ(function->getFunctionType(), 109);
    QD_LayerWindow* entrance = function->createEntryDialog();
    EXPECT_NE(dynamic_cast<JN_NodeNormalShopEntry*>(entrance), nullptr);
    // Made with new and never put on the scene, so this object and the window below are released
    // by hand.
    auto* other = new JN_NodeNormalShopEntry();
    auto* window = new QD_ShopMain();
    EXPECT_FALSE(other->setDataSource(window)) << "another data source is refused";
    EXPECT_FALSE(window->setDataSource(other));
    EXPECT_TRUE(window->setDataSource(function));
    other->release();
    window->release();

    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // The step is made current and the tutorial opened before the click, because the click is what
    // must complete it.
    tutorial->addTemplete(QD_TutorialTemplete::create(2, 1200));
    tutorial->setCurTypeID(2);
    tutorial->setIsOpen(true);
    QD_SceneMain* main = QD_SceneMain::create();
    // Nothing hands the main scene to the interface, so it has to be found on the running scene
    // under its own tag.
    scene->addChild(main, 0, QD_SceneMain::kTag);
    // Level 1 is below the shop's opening level of 10, and the window must still open, since the
    // interface itself does not check the level.
    QD_RoleData::getInstance()->setLevel(1);
    function->onEntryClicked(nullptr);
    EXPECT_TRUE(tutorial->isPassed(2)) << "the tutorial step completed";
    auto* shop = dynamic_cast<QD_ShopMain*>(main->getSubLayer());
    ASSERT_NE(shop, nullptr) << "the window took the main scene's content slot; the entrance gates the level";
    EXPECT_EQ(shop->getCurrentPage(), kShopPageMystery);
}

TEST_F(ShopWindow, BelowTheShopsLevelTheTopUpWindowKeepsItsMysteryPageShut)
{
    // The top-up opens this window at any level; the shop opens at level 10.
    auto* charge = new JN_ChargeInterface();
    auto* window = dynamic_cast<QD_ShopMain*>(charge->createFunctionDialog());
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    ASSERT_EQ(window->getCurrentPage(), kShopPagePay);
    // Gives an empty string when no toast is up, so a missing toast fails the comparison instead
    // of crashing.
    auto toastText = [this] {
        auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
        return toast ? std::string(toast->getTextLabel()->getString()) : std::string();
    };
    // 9 is the last level at which the page stays shut; 10 below is the first that opens it.
    QD_RoleData::getInstance()->setLevel(9);
    window->onPageClicked(window->getPageButton(kShopPageMystery));
    EXPECT_EQ(window->getCurrentPage(), kShopPagePay) << "the mystery page stays shut";
    EXPECT_NE(dynamic_cast<JN_ShopPay*>(window->getPage()), nullptr);
    EXPECT_EQ(toastText(), "训练师，此功能10级开放");
    // Still level 9 here, so the level check concerns the mystery page alone.
    window->onPageClicked(window->getPageButton(kShopPagePoints));
    EXPECT_EQ(window->getCurrentPage(), kShopPagePoints) << "the other pages are the window's own";
    QD_RoleData::getInstance()->setLevel(10);
    window->onPageClicked(window->getPageButton(kShopPageMystery));
    EXPECT_EQ(window->getCurrentPage(), kShopPageMystery);
    charge->release();
}

TEST_F(ShopWindow, TheGeneralLevelUpWindowSendsThePlayerToThePointsPage)
{
    QD_SceneMain* main = QD_SceneMain::create();
    scene->addChild(main, 0, QD_SceneMain::kTag);
    QD_LayerGerUpdate* levelUp = QD_LayerGerUpdate::create(7);
    ASSERT_NE(levelUp, nullptr);
    // The sender decides the page: the same call with null opens the window on the mystery page,
    // while the level-up window leads to the points page.
    function->onEntryClicked(levelUp);
    auto* shop = dynamic_cast<QD_ShopMain*>(main->getSubLayer());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCurrentPage(), 1) << "the points page";
    EXPECT_NE(dynamic_cast<JN_ShopPoints*>(shop->getPage()), nullptr);
}

TEST_F(ShopWindow, TheVipPackAndTopUpFunctionsOpenTheShopWindowOnTheirPages)
{
    QD_SceneMain* main = QD_SceneMain::create();
    scene->addChild(main, 0, QD_SceneMain::kTag);
    QD_RoleData::getInstance()->setLevel(40);
    struct Case {
        NSGameFunction::CCFunctionInterface* function;
        int type;
        int page;
    } cases[] = {{new JN_VipPackInterface(), 111, kShopPageIngots}, {new JN_ChargeInterface(), 112, kShopPagePay}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.function->getFunctionType(), c.type);
        auto* built = dynamic_cast<QD_ShopMain*>(c.function->createFunctionDialog());
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->getCurrentPage(), c.page);
        // The window built directly was only inspected and never shown. This call makes another
        // and puts it in the content slot, where the second case takes over from the first.
        c.function->onEntryClicked(nullptr);
        auto* shown = dynamic_cast<QD_ShopMain*>(main->getSubLayer());
        ASSERT_NE(shown, nullptr) << "the window took the main scene's content slot";
        EXPECT_EQ(shown->getCurrentPage(), c.page);
        EXPECT_EQ(c.page == kShopPageIngots, dynamic_cast<JN_ShopIngots*>(shown->getPage()) != nullptr);
        EXPECT_EQ(c.page == kShopPagePay, dynamic_cast<JN_ShopPay*>(shown->getPage()) != nullptr);
    }
    // Each entrance takes only its own interface.
    auto* packs = new JN_VipPackEntry();
    auto* charge = new JN_ChargeEntry();
    EXPECT_FALSE(packs->setDataSource(cases[1].function));
    EXPECT_FALSE(charge->setDataSource(cases[0].function));
    // The ordinary shop interface is refused too, although all three functions open the same
    // window class.
    EXPECT_FALSE(packs->setDataSource(function));
    EXPECT_TRUE(packs->setDataSource(cases[0].function));
    EXPECT_TRUE(charge->setDataSource(cases[1].function));
    packs->release();
    charge->release();
    EXPECT_NE(dynamic_cast<JN_VipPackEntry*>(cases[0].function->createEntryDialog()), nullptr);
    EXPECT_NE(dynamic_cast<JN_ChargeEntry*>(cases[1].function->createEntryDialog()), nullptr);
    // The shown windows still have these interfaces as data source, so they leave the scene and a
    // frame passes before the interfaces are released.
    scene->removeAllChildrenWithCleanup(true);
    frame();
    for (const Case& c : cases) c.function->release();
}

// A fight refused for energy with no refill item owned: the box offers the
// role's energy purchase at its price with today's purchases left, and its
// confirm sends the purchase; once today's purchases are made, its "充值"
// opens the shop on its top-up page in the main scene.
TEST_F(ShopWindow, TheFightsEnergyShortageOffersThePurchaseAndItsTopUpOpensThePayPage)
{
    connect();
    QD_SceneMain* main = QD_SceneMain::create();
    scene->addChild(main, 0, QD_SceneMain::kTag);
    JN_RechargeSystem::destroyInstance();  // no refill item owned
    QD_RoleData* role = QD_RoleData::getInstance();
    role->setLevel(40);
    role->setVipLevel(3);
    role->setGold(1000);
    // One purchase is already made, so the offer must count limit - 1 as left.
    role->setEnergyBuyTimes(1);
    // Limit and price are read from the role after its VIP level and purchase count are set, so
    // the expected text follows the tables instead of fixed numbers.
    const int limit = role->getNowBuyLimit(kBuyTimes_Energy);
    const int price = role->getNeedGold();
    // With a limit of 1 the purchase already made would use up the day, and the first offer would
    // never appear.
    ASSERT_GT(limit, 1) << "the sample VIP table allows more than one energy purchase at VIP 3";
    ASSERT_GT(price, 0);
    // Looks the box up by tag on each call, because each offer puts up a new one; an older pointer
    // must not be used after its box has closed.
    auto openBox = [this] { return dynamic_cast<QD_MessageBox2*>(scene->getChildByTag(popup::kBoxTag)); };

    FightEnergyOffer::show();
    QD_MessageBox2* box = openBox();
    ASSERT_NE(box, nullptr);
    const std::string offer = "训练师，您的体力不足了，您可以消耗" + std::to_string(price) +
                              "钻石，来补充10点体力,您今天还可以购买 " + std::to_string(limit - 1) + "次。";
    EXPECT_EQ(std::string(box->getTextLabel()->getString()), offer);
    box->onConfirmClicked(nullptr, 0);
    frame();  // the box closes, then calls its button's target
    // This request does not pass through buyWithReply, so the counter is raised here.
    ASSERT_TRUE(server.waitForFrames(++sent));
    const testsupport::ReceivedFrame purchase = server.received().back();
    EXPECT_EQ(purchase.id, 10105);
    EXPECT_EQ(purchase.body, (testsupport::ByteVector{kBuyTimes_Energy})) << "an energy purchase";
    // A box may stand under the same tag after the request is sent. It is removed because a lookup
    // by tag returns the first match, which could hide the next offer.
    if (engine::CCNode* waiting = scene->getChildByTag(popup::kBoxTag)) waiting->removeFromParentAndCleanup(true);
    frame();

    // Purchases made now equal the limit, so none are left and the box changes from an offer to
    // the top-up hint.
    role->setEnergyBuyTimes(static_cast<uint16_t>(limit));
    FightEnergyOffer::show();
    box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->getTextLabel()->getString(),
                 "训练师，您的体力不足了，并且今日的体力回复的次数已经使用完毕，充值成为更高级的VIP，可以立马增加回复次数");
    // State 1 is the control's normal state.
    EXPECT_STREQ(box->getOkButton()->getTitleForState(1)->getCString(), "充值");
    // The same confirm handler as before, but the button now leads to the shop instead of sending
    // a purchase.
    box->onConfirmClicked(nullptr, 0);
    frame();
    auto* shop = dynamic_cast<QD_ShopMain*>(main->getSubLayer());
    ASSERT_NE(shop, nullptr) << "the shop took the main scene's content slot";
    EXPECT_EQ(shop->getCurrentPage(), kShopPagePay);
    EXPECT_NE(dynamic_cast<JN_ShopPay*>(shop->getPage()), nullptr);
    JN_RechargeSystem::destroyInstance();
}

TEST_F(ShopWindow, TheVipPackEntranceShowsWhilePacksAreLeftWithTheCountTheRoleCanBuy)
{
    // Shop 4: 201 (VIP 0), 202 (VIP 3), 203 (VIP 5), all limit 1, and 101 (limit 2).
    auto* packs = new JN_VipPackInterface();
    struct Case {
        int vip;
        std::vector<int> boughtOut;
        bool shown;
        const char* count;  // null: no badge
    } cases[] = {{4, {201, 101}, true, "1"},  // one bought out, one above the VIP level, one to buy
                 {5, {101}, true, "3"},
                 {2, {201, 202, 101}, true, nullptr},  // 203 is left but out of reach
                 {5, {201, 202, 203, 101}, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vip);
        QD_RoleData::getInstance()->setVipLevel(c.vip);
        // Clears what the case before left behind, so that each case starts from unbought packs.
        for (int id : {201, 202, 203, 101}) shops()->getShopGoodsItemByID(id)->setRealBuyNum(0);
        // Sets purchases to each pack's own limit, which is 2 for 101 and 1 for the others.
        for (int id : c.boughtOut)
            shops()->getShopGoodsItemByID(id)->setRealBuyNum(shops()->getShopGoodsItemByID(id)->getBuyNum());
        auto* entrance = dynamic_cast<JN_VipPackEntry*>(packs->createEntryDialog());
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(entrance->getType(), 111);
        EXPECT_EQ(entrance->isVisible(), c.shown);
        ASSERT_NE(entrance->getNodeFlag2(), nullptr);
        EXPECT_EQ(entrance->getNodeFlag2()->isVisible(), c.count != nullptr);
        EXPECT_FALSE(entrance->getNodeEvent()->isVisible());
        if (c.count) {
            EXPECT_EQ(std::string(entrance->getTxtFlag2()->getString()), c.count);
        } else {
            EXPECT_FALSE(entrance->getNodeFlag1()->isVisible());
        }
    }
    packs->release();
}

TEST_F(ShopWindow, TheTopUpEntranceMarksAOneTimeExtraStillOnOfferByListIndex)
{
    // The array keeps its own reference to each package, so the one from new is given back at
    // once. The array itself belongs to the autorelease pool, so it must be used before a frame
    // runs.
    auto makeList = [](const std::vector<int>& extras) {
        engine::CCArray* list = engine::CCArray::create();
        for (int extra : extras) {
            auto* package = new QD_PayTemplete();
            package->setExtreward(extra);
            list->addObject(package);
            package->release();
        }
        return list;
    };
    std::vector<int> late(33, 0);
    late[32] = 60;  // index 32: beyond the mask's bits, so never marked bought
    struct Case {
        std::vector<int> extras;
        uint32_t mask;
        bool marked;
    } cases[] = {{{60, 0, 300}, 0, true},     {{60, 0, 300}, 0b101, false}, {{60, 0, 300}, 0b001, true},
                 {{0, 0}, 0, false},          {{}, 0, false},              {late, 0xffffffffu, true}};
    for (const Case& c : cases)
        EXPECT_EQ(JN_ChargeEntry::hasUnclaimedExtra(makeList(c.extras), c.mask), c.marked)
            << c.extras.size() << " packages, mask " << c.mask;

    // The entrance reads the role's packages and mask.
    table("shop/pay.xml", "pays",
          "<pay desc=\"d\"/>\n<pay id=\"1001\" icon=\"p.png\" gold=\"60\" extreward=\"60\" bonus=\"6\" price=\"6\"/>\n"
          "<pay id=\"1002\" icon=\"p.png\" gold=\"300\" extreward=\"0\" bonus=\"30\" price=\"30\"/>\n");
    // The role is destroyed so that the next getInstance builds one that reads the packages just
    // written.
    QD_RoleData::destroyInstance();
    auto* charge = new JN_ChargeInterface();
    // With mask 0 the extra of 1001 at place 0 is open and the mark shows. With mask 1 it is
    // taken, and 1002 has none to offer, so the mark goes.
    for (uint32_t mask : {0u, 1u}) {
        QD_RoleData::getInstance()->setPayInfoId(mask);
        auto* entrance = dynamic_cast<JN_ChargeEntry*>(charge->createEntryDialog());
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(entrance->getType(), 112);
        EXPECT_EQ(entrance->getNodeEvent()->isVisible(), mask == 0) << mask;
    }
    charge->release();
}

}  // namespace
