// The battlefield's ladder drawn over a solid scene: six cells, one of them
// protected with its countdown, HP bars in their three colours. The cells'
// backgrounds, HP frames and bars and attack buttons (none on the player's
// own cell) are compared with a frame painted from the layouts' rectangles
// and the generated art's colours; labels, heads and the countdown are masked
// and checked for ink, and the window's chrome above and below the ladder is
// masked.

#include <gtest/gtest.h>

#include <vector>

#include "WorldKingKit.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "features/worldking/JN_LayerWorldKingMain.h"
#include "model/worldking/JN_WorldKingInfo.h"

namespace worldkingfieldscreenshottest {

using mainscenetest::deliver;
using testsupport::Rgba8;
using worldkingtest::serverNow;
using namespace testsupport::layoutframe;

const Rgba8 kField{0x14, 0x1a, 0x2c, 0xff};
const Rgba8 kCell{0x2a, 0x35, 0x50, 0xff};
const Rgba8 kHpFrame{0x10, 0x10, 0x10, 0xff};
const Rgba8 kAttack{0xb0, 0x3a, 0x2e, 0xff};
const Rgba8 kMask{255, 0, 255, 255};

class WorldKingFieldScreenshot : public worldkingtest::WorldKingTest {
protected:
    /// The ladder's cells with these HPs, the one at `guarded` showing its
    /// protection countdown and the player's own at `self` without an attack
    /// button (-1: none), the others' places empty.
    static void expectLadder(testsupport::Frame actual, const std::vector<int>& hps, int guarded, int self)
    {
        testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kField);
        std::vector<Box> inked;
        const int cells = static_cast<int>(hps.size());
        for (int i = 0; i < cells; ++i) {
            const int cx = 110 + 210 * (i % 3);
            const int cy = 620 - 215 * (i / 3);
            paint(expected, {cx, cy, 204, 200}, 0, kCell);
            // The HP bar, captioned 生命 on its left.
            paint(expected, {cx + 20, cy - 32, 150, 18}, 0, kHpFrame);
            const int barWidth = 146 * hps[i] / 100;
            // Blue from half health, yellow from a tenth, red below.
            const Rgba8 tint = hps[i] >= 50 ? Rgba8{0, 0, 255, 255}
                               : hps[i] >= 10 ? Rgba8{255, 255, 0, 255}
                                              : Rgba8{255, 0, 0, 255};
            fillRect(expected, cx - 53, kFrameHeight - (cy - 32) - 7, barWidth, 14, tint);
            if (i != self) paint(expected, {cx, cy - 72, 120, 40}, 0, kAttack);
            inked.push_back({cx + 35, cy + 75, 130, 26});   // name
            inked.push_back({cx + 5, cy + 45, 80, 24});     // rank
            inked.push_back({cx + 5, cy + 18, 80, 24});     // level
            inked.push_back({cx - 35, cy - 4, 130, 24});    // power
            inked.push_back({cx - 76, cy - 32, 40, 24});    // the HP caption
            if (i != self) inked.push_back({cx, cy - 72, 60, 30});  // the attack button's label
            if (i == guarded) inked.push_back({cx + 50, cy - 4, 92, 48});  // the countdown
        }
        for (const Box& label : inked) EXPECT_TRUE(hasInk(actual, label, kCell)) << label.cx << "," << label.cy;
        for (testsupport::Frame* frame : {&actual, &expected}) {
            // The window's chrome above and below the ladder.
            fillRect(*frame, 0, 0, 640, kFrameHeight - 720, kMask);
            fillRect(*frame, 0, kFrameHeight - 300, 640, 300, kMask);
            for (int i = 0; i < cells; ++i) {
                const int cx = 110 + 210 * (i % 3);
                const int cy = 620 - 215 * (i / 3);
                maskEdges(*frame, {cx, cy, 204, 200}, 14, kMask);
                // The head's portrait, left of the captions and values.
                paint(*frame, {cx - 68, cy + 50, 52, 52}, 0, kMask);
                maskEdges(*frame, {cx + 20, cy - 32, 150, 18}, 5, kMask);
                const int barEnd = cx - 53 + 146 * hps[i] / 100;
                fillRect(*frame, barEnd - 2, kFrameHeight - (cy - 32) - 9, 4, 18, kMask);
                maskEdges(*frame, {cx, cy - 72, 120, 40}, 12, kMask);
            }
            for (const Box& label : inked) paint(*frame, label, 0, kMask);
        }
        EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
    }
    static std::vector<worldkingtest::Fighter> fighters(const std::vector<int>& hps, int self, int guarded)
    {
        std::vector<worldkingtest::Fighter> out;
        for (int i = 0; i < static_cast<int>(hps.size()); ++i) {
            worldkingtest::Fighter f;
            f.roleId = i == self ? 500 : 600 + i;
            f.name = i == self ? "石岳" : "斗士" + std::to_string(i);
            f.rank = i + 1;
            f.hp = hps[i];
            f.canBeAttacked = i == guarded ? serverNow() + 42 : 0;
            out.push_back(f);
        }
        return out;
    }
    JN_LayerWorldKingMain* openOn(const worldkingtest::Info& info)
    {
        deliver(king(), 13602, worldkingtest::infoBody(info));
        auto* window = dynamic_cast<JN_LayerWorldKingMain*>(king()->createFunctionDialog());
        if (window == nullptr) return nullptr;
        scene->addChild(window);
        deliver(window, 13602, worldkingtest::infoBody(info));
        return window;
    }
    testsupport::Frame settle(const char* inspection)
    {
        QD_Message::sharedQD_Message()->removeALLMessage();
        frames(1.2);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, inspection);
        return actual;
    }
};

TEST_F(WorldKingFieldScreenshot, TheLadderWithSixCellsOneProtectedAndHpInThreeColours)
{
    QD_RoleData::getInstance()->setUID(500);
    const std::vector<int> hps{100, 49, 9, 60, 30, 5};
    worldkingtest::Info info;
    info.ladder = fighters(hps, 3, 1);
    info.end = serverNow() + 3600;
    ASSERT_NE(nullptr, openOn(info));
    expectLadder(settle(".worldking-ladder.png"), hps, 1, 3);
}

TEST_F(WorldKingFieldScreenshot, TheTopFiveFillFiveCellsAndLeaveTheSixthEmpty)
{
    QD_RoleData::getInstance()->setUID(500);
    worldkingtest::Info info;
    info.ladder = fighters({100, 100, 100, 100, 100, 100}, 3, -1);
    info.end = serverNow() + 3600;
    JN_LayerWorldKingMain* window = openOn(info);
    ASSERT_NE(nullptr, window);
    window->onTop5Clicked(nullptr, 0);
    const std::vector<int> hps{100, 80, 45, 20, 7};
    worldkingtest::Body five;
    worldkingtest::fighters(five, fighters(hps, -1, -1));
    deliver(king(), 13605, five.bytes);
    deliver(window, 13605, five.bytes);
    ASSERT_TRUE(window->isTopFive());
    expectLadder(settle(".worldking-top-five.png"), hps, -1, -1);
}

}  // namespace worldkingfieldscreenshottest
