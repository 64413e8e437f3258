// The bag's screens from the sample layouts: the bag window and the
// equipment, piece, item and formula pages compared with frames painted from
// their layouts' rectangles (entrances, rows' contents and texts masked and
// checked for ink), and the union window, the sale windows, the refill list
// and the suit block checked for the ink of what they show; the item detail
// of a five-part suit stands clear of the command bar and the bag's close.

#include <gtest/gtest.h>
#include <cstdlib>

#include <string>
#include <utility>
#include <vector>

#include "Classes/Game/features/player/BagFixture.h"
#include "features/growth/QD_LayerGerUnion.h"
#include "ui/nav/JN_FunctionManager.h"
#include "features/player/JN_LayerItemDetail.h"
#include "features/bag/JN_LayerPackage.h"
#include "features/shop/JN_LayerRechargeItemList.h"
#include "features/bag/JN_LayerSale.h"
#include "features/bag/JN_LayerSaleList.h"
#include "features/player/JN_LayerSuitDetail.h"
#include "features/shop/JN_RechargeSystem.h"
#include "features/bag/QD_LayerListEquip.h"
#include "features/bag/QD_LayerListItemSale.h"
#include "features/bag/QD_LayerListOther.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace bagscreenshottest {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

const Rgba8 kBlack{0, 0, 0, 0xff};
const Rgba8 kPanel{0x18, 0x22, 0x3a, 0xff};
const Rgba8 kMask{255, 0, 255, 255};

class BagScreenshot : public bagtest::BagTest {
protected:
    void SetUp() override
    {
        BagTest::SetUp();
        // The sword and the helm belong to a three-part suit with two steps.
        std::string items = bagtest::bagItems();
        for (const char* part : {"<Attribute Type=\"1\" Value=\"50\"/></Item>", "<Attribute Type=\"2\" Value=\"300\"/></Item>"}) {
            const std::string tail = part;
            items.replace(items.find(tail), tail.size(), tail.substr(0, tail.size() - 7) + "<Suit id=\"1\"/></Item>");
        }
        table("item/item.xml", "Items", items);
        table("item/suit.xml", "suits",
              "<set id=\"1\" name=\"Tide\" group=\"1001,1002,1005\">"
              "<activate needAmount=\"2\"><attr type=\"1\" value=\"30\"/><attr type=\"13\" value=\"5\"/></activate>"
              "<activate needAmount=\"3\"><attr type=\"22\" value=\"8\"/></activate></set>\n");
        ItemManager::destroyInstance();
        own({{1, 10, 0, 7}, {2, 11, 0, 3}});
        bag({{21, 2400, 0, 0, 0, 2}, {31, 3801, 0, 0, 0, 4}, {32, 3801}, {41, 1900, 0, 0, 0, 9}, {51, 1002, 3, 1},
             {52, 1005}, {71, 2001, 0, 0, 0, 25}, {72, 2002, 0, 0, 0, 8}, {73, 21142, 0, 0, 0, 2},
             {81, 2101, 0, 0, 0, 12}, {82, 2102, 0, 0, 0, 3}, {83, 2103, 0, 0, 0, 4}, {91, 3701}, {92, 3702},
             {93, 3703}});
        worn({{11, 1001, 1, 1, 12, 3}, {12, 1002, 1, 2}});
        lineUp({{1, 1, {11, 12}}});
    }
    void TearDown() override
    {
        JN_RechargeSystem::destroyInstance();
        BagTest::TearDown();
    }
    /// The middle of the list pages' bottom bar.
    static constexpr int kBarY = 148;
    /// A list page (gui_main_itemlist1 and 3): `rows` rows of `rowHeight`
    /// from the top of "scrollsize" (from y 180 up to `top`: 760 on the items
    /// page under the role header, 740 on the equipment page under its title
    /// band and tabs), and the bottom bar's buttons (110 x 48) at (x, kBarY),
    /// above the command bar (120 high).
    struct ListPage {
        int rows;
        int rowHeight;
        std::vector<int> buttons;
        int top = 760;
        int rowY(int i) const { return top - rowHeight / 2 - rowHeight * i; }
    };
    /// Compares `actual` with the page painted from the layout's flat art:
    /// the ground (list_bg), the rows' grounds (unit_bg over it) and the
    /// buttons (lu_btn_normal). The header strip (tabs, sale, badge, close),
    /// the rows' contents and the bottom texts are masked; the rows' names,
    /// the count and the buttons' titles are checked for ink first.
    void expectListPage(testsupport::Frame actual, const ListPage& page)
    {
        const Rgba8 ground{0x10, 0x18, 0x28, 0xff};
        const Rgba8 row = overTexture(ground, Rgba8{0x1c, 0x28, 0x40, 0xf0});
        const Rgba8 button{0x30, 0x70, 0xc0, 0xff};
        const int nameY = page.rowHeight == 150 ? 54 : 36;
        testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, ground);
        for (int i = 0; i < page.rows; ++i) paint(expected, Box{320, page.rowY(i), 600, page.rowHeight}, 0, row);
        for (int x : page.buttons) paint(expected, Box{x, kBarY, 110, 48}, 0, button);
        for (int i = 0; i < page.rows; ++i)
            EXPECT_TRUE(hasInk(actual, Box{190, page.rowY(i) + nameY, 100, 24}, row)) << "the name of row " << i;
        EXPECT_TRUE(hasInk(actual, Box{60, kBarY, 60, 30}, ground)) << "the count";
        for (int x : page.buttons) EXPECT_TRUE(hasInk(actual, Box{x, kBarY, 60, 28}, button)) << "the title at " << x;
        for (testsupport::Frame* f : {&actual, &expected}) {
            paint(*f, Box{320, 860, 640, 200}, 0, kMask);  // tabs, sale, badge, close
            for (int i = 0; i < page.rows; ++i) {
                const Box ground{320, page.rowY(i), 600, page.rowHeight};
                maskEdges(*f, ground, 11, kMask);
                paint(*f, Box{325, ground.cy, 580, ground.h - 22}, 0, kMask);  // icon, texts, buttons
            }
            paint(*f, Box{210, kBarY, 400, 40}, 0, kMask);  // the count and the captioned piece counts
            for (int x : page.buttons) {
                maskEdges(*f, Box{x, kBarY, 110, 48}, 11, kMask);
                paint(*f, Box{x, kBarY, 90, 34}, 0, kMask);
            }
        }
        EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
    }
    testsupport::Frame shoot(engine::CCNode* node, const char* name)
    {
        if (node) scene->addChild(node);
        frames(0.3);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, std::string(".") + name + ".png");
        return actual;
    }
};

TEST_F(BagScreenshot, TheBagWindowWithItsThreeEntrances)
{
    role()->setLevel(20);
    JN_LayerPackage* package = JN_LayerPackage::create();
    testsupport::Frame actual = shoot(package, "package");
    // The panel stays right of the home's first column (up to x 136).
    const Box panel{390, 380, 440, 200};
    const std::vector<Box> entrances{{243, 362, 96, 124}, {390, 362, 96, 124}, {537, 362, 96, 124}};
    for (const Box& e : entrances) EXPECT_TRUE(hasInk(actual, Box{e.cx, e.cy + 10, 60, 60}, kPanel)) << e.cx;
    EXPECT_TRUE(hasInk(actual, Box{390, 452, 60, 30}, kPanel)) << "the title";
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBlack);
    paint(expected, panel, 0, kPanel);
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskEdges(*f, panel, 16, kMask);
        paint(*f, Box{390, 452, 80, 34}, 0, kMask);
        for (const Box& e : entrances) paint(*f, Box{e.cx, e.cy, e.w + 30, e.h + 30}, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(BagScreenshot, TheEquipmentPageOnBothTabs)
{
    QD_LayerListEquip* page = QD_LayerListEquip::create(0);
    testsupport::Frame equipment = shoot(page, "equipment");
    ASSERT_EQ(4u, page->numberOfCellsInTableView(page->getTable())) << "worn and unworn";
    page->onPieceClicked(nullptr);
    testsupport::Frame pieces = shoot(nullptr, "pieces");
    ASSERT_EQ(3u, page->numberOfCellsInTableView(page->getTable()));
    // The page hides the role header: a title band (#22345a) holds its
    // place with the title, and the tabs stand under the broadcast strip's
    // lane. The chosen tab (lu_tab_select, 140 x 56 at x 100 or 240, y 790)
    // shows at its full size: 6 px inside its left and right edges it still
    // wears its colour, where the pressed zoom (0.8) would leave the ground.
    const Rgba8 band{0x22, 0x34, 0x5a, 0xff};
    EXPECT_TRUE(equipment.at(200, kFrameHeight - 940) == band) << "the title band";
    EXPECT_TRUE(hasInk(equipment, Box{320, 909, 80, 34}, band)) << "the title in the band";
    const Rgba8 chosen{0xe0, 0x80, 0x30, 0xff};
    for (int dx : {-64, 64}) {
        EXPECT_TRUE(equipment.at(100 + dx, kFrameHeight - 780) == chosen) << "the equipment tab at " << dx;
        EXPECT_TRUE(pieces.at(240 + dx, kFrameHeight - 780) == chosen) << "the piece tab at " << dx;
    }
    // Each stat shows the icon of its kind: the worn sword's attack (red)
    // and the worn helm's life (green), first slot of rows 0 and 1 (30 x 18
    // at 148 of a row, 15 under its middle), a name written on each.
    const ListPage list{4, 120, {490}, 740};
    const Rgba8 attack{0xc8, 0x4a, 0x3a, 0xff};
    const Rgba8 life{0x3a, 0x9a, 0x50, 0xff};
    auto iconOf = [&](int row) { return equipment.at(135, kFrameHeight - (list.rowY(row) - 15)); };
    auto near = [](Rgba8 a, Rgba8 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12; };
    EXPECT_TRUE((near(iconOf(0), attack) && near(iconOf(1), life)) || (near(iconOf(0), life) && near(iconOf(1), attack)))
        << "one icon per kind, not one dot for both";
    for (int row : {0, 1}) EXPECT_TRUE(hasInk(equipment, Box{148, list.rowY(row) - 15, 24, 14}, iconOf(row))) << row;
    // Four equipment rows, worn first; three piece stacks with the piece
    // counts beside the count.
    expectListPage(equipment, list);
    expectListPage(pieces, ListPage{3, 120, {490}, 740});
}

TEST_F(BagScreenshot, TheItemsPageOnBothPages)
{
    QD_LayerListOther* page = QD_LayerListOther::create();
    testsupport::Frame items = shoot(page, "items");
    page->onFormulaPageClicked(nullptr);
    testsupport::Frame formulas = shoot(nullptr, "formulas");
    EXPECT_EQ(3u, page->numberOfCellsInTableView(page->getTable()));
    // Four other items (rows of 120) and three formulas (rows of 150), with
    // the handbook and sale buttons.
    expectListPage(items, ListPage{4, 120, {370, 490}});
    expectListPage(formulas, ListPage{3, 150, {370, 490}});
}

TEST_F(BagScreenshot, TheUnionWindow)
{
    QD_LayerGerUnion* window = QD_LayerGerUnion::create();
    testsupport::Frame actual = shoot(window, "union");
    ASSERT_EQ(2u, window->getList().size());
    const Rgba8 row{0x30, 0x3c, 0x5c, 0xff};
    EXPECT_TRUE(hasInk(actual, Box{180, 796, 100, 24}, row)) << "the first stack's name";
    // The union tab (110 x 48 at 400, 800) is the page shown: it wears the
    // chosen look (lu_btn_change), not the list's blue button.
    const Rgba8 chosen{0xd0, 0x80, 0x20, 0xff};
    EXPECT_TRUE(actual.at(400 - 48, kFrameHeight - 800) == chosen) << "the union tab reads as chosen";
}

TEST_F(BagScreenshot, TheSaleWindows)
{
    // Both windows share one layout, titled between the automatic choice
    // (to x 185) and the sale button (from x 442) on the ground (list_bg).
    const Box title{320, 795, 200, 36};
    const Rgba8 ground{0x10, 0x18, 0x28, 0xff};
    QD_LayerListItemSale* equipment = QD_LayerListItemSale::create(8);
    EXPECT_TRUE(hasInk(shoot(equipment, "equipment_sale"), title, ground)) << "the equipment sale's title";
    EXPECT_EQ(2u, equipment->getListed().size()) << "the worn sword and helm are not for sale";
    equipment->removeFromParentAndCleanup(true);
    JN_LayerSale* formulas = JN_LayerSale::create(JN_LayerSale::kShowFormulas);
    EXPECT_TRUE(hasInk(shoot(formulas, "formula_sale"), title, ground)) << "the formula sale's title";
    EXPECT_EQ(3u, formulas->getSaleList()->getUnits().size());
}

TEST_F(BagScreenshot, TheRefillListAndTheSuitBlock)
{
    role()->setEnergy(0);
    QD_LayerWindow* host = QD_LayerWindow::create();
    ASSERT_TRUE(JN_RechargeSystem::getInstance()->showRechargeWndByType(1, host));
    {
        // The list stands on the windows' common panel: a gold frame
        // (620 x 460 at 320, 480) round a navy ground.
        const testsupport::Frame refill = shoot(host, "refill");
        const auto near = [&](int x, int y, Rgba8 want) {
            const Rgba8 p = refill.at(x, kFrameHeight - y);
            return std::abs(p.r - want.r) <= 12 && std::abs(p.g - want.g) <= 12 && std::abs(p.b - want.b) <= 12;
        };
        const Rgba8 gold{0xd9, 0xb2, 0x5c, 0xff};
        const Rgba8 navy{0x1e, 0x2a, 0x44, 0xff};
        for (const auto& edge : {std::pair{11, 480}, std::pair{628, 480}, std::pair{320, 251}, std::pair{320, 708}})
            EXPECT_TRUE(near(edge.first, edge.second, gold)) << "the frame at " << edge.first << ", " << edge.second;
        for (const auto& inside : {std::pair{30, 300}, std::pair{610, 300}, std::pair{30, 660}})
            EXPECT_TRUE(near(inside.first, inside.second, navy)) << "the ground at " << inside.first << ", " << inside.second;
    }
    host->removeFromParentAndCleanup(true);
    JN_LayerItemDetail* detail = JN_LayerItemDetail::create(11);
    ASSERT_NE(nullptr, detail);
    testsupport::Frame actual = shoot(detail, "suit");
    JN_LayerSuitDetail* block = find<JN_LayerSuitDetail>(detail);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0.f, block->getContentSize().width) << "its rows sit at x 0";
    EXPECT_TRUE(hasInk(actual, Box{320, 480, 300, 300}, Rgba8{0x3a, 0x4a, 0x6a, 0xff}));
}

// The detail of an item of a five-part suit with three steps (two rows of
// parts, three step rows) over the bag: its panel lies above the command bar
// (the bottom 120 points) and below the bag's own close button (its top row,
// from 878 up), and its close button stands in the panel's top-right corner,
// away from the bag's.
TEST_F(BagScreenshot, AFivePartSuitsDetailStandsClearOfTheCommandBarAndTheBagsClose)
{
    table("item/suit.xml", "suits",
          "<set id=\"1\" name=\"Tide\" group=\"1001,1002,1005,1003,4001\">"
          "<activate needAmount=\"2\"><attr type=\"1\" value=\"30\"/><attr type=\"2\" value=\"200\"/></activate>"
          "<activate needAmount=\"3\"><attr type=\"22\" value=\"8\"/></activate>"
          "<activate needAmount=\"4\"><attr type=\"1\" value=\"10\"/><attr type=\"2\" value=\"10\"/>"
          "<attr type=\"22\" value=\"15\"/></activate></set>\n");
    JN_SuitEquipmentMgr::destroyInstance();
    JN_LayerItemDetail* detail = JN_LayerItemDetail::create(11);
    ASSERT_NE(nullptr, detail);
    testsupport::Frame actual = shoot(detail, "suit_five");
    JN_LayerSuitDetail* block = find<JN_LayerSuitDetail>(detail);
    ASSERT_NE(nullptr, block);
    ASSERT_EQ(6u, block->getChildrenCount()) << "the name, two rows of parts and three steps";

    engine::extension::CCScale9Sprite* back = detail->getBackSprite();
    const engine::CCRect box = back->boundingBox();
    const engine::CCPoint low = back->getParent()->convertToWorldSpace(box.origin);
    const engine::CCPoint high =
        back->getParent()->convertToWorldSpace(engine::CCPoint(box.getMaxX(), box.getMaxY()));
    EXPECT_GE(low.y, 124.f) << "above the command bar";
    EXPECT_LE(high.y, 870.f) << "below the bag's close button";
    engine::CCMenuItemImage* close = find<engine::CCMenuItemImage>(detail->getNodeBaseProperty());
    ASSERT_NE(nullptr, close);
    const engine::CCPoint corner = close->getParent()->convertToWorldSpace(close->getPosition());
    EXPECT_GT(corner.x, high.x - 60.f);
    EXPECT_GT(corner.y, high.y - 60.f) << "in the panel's top-right corner";
    EXPECT_LT(corner.y, high.y);
    // On screen: the panel's colour down to its foot, the dimmed scene below it.
    const Rgba8 panel{0x3a, 0x4a, 0x68, 0xff};
    const int foot = kFrameHeight - static_cast<int>(low.y);
    EXPECT_TRUE(testsupport::pixelIs(actual, 320, foot - 8, panel, 4)) << "the panel above its foot";
    for (int y = kFrameHeight - 120; y < kFrameHeight; y += 10)
        EXPECT_FALSE(testsupport::pixelIs(actual, 150, y, panel, 4)) << "no panel over the command bar at row " << y;
}

}  // namespace bagscreenshottest
