// The encounter dungeon list of three dungeons (the first passed, the second
// open and half done, the third closed) with its reward row and give-up
// row, from the sample layouts, compared at the top of the list and scrolled
// to its end with frames painted from the layouts' rectangles. Texts, the battle mark and the rounded buttons are
// masked in both frames; the texts are checked for ink on their own.

#include <gtest/gtest.h>

#include "ExplorePanelKit.h"
#include "features/campaign/QD_NodeDowninfo.h"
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
    testsupport::Frame top;
    ASSERT_TRUE(testsupport::readFrame(surface(), top));
    list->getTable()->setContentOffset(engine::CCPoint(0, 0));  // scrolled to the end
    frames(0.1);
    testsupport::Frame end;
    ASSERT_TRUE(testsupport::readFrame(surface(), end));

    // The list (gui_main_encounterlist): a panel (10, 125, 620 x 620) on the
    // background, two ornaments (60 x 40) at (200, 808) and (440, 808), two
    // buttons (110 x 44) at (80, 770) and (560, 770). Four rows of 600 x 146
    // are in view in "scrollsize" (20, 130, 600 x 584), centred at
    // (320, 641 - 146 s): rows 0-3 at the top, rows 1-4 at the end. Dungeon
    // rows carry a 160 x 14 strength bar from x 140 at 52 below their centre,
    // the battle button (120 x 56) at (545, +20) and the passed mark
    // (80 x 36) at (550, +40); the reward row its button (110 x 56) at
    // (545, 0); the give-up row its button (120 x 56) at (520, 0).
    const Rgba8 background{20, 24, 36, 255};
    const Rgba8 panel{48, 56, 80, 255};
    const Rgba8 dungeonRow{0x2a, 0x3a, 0x5c, 0xff};
    const Rgba8 rewardRow{58, 66, 44, 255};
    const Rgba8 giveUpRow{72, 44, 44, 255};
    const Rgba8 barBack{0x40, 0x20, 0x20, 0xff};
    const Rgba8 bar{0xd0, 0x3b, 0x3b, 0xff};
    const Rgba8 giveUp{0xc0, 0x40, 0x40, 0xff};
    const Rgba8 ornament{0xa0, 0x80, 0x40, 0xff};
    const Rgba8 mask{255, 0, 255, 255};
    auto slotY = [](int s) { return 641 - 146 * s; };
    const int barDone[3] = {160, 80, 0};  // states 0, 50, 100

    auto expectedFrom = [&](int first) {
        testsupport::Frame frame = testsupport::solidFrame(640, kFrameHeight, background);
        paint(frame, Box{320, 435, 620, 620}, 0, panel);
        paint(frame, Box{200, 808, 60, 40}, 0, ornament);
        paint(frame, Box{440, 808, 60, 40}, 0, ornament);
        for (int s = 0; s < 4; ++s) {
            const int k = first + s;
            const int y = slotY(s);
            if (k < 3) {
                paint(frame, Box{320, y, 600, 146}, 0, dungeonRow);
                paint(frame, Box{220, y - 52, 160, 14}, 0, barBack);
                if (barDone[k] > 0) paint(frame, Box{140 + barDone[k] / 2, y - 52, barDone[k], 14}, 0, bar);
            } else if (k == 3) {
                paint(frame, Box{320, y, 600, 146}, 0, rewardRow);
            } else {
                paint(frame, Box{320, y, 600, 146}, 0, giveUpRow);
                paint(frame, Box{520, y, 120, 56}, 0, giveUp);
            }
        }
        return frame;
    };
    auto maskFrom = [&](testsupport::Frame& frame, int first) {
        paint(frame, Box{320, 808, 160, 36}, 0, mask);  // title
        paint(frame, Box{320, 772, 340, 30}, 0, mask);  // name
        maskEdges(frame, Box{320, 435, 620, 620}, 1, mask);
        maskEdges(frame, Box{200, 808, 60, 40}, 1, mask);
        maskEdges(frame, Box{440, 808, 60, 40}, 1, mask);
        paint(frame, Box{80, 770, 120, 50}, 0, mask);  // the two buttons
        paint(frame, Box{560, 770, 120, 50}, 0, mask);
        for (int s = 0; s < 4; ++s) {
            const int k = first + s;
            const int y = slotY(s);
            if (k < 3) {
                paint(frame, Box{230, y + 10, 320, 100}, 0, mask);   // name, counts, rewards
                paint(frame, Box{360, y - 52, 110, 30}, 0, mask);    // strength text
                maskEdges(frame, Box{220, y - 52, 160, 14}, 1, mask);
                paint(frame, Box{550, y + 20, 170, 110}, 0, mask);   // battle mark, button, passed mark
            } else if (k == 3) {
                paint(frame, Box{320, y, 600, 146}, 0, mask);        // texts and button
            } else {
                paint(frame, Box{170, y, 300, 100}, 0, mask);        // countdown texts
                maskEdges(frame, Box{520, y, 120, 56}, 10, mask);
                paint(frame, Box{520, y, 60, 30}, 0, mask);          // its title
            }
        }
    };

    EXPECT_TRUE(hasInk(top, Box{320, 808, 100, 30}, background)) << "the title";
    EXPECT_TRUE(hasInk(top, Box{320, 772, 140, 26}, background)) << "the encounter's name";
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(hasInk(top, Box{200, slotY(k) + 45, 120, 26}, dungeonRow)) << "dungeon name " << k;
        EXPECT_TRUE(hasInk(top, Box{330, slotY(k) - 52, 50, 26}, dungeonRow)) << "strength " << k;
    }
    EXPECT_TRUE(hasInk(top, Box{120, slotY(3) - 15, 90, 26}, rewardRow)) << "the coins";
    EXPECT_FALSE(hasInk(top, Box{260, slotY(3) - 15, 80, 26}, rewardRow)) << "no gold bonus line";
    EXPECT_TRUE(hasInk(end, Box{170, slotY(3) - 25, 140, 30}, giveUpRow)) << "the countdown";

    testsupport::Frame expectedTop = expectedFrom(0);
    testsupport::Frame expectedEnd = expectedFrom(1);
    maskFrom(top, 0);
    maskFrom(expectedTop, 0);
    maskFrom(end, 1);
    maskFrom(expectedEnd, 1);
    EXPECT_TRUE(testsupport::framesMatch(top, expectedTop, 4));
    EXPECT_TRUE(testsupport::framesMatch(end, expectedEnd, 4));
}

}  // namespace
