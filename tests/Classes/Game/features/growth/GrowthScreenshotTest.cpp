// The growth windows drawn from the sample layouts and art, compared with
// frames painted from the layouts: the level-up window with three foods and
// its preview, the food list, the rank-up window, the god step of a rank-9
// general with one cost slot short, the restore window and the sale window.
// Cards, icons, rows of other layouts and the role header are masked; the
// art's labels are checked for ink.

#include <gtest/gtest.h>

#include "GrowthFixture.h"
#include "GrowthLayoutPainter.h"
#include "features/growth/JN_LayerGerRestore.h"
#include "features/growth/QD_LayerGerEnhance.h"
#include "features/growth/QD_LayerGerEnhanceSpecial.h"
#include "features/growth/QD_LayerGerSell.h"
#include "features/growth/QD_LayerGerUpdate.h"
#include "features/growth/QD_NodeUpdateGerList.h"
#include "model/player/ItemManager.h"
#include "support/FramePixels.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "cocoa/CCArray.h"

namespace {

using growthtest::Bytes;
using growthtest::GrowthTest;
using growthtest::LayoutPainter;
using testsupport::layoutframe::Box;

class GrowthScreenshot : public GrowthTest {
protected:
    void SetUp() override
    {
        GrowthTest::SetUp();
        role()->setLevel(30);
        role()->setCoin(3000);
    }
    /// Compares the running frame with the painted layout; `masks` cover
    /// what other layouts and art draw.
    void expectLayout(LayoutPainter& painter, const std::vector<Box>& masks)
    {
        frames(0.5);
        testsupport::Frame shot;
        ASSERT_TRUE(testsupport::readFrame(surface(), shot));
        testsupport::Frame expected =
            testsupport::solidFrame(640, testsupport::layoutframe::kFrameHeight, growthtest::kBlack);
        painter.paint(expected);
        for (const auto& label : painter.labels())
            EXPECT_TRUE(testsupport::layoutframe::hasInk(shot, label.first, label.second))
                << "a label at (" << label.first.cx << ", " << label.first.cy << ")";
        for (testsupport::Frame* frame : {&shot, &expected}) {
            painter.applyMasks(*frame);
            for (const Box& box : masks) testsupport::layoutframe::paint(*frame, box, 0, growthtest::kMask);
        }
        EXPECT_TRUE(testsupport::framesMatch(shot, expected, 4));
    }
    static const Box kHeader;
    /// The general's card over its frame, and the row of centred stars.
    static constexpr Box kCard{130, 690, 190, 250};
    static constexpr Box kStars{140, 547, 240, 32};
};

/// The role header the level-up window and the lists add on top.
const Box GrowthScreenshot::kHeader{320, 880, 640, 160};

/// Whether `window` holds a role header of its own.
bool carriesHeader(engine::CCNode* window)
{
    engine::CCArray* children = window->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (dynamic_cast<QD_LayerRoleInfoHeader*>(children->objectAtIndex(i))) return true;
    return false;
}

TEST_F(GrowthScreenshot, TheLevelUpWindowWithThreeFoodsAndItsPreview)
{
    own({{1, 10, 2, 5, 1600}, {2, 10, 0, 1, 30}, {3, 12, 0, 1, 101}, {4, 11, 0, 1}});
    QD_LayerGerUpdate* window = openOver(QD_LayerGerUpdate::create(1));
    ASSERT_NE(nullptr, window);
    for (uint64_t uid : {2, 3, 4}) window->getFoodArray()->addObject(ger(uid));
    window->reloadData();
    LayoutPainter painter("gui_enhance_gerlevel",
                          {"par1", "par2", "par3", "par4", "par5", "par6", "par7", "par8", "m_pParticLight"});
    std::vector<Box> masks{kHeader, kCard, Box{320, 550, 420, 26}};
    for (int i = 0; i < 3; ++i) masks.push_back(Box{110 + i * 140, 430, 96, 96});
    expectLayout(painter, masks);
}

TEST_F(GrowthScreenshot, TheFoodList)
{
    own({{1, 10, 0, 5}, {2, 10, 0, 1}, {3, 12, 0, 1}, {4, 11, 0, 1}});
    QD_LayerGerUpdate* window = openOver(QD_LayerGerUpdate::create(1));
    window->onListClick(nullptr);
    LayoutPainter painter("gui_enhance_gerlist", {});
    expectLayout(painter, {Box{320, 505, 600, 690}});
}

TEST_F(GrowthScreenshot, TheRankUpWindowWithAFood)
{
    own({{1, 30, 2, 10}, {2, 30, 1, 1}});
    QD_LayerGerEnhance* window = openOver(QD_LayerGerEnhance::create(1, 1));
    ASSERT_NE(nullptr, window);
    LayoutPainter painter("gui_enhance_gerrank", {"m_pNodeGod", "m_pNodeSaint", "m_pNodeRankMaxTip", "nodeCover"});
    // The window carries the role header in the band its layout leaves above
    // the panel (its own test checks the header's parts).
    EXPECT_TRUE(carriesHeader(window));
    expectLayout(painter, {kHeader, kCard, kStars, Box{300, 700, 96, 96}});  // the food's icon
}

TEST_F(GrowthScreenshot, TheGodStepWithOneCostSlotShort)
{
    role()->setCoin(9000);
    role()->setGold(10);
    Bytes items;
    items.u16(1);
    playertest::itemRecord(items, 77, 21001, 0, 0, 5);
    deliver(ItemManager::getInstance(), 10602, items);
    own({{1, 20, 9, 30}});
    QD_LayerGerEnhanceSpecial* screen = openOver(QD_LayerGerEnhanceSpecial::create(1));
    ASSERT_NE(nullptr, screen);
    ASSERT_TRUE(screen->getCover(1)->isVisible()) << "30 diamonds wanted, 10 held";
    LayoutPainter painter("gui_enhance_gerrank2", {"m_pNodeRank", "m_pNodeSaint", "m_pNodeRankMaxTip", "m_pNodeEff"});
    // The step's cards stand 28 points lower than the rank window's, under
    // their names; the panel ends 8 points under the broadcast strip, whose
    // place the title band holds.
    std::vector<Box> masks{Box{130, 662, 190, 250}, Box{380, 662, 190, 250}, Box{140, 524, 240, 32},
                           Box{95, 492, 90, 18}};
    for (int k = 0; k < 3; ++k) masks.push_back(Box{110 + k * 140, 362, 96, 96});
    expectLayout(painter, masks);
}

TEST_F(GrowthScreenshot, TheRestoreWindow)
{
    own({{1, 10, 3, 12}});
    JN_LayerGerRestore* window = openOver(JN_LayerGerRestore::create(1));
    ASSERT_NE(nullptr, window);
    LayoutPainter painter("gui_enhance_gerrestore", {"m_pNodeAni"});
    expectLayout(painter, {kCard, kStars, Box{130, 410, 150, 140}});  // the reward view with its caption
}

TEST_F(GrowthScreenshot, TheSaleWindow)
{
    own({{1, 12, 0, 3}, {2, 12, 0, 1}, {3, 10, 0, 1}});
    QD_LayerGerSell* window = openOver(QD_LayerGerSell::create());
    ASSERT_NE(nullptr, window);
    window->onAutoClicked(nullptr);
    LayoutPainter painter("gui_main_generalsale", {});
    expectLayout(painter, {Box{320, 505, 600, 510}});  // the rows
}

}  // namespace
