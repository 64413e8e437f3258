// The equipment growth screens from the sample layouts, compared with frames
// painted from the layouts' rectangles: the panel, the buttons and the rows;
// icons, cards, particles and texts are masked in both frames, and the texts
// are checked for ink on their own.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EquipGrowthFixture.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "cocoa/CCArray.h"
#include "model/player/ItemData.h"
#include "features/growth/QD_LayerItemEnhance.h"
#include "features/growth/QD_LayerItemUpdate.h"
#include "features/growth/QD_LayerListItemEnhance.h"
#include "features/growth/QD_LayerListTreasureEnhance.h"
#include "features/growth/QD_LayerTreasureEnhance.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "features/team/QD_LayerListEquipChange.h"
#include "features/player/QD_LayerRoleInfoHeader.h"

namespace equipgrowthtest::equipgrowthscreenshottest {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

const Rgba8 kPanel{0x18, 0x22, 0x3a, 0xff};
const Rgba8 kButton{0x3a, 0x78, 0xd0, 0xff};
const Rgba8 kMask{255, 0, 255, 255};
// The panels end above the command bar (its top at y 120).
const Box kPanelBox{320, 532, 600, 816};
// The reinforce window's panel also ends 8 points under the broadcast strip
// in the lower band of the role-info header it adds.
const Box kReinforcePanelBox{320, 473, 600, 698};
// The windows that hide the role header hold its place with a title band
// (the broadcast strip runs in its lower part) over a panel that ends 8
// points under the strip.
const Box kBandBox{320, 895, 640, 130};
const Rgba8 kBand{0x22, 0x34, 0x5a, 0xff};
const Rgba8 kBandBorder{0xd9, 0xb2, 0x5c, 0xff};
const Box kUnderBandPanelBox{320, 473, 600, 698};

class EquipGrowthScreenshot : public equipgrowthtest::GrowthTest {
protected:
    void SetUp() override
    {
        GrowthTest::SetUp();
        own({{1, 10, 0, 7}});
        bag({{21, 1001, 5, 0}, {22, 1001, 3, 1}, {31, 3801, 0, 0, 0, 4}, {41, 4001, 0, 3, 40}, {42, 4001},
             {43, 4001, 0, 0, 5}, {44, 4001, 0, 1, 12}});
        worn({{11, 1001, 1, 1, 12, 3}, {12, 4001, 1, 4, 0, 2}});
    }
    testsupport::Frame shoot(engine::CCNode* node, double seconds = 0.5)
    {
        scene->addChild(node);
        frames(seconds);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, "shot");
        return actual;
    }
    /// The panel of the growth windows on a backdrop of its own colour (no
    /// black strips beside it) with its title and close button, and control
    /// buttons of 150 x 50 at the given centres.
    static testsupport::Frame panelFrame(const std::vector<Box>& buttons)
    {
        testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kPanel);
        for (const Box& b : buttons) paint(expected, b, 0, kButton);
        return expected;
    }
    /// The same with the title band over the panel's top.
    static testsupport::Frame bandedPanelFrame(const std::vector<Box>& buttons)
    {
        testsupport::Frame expected = panelFrame(buttons);
        paint(expected, kBandBox, 0, kBandBorder);
        paint(expected, kBandBox, 3, kBand);
        return expected;
    }
    /// Masks the panel's rounded border, the title and the close button (at
    /// `titleY`: below the role-info header, or in the title band), the given
    /// areas, and the edges and titles of the buttons.
    static void maskPanel(testsupport::Frame& frame, const std::vector<Box>& buttons, const std::vector<Box>& areas,
                          const Box& panel = kPanelBox, int titleY = 790)
    {
        maskEdges(frame, panel, 16, kMask);
        paint(frame, Box{320, titleY, 260, 40}, 0, kMask);
        paint(frame, Box{575, titleY, 90, 50}, 0, kMask);
        for (const Box& b : buttons) {
            maskEdges(frame, b, 14, kMask);
            paint(frame, Box{b.cx, b.cy, b.w - 20, 28}, 0, kMask);
        }
        for (const Box& a : areas) paint(frame, a, 0, kMask);
    }
    static void checkTexts(const testsupport::Frame& actual, const std::vector<std::pair<Box, const char*>>& labels,
                           Rgba8 under = kPanel)
    {
        for (const auto& [box, what] : labels) EXPECT_TRUE(hasInk(actual, box, under)) << what;
    }
};

TEST_F(EquipGrowthScreenshot, ChangeListWithTheWornSwordAndTwoSpares)
{
    QD_LayerListEquipChange* list = QD_LayerListEquipChange::create(4, 1, 11, 1);
    ASSERT_NE(nullptr, list);
    testsupport::Frame actual = shoot(list);
    ASSERT_EQ(2u, list->getCandidates()->count());
    // Rows of 600 x 120: the head row at (320, 700), the list from the top of
    // its 600 x 490 area at (20, 130).
    const Rgba8 row{0x30, 0x3c, 0x5c, 0xff};
    EXPECT_TRUE(hasInk(actual, Box{180, 735, 100, 30}, row)) << "the head row's name";
    EXPECT_TRUE(hasInk(actual, Box{180, 596, 100, 24}, row)) << "the first spare's name";
    EXPECT_TRUE(hasInk(actual, Box{180, 476, 100, 24}, row)) << "the second spare's name";
    EXPECT_FALSE(hasInk(actual, Box{495, 678, 60, 24}, row)) << "a sword's row has no refine button (treasures refine)";
    EXPECT_TRUE(hasInk(actual, Box{475, 724, 60, 24}, row)) << "the head row's reinforce button";
}

TEST_F(EquipGrowthScreenshot, PotionAndTreasureCells)
{
    QD_NodeItemUnit* potion = QD_NodeItemUnit::create(2, 31, false);
    QD_NodeItemUnit* treasure = QD_NodeItemUnit::create(1, 41, false);
    ASSERT_TRUE(potion && treasure);
    potion->setPosition(engine::CCPoint(320, 700));
    treasure->setPosition(engine::CCPoint(320, 500));
    scene->addChild(potion);
    testsupport::Frame actual = shoot(treasure);
    const Rgba8 row{0x30, 0x3c, 0x5c, 0xff};
    EXPECT_EQ("5", text(potion->getLastTimes()));
    EXPECT_TRUE(hasInk(actual, Box{515, 700, 76, 34}, row)) << "the use button";
    EXPECT_TRUE(hasInk(actual, Box{520, 740, 20, 20}, row)) << "uses left today";
    EXPECT_TRUE(hasInk(actual, Box{220, 705, 160, 20}, row)) << "the description";
    EXPECT_TRUE(hasInk(actual, Box{330, 456, 100, 20}, row)) << "the experience line";
    EXPECT_TRUE(hasInk(actual, Box{180, 536, 100, 24}, row)) << "the treasure's name";
}

TEST_F(EquipGrowthScreenshot, ReinforceDuringItsSecondStep)
{
    QD_LayerItemUpdate* window = QD_LayerItemUpdate::create(11);
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    frame();
    Bytes body;
    body.u8(1).u64(11).u16(3).u16(13).u16(14).u16(16);
    equipgrowthtest::deliver(ItemManager::getInstance(), 10623, body);
    equipgrowthtest::deliver(window, 10623, body);
    for (int i = 0; i < 400 && window->getStepIndex() < 2; ++i) frame(1.0 / 60);
    ASSERT_EQ(2, window->getStepIndex());
    window->removeFromParentAndCleanup(false);
    testsupport::Frame actual = shoot(window, 0.05);
    const std::vector<Box> buttons{{200, 190, 150, 50}, {440, 190, 150, 50}};
    testsupport::Frame expected = panelFrame(buttons);
    checkTexts(actual, {{{320, 500, 120, 30}, "the name"}, {{280, 455, 40, 26}, "the level"},
                        {{230, 400, 100, 26}, "the attack line"}, {{300, 290, 60, 26}, "the cost"}});
    EXPECT_TRUE(hasInk(actual, Box{480, 640, 40, 40}, kPanel)) << "the gain mark";
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskPanel(*f, buttons,
                  {{320, 640, 420, 260}, {320, 500, 400, 40}, {320, 455, 260, 30}, {320, 380, 420, 80},
                   {320, 290, 340, 30}, {320, 784, 260, 40}, {575, 784, 90, 50}},
                  kReinforcePanelBox);
        paint(*f, Box{320, 885, 640, 150}, 0, kMask);  // the role-info header
    }
    // The disabled buttons are drawn grey while the step plays.
    const Rgba8 grey = actual.at(200 - 60, 960 - 190);
    EXPECT_FALSE(grey == kButton) << "both buttons are disabled during the steps";
    for (const Box& b : buttons) {
        paint(actual, b, 0, kMask);
        paint(expected, b, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(EquipGrowthScreenshot, RankUpWithAProposedFood)
{
    QD_LayerItemEnhance* window = QD_LayerItemEnhance::create(21);
    ASSERT_NE(nullptr, window);
    testsupport::Frame actual = shoot(window);
    const std::vector<Box> buttons{{200, 172, 150, 50}, {440, 172, 150, 50}};
    testsupport::Frame expected = panelFrame(buttons);
    const Box cost{320, 265, 560, 120};
    const Rgba8 costBox{0x10, 0x18, 0x2a, 0xff};
    paint(expected, cost, 0, overTexture(kPanel, Rgba8{0x10, 0x18, 0x2a, 0xd8}));
    checkTexts(actual, {{{170, 460, 120, 26}, "the name now"}, {{470, 460, 120, 26}, "the name after"},
                        {{170, 425, 80, 24}, "the rank now"}, {{470, 425, 80, 24}, "the rank after"},
                        {{170, 390, 140, 24}, "the attack now"}, {{470, 390, 140, 24}, "the attack after"}});
    EXPECT_TRUE(hasInk(actual, Box{240, 275, 80, 24}, costBox)) << "the food's name";
    EXPECT_TRUE(hasInk(actual, Box{240, 235, 100, 24}, costBox)) << "the price";
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskPanel(*f, buttons, {{320, 650, 180, 240}, {320, 522, 240, 40}, {320, 495, 320, 30}, {320, 460, 520, 40},
                                {320, 425, 500, 30}, {320, 390, 560, 30}, {320, 355, 560, 30}});
        maskEdges(*f, cost, 26, kMask);
        paint(*f, Box{120, 260, 110, 110}, 0, kMask);
        paint(*f, Box{300, 275, 260, 30}, 0, kMask);
        paint(*f, Box{300, 235, 260, 30}, 0, kMask);
        paint(*f, Box{100, 305, 100, 26}, 0, kMask);
        // The role header the window carries in the band above its panel
        // (its own test checks the header's parts).
        paint(*f, Box{320, 895, 640, 130}, 0, kMask);
    }
    bool header = false;
    for (unsigned int i = 0; window->getChildren() && i < window->getChildren()->count(); ++i)
        header = header || dynamic_cast<QD_LayerRoleInfoHeader*>(window->getChildren()->objectAtIndex(i));
    EXPECT_TRUE(header) << "the window carries the role header";
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(EquipGrowthScreenshot, RefineFoodListOfTwoSwords)
{
    bag({{21, 1001, 5, 0}, {22, 1001, 3, 1}, {23, 1001, 1, 0}});
    QD_LayerListItemEnhance* list = QD_LayerListItemEnhance::create(21);
    ASSERT_NE(nullptr, list);
    testsupport::Frame actual = shoot(list);
    ASSERT_EQ(2u, list->getCandidates().size());
    const Rgba8 row{0x30, 0x3c, 0x5c, 0xff};
    // Rows of 600 x 120 from the top of the list (y 140 to 802), under the
    // title band that holds the title and the close button.
    EXPECT_TRUE(hasInk(actual, Box{180, 778, 100, 24}, row)) << "the first row's name";
    EXPECT_TRUE(hasInk(actual, Box{180, 658, 100, 24}, row)) << "the second row's name";
    EXPECT_TRUE(hasInk(actual, Box{535, 742, 60, 24}, row)) << "the first row's choose button";
    EXPECT_TRUE(hasInk(actual, Box{320, 909, 120, 30}, kBand)) << "the title in the band";
    EXPECT_FALSE(hasInk(actual, Box{320, 400, 500, 120}, kPanel)) << "no third row";
}

TEST_F(EquipGrowthScreenshot, TreasureRefinementWithTwoFoods)
{
    QD_LayerTreasureEnhance* window = QD_LayerTreasureEnhance::create(41);
    ASSERT_NE(nullptr, window);
    window->getFoods()->addObject(items()->getItemDataByUID(42));
    window->getFoods()->addObject(items()->getItemDataByUID(43));
    window->dirty();
    testsupport::Frame actual = shoot(window);
    const std::vector<Box> buttons{{180, 195, 150, 50}, {460, 195, 150, 50}};
    testsupport::Frame expected = bandedPanelFrame(buttons);
    EXPECT_TRUE(hasInk(actual, Box{320, 909, 120, 30}, kBand)) << "the title in the band";
    // The rank and the bar of the rank stand together, named 品阶; the
    // experience within the rank is written under the bar.
    checkTexts(actual, {{{460, 730, 120, 26}, "the name"}, {{460, 648, 120, 22}, "the experience"},
                        {{460, 704, 160, 24}, "the rank"}, {{300, 676, 34, 18}, "the bar's name"},
                        {{460, 615, 200, 22}, "the attribute line"},
                        {{180, 260, 120, 22}, "the gain"}, {{460, 260, 120, 22}, "the next rank's need"}});
    const Rgba8 slot{0x10, 0x18, 0x2a, 0xff};
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(hasInk(actual, Box{110 + 140 * k, 420, 60, 60}, overStraight(kPanel, slot, 0xd8 / 255.0)))
            << "food icon " << k;
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskPanel(*f, buttons, {{170, 640, 180, 240}, {170, 500, 90, 50}, {460, 640, 340, 220}, {300, 676, 40, 24}, {320, 410, 600, 120},
                                {320, 357, 600, 26}, {320, 305, 160, 50}, {320, 260, 600, 30}},
                  kUnderBandPanelBox, 909);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(EquipGrowthScreenshot, AfterARefinementTheFoodSlotsAreEmptyOnceTheGainFlashHasPlayed)
{
    QD_LayerTreasureEnhance* window = QD_LayerTreasureEnhance::create(41);
    ASSERT_NE(nullptr, window);
    window->getFoods()->addObject(items()->getItemDataByUID(42));
    window->getFoods()->addObject(items()->getItemDataByUID(43));
    items()->cs_item_eat(41, window->getFoods());
    Bytes reply;
    reply.u8(1).u64(41).u8(3).u16(55);
    equipgrowthtest::deliver(ItemManager::getInstance(), 10634, reply);
    equipgrowthtest::deliver(window, 10634, reply);
    ASSERT_TRUE(window->getPar(0)->isVisible() && window->getPar(1)->isVisible()) << "one flash per eaten food";
    testsupport::Frame actual = shoot(window, 1.0);
    const Rgba8 slot = overStraight(kPanel, Rgba8{0x10, 0x18, 0x2a, 0xff}, 0xd8 / 255.0);
    for (int k = 0; k < 4; ++k)
        EXPECT_FALSE(hasInk(actual, Box{110 + 140 * k, 420, 60, 60}, slot)) << "food slot " << k << " is empty";
}

TEST_F(EquipGrowthScreenshot, TreasureChoiceListInFoodMode)
{
    QD_LayerTreasureEnhance* window = QD_LayerTreasureEnhance::create(41);
    ASSERT_NE(nullptr, window);
    window->getFoods()->addObject(items()->getItemDataByUID(42));
    QD_LayerListTreasureEnhance* list = QD_LayerListTreasureEnhance::create(41, window->getFoods());
    ASSERT_NE(nullptr, list);
    window->retain();
    testsupport::Frame actual = shoot(list);
    ASSERT_EQ(3u, list->getCandidates()->count());
    const Rgba8 row{0x30, 0x3c, 0x5c, 0xff};
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(hasInk(actual, Box{180, 726 - 120 * k, 100, 24}, row)) << "row " << k << "'s name";
        EXPECT_TRUE(hasInk(actual, Box{360, 646 - 120 * k, 80, 20}, row)) << "row " << k << "'s experience";
    }
    window->release();
}

}  // namespace equipgrowthtest::equipgrowthscreenshottest
