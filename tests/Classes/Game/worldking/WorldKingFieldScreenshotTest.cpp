// The battlefield's ladder drawn over a solid scene: six cells, one of them
// protected with its countdown, HP bars in their three colours. The cells'
// backgrounds, HP frames and bars and attack buttons are compared with a
// frame painted from the layouts' rectangles and the generated art's
// colours; labels, heads and the countdown are masked and checked for ink,
// and the window's chrome above and below the ladder is masked.

#include <gtest/gtest.h>

#include <vector>

#include "WorldKingKit.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "worldking/JN_LayerWorldKingMain.h"
#include "worldking/JN_WorldKingInfo.h"

namespace {

using mainscenetest::deliver;
using testsupport::Rgba8;
using worldkingtest::serverNow;
using namespace testsupport::layoutframe;

const Rgba8 kField{0x14, 0x1a, 0x2c, 0xff};
const Rgba8 kCell{0x2a, 0x35, 0x50, 0xff};
const Rgba8 kHpFrame{0x10, 0x10, 0x10, 0xff};
const Rgba8 kAttack{0xb0, 0x3a, 0x2e, 0xff};
const Rgba8 kMask{255, 0, 255, 255};

class WorldKingFieldScreenshot : public worldkingtest::WorldKingTest {};

TEST_F(WorldKingFieldScreenshot, TheLadderWithSixCellsOneProtectedAndHpInThreeColours)
{
    QD_RoleData::getInstance()->setUID(500);
    worldkingtest::Info info;
    const int hps[6] = {100, 49, 9, 60, 30, 5};
    for (int i = 0; i < 6; ++i) {
        worldkingtest::Fighter f;
        f.roleId = i == 3 ? 500 : 600 + i;
        f.name = i == 3 ? "石岳" : "斗士" + std::to_string(i);
        f.rank = i + 1;
        f.hp = hps[i];
        f.canBeAttacked = i == 1 ? serverNow() + 42 : 0;
        info.ladder.push_back(f);
    }
    info.end = serverNow() + 3600;
    deliver(king(), 13602, worldkingtest::infoBody(info));
    auto* window = dynamic_cast<JN_LayerWorldKingMain*>(king()->createFunctionDialog());
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    deliver(window, 13602, worldkingtest::infoBody(info));
    QD_Message::sharedQD_Message()->removeALLMessage();
    frames(1.2);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, ".worldking-ladder.png");

    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kField);
    std::vector<Box> masks;
    std::vector<Box> inked;
    const Rgba8 tints[6] = {{0, 0, 255, 255}, {255, 255, 0, 255}, {255, 0, 0, 255},
                            {0, 0, 255, 255}, {255, 255, 0, 255}, {255, 0, 0, 255}};
    for (int i = 0; i < 6; ++i) {
        const int cx = 110 + 210 * (i % 3);
        const int cy = 620 - 215 * (i / 3);
        const Box cell{cx, cy, 204, 200};
        paint(expected, cell, 0, kCell);
        masks.push_back(cell);  // edges only, below
        paint(expected, {cx, cy - 40, 190, 18}, 0, kHpFrame);
        const int barWidth = 186 * hps[i] / 100;
        fillRect(expected, cx - 93, kFrameHeight - (cy - 40) - 7, barWidth, 14, tints[i]);
        paint(expected, {cx, cy - 75, 120, 44}, 0, kAttack);
        inked.push_back({cx + 35, cy + 75, 130, 26});   // name
        inked.push_back({cx + 5, cy + 45, 80, 24});     // rank
        inked.push_back({cx + 5, cy + 18, 80, 24});     // level
        inked.push_back({cx - 35, cy - 10, 130, 24});   // power
        inked.push_back({cx, cy - 75, 60, 30});         // the attack button's label
        if (i == 1) inked.push_back({cx + 50, cy - 10, 92, 48});  // the countdown
    }
    const Rgba8 cellUnder = kCell;
    for (const Box& label : inked) EXPECT_TRUE(hasInk(actual, label, cellUnder)) << label.cx << "," << label.cy;
    for (testsupport::Frame* frame : {&actual, &expected}) {
        // The window's chrome above and below the ladder.
        fillRect(*frame, 0, 0, 640, kFrameHeight - 720, kMask);
        fillRect(*frame, 0, kFrameHeight - 300, 640, 300, kMask);
        for (int i = 0; i < 6; ++i) {
            const int cx = 110 + 210 * (i % 3);
            const int cy = 620 - 215 * (i / 3);
            maskEdges(*frame, {cx, cy, 204, 200}, 14, kMask);
            paint(*frame, {cx - 65, cy + 50, 90, 90}, 0, kMask);  // the head (its portrait)
            maskEdges(*frame, {cx, cy - 40, 190, 18}, 3, kMask);
            const int barEnd = cx - 93 + 186 * hps[i] / 100;
            fillRect(*frame, barEnd - 2, kFrameHeight - (cy - 40) - 9, 4, 18, kMask);
            maskEdges(*frame, {cx, cy - 75, 120, 44}, 12, kMask);
        }
        for (const Box& label : inked) paint(*frame, label, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
