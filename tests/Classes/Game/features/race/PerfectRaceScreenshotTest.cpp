// The perfect race's windows drawn headless: the sign-up window with the
// last champion and its countdown, and the main window's bracket with the
// winner's lines of a decided quarter-final and with each stage's winners
// in their slots, the guess window with a coin chosen, the group history's
// first page and the final history of a decided match. Each is compared
// with a frame painted from its layout's rectangles and the generated art's
// colours; labels are masked and checked for glyph ink.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RaceKit.h"
#include "features/race/JN_LayerGroupHistoryRecord.h"
#include "features/race/JN_LayerPerfectRaceApply.h"
#include "features/race/JN_LayerPerfectRaceMain.h"
#include "features/race/JN_LayerRaceGuess.h"
#include "features/race/JN_NodeSelectControl.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using racetest::Info;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

const Rgba8 kBackdrop{24, 20, 44, 255};
const Rgba8 kBoxFill{0x1e, 0x2a, 0x44, 0xff};
const Rgba8 kYellow{0xe0, 0xa9, 0x3a, 0xff};
const Rgba8 kBlue{0x3a, 0x78, 0xd0, 0xff};
const Rgba8 kAutoOff{0x40, 0x48, 0x58, 0xff};
const Rgba8 kKingPanel{60, 44, 24, 255};
const Rgba8 kLine{255, 196, 64, 255};
const Rgba8 kBracket{72, 80, 124, 255};
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kRowFill{0x2a, 0x2f, 0x4c, 0xf0};
const Rgba8 kGroupButton{0x3a, 0x4a, 0x8a, 0xff};

class PerfectRaceScreenshot : public racetest::RaceTest {
protected:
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
    i.end = racetest::serverNow() + 3661;
    i.king = "岚峰";
    racetest::deliver(race(), 13413, racetest::infoBody(i));
    auto* window = race()->createApplyDialog();
    ASSERT_NE(nullptr, window);
    const testsupport::Frame shot = shoot(window, ".race-apply.png");
    testsupport::Frame actual = shot;

    // The panel ends above the place of the toasts (y 159-219), which the
    // sign-up raises.
    const Box box{320, 531, 600, 582};
    const Rgba8 boxFill = overTexture(kBackdrop, kBoxFill);
    struct Button {
        Box box;
        Rgba8 fill;
    };
    const std::vector<Button> buttons = {{{320, 530, 220, 70}, kYellow}, {{140, 435, 130, 50}, kBlue},
                                         {{320, 435, 130, 50}, kBlue},   {{500, 435, 130, 50}, kBlue},
                                         {{320, 355, 200, 50}, kAutoOff}, {{320, 280, 140, 60}, kBlue}};
    const Box kingPanel{320, 635, 520, 60};
    const std::vector<Box> labels = {{320, 795, 220, 40}, {180, 715, 130, 34}, {430, 715, 190, 36},
                                     {140, 635, 110, 32}, {520, 635, 60, 32}};
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBackdrop);
    paint(expected, box, 0, boxFill);
    paint(expected, kingPanel, 0, kKingPanel);
    for (const Button& b : buttons) paint(expected, b.box, 0, overTexture(boxFill, b.fill));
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
    racetest::Pos winner = i.players[1];
    winner.pos = 9;
    i.players.push_back(winner);
    racetest::deliver(race(), 13413, racetest::infoBody(i));
    auto* window = dynamic_cast<JN_LayerPerfectRaceMain*>(race()->createFunctionDialog());
    ASSERT_NE(nullptr, window);
    const testsupport::Frame actual = shoot(window, ".race-bracket.png");
    ASSERT_TRUE(window->getLine(2)->isVisible());
    ASSERT_FALSE(window->getLine(1)->isVisible());

    // Line 2 runs up from position 2's head (x 140, top 329) to the height of
    // the winner point (104, 385), then across under its record button; line
    // 1 (from position 1 at x 68) is hidden, so the dim bracket under the
    // winners' lines shows there, as on every undecided match.
    const Rgba8 boxFill = overTexture(kBackdrop, kBoxFill);
    auto at = [&](int x, int y) { return actual.at(x, kFrameHeight - y); };
    auto near = [](Rgba8 a, Rgba8 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12;
    };
    EXPECT_TRUE(near(at(140, 355), kLine)) << "line 2 upright";
    EXPECT_TRUE(near(at(68, 355), kBracket)) << "line 1 hidden";
    EXPECT_TRUE(near(at(212, 355), kBracket)) << "position 11 undecided";
    EXPECT_TRUE(near(at(176, 540), kBracket)) << "the final's bracket from position 13";
    EXPECT_TRUE(near(at(320, 575), kBracket)) << "up to the champion";
    // Each round names itself between the bracket's lines.
    for (const int y : {355, 430, 515}) EXPECT_TRUE(hasInk(actual, Box{320, y, 50, 18}, boxFill)) << "round at " << y;
    EXPECT_TRUE(hasInk(actual, Box{140, 252, 64, 16}, boxFill)) << "position 2's name";
    // The eight head slots keep inside the box's borders (x 2-638).
    EXPECT_TRUE(near(at(20, 295), boxFill)) << "left of the first slot";
    EXPECT_TRUE(near(at(620, 295), boxFill)) << "right of the last slot";
}

TEST_F(PerfectRaceScreenshot, TheBracketCarriesEachStagesWinnersUp)
{
    // The quarter-finals decided (positions 9-12), the first semi-final too
    // (13, won by position 11's player), the second not yet (14).
    Info i;
    i.step = 22;
    i.end = racetest::serverNow() + 600;
    i.players = racetest::finalists(8);
    const int wonBy[] = {1, 3, 5, 8, 5};
    for (int n = 0; n < 5; ++n) {
        racetest::Pos winner = i.players[wonBy[n] - 1];
        winner.pos = 9 + n;
        i.players.push_back(winner);
    }
    racetest::deliver(race(), 13413, racetest::infoBody(i));
    auto* window = dynamic_cast<JN_LayerPerfectRaceMain*>(race()->createFunctionDialog());
    ASSERT_NE(nullptr, window);
    const testsupport::Frame actual = shoot(window, ".race-bracket-winners.png");

    // Each slot sits on its match's line above the match's record button:
    // positions 9-12 on the quarter-finals' (y 430), 13 and 14 on the
    // semi-finals' (y 515); a slot not yet decided stays empty.
    struct Slot {
        int n, x, y;
        const char* name;
    };
    const Slot slots[] = {{1, 104, 430, "选手1"}, {2, 392, 430, "选手3"}, {3, 248, 430, "选手5"},
                          {4, 536, 430, "选手8"}, {5, 176, 515, "选手5"}, {6, 464, 515, ""}};
    const Rgba8 slotFill{30, 36, 70, 255};
    for (const Slot& s : slots) {
        ASSERT_NE(nullptr, window->getWinnerName(s.n)) << "slot " << s.n;
        EXPECT_STREQ(s.name, window->getWinnerName(s.n)->getString()) << "slot " << s.n;
        EXPECT_EQ(*s.name != '\0', hasInk(actual, Box{s.x, s.y, 60, 20}, slotFill)) << "slot " << s.n;
    }
    // The semi-final's winner came up from position 11: its line is lit, the
    // other side's (position 9) is not.
    EXPECT_TRUE(window->getLine(11)->isVisible());
    EXPECT_FALSE(window->getLine(9)->isVisible());
}

TEST_F(PerfectRaceScreenshot, TheChosenCoinKeepsTheSizeOfTheOthers)
{
    Info i;
    i.step = 18;
    i.players = racetest::finalists(8);
    racetest::deliver(race(), 13413, racetest::infoBody(i));
    auto* window = dynamic_cast<JN_LayerRaceGuess*>(race()->createGuessDialog());
    ASSERT_NE(nullptr, window);
    const uint32_t coins[] = {1000, 5000, 10000};
    window->setCoinList(coins, 3);
    window->setGuessInfo(0, 0);
    // The first coin chosen on opening, then the second by a tap.
    auto coin = [&](int choice) {
        engine::CCNode* holder = window->getCoinHolder(choice);
        return holder ? dynamic_cast<JN_NodeSelectControl*>(holder->getChildByTag(choice + 10)) : nullptr;
    };
    ASSERT_NE(nullptr, coin(2));
    window->onControlClicked(coin(2));
    ASSERT_EQ(2, window->getSelectedCoin());
    const testsupport::Frame actual = shoot(window, ".race-guess.png");

    // Each coin (170 x 48 at its holder) is filled 80 points either side of
    // its centre and 18 above it, and ends before 90: the chosen one in its
    // own colour, at the same size.
    const Rgba8 chosen{0x7a, 0x5a, 0x18, 0xff};
    const Rgba8 other{0x30, 0x36, 0x4e, 0xff};
    auto at = [&](int x, int y) { return actual.at(x, kFrameHeight - y); };
    auto near = [](Rgba8 a, Rgba8 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 24;
    };
    for (int choice = 1; choice <= 3; ++choice) {
        ASSERT_NE(nullptr, coin(choice));
        engine::CCMenuItemImage* flag = coin(choice)->getSelectFlag();
        ASSERT_NE(nullptr, flag);
        const engine::CCSize size = flag->getContentSize();
        const engine::CCPoint centre = flag->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
        const int x = static_cast<int>(centre.x);
        const int y = static_cast<int>(centre.y);
        const Rgba8 fill = choice == 2 ? chosen : other;
        EXPECT_TRUE(near(at(x - 80, y), fill)) << "coin " << choice << " at its left";
        EXPECT_TRUE(near(at(x + 80, y), fill)) << "coin " << choice << " at its right";
        EXPECT_TRUE(near(at(x + 60, y + 18), fill)) << "coin " << choice << " at its top";
        for (const int edge : {x - 90, x + 90}) {
            EXPECT_FALSE(near(at(edge, y), chosen) || near(at(edge, y), other)) << "coin " << choice << " at " << edge;
        }
    }
}

/// What the two history windows share, painted into `expected` and masked
/// in both frames: the backdrop, the box, the three shortcut buttons (their
/// titles masked) and the close button.
void paintHistoryWindow(testsupport::Frame& actual, testsupport::Frame& expected)
{
    const Box box{320, 471, 620, 702};
    const Rgba8 boxFill = overTexture(kBackdrop, kBoxFill);
    const Rgba8 blue = overTexture(boxFill, kBlue);
    const std::vector<Box> buttons = {{120, 224, 150, 44}, {320, 224, 150, 44}, {520, 224, 150, 44}};
    const Box close{320, 160, 150, 72};
    expected = testsupport::solidFrame(640, kFrameHeight, kBackdrop);
    paint(expected, box, 0, boxFill);
    for (const Box& b : buttons) paint(expected, b, 0, blue);
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, box, 18, kMask);
        for (const Box& b : buttons) {
            maskEdges(*frame, b, 14, kMask);
            paint(*frame, Box{b.cx, b.cy, b.w - 28, 30}, 0, kMask);
        }
        paint(*frame, close, 0, kMask);
    }
}

/// Where a row's lines stand from its centre: the names with the marks or
/// scores and the replay button, the winner's line and, on a final's fight,
/// the caption over the scores.
struct RowLines {
    int upper = 22;
    int lower = -25;
    int caption = 0;
};
/// A final's fight row: its lines stand lower to leave the caption room.
constexpr RowLines kFightRow{6, -32, 38};

/// One match row of the lists (600 x 104 on a 110 row, centred at `cy`):
/// its fill painted, its edges, names, marks or scores, replay button and
/// winner's line masked. Only the part inside the list (`low` up) is drawn.
void paintMatchRow(testsupport::Frame& actual, testsupport::Frame& expected, int cy, int low, RowLines at = {})
{
    const Rgba8 rowFill = overTexture(overTexture(kBackdrop, kBoxFill), kRowFill);
    const int bottom = std::max(cy - 52, low);
    const Box row{320, (bottom + cy + 52) / 2, 600, cy + 52 - bottom};
    paint(expected, row, 0, rowFill);
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, row, 14, kMask);
        paint(*frame, Box{320, cy + at.upper, 560, 44}, 0, kMask);
        paint(*frame, Box{320, cy + at.lower, 360, 32}, 0, kMask);
        if (at.caption != 0) paint(*frame, Box{320, cy + at.caption, 80, 20}, 0, kMask);
    }
}

TEST_F(PerfectRaceScreenshot, TheGroupHistorysFirstPageUnderItsHeadings)
{
    auto* window = dynamic_cast<JN_LayerGroupHistoryRecord*>(race()->createGroupRecordDialogByGroupID(2));
    ASSERT_NE(nullptr, window);
    racetest::Body page;
    page.u8(0).u8(2).u16(3);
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
    testsupport::Frame actual = shoot(window, ".race-history.png");
    ASSERT_EQ(110, static_cast<int>(window->getRowSize().height));

    // The list (x 20-620, y 265-695) from its top, a row of 110 each: the
    // winner's line, the final's heading, the final and the semi-finals'
    // heading; the list's foot cuts off the rest.
    const Rgba8 boxFill = overTexture(kBackdrop, kBoxFill);
    const Rgba8 rowFill = overTexture(boxFill, kRowFill);
    const Box title{320, 795, 120, 40};
    const std::vector<Box> lines = {{320, 640, 400, 32}, {320, 530, 260, 32}, {320, 310, 260, 32}};
    const std::vector<int> matches = {420};
    EXPECT_TRUE(hasInk(actual, title, boxFill)) << "第二组";
    for (const Box& line : lines) EXPECT_TRUE(hasInk(actual, line, boxFill)) << "the line at " << line.cy;
    EXPECT_TRUE(hasInk(actual, Box{100, 442, 100, 30}, rowFill)) << "the final's attacker";
    EXPECT_TRUE(hasInk(actual, Box{540, 442, 100, 30}, rowFill)) << "the final's defender";
    EXPECT_TRUE(hasInk(actual, Box{320, 395, 240, 30}, rowFill)) << "the final's winner";

    testsupport::Frame expected;
    paintHistoryWindow(actual, expected);
    // The eight group buttons along the top, inside the box; the shown
    // group's (2) in the chosen gold.
    for (int i = 0; i < 8; ++i) {
        const Box button{72 + 71 * i, 740, 63, 40};
        const Rgba8 groupFill = overTexture(boxFill, i == 1 ? kYellow : kGroupButton);
        EXPECT_TRUE(hasInk(actual, Box{button.cx, button.cy, 40, 18}, groupFill)) << "group button " << i + 1;
        paint(expected, button, 0, groupFill);
        for (testsupport::Frame* frame : {&actual, &expected}) {
            maskEdges(*frame, button, 12, kMask);
            paint(*frame, Box{button.cx, button.cy, 46, 24}, 0, kMask);
        }
    }
    for (int cy : matches) paintMatchRow(actual, expected, cy, 265);
    for (testsupport::Frame* frame : {&actual, &expected}) {
        paint(*frame, title, 0, kMask);
        for (const Box& line : lines) paint(*frame, line, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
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
    record->release();
    ASSERT_NE(nullptr, window);
    testsupport::Frame actual = shoot(window, ".race-final-history.png");

    // The heading's names and score, then the four fights from the list's
    // top (x 20-620, y 265-715), a row of 110 each, and the box below them.
    const Rgba8 boxFill = overTexture(kBackdrop, kBoxFill);
    const Rgba8 rowFill = overTexture(boxFill, kRowFill);
    const std::vector<Box> heading = {{320, 795, 170, 40}, {130, 745, 100, 36}, {250, 745, 30, 40},
                                      {320, 745, 20, 40},  {390, 745, 30, 40},  {510, 745, 100, 36}};
    for (const Box& label : heading) EXPECT_TRUE(hasInk(actual, label, boxFill)) << label.cx;
    testsupport::Frame expected;
    paintHistoryWindow(actual, expected);
    for (int r = 0; r < 4; ++r) {
        const int cy = 715 - 110 * r - 55;
        const int upper = cy + kFightRow.upper;
        for (const Box& label : {Box{100, upper, 100, 30}, Box{230, upper, 30, 34}, Box{410, upper, 30, 34},
                                 Box{540, upper, 100, 30}, Box{320, cy + kFightRow.lower, 200, 30},
                                 Box{320, cy + kFightRow.caption, 60, 16}})
            EXPECT_TRUE(hasInk(actual, label, rowFill)) << "fight " << r << " at " << label.cx << ", " << label.cy;
        paintMatchRow(actual, expected, cy, 265, kFightRow);
    }
    for (testsupport::Frame* frame : {&actual, &expected})
        for (const Box& label : heading) paint(*frame, label, 0, kMask);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
