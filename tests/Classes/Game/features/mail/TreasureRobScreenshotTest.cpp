// Treasure robbing drawn headless and walked through the main scene: the rob
// tab with four treasures (one complete) and the result layer after a won
// rob, each compared with a frame painted from the layouts' flat-colour
// rectangles (label areas, slot contents and rounded edges masked, labels
// checked for ink); then the road a player takes, by taps, against the fake
// game server, with a PNG of each screen kept for inspection.

#include <gtest/gtest.h>

#include <functional>

#include "RobKit.h"
#include "features/mail/QD_MailList.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace treasurerobscreenshottest {

using robtest::Body;
using robtest::Target;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::maskEdges;
using testsupport::layoutframe::overTexture;
using testsupport::layoutframe::paint;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kBackdrop{0x1a, 0x22, 0x30, 0xff};
const Rgba8 kBackdropEdge{0x3c, 0x5a, 0x70, 0xff};
const Rgba8 kSlotArt{0x24, 0x30, 0x3e, 0xf0};

/// The places' centres: the compose page at (20, 150), two columns, rows of 130.
Box slotBox(int index)
{
    return Box{20 + 150 + 300 * (index % 2), 150 + 520 - 65 - 130 * (index / 2), 286, 122};
}

class RobScreenshot : public robtest::RobTest {
protected:
    testsupport::Frame shot(const char* suffix)
    {
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, suffix);
        return actual;
    }
    /// Steps frames until `ready` holds (replies arrive over the socket).
    bool until(const std::function<bool()>& ready)
    {
        const auto deadline = std::chrono::steady_clock::now() + testsupport::kHangBound;
        return undrawn([&] {
            while (!ready() && std::chrono::steady_clock::now() < deadline) {
                server.waitForFrames(server.received().size() + 1, std::chrono::milliseconds(2));
                frame();
            }
            return ready();
        });
    }
};

TEST_F(RobScreenshot, TheRobTabWithFourTreasuresOneComplete)
{
    ownOneCompleteAndOneShort();
    QD_RoleData::getInstance()->setPlunderTimes(4);
    QD_RoleData::getInstance()->setPlunderTimesMax(10);
    ASSERT_NE(nullptr, openTab());
    frames(10.0 / 60);
    testsupport::Frame actual = shot(".tab.png");

    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBackdropEdge);
    paint(expected, Box{320, 480, 640, 960}, 6, kBackdrop);
    const Rgba8 slot = overTexture(kBackdrop, kSlotArt);
    for (int i = 0; i < 4; ++i) paint(expected, slotBox(i), 0, slot);
    for (int i = 0; i < 4; ++i) {
        const Box b = slotBox(i);
        EXPECT_TRUE(hasInk(actual, Box{b.cx + 10, b.cy + 42, 110, 26}, slot)) << "name of slot " << i;
        EXPECT_TRUE(hasInk(actual, Box{b.cx - 100, b.cy - 44, 50, 24}, slot)) << "progress of slot " << i;
    }
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, Box{320, 860, 640, 200}, 0, kMask);  // header
        paint(*f, Box{320, 785, 640, 50}, 0, kMask);   // counters
        paint(*f, Box{320, 705, 640, 76}, 0, kMask);   // sub-page buttons and badge
        maskEdges(*f, Box{320, 480, 640, 960}, 8, kMask);
        paint(*f, Box{320, 80, 640, 160}, 0, kMask);   // the main scene's command bar
        paint(*f, Box{600, 142, 100, 134}, 0, kMask);  // and its chat button
        for (int i = 0; i < 4; ++i) {
            const Box b = slotBox(i);
            maskEdges(*f, b, 16, kMask);
            paint(*f, Box{b.cx - 100, b.cy + 8, 76, 76}, 0, kMask);   // icon
            paint(*f, Box{b.cx + 45, b.cy + 25, 200, 70}, 0, kMask);  // name and attributes
            paint(*f, Box{b.cx - 100, b.cy - 44, 76, 28}, 0, kMask);  // progress
            paint(*f, Box{b.cx + 75, b.cy - 38, 116, 46}, 0, kMask);  // button
        }
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

TEST_F(RobScreenshot, TheResultAfterAWonRob)
{
    ASSERT_NE(nullptr, runMainScene());
    rob()->cs_plunder_fight(5, robtest::kSecondPiece);
    rob()->fightRoleName("Cedar");
    robtest::deliver(rob(), 10916, robtest::robFight(1, 0));
    frame();
    QD_SceneGame* layer = battle();
    ASSERT_NE(nullptr, layer);
    layer->onMainOver(nullptr);
    ASSERT_TRUE(until([&] { return find<QD_TreasureRobResult>(layer) != nullptr; }));
    frames(40.0 / 60);
    testsupport::Frame actual = shot(".result.png");

    const Rgba8 dimmed = actual.at(320, 120);
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, dimmed);
    paint(expected, Box{320, 490, 520, 460}, 0, Rgba8{40, 34, 70, 255});  // the opaque panel
    const Rgba8 inside = expected.at(320, 480);
    const Box texts[] = {{320, 680, 140, 40}, {320, 620, 200, 36}, {200, 560, 100, 30}, {380, 560, 120, 30},
                         {320, 500, 160, 30}, {200, 440, 60, 30},  {360, 440, 60, 36}};
    for (const Box& b : texts) EXPECT_TRUE(hasInk(actual, b, inside)) << "text at " << b.cx << "," << b.cy;
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& b : texts) paint(*f, Box{b.cx, b.cy, b.w + 160, b.h + 8}, 0, kMask);
        for (int x : {160, 320, 480}) paint(*f, Box{x, 320, 148, 64}, 0, kMask);
        // The battle under the dimming (its field, its sides' grounds, its
        // buttons): only the panel is compared.
        paint(*f, Box{320, 840, 640, 240}, 0, kMask);
        paint(*f, Box{320, 130, 640, 260}, 0, kMask);
        paint(*f, Box{30, 490, 60, 460}, 0, kMask);
        paint(*f, Box{610, 490, 60, 460}, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

TEST_F(RobScreenshot, APlayerComposesRobsAndReadsTheReports)
{
    ownOneCompleteAndOneShort();
    QD_RoleData::getInstance()->setPlunderTimes(4);
    QD_RoleData::getInstance()->setPlunderTimesMax(10);
    server.answer(10907, 10908, Body().u8(1).u16(1).u8(1).u8(1).u32(0).bytes);
    server.answer(10920, 10921, robtest::targetsByCompose({{31, "Cedar", robtest::kSecondPiece}, {32, "Dune", 4207},
                                                          {33, "Elm", 4208}}));
    server.answer(10915, 10916, robtest::robFight(1, 1));
    QD_TreasureRobTable* tab = openTab();
    ASSERT_NE(nullptr, tab);
    frames(5.0 / 60);

    // 1. The complete treasure's button: composed, and collected by the push.
    const Box first = slotBox(0);
    tap(first.cx + 75, first.cy - 38);
    ASSERT_TRUE(until([&] { return !sentBodies(10907).empty(); }));
    ASSERT_TRUE(server.push(10911, Body().u8(1).u8(1).bytes));
    ASSERT_TRUE(until([&] { return dynamic_cast<QD_LayerRewardOne*>(hub->getSubLayer()) != nullptr; }));
    frames(20.0 / 60);
    shot(".walk-1-reward.png");
    dynamic_cast<QD_LayerWindow*>(hub->getSubLayer())->popLayer(true);
    ASSERT_TRUE(until([&] { return hub->getSubLayer() == tab; }));

    // 2. The short treasure's button: the players holding its missing piece.
    const Box second = slotBox(1);
    tap(second.cx + 75, second.cy - 38);
    ASSERT_TRUE(until([&] { return dynamic_cast<QD_TreasureRobEnemyPanel*>(hub->getSubLayer()) != nullptr; }));
    frames(20.0 / 60);
    shot(".walk-2-targets.png");
    // The panel's buttons stand above the command bar: a tap on 返回 (460,
    // 160) reaches the panel, which gives the tab its place back; 刷新
    // (180, 160) then asks again.
    tap(460, 160);
    ASSERT_TRUE(until([&] { return hub->getSubLayer() == tab; }));
    tap(second.cx + 75, second.cy - 38);
    ASSERT_TRUE(until([&] { return dynamic_cast<QD_TreasureRobEnemyPanel*>(hub->getSubLayer()) != nullptr; }));
    const size_t asked = sentBodies(10920).size();
    tap(180, 160);
    ASSERT_TRUE(until([&] { return sentBodies(10920).size() > asked; }));
    ASSERT_TRUE(until([&] { return dynamic_cast<QD_TreasureRobEnemyPanel*>(hub->getSubLayer()) != nullptr; }));
    frames(20.0 / 60);

    // 3. Rob the first row: the battle, then its result with the piece.
    auto* panel = dynamic_cast<QD_TreasureRobEnemyPanel*>(hub->getSubLayer());
    ASSERT_EQ(3u, panel->getRowCount());
    auto* row = dynamic_cast<QD_TreasureRobEnemySubItem*>(panel->getTable()->cellAtIndex(0)->getChildByTag(0));
    ASSERT_NE(nullptr, row);
    row->onClickItem(nullptr);
    ASSERT_TRUE(until([&] { return battle() != nullptr; }));
    battle()->onMainOver(nullptr);
    ASSERT_TRUE(until([&] { return find<QD_TreasureRobResult>(battle()) != nullptr; }));
    frames(40.0 / 60);
    shot(".walk-3-result.png");
    EXPECT_EQ("Cedar", rob()->getFightRoleName());

    // 4. Back to the tab, then its report page.
    find<QD_TreasureRobResult>(battle())->onClickBack(nullptr, 0);
    ASSERT_TRUE(backHome());
    tab->OnClickMail(nullptr);
    frames(10.0 / 60);
    shot(".walk-4-reports.png");
    EXPECT_EQ(QD_TreasureRobTable::kReportPage, tab->getSubPage());
}

}  // namespace treasurerobscreenshottest
