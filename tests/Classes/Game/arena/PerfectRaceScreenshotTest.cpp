// The perfect race's windows drawn headless: the sign-up window with the
// last champion and its countdown, and the main window's bracket with the
// winner's lines of a decided quarter-final. Each is compared with a frame
// painted from its layout's rectangles and the generated art's colours;
// labels are masked and checked for glyph ink.

#include <gtest/gtest.h>

#include <vector>

#include "RaceKit.h"
#include "arena/JN_LayerGroupHistoryRecord.h"
#include "arena/JN_LayerPerfectRaceApply.h"
#include "arena/JN_LayerPerfectRaceMain.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using racetest::Info;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

// Each test feeds the race code match or race data, opens one window and hands it to shoot, which
// adds it to the scene, runs frames and reads the surface back. The sign-up test compares the
// whole frame; the other three probe single points or look for ink. The window's box is
// translucent, so its fill is first blended over the backdrop, and that blended colour is the
// ground the ink checks measure against. Boxes give centre x, centre y, width and height, with y
// growing upwards.
const Rgba8 kBackdrop{24, 20, 44, 255};
const Rgba8 kBoxFill{0x1e, 0x2a, 0x44, 0xf0};
const Rgba8 kYellow{0xe0, 0xa9, 0x3a, 0xff};
const Rgba8 kBlue{0x3a, 0x78, 0xd0, 0xff};
const Rgba8 kAutoOff{0x40, 0x48, 0x58, 0xff};
const Rgba8 kKingPanel{60, 44, 24, 255};
const Rgba8 kLine{255, 196, 64, 255};
const Rgba8 kMask{255, 0, 255, 255};

class PerfectRaceScreenshot : public racetest::RaceTest {
protected:
    // EXPECT is used because ASSERT cannot return from a function that gives back a value. A
    // failed read is therefore recorded and the caller goes on with whatever the frame holds.
    testsupport::Frame shoot(engine::CCNode* window, const char* name)
    {
        scene->addChild(window);
        frames(1.2);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, name);
        return actual;
    }
};

TEST_F(PerfectRaceScreenshot, TheSignUpWindowWithTheLastChampion)
{
    Info i;
    i.step = 1;
    // 3661 seconds are one hour, one minute and one second, so no part of the countdown starts at
    // zero.
    i.end = racetest::serverNow() + 3661;
    i.king = "岚峰";
    racetest::deliver(race(), 13413, racetest::infoBody(i));
    auto* window = race()->createApplyDialog();
    ASSERT_NE(nullptr, window);
    const testsupport::Frame shot = shoot(window, ".race-apply.png");
    testsupport::Frame actual = shot;

    // Centre (320, 540) and size 600 x 720 make the box span x 20 to 620 and y 180 to 900.
    const Box box{320, 540, 600, 720};
    const Rgba8 boxFill = overTexture(kBackdrop, kBoxFill);
    struct Button {
        Box box;
        Rgba8 fill;
    };
    const std::vector<Button> buttons = {{{320, 560, 220, 70}, kYellow}, {{140, 420, 130, 50}, kBlue},
                                         {{320, 420, 130, 50}, kBlue},   {{500, 420, 130, 50}, kBlue},
                                         {{320, 320, 200, 50}, kAutoOff}, {{320, 220, 120, 56}, kBlue}};
    const Box kingPanel{320, 700, 520, 60};
    const std::vector<Box> labels = {{320, 860, 220, 40}, {180, 780, 130, 34}, {430, 780, 190, 36},
                                     {140, 700, 110, 32}, {520, 700, 60, 32}};
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBackdrop);
    // Later rectangles cover earlier ones, so the box goes first, then the champion's panel, then
    // the buttons.
    paint(expected, box, 0, boxFill);
    paint(expected, kingPanel, 0, kKingPanel);
    for (const Button& b : buttons) paint(expected, b.box, 0, overTexture(boxFill, b.fill));
    // The ink checks must come before the loop below, which paints the same label areas of this
    // frame over with the mask.
    for (const Box& label : labels) EXPECT_TRUE(hasInk(actual, label, boxFill)) << label.cx << "," << label.cy;
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, box, 18, kMask);
        for (const Button& b : buttons) {
            maskEdges(*frame, b.box, 14, kMask);
            // The button's own title.
            paint(*frame, Box{b.box.cx, b.box.cy, b.box.w - 28, 36}, 0, kMask);
        }
        for (const Box& label : labels) paint(*frame, label, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(PerfectRaceScreenshot, TheBracketTracesADecidedQuarterFinal)
{
    Info i;
    i.step = 20;
    i.end = racetest::serverNow() + 600;
    i.players = racetest::finalists(8);
    // The winner is a copy, so the player stays in the bracket at his first place and appears
    // again at position 9. The name check at the end of the test relies on the first entry.
    racetest::Pos winner = i.players[1];
    winner.pos = 9;
    i.players.push_back(winner);
    racetest::deliver(race(), 13413, racetest::infoBody(i));
    auto* window = dynamic_cast<JN_LayerPerfectRaceMain*>(race()->createFunctionDialog());
    ASSERT_NE(nullptr, window);
    const testsupport::Frame actual = shoot(window, ".race-bracket.png");
    ASSERT_TRUE(window->getLine(2)->isVisible());
    ASSERT_FALSE(window->getLine(1)->isVisible());

    // Line 2 runs up from position 2's head (x 123, top 374) to the height of
    // the winner point (84, 430), then across under its record button; line
    // 1 (from position 1 at x 45) is hidden, so the box shows there.
    const Rgba8 boxFill = overTexture(kBackdrop, kBoxFill);
    // Layout heights count from the bottom and frame rows from the top: a height of 400 is read at
    // row kFrameHeight - 400.
    auto at = [&](int x, int y) { return actual.at(x, kFrameHeight - y); };
    // The three channel differences are summed and alpha is left out: (250, 192, 62) is 5 + 4 + 2
    // = 11 away from kLine and still passes.
    auto near = [](Rgba8 a, Rgba8 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12;
    };
    EXPECT_TRUE(near(at(123, 400), kLine)) << "line 2 upright";
    EXPECT_TRUE(near(at(45, 400), boxFill)) << "line 1 hidden";
    EXPECT_TRUE(near(at(201, 400), boxFill)) << "position 11 undecided";
    EXPECT_TRUE(hasInk(actual, Box{123, 282, 70, 18}, boxFill)) << "position 2's name";
}

TEST_F(PerfectRaceScreenshot, TheGroupHistorysFirstPageUnderItsHeadings)
{
    auto* window = dynamic_cast<JN_LayerGroupHistoryRecord*>(race()->createGroupRecordDialogByGroupID(2));
    ASSERT_NE(nullptr, window);
    racetest::Body page;
    // The last number is the count of matches and must agree with the three the loop appends.
    page.u8(0).u8(2).u16(3);
    // One final and two semi-finals, with the winner's line and two headings, make the six entries
    // counted below.
    for (int step : {1, 2, 2}) {
        racetest::Match m;
        m.atk = "青梧" + std::to_string(step);
        m.def = "若澜";
        m.step = step;
        m.group = 2;
        m.flags = {1, 0, 1};
        racetest::match(page, m);
    }
    racetest::deliver(window, 13405, page.bytes);
    const testsupport::Frame actual = shoot(window, ".race-history.png");
    const Rgba8 boxFill = overTexture(kBackdrop, kBoxFill);
    // The list's container (x 20-620, y 250-750) starts at its top: the
    // winner's line, the final's heading, the final, the semi-finals' heading.
    const Box title{320, 900, 120, 40};
    EXPECT_TRUE(hasInk(actual, title, boxFill)) << "第二组";
    const int row = static_cast<int>(window->getRowSize().height);
    ASSERT_GT(row, 0);
    // Row r has its centre half a row below its top edge: with rows 60 high the probes sit at 720
    // and 660.
    for (int r = 0; r < 2; ++r)
        EXPECT_TRUE(hasInk(actual, Box{320, 750 - row * r - row / 2, 500, 30}, boxFill)) << "row " << r;
    // Below the six entries the container shows the box.
    const int below = 750 - 6 * row - 20;
    // The probe is 16 high and must stay above the container's lower edge at 250. Rows of 70 put
    // it at 310 and it is checked; rows of 80 put it at 250 and it is skipped.
    if (below > 260) {
        EXPECT_FALSE(hasInk(actual, Box{320, below, 560, 16}, boxFill));
    }
}

TEST_F(PerfectRaceScreenshot, TheFinalHistoryOfAThreeToOneMatch)
{
    racetest::Match m;
    m.atk = "青梧";
    m.def = "若澜";
    m.replays = {1, 2, 3, 4};
    m.flags = {1, 1, 0, 1};
    racetest::Body body;
    SerBuffer buffer = racetest::bufferOf(racetest::match(body, m).bytes);
    auto* record = new JN_RaceRecord();
    ASSERT_TRUE(record->read(&buffer));
    QD_LayerWindow* window = race()->createFinalRecordDialog(record);
    // The test gives back its own reference before the assertion, so a null window does not leak
    // the record.
    record->release();
    ASSERT_NE(nullptr, window);
    const testsupport::Frame actual = shoot(window, ".race-final-history.png");
    const Rgba8 boxFill = overTexture(kBackdrop, kBoxFill);
    for (const Box& label : {Box{130, 830, 100, 36}, Box{250, 830, 30, 40}, Box{390, 830, 30, 40},
                             Box{510, 830, 100, 36}})
        EXPECT_TRUE(hasInk(actual, label, boxFill)) << label.cx;
}

}  // namespace
