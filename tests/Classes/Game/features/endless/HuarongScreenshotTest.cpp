// The endless dungeon's lobby with a run in progress and its dungeon node,
// compared with frames painted from their layouts' flat-colour areas. Texts,
// buttons, stars and the generals' cards are masked in both frames and
// checked for ink.

#include <gtest/gtest.h>

#include "HuarongFixture.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using huarongtest::Bytes;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::paint;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kBack{24, 30, 48, 255};
const Rgba8 kChoice{44, 52, 84, 255};

class HuarongScreenshot : public huarongtest::HuarongTest {
protected:
    /// Masks `boxes` in both frames after checking each for ink over `under`.
    static void maskInked(testsupport::Frame& actual, testsupport::Frame& expected, const std::vector<Box>& boxes,
                          Rgba8 under)
    {
        for (const Box& b : boxes) {
            EXPECT_TRUE(hasInk(actual, b, under)) << "drawn at " << b.cx << "," << b.cy;
            paint(actual, b, 0, kMask);
            paint(expected, b, 0, kMask);
        }
    }
};

TEST_F(HuarongScreenshot, TheDescriptionIsAnOpaquePanelWithItsTextAndClose)
{
    openDungeon();
    QD_LayerHuaRong* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    lobby->onDetailClick(nullptr);
    ASSERT_NE(lobby->detailPanel(), nullptr);
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, ".huarong-description.png");
    // gui_huarong_des: the panel 60 to 580 by 250 to 770 in one colour, the
    // title at 730, the text around 530 and the close at 300 on it.
    const Rgba8 panel = actual.at(70, kHeight - 1 - 260);
    EXPECT_TRUE(testsupport::pixelIs(actual, 570, kHeight - 1 - 760, panel, 4)) << "one opaque colour";
    EXPECT_TRUE(hasInk(actual, Box{320, 730, 200, 40}, panel)) << "the title";
    EXPECT_TRUE(hasInk(actual, Box{320, 530, 440, 120}, panel)) << "the text";
    EXPECT_TRUE(hasInk(actual, Box{320, 300, 120, 50}, panel)) << "the close";
}

TEST_F(HuarongScreenshot, TheLobbyWithARunInProgress)
{
    openDungeon(2, 3);
    dungeon()->setCurDungeonNum(7);
    dungeon()->setLastFightResult(2);
    QD_LayerHuaRong* lobby = openLobby();
    ASSERT_NE(lobby, nullptr);
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBack);
    // Title, leave, the lives, stage and star rows, three stars, the continue
    // button and its note, the rank and description buttons.
    maskInked(actual, expected,
              {{320, 805, 200, 44}, {560, 805, 124, 56}, {220, 660, 180, 34}, {430, 660, 80, 34},
               {220, 605, 140, 34}, {430, 605, 80, 34}, {220, 550, 80, 34}, {370, 550, 40, 40}, {412, 550, 40, 40},
               {454, 550, 40, 40}, {320, 420, 224, 68}, {320, 355, 360, 30}, {160, 215, 144, 60},
               {480, 215, 144, 60}},
              kBack);
    EXPECT_FALSE(hasInk(actual, Box{496, 550, 36, 36}, kBack)) << "the fourth star is hidden at three stars";
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(HuarongScreenshot, TheDungeonNodeWithItsThreeChoices)
{
    openDungeon();
    bosstest::deliver(manager(), 11305, runBody(3, 24, 0, 3, 1, 30001, 30004, 30005));
    QD_NodeHuaRong* node = openNode();
    ASSERT_NE(node, nullptr);
    frame();
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBack);
    std::vector<Box> onChoices;
    for (int k = 0; k < 3; ++k) {
        const int x = 120 + 200 * k;
        paint(expected, Box{x, 505, 180, 330}, 0, kChoice);
        // The general's card, the courage and drop texts, the fight button.
        onChoices.insert(onChoices.end(), {{x, 580, 170, 150}, {x, 475, 150, 30}, {x, 438, 150, 28}, {x, 380, 144, 56}});
    }
    maskInked(actual, expected, onChoices, kChoice);
    std::vector<Box> onBack = {{320, 805, 200, 44}, {560, 805, 124, 56}, {160, 215, 144, 60}, {480, 215, 164, 60}};
    for (int x : {110, 250, 390, 530}) {
        onBack.push_back({x, 740, 110, 30});
        onBack.push_back({x, 705, 100, 36});
    }
    maskInked(actual, expected, onBack, kBack);
    // The soft edges of the choice panels.
    for (int k = 0; k < 3; ++k) testsupport::layoutframe::maskEdges(actual, Box{120 + 200 * k, 505, 180, 330}, 2, kMask);
    for (int k = 0; k < 3; ++k)
        testsupport::layoutframe::maskEdges(expected, Box{120 + 200 * k, 505, 180, 330}, 2, kMask);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
