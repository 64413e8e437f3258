// The shop window on its points and VIP-pack pages over a solid scene,
// compared with a frame painted from the layouts' flat-colour rectangles:
// the window back, the page tabs (the shown one in its highlight colour), the
// close button, the page back and one goods cell per row with its detail and
// buy buttons (disabled for a goods that cannot be bought). Label areas, icons
// and sprite edges are masked in both frames; the labels are checked for ink.

#include <gtest/gtest.h>

#include <vector>

#include "ShopFixture.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/main/QD_NotificationManager.h"
#include "Common/SocketClient.h"
#include "model/player/QD_RoleData.h"
#include "features/shop/JN_CallShop.h"
#include "features/shop/JN_CallShopInterface.h"
#include "features/shop/JN_NormalShopInterface.h"
#include "features/shop/QD_ShopMain.h"
#include "features/shop/QD_ShopMystery.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "support/NodeBoxes.h"

namespace {

using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::maskEdges;
using testsupport::layoutframe::paint;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kScene{10, 10, 10, 255};
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kWindowBack{22, 30, 46, 255};
const Rgba8 kTab{0x35, 0x50, 0x7c, 255};
const Rgba8 kTabShown{0xd9, 0x9a, 0x2b, 255};
const Rgba8 kClose{0x8a, 0x30, 0x30, 255};
const Rgba8 kCellBack{0x26, 0x36, 0x4f, 255};
const Rgba8 kDetail{0x4a, 0x6f, 0xa8, 255};
const Rgba8 kBuy{0x2f, 0x8a, 0x4a, 255};
const Rgba8 kBuyOff{0x55, 0x55, 0x55, 255};

/// The expected frame of one page, painted from the layouts' rectangles: the
/// window and page backs, then buttons (each edge masked later, its title
/// area a label), label areas checked apart and masked areas (icons, art
/// with edges of its own).
struct ExpectedPage {
    ExpectedPage(Rgba8 windowColour, Rgba8 pageColour) : frame(testsupport::solidFrame(640, kHeight, kScene))
    {
        paint(frame, windowBack, 0, windowColour);
        paint(frame, pageBack, 0, pageColour);
    }
    /// A flat-colour button or panel; `labelWidth` 0 for one without a title.
    void button(const Box& box, Rgba8 colour, int labelWidth = 0, int labelHeight = 26)
    {
        paint(frame, box, 0, colour);
        buttons.push_back(box);
        if (labelWidth > 0) labels.push_back({box.cx, box.cy, labelWidth, labelHeight});
    }
    /// The window's tabs (the shown one highlighted) and its close button.
    void tabs(int count, int firstX, int step, int width, int shown, const Box& close)
    {
        for (int i = 0; i < count; ++i) button({firstX + step * i, 800, width, 56}, i == shown ? kTabShown : kTab, 90);
        button(close, kClose, 50);
    }
    /// Both frames with the labels, the masked areas and the edges painted
    /// over, then compared.
    ::testing::AssertionResult matches(testsupport::Frame& actual)
    {
        for (testsupport::Frame* f : {&actual, &frame}) {
            for (const Box& b : labels) paint(*f, b, 0, kMask);
            for (const Box& b : masks) paint(*f, b, 0, kMask);
            for (const Box& b : buttons) maskEdges(*f, b, 10, kMask);
            maskEdges(*f, windowBack, 2, kMask);
            maskEdges(*f, pageBack, 2, kMask);
        }
        return testsupport::framesMatch(actual, frame, 4);
    }

    const Box windowBack{320, 470, 640, 740};
    const Box pageBack{320, 435, 600, 650};
    testsupport::Frame frame;
    std::vector<Box> buttons, labels, masks;
};

using shoptest::Bytes;

class ShopScreenshot : public shoptest::ShopTest {
protected:
    void TearDown() override
    {
        if (scene) scene->removeAllChildrenWithCleanup(true);
        frame();
        if (function) function->release();
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        QD_NotificationManager::purgeData();
        ShopTest::TearDown();
    }
    JN_NormalShopInterface* function = nullptr;
};

TEST_F(ShopScreenshot, ThePointsAndPackPagesWithTheirGoodsCells)
{
    struct Page {
        int number;
        Rgba8 back;
        std::vector<bool> buyable;  // one cell per row; the VIP-5 pack is shown at VIP 3 but not buyable
    } pages[] = {{kShopPagePoints, {30, 44, 64, 255}, {false, true, true, false}},
                 {kShopPageIngots, {40, 36, 60, 255}, {true, true, false}}};
    scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
    standardTables();
    QD_RoleData::getInstance()->setVipLevel(3);
    shops()->getShopGoodsItemByID(101)->setRealBuyNum(2);  // 101 bought out: no longer a pack row
    function = new JN_NormalShopInterface();
    auto* window = dynamic_cast<QD_ShopMain*>(function->createFunctionDialog());
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    for (const Page& page : pages) {
        SCOPED_TRACE(page.number);
        window->go2Page(page.number);
        frames(0.1);
        testsupport::Frame actual;
        ASSERT_TRUE(testsupport::readFrame(surface(), actual));

        ExpectedPage expected(kWindowBack, page.back);
        expected.tabs(QD_ShopMain::kPages, 75, 125, 120, page.number, {585, 800, 90, 50});
        expected.masks.push_back({380, 812, 40, 40});  // the badge: a disc with its count
        expected.masks.push_back({508, 814, 64, 34});  // the top-up tab's mark: the sample packages give extras
        // The points page holds the points held above its goods, which start 40 lower.
        const int top = page.number == kShopPagePoints ? 645 : 685;
        if (page.number == kShopPagePoints) {
            const Box balance{320, 732, 220, 30};
            EXPECT_TRUE(hasInk(actual, balance, page.back)) << "the points held";
            expected.labels.push_back(balance);
        }
        for (size_t row = 0; row < page.buyable.size(); ++row) {
            const int cy = top - 130 * static_cast<int>(row);
            expected.button({320, cy, 570, 120}, kCellBack);
            expected.button({410, cy - 30, 80, 40}, kDetail, 46, 24);
            expected.button({535, cy - 20, 110, 50}, page.buyable[row] ? kBuy : kBuyOff, 60, 28);
            expected.labels.push_back({230, cy + 8, 120, 26});   // name
            expected.labels.push_back({230, cy - 32, 120, 26});  // money
            expected.labels.push_back({412, cy + 38, 134, 26});  // purchases left
            expected.masks.push_back({100, cy, 110, 110});       // the goods icon
            expected.masks.push_back({185, cy - 32, 36, 36});    // the currency icon
            expected.masks.push_back({260, cy + 38, 200, 22});   // the description
            expected.masks.push_back({260, cy - 45, 200, 20});   // the count label (a space)
        }
        EXPECT_TRUE(hasInk(actual, expected.labels[page.number], kTabShown)) << "the shown tab's name";
        EXPECT_TRUE(hasInk(actual, {230, top + 8, 120, 26}, kCellBack)) << "the first goods' name";
        EXPECT_TRUE(hasInk(actual, {535, top - 20, 60, 28}, page.buyable[0] ? kBuy : kBuyOff)) << "the buy title";
        EXPECT_TRUE(hasInk(actual, expected.masks[0], kWindowBack)) << "the badge";
        EXPECT_TRUE(expected.matches(actual));
    }
}

// The summon shop on its general and equipment pages: the window back, the
// three tabs (the shown one highlighted), the close button, the page back,
// the box picture and the three draw buttons; the general box's discount
// badge while its activity runs. Labels, icons and the hint marks are masked.
TEST_F(ShopScreenshot, TheSummonShopOnItsGeneralAndEquipmentPages)
{
    struct Page {
        int number;
        Rgba8 back, picture, button;
        bool discount;
    } pages[] = {{JN_CallShop::kPageGeneral, {44, 30, 66, 255}, {0x6a, 0x3c, 0x8c, 255}, {0x8a, 0x4a, 0xb0, 255}, true},
                 {JN_CallShop::kPageEquipment, {30, 46, 58, 255}, {0x3c, 0x6a, 0x8c, 255}, {0x3a, 0x7a, 0xb0, 255}, false}};
    const Rgba8 summonBack{30, 22, 46, 255};
    const Rgba8 discountBack{0xc0, 0x30, 0x30, 255};
    scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
    Bytes list;
    list.u16(2).u16(1).u32(280).u32(2520).u8(1).u32(85).u32(SocketClient::getInstance()->getServerTime() + 3725);
    list.u16(2).u32(200).u32(1800).u8(0).u32(0).u32(0);
    playertest::deliver(shops(), 12008, list);
    auto* summon = new JN_CallShopInterface();
    auto* window = dynamic_cast<JN_CallShop*>(summon->createFunctionDialog());
    summon->release();
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    for (const Page& page : pages) {
        SCOPED_TRACE(page.number);
        window->go2Page(page.number);
        frames(0.1);
        testsupport::Frame actual;
        ASSERT_TRUE(testsupport::readFrame(surface(), actual));

        ExpectedPage expected(summonBack, page.back);
        expected.tabs(JN_CallShop::kPages, 95, 175, 170, page.number, {585, 800, 90, 50});
        expected.masks.push_back({173, 816, 40, 40});  // the hint marks
        expected.masks.push_back({348, 816, 40, 40});
        expected.masks.push_back({508, 812, 64, 34});  // the top-up tab's mark
        expected.button({320, 540, 260, 200}, page.picture, 150, 40);
        for (int i = 0; i < 3; ++i) expected.button({125 + 195 * i, 290, 170, 60}, page.button, 110, 30);
        expected.labels.push_back({320, 725, 120, 34});  // the page title
        expected.masks.push_back({320, 400, 600, 30});   // summon items held, draws needed
        expected.masks.push_back({320, 230, 600, 44});   // the costs with their icons
        if (page.discount) {
            expected.button({520, 670, 150, 80}, discountBack);
            expected.masks.push_back({520, 670, 130, 64});
            EXPECT_TRUE(hasInk(actual, {500, 685, 40, 26}, discountBack)) << "the discount";
        }
        EXPECT_TRUE(hasInk(actual, expected.labels[page.number], kTabShown)) << "the shown tab's name";
        EXPECT_TRUE(hasInk(actual, {125, 290, 110, 30}, page.button)) << "the first draw button's title";
        EXPECT_TRUE(hasInk(actual, {320, 725, 120, 34}, page.back)) << "the page title";
        EXPECT_TRUE(expected.matches(actual));
    }
}

// The shop window on its mystery page (eight goods, the countdown running)
// and its top-up page (the first-top-up panel and three packages).
TEST_F(ShopScreenshot, TheMysteryAndTopUpPages)
{
    scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
    const int generals[] = {3, 10, 11, 12};
    const int items[] = {1001, 1002, 20001, 20003};
    std::string rows;
    for (int i = 0; i < 4; ++i) rows += goodsRow(401 + i, 1, 1, 100 + i, 0, 3, 0, generals[i]);
    for (int i = 0; i < 4; ++i) rows += goodsRow(405 + i, 1, 1, 200 + i, 0, 2, 1, items[i]);
    table("shop/goods.xml", "Goods", rows);
    table("shop/shop.xml", "Shops", shopRow(3, "积分商店", {401}));
    table("shop/pay.xml", "pays",
          "<pay desc=\"d\"/>\n<pay id=\"1001\" icon=\"p.png\" gold=\"60\" extreward=\"60\" bonus=\"6\" price=\"6\"/>\n"
          "<pay id=\"1002\" icon=\"p.png\" gold=\"300\" extreward=\"300\" bonus=\"30\" price=\"30\"/>\n"
          "<pay id=\"1003\" icon=\"p.png\" gold=\"680\" extreward=\"0\" bonus=\"68\" price=\"68\"/>\n");
    table("shop/firstpay.xml", "firstpays",
          "<firstpay id=\"1001\" num=\"2\" rewardtype=\"1\"/>\n<firstpay id=\"20001\" num=\"3\" rewardtype=\"1\"/>\n"
          "<firstpay id=\"10\" num=\"1\" rewardtype=\"0\"/>\n");
    QD_RoleData::getInstance()->setGoldPay(0);
    QD_RoleData::getInstance()->setPayInfoId(2);
    Bytes stock;
    stock.u16(1).u16(6666).u32(SocketClient::getInstance()->getServerTime() + 3725).u16(8);
    for (int g = 401; g <= 408; ++g) stock.u16(g);
    playertest::deliver(shops(), 10711, stock);
    function = new JN_NormalShopInterface();
    auto* window = dynamic_cast<QD_ShopMain*>(function->createFunctionDialog());
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    for (int number : {kShopPageMystery, kShopPagePay}) {
        SCOPED_TRACE(number);
        window->go2Page(number);
        frames(0.1);
        testsupport::Frame actual;
        ASSERT_TRUE(testsupport::readFrame(surface(), actual));

        const Rgba8 back = number == kShopPageMystery ? Rgba8{34, 40, 62, 255} : Rgba8{44, 34, 50, 255};
        ExpectedPage expected(kWindowBack, back);
        expected.tabs(QD_ShopMain::kPages, 75, 125, 120, number, {585, 800, 90, 50});
        expected.masks.push_back({380, 812, 40, 40});  // the badge
        expected.masks.push_back({508, 814, 64, 34});  // the top-up tab's mark
        if (number == kShopPageMystery) {
            for (int slot = 0; slot < QD_ShopMystery::kSlots; ++slot)
                expected.button({90 + 146 * (slot % 4), slot < 4 ? 570 : 300, 136, 250},
                                slot < 4 ? Rgba8{0x3a, 0x30, 0x50, 255} : Rgba8{0x30, 0x46, 0x3c, 255});
            for (int slot = 0; slot < QD_ShopMystery::kSlots; ++slot) {
                const int x = 90 + 146 * (slot % 4);
                const int y = slot < 4 ? 570 : 300;
                expected.button({x, y - 95, 110, 44}, kBuy, 50);
                // The detail button stands in the card's top-right corner,
                // clear above the picture and its corner tag.
                expected.button({x + 22, y + 101, 80, 40}, kDetail, 46);
                expected.masks.push_back({x, y + 34, 110, 100});  // the goods picture
                expected.labels.push_back({x, y - 22, 130, 26});  // name
                expected.masks.push_back({x, y - 56, 130, 30});   // currency icon and price
            }
            // Each detail button lies inside its card with a margin.
            auto* mystery = dynamic_cast<QD_ShopMystery*>(window->getPage());
            ASSERT_NE(mystery, nullptr);
            for (int slot = 0; slot < QD_ShopMystery::kSlots; ++slot) {
                const engine::CCRect card(22 + 146 * (slot % 4), slot < 4 ? 445 : 175, 136, 250);
                EXPECT_GE(testsupport::marginInside(testsupport::worldBox(mystery->getDetailItem(slot)), card), 3.f)
                    << "the detail button of card " << slot;
            }
            expected.button({550, 720, 110, 44}, kBuy, 50);
            expected.labels.push_back({220, 720, 400, 30});  // countdown and the refresh currency
            EXPECT_TRUE(hasInk(actual, {90, 548, 130, 26}, {0x3a, 0x30, 0x50, 255})) << "the first goods' name";
            EXPECT_TRUE(hasInk(actual, {200, 720, 360, 30}, back)) << "the countdown";
        } else {
            expected.button({550, 725, 100, 44}, {0xb0, 0x7a, 0x20, 255}, 50);
            expected.labels.push_back({200, 725, 360, 30});  // the VIP line
            expected.button({320, 635, 570, 108}, {0x4a, 0x2c, 0x2c, 255});
            expected.masks.push_back({331, 635, 530, 108});  // the first top-up rewards and their buttons
            expected.labels.push_back({54, 635, 26, 96});    // its caption, a column of characters
            for (int row = 0; row < 3; ++row) {
                const int y = 525 - 110 * row;
                expected.button({320, y, 570, 100}, {0x3a, 0x2c, 0x44, 255});
                expected.button({550, y, 100, 50}, {0xc0, 0x4a, 0x30, 255}, 50);
                expected.masks.push_back({100, y - 8, 64, 64});  // the gem
                expected.masks.push_back({80, y + 35, 64, 32});  // the one-time extra's mark
                expected.labels.push_back({270, y, 220, 80});    // diamonds and bonus
                expected.labels.push_back({445, y, 110, 30});    // currency and price
            }
            EXPECT_TRUE(hasInk(actual, {270, 525, 220, 80}, {0x3a, 0x2c, 0x44, 255})) << "the first package";
            EXPECT_TRUE(hasInk(actual, {200, 725, 360, 30}, back)) << "the VIP line";
        }
        EXPECT_TRUE(hasInk(actual, expected.labels[number], kTabShown)) << "the shown tab's name";
        EXPECT_TRUE(expected.matches(actual));
    }
}

}  // namespace
