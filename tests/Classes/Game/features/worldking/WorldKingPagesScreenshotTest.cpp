// The battlefield's pages drawn in the main scene's window: the rank page
// with both tables, the guess window over the ladder and the own-record page
// with its sentences; and the World King result window after a loss. Each is compared with a frame
// painted from its layouts' rectangles and the generated art's colours;
// labels, heads and sentences are masked and checked for ink, and the
// window's chrome around the page is masked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Common/QD_DescriptionCommonTable.h"
#include "WorldKingKit.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "model/arena/QD_DataPVPManager.h"
#include "model/arena/QD_DataPVPRank.h"
#include "ui/frame/ModalDimming.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"
#include "support/FramePixels.h"
#include "features/worldking/JN_LayerResultWorldKingRanking.h"
#include "features/worldking/JN_LayerWorldKingGuess.h"
#include "features/worldking/JN_LayerWorldKingMain.h"
#include "features/worldking/JN_LayerWorldKingRank.h"
#include "features/worldking/JN_LayerWorldKingRecord.h"
#include "model/worldking/JN_WorldKingInfo.h"

namespace worldkingpagesscreenshottest {

using mainscenetest::deliver;
using testsupport::Rgba8;
using worldkingtest::Body;
using worldkingtest::Fighter;
using worldkingtest::serverNow;
using namespace testsupport::layoutframe;

const Rgba8 kField{0x14, 0x1a, 0x2c, 0xff};
const Rgba8 kRankRow{0x26, 0x30, 0x4a, 0xff};
const Rgba8 kCompare{0x3a, 0x6a, 0xb0, 0xff};
const Rgba8 kRecordRow{0x22, 0x2b, 0x42, 0xff};
const Rgba8 kReplay{0x2e, 0x8a, 0x5a, 0xff};
const Rgba8 kPanel{0x1e, 0x26, 0x40, 0xff};
const Rgba8 kOddBar{0xd9, 0x53, 0x4f, 0xff};
const Rgba8 kEvenBar{0x4f, 0x8f, 0xd9, 0xff};
const Rgba8 kOdd{0xb0, 0x3a, 0x2e, 0xff};
const Rgba8 kEven{0x2e, 0x5a, 0xb0, 0xff};
const Rgba8 kClose{0x7a, 0x30, 0x30, 0xff};
const Rgba8 kMask{255, 0, 255, 255};

/// Masks the frame above screen height `top` and below `bottom`.
void maskOutside(testsupport::Frame& frame, int bottom, int top)
{
    fillRect(frame, 0, 0, 640, kFrameHeight - top, kMask);
    fillRect(frame, 0, kFrameHeight - bottom, 640, bottom, kMask);
}

class WorldKingPagesScreenshot : public worldkingtest::WorldKingTest {
protected:
    void TearDown() override
    {
        QD_DescriptionCommonTable::destroyInstance();
        WorldKingTest::TearDown();
    }
    /// The battlefield over the info, alone on the scene, on `page`.
    JN_LayerWorldKingMain* field(int page)
    {
        QD_RoleData::getInstance()->setUID(500);
        worldkingtest::Info info;
        for (int i = 0; i < 6; ++i) {
            Fighter f;
            f.roleId = i == 3 ? 500 : 600 + i;
            f.name = i == 3 ? "石岳" : "斗士" + std::to_string(i);
            f.rank = i + 1;
            info.ladder.push_back(f);
        }
        info.end = serverNow() + 3600;
        deliver(king(), 13602, worldkingtest::infoBody(info));
        auto* window = dynamic_cast<JN_LayerWorldKingMain*>(king()->createFunctionDialog());
        if (!window) return nullptr;
        scene->addChild(window);
        deliver(window, 13602, worldkingtest::infoBody(info));
        window->changePage(page);
        return window;
    }
    testsupport::Frame shoot(const char* name)
    {
        QD_Message::sharedQD_Message()->removeALLMessage();
        frames(1.2);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, name);
        return actual;
    }
};

TEST_F(WorldKingPagesScreenshot, TheBattleMapIsAPlainBackdropWithoutWritingBehindTheCards)
{
    // The battles and the ladder draw their cards and names over this map:
    // inside its frame it is one flat colour, so no word shows behind them.
    engine::CCSprite* map = engine::CCSprite::create(JN_LayerWorldKingRecord::kBattleMap);
    ASSERT_NE(nullptr, map);
    map->setPosition(engine::CCPoint(320, 480));
    scene->addChild(map);
    const testsupport::Frame actual = shoot(".battle-map.png");
    const int top = testsupport::layoutframe::kFrameHeight - 1;
    const Rgba8 flat = actual.at(320, top - 100);
    for (int y = 40; y < 920; y += 8)
        for (int x = 40; x < 600; x += 8)
            ASSERT_TRUE(testsupport::pixelIs(actual, x, top - y, flat, 2)) << x << "," << y;
}

TEST_F(WorldKingPagesScreenshot, TheRankPageWithBothTables)
{
    JN_LayerWorldKingMain* window = field(kWorldKingRankPage);
    ASSERT_NE(nullptr, window);
    Body kills, streaks;
    kills.u16(4);
    streaks.u16(4);
    for (int i = 0; i < 4; ++i) {
        Fighter f;
        f.roleId = 700 + i;
        f.name = "猎手" + std::to_string(i);
        f.rank = i + 1;
        worldkingtest::head(kills, f).u16(20 - i);
        worldkingtest::head(streaks, f).u16(12 - 3 * i).u8(i % 2);
    }
    deliver(window->getRankWindow(), 13608, kills.bytes);
    deliver(window->getRankWindow(), 13611, streaks.bytes);
    testsupport::Frame actual = shoot(".worldking-ranks.png");

    // Rows of 300 x 100 from the top of the list (20, 290; 400 high), the
    // streak table one row width to the right.
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kField);
    std::vector<Box> rows, buttons, inked, masked;
    for (int table = 0; table < 2; ++table) {
        for (int i = 0; i < 4; ++i) {
            const int cx = 170 + 300 * table;
            const int cy = 640 - 100 * i;
            rows.push_back({cx, cy, 296, 96});
            buttons.push_back({cx + 108, cy - 26, 72, 36});
            inked.push_back({cx - 12, cy + 30, 118, 20});   // server and name
            inked.push_back({cx - 30, cy + 4, 90, 16});     // power
            inked.push_back({cx - 30, cy - 22, 90, 16});    // kills or streak
            masked.push_back({cx - 112, cy + 4, 68, 84});   // rank, head, level
            if (table == 1) {
                inked.push_back({cx + 112, cy + 30, 56, 20});  // the streak's mark
                masked.push_back({cx + 112, cy + 30, 64, 28});
                if (i < 4) masked.push_back({cx + 108, cy + 5, 76, 18});  // the title
            }
        }
    }
    for (const Box& row : rows) paint(expected, row, 0, kRankRow);
    for (const Box& button : buttons) paint(expected, button, 0, kCompare);
    for (const Box& label : inked) EXPECT_TRUE(hasInk(actual, label, kRankRow)) << label.cx << "," << label.cy;
    EXPECT_TRUE(hasInk(actual, {470 + 108, 640 + 5, 60, 14}, kRankRow)) << "the first streak's title";
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskOutside(*frame, 290, 690);
        for (const Box& row : rows) maskEdges(*frame, row, 12, kMask);
        for (const Box& button : buttons) maskEdges(*frame, button, 10, kMask);
        for (const Box& button : buttons) paint(*frame, {button.cx, button.cy, 48, 26}, 0, kMask);  // its label
        for (const Box& label : inked) paint(*frame, label, 0, kMask);
        for (const Box& area : masked) paint(*frame, area, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(WorldKingPagesScreenshot, TheGuessWindowOverTheLadder)
{
    JN_LayerWorldKingMain* window = field(kWorldKingLadderPage);
    ASSERT_NE(nullptr, window);
    Body b;
    b.u32(0).u8(0).u32(3).u32(1).u16(6);
    for (uint32_t stake : {100u, 500u, 1000u, 200u, 600u, 1200u}) b.u32(stake);
    deliver(king(), 13614, b.bytes);
    deliver(window, 13614, b.bytes);
    testsupport::Frame actual = shoot(".worldking-guess.png");
    auto* guess = dynamic_cast<JN_LayerWorldKingGuess*>(window->getSubLayer());
    ASSERT_NE(nullptr, guess);
    EXPECT_NE(nullptr, ModalDimming::findDimming(guess)) << "the battlefield and its tab badges lie dimmed under it";
    // The window's own role header stands above the dimming, over the
    // battlefield's title row: its band (640 x 130 from y 830) in its full
    // colour, the coins to stake in view.
    ASSERT_NE(nullptr, guess->getRoleHeader());
    EXPECT_TRUE(guess->getRoleHeader()->isVisible());
    const Rgba8 headerFill{0x1c, 0x2a, 0x48, 0xff};
    for (const int x : {20, 400, 620}) {
        const Rgba8 band = actual.at(x, kFrameHeight - 1 - 840);
        EXPECT_LE(std::abs(band.r - headerFill.r) + std::abs(band.g - headerFill.g) + std::abs(band.b - headerFill.b), 6)
                << "the header's band at x " << x << " is not dimmed";
    }

    // The panel (320, 520; 560 x 600) with the bars filling upwards from the
    // foot of their frames (60 x 220 at 160 and 480, 600): 75 % and 25 %.
    const Box panel{320, 520, 560, 600};
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kField);
    paint(expected, panel, 0, kPanel);
    fillRect(expected, 130, kFrameHeight - (490 + 165), 60, 165, kOddBar);
    fillRect(expected, 450, kFrameHeight - (490 + 55), 60, 55, kEvenBar);
    std::vector<std::pair<Box, Rgba8>> buttons;
    // The headers say what the numbers under the bars count: "押单人数" and
    // "押双人数" reach 40 points either side of their centres.
    std::vector<Box> inked = {{320, 780, 140, 36}, {160, 735, 30, 30}, {480, 735, 30, 30},
                              {122, 735, 12, 26},  {198, 735, 12, 26},  {442, 735, 12, 26},
                              {518, 735, 12, 26},  {160, 465, 30, 26},  {480, 465, 30, 26}};
    for (int i = 0; i < 3; ++i) {
        const int y = 400 - 65 * i;
        buttons.push_back({{235, y, 130, 50}, kOdd});
        buttons.push_back({{505, y, 130, 50}, kEven});
        // Each stake ends before its currency, "金币", in front of its button.
        inked.push_back({95, y, 50, 24});
        inked.push_back({365, y, 50, 24});
        inked.push_back({144, y, 36, 24});
        inked.push_back({414, y, 36, 24});
    }
    // The close button stands inside the panel, clear of its border (x 40-600,
    // y 220-820): nothing but the panel's fill right of it and above it.
    const Box close{520, 780, 110, 52};
    buttons.push_back({close, kClose});
    EXPECT_FALSE(hasInk(actual, {588, close.cy, 12, close.h}, kPanel)) << "right of the close button";
    EXPECT_FALSE(hasInk(actual, {close.cx, 812, close.w, 8}, kPanel)) << "above the close button";
    for (const auto& b : buttons) paint(expected, b.first, 0, b.second);
    for (const Box& label : inked) EXPECT_TRUE(hasInk(actual, label, kPanel)) << label.cx << "," << label.cy;
    for (testsupport::Frame* frame : {&actual, &expected}) {
        fillRect(*frame, 0, 0, 640, panel.top(), kMask);
        fillRect(*frame, 0, panel.top() + panel.h, 640, kFrameHeight - panel.top() - panel.h, kMask);
        fillRect(*frame, 0, 0, panel.left(), kFrameHeight, kMask);
        fillRect(*frame, panel.left() + panel.w, 0, 640 - panel.left() - panel.w, kFrameHeight, kMask);
        maskEdges(*frame, panel, 18, kMask);
        for (int x : {160, 480}) maskEdges(*frame, {x, 600, 68, 228}, 5, kMask);  // the bars' frames
        for (const auto& b : buttons) maskEdges(*frame, b.first, 12, kMask);
        for (const auto& b : buttons) paint(*frame, {b.first.cx, b.first.cy, 60, 30}, 0, kMask);  // their labels
        for (const Box& label : inked) paint(*frame, label, 0, kMask);
        for (int x : {160, 480}) paint(*frame, {x, 735, 110, 32}, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(WorldKingPagesScreenshot, TheOwnRecordPageWithItsSentences)
{
    JN_LayerWorldKingMain* window = field(kWorldKingSelfRecordPage);
    ASSERT_NE(nullptr, window);
    Body b;
    b.u16(3);
    b.u8(1).u8(1).str("斗士0").u16(1).u64(11).u32(serverNow() - 60);
    b.u8(0).u8(0).str("斗士4").u16(5).u64(12).u32(serverNow() - 90000);
    b.u8(0).u8(1).str("斗士2").u16(4).u64(13).u32(serverNow() - 200000);
    JN_LayerWorldKingRecord* own = window->getRecordWindow(JN_LayerWorldKingRecord::kOwn);
    deliver(king(), 13624, b.bytes);
    deliver(own, 13624, b.bytes);
    testsupport::Frame actual = shoot(".worldking-records.png");

    // Lines of 600 x 110 from the top of the list (20, 230; 525 high, under
    // the tabs): three lines, then the field's background.
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kField);
    std::vector<Box> lines, buttons, inked;
    for (int i = 0; i < 3; ++i) {
        const int cy = 700 - 110 * i;
        lines.push_back({320, cy, 596, 106});
        buttons.push_back({560, cy, 96, 44});
        inked.push_back({130, cy + 36, 220, 22});  // title and date
        inked.push_back({255, cy - 14, 440, 68});  // the sentence
    }
    for (const Box& line : lines) paint(expected, line, 0, kRecordRow);
    for (const Box& button : buttons) paint(expected, button, 0, kReplay);
    for (const Box& label : inked) EXPECT_TRUE(hasInk(actual, label, kRecordRow)) << label.cx << "," << label.cy;
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskOutside(*frame, 230, 755);
        for (const Box& line : lines) maskEdges(*frame, line, 12, kMask);
        for (const Box& button : buttons) maskEdges(*frame, button, 12, kMask);
        for (const Box& button : buttons) paint(*frame, {button.cx, button.cy, 52, 28}, 0, kMask);
        for (const Box& label : inked) paint(*frame, label, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(WorldKingPagesScreenshot, TheResultWindowAfterALoss)
{
    p_result_ranking record;
    record.target = QD_DataPVPRank::create();
    record.win = 0;
    record.oldRank = 7;
    record.newRank = 9;
    record.reputation = 12;
    JN_LayerResultWorldKingRanking* result = JN_LayerResultWorldKingRanking::create(&record);
    ASSERT_NE(nullptr, result);
    scene->addChild(result, 20);
    testsupport::Frame actual = shoot(".worldking-result-lost.png");
    EXPECT_STREQ("9", static_cast<engine::CCLabelTTF*>(result->getMember("rank_new"))->getString());

    // The dark screen, the panel (60, 260; 520 x 460), and after a loss the
    // fight-again, compare and back buttons without the shop hints.
    // The dimming layer is see-through (opacity 170) over the black scene; the
    // panel is opaque.
    const Rgba8 screen = overStraight({0, 0, 0, 255}, {10, 12, 24, 255}, 170 / 255.0);
    const Rgba8 panel{40, 34, 70, 255};
    const Rgba8 yellow{0xe0, 0xa9, 0x3a, 0xff};
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, screen);
    fillRect(expected, 60, kFrameHeight - 720, 520, 460, panel);
    const std::vector<Box> buttons = {{160, 320, 140, 56}, {320, 320, 140, 56}, {480, 320, 140, 56}};
    for (const Box& b : buttons) paint(expected, b, 0, overTexture(panel, yellow));
    // The title, the outcome (战斗失败) under it, the ranks and the badges.
    const std::vector<Box> inked = {{320, 680, 200, 36}, {320, 640, 120, 30}, {200, 600, 60, 30}, {300, 600, 40, 30},
                                    {430, 600, 40, 30},  {200, 530, 60, 30},  {330, 530, 60, 30}};
    for (const Box& label : inked) EXPECT_TRUE(hasInk(actual, label, panel)) << label.cx << "," << label.cy;
    for (testsupport::Frame* frame : {&actual, &expected}) {
        paint(*frame, {360, 600, 30, 30}, 0, kMask);  // the arrow
        for (const Box& b : buttons) maskEdges(*frame, b, 14, kMask);
        for (const Box& b : buttons) paint(*frame, {b.cx, b.cy, 90, 34}, 0, kMask);
        for (const Box& label : inked) paint(*frame, label, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace worldkingpagesscreenshottest
