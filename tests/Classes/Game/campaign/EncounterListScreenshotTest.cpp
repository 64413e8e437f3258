// The encounter dungeon list of three dungeons (the first passed, the second
// open and half done, the third closed) with its reward row and give-up
// row, from the sample layouts, compared with a frame painted from the
// layouts' rectangles. Texts, the battle mark and the rounded buttons are
// masked in both frames; the texts are checked for ink on their own.

#include <gtest/gtest.h>

#include "ExplorePanelKit.h"
#include "campaign/QD_NodeDowninfo.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using testsupport::Rgba8;
using namespace explorepaneltest;
using namespace testsupport::layoutframe;

class EncounterListScreenshot : public ExplorePanelTest {};

TEST_F(EncounterListScreenshot, ThreeDungeonsWithTheRewardAndGiveUpRows)
{
    QD_ExplorerData* record = encounter(904, 1);
    record->setChapterisgiveup(1);
    record->setCloseTime(static_cast<int32_t>(kNow + 3725));
    record->setCoin(500);
    record->setReputation(30);
    engine::CCArray* dungeons = dungeonsFor(904, 3);
    ASSERT_NE(dungeons, nullptr);
    ASSERT_EQ(dungeons->count(), 3u);
    auto* first = static_cast<QD_ExpDungeonData*>(dungeons->objectAtIndex(0));
    auto* second = static_cast<QD_ExpDungeonData*>(dungeons->objectAtIndex(1));
    first->setBestScore(1);
    first->setState(0);
    second->setState(50);
    QD_NodeDowninfo* list = QD_NodeDowninfo::create(record, 1);
    ASSERT_NE(list, nullptr);
    exploration->setVisible(false);
    container->pushLayer(list, false);
    frames(0.5);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The list (gui_main_encounterlist): a panel (10, 110, 620 x 750) on the
    // background; rows 600 x 146 from the top of "scrollsize" (20, 120,
    // 600 x 730), centred at (320, 777 - 146 k). Dungeon rows carry a
    // 160 x 14 strength bar from x 140 at 52 below their centre, the battle
    // button (120 x 56) at (555, +20) and the passed mark (80 x 36) at
    // (550, +40); the reward row its button (110 x 56) at (545, 0), the
    // give-up row its button (120 x 56) at (520, 0). Two buttons (160 x 56)
    // at (200, 60) and (440, 60); two ornaments (60 x 40) at (70, 905) and
    // (570, 905).
    const Rgba8 background{20, 24, 36, 255};
    const Rgba8 panel{48, 56, 80, 255};
    const Rgba8 dungeonRow{0x2a, 0x3a, 0x5c, 0xff};
    const Rgba8 rewardRow{58, 66, 44, 255};
    const Rgba8 giveUpRow{72, 44, 44, 255};
    const Rgba8 barBack{0x40, 0x20, 0x20, 0xff};
    const Rgba8 bar{0xd0, 0x3b, 0x3b, 0xff};
    const Rgba8 battle{0xd0, 0x56, 0x3b, 0xff};
    const Rgba8 passed{0x3c, 0xaa, 0x5a, 0xff};
    const Rgba8 giveUp{0xc0, 0x40, 0x40, 0xff};
    const Rgba8 ornament{0xa0, 0x80, 0x40, 0xff};
    auto rowY = [](int k) { return 777 - 146 * k; };
    auto row = [&](int k) { return Box{320, rowY(k), 600, 146}; };

    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, background);
    paint(expected, Box{320, 485, 620, 750}, 0, panel);
    paint(expected, Box{70, 905, 60, 40}, 0, ornament);
    paint(expected, Box{570, 905, 60, 40}, 0, ornament);
    for (int k = 0; k < 3; ++k) {
        paint(expected, row(k), 0, dungeonRow);
        paint(expected, Box{220, rowY(k) - 52, 160, 14}, 0, barBack);
    }
    paint(expected, Box{140 + 80, rowY(0) - 52, 160, 14}, 0, bar);   // done: the whole bar
    paint(expected, Box{140 + 40, rowY(1) - 52, 80, 14}, 0, bar);    // half done
    paint(expected, Box{550, rowY(0) + 40, 80, 36}, 0, passed);
    paint(expected, Box{555, rowY(1) + 20, 120, 56}, 0, battle);
    paint(expected, Box{555, rowY(2) + 20, 120, 56}, 0, battle);
    paint(expected, row(3), 0, rewardRow);
    paint(expected, row(4), 0, giveUpRow);
    paint(expected, Box{520, rowY(4), 120, 56}, 0, giveUp);

    EXPECT_TRUE(hasInk(actual, Box{320, 915, 200, 34}, panel)) << "the title";
    EXPECT_TRUE(hasInk(actual, Box{320, 880, 200, 28}, panel)) << "the encounter's name";
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(hasInk(actual, Box{200, rowY(k) + 45, 120, 26}, dungeonRow)) << "dungeon name " << k;
        EXPECT_TRUE(hasInk(actual, Box{330, rowY(k) - 52, 50, 26}, dungeonRow)) << "strength " << k;
    }
    EXPECT_TRUE(hasInk(actual, Box{170, rowY(4) - 25, 140, 30}, giveUpRow)) << "the countdown";
    EXPECT_TRUE(hasInk(actual, Box{120, rowY(3) - 15, 90, 26}, rewardRow)) << "the coins";
    EXPECT_FALSE(hasInk(actual, Box{260, rowY(3) - 15, 80, 26}, rewardRow)) << "no gold bonus line";

    const Rgba8 mask{255, 0, 255, 255};
    for (testsupport::Frame* frame : {&actual, &expected}) {
        paint(*frame, Box{320, 915, 360, 40}, 0, mask);  // title
        paint(*frame, Box{320, 880, 360, 30}, 0, mask);  // name
        for (int k = 0; k < 3; ++k) {
            paint(*frame, Box{230, rowY(k) + 10, 320, 100}, 0, mask);  // name, counts, rewards
            paint(*frame, Box{360, rowY(k) - 52, 110, 30}, 0, mask);   // strength text
            maskEdges(*frame, Box{220, rowY(k) - 52, 160, 14}, 1, mask);  // the bar's edges
            paint(*frame, Box{550, rowY(k) + 20, 170, 110}, 0, mask);  // battle mark and button
        }
        paint(*frame, Box{320, rowY(3), 600, 146}, 0, mask);  // the reward row's texts and button
        paint(*frame, Box{170, rowY(4), 300, 100}, 0, mask);  // countdown texts
        maskEdges(*frame, Box{520, rowY(4), 120, 56}, 10, mask);
        paint(*frame, Box{520, rowY(4), 60, 30}, 0, mask);  // its title
        paint(*frame, Box{320, 60, 600, 70}, 0, mask);  // the two buttons
        maskEdges(*frame, Box{320, 485, 620, 750}, 1, mask);
        maskEdges(*frame, Box{70, 905, 60, 40}, 1, mask);
        maskEdges(*frame, Box{570, 905, 60, 40}, 1, mask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
