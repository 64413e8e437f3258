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
#include "main/JN_FunctionConfigure.h"
#include "main/JN_FunctionManager.h"
#include "main/QD_NotificationManager.h"
#include "player/QD_RoleData.h"
#include "shop/JN_NormalShopInterface.h"
#include "shop/QD_ShopMain.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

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

        testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kScene);
        const Box windowBack{320, 470, 640, 740};
        const Box pageBack{320, 435, 600, 650};
        paint(expected, windowBack, 0, kWindowBack);
        paint(expected, pageBack, 0, page.back);
        std::vector<Box> buttons, labels, masks;
        for (int i = 0; i < QD_ShopMain::kPages; ++i) {
            const Box tab{95 + 150 * i, 800, 140, 56};
            paint(expected, tab, 0, i == page.number ? kTabShown : kTab);
            buttons.push_back(tab);
            labels.push_back({tab.cx, tab.cy, 90, 26});
        }
        const Box close{585, 880, 90, 50};
        paint(expected, close, 0, kClose);
        buttons.push_back(close);
        labels.push_back({close.cx, close.cy, 50, 26});
        masks.push_back({458, 826, 40, 40});  // the badge: a disc with its count
        masks.push_back({580, 828, 64, 34});  // the top-up tab's mark: the sample packages give extras
        for (size_t row = 0; row < page.buyable.size(); ++row) {
            const int cy = 685 - 130 * static_cast<int>(row);
            const Box back{320, cy, 570, 120};
            const Box detail{410, cy - 30, 80, 40};
            const Box buy{535, cy - 20, 110, 50};
            paint(expected, back, 0, kCellBack);
            paint(expected, detail, 0, kDetail);
            paint(expected, buy, 0, page.buyable[row] ? kBuy : kBuyOff);
            buttons.insert(buttons.end(), {back, detail, buy});
            labels.push_back({detail.cx, detail.cy, 46, 24});
            labels.push_back({buy.cx, buy.cy, 60, 28});
            labels.push_back({230, cy + 8, 120, 26});   // name
            labels.push_back({230, cy - 32, 120, 26});  // money
            labels.push_back({412, cy + 38, 134, 26});  // purchases left
            masks.push_back({100, cy, 110, 110});       // the goods icon
            masks.push_back({185, cy - 32, 36, 36});    // the currency icon
            masks.push_back({260, cy + 38, 200, 22});   // the description
            masks.push_back({260, cy - 45, 200, 20});   // the count label (a space)
        }
        EXPECT_TRUE(hasInk(actual, labels[page.number], kTabShown)) << "the shown tab's name";
        EXPECT_TRUE(hasInk(actual, {230, 693, 120, 26}, kCellBack)) << "the first goods' name";
        EXPECT_TRUE(hasInk(actual, {535, 665, 60, 28}, page.buyable[0] ? kBuy : kBuyOff)) << "the buy title";
        EXPECT_TRUE(hasInk(actual, masks[0], kWindowBack)) << "the badge";
        for (testsupport::Frame* f : {&actual, &expected}) {
            for (const Box& b : labels) paint(*f, b, 0, kMask);
            for (const Box& b : masks) paint(*f, b, 0, kMask);
            for (const Box& b : buttons) maskEdges(*f, b, 10, kMask);
            maskEdges(*f, windowBack, 2, kMask);
            maskEdges(*f, pageBack, 2, kMask);
        }
        EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
    }
}

}  // namespace
