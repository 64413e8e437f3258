// The treasure house's and the firecracker event's pages and windows, from
// the sample layouts and images, compared with frames painted from the
// layouts' rectangles and the generated colours. Labels, icons, buttons and
// the round edges of generated art are masked in both frames; labels are
// checked for ink on their own.

#include <gtest/gtest.h>
#include <algorithm>

#include "TreasureKit.h"
#include "features/activities/QD_LayerEventKingTreasure.h"
#include "features/treasurehouse/QD_LayerKingBoxInfo.h"
#include "features/treasurehouse/QD_LayerKingStoreHouseRank.h"
#include "shell/main/QD_SceneMain.h"
#include "model/player/QD_RoleData.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "features/activities/QD_LayerAllEvent.h"
#include "features/activities/QD_LayerBlessTenTimes.h"
#include "features/activities/QD_MainLayerFireCracker.h"

namespace {

using namespace treasuretest;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kHub{0x14, 0x1c, 0x30, 255};

/// The page picture (#1c2a48, opaque) over the hub.
Rgba8 pageColour()
{
    Rgba8 c = testsupport::layoutframe::overStraight(kHub, Rgba8{0x1c, 0x2a, 0x48, 255}, 1.0);
    c.a = 255;
    return c;
}

/// A generated rectangle: its border, then its fill inside.
void bordered(testsupport::Frame& frame, const Box& box, int border, Rgba8 edge, Rgba8 fill)
{
    testsupport::layoutframe::paint(frame, box, 0, edge);
    testsupport::layoutframe::paint(frame, box, border, fill);
}

void paint(testsupport::Frame& frame, const Box& box, Rgba8 colour)
{
    testsupport::layoutframe::paint(frame, box, 0, colour);
}

/// What the events screen shows around its page: masked in both frames.
void maskScreen(testsupport::Frame& f)
{
    paint(f, {320, 915, 640, 60}, kMask);   // currencies and close button
    paint(f, {320, 822, 640, 136}, kMask);  // the button row
    paint(f, {320, 80, 640, 160}, kMask);   // the main scene's command bar
    paint(f, {600, 145, 90, 130}, kMask);   // the chat button
    testsupport::layoutframe::maskEdges(f, {320, 475, 600, 550}, 20, kMask);
}

class TreasureScreenshot : public TreasureTest {
protected:
    QD_LayerAllEvent* open()
    {
        QD_RoleData::getInstance()->setLevel(10);
        main = runMainScene();
        if (!main) return nullptr;
        main->onOtherClicked(nullptr);
        return dynamic_cast<QD_LayerAllEvent*>(main->getSubLayer());
    }
    /// After the cells' bursts have died away.
    testsupport::Frame shot(double seconds = 1.6)
    {
        frames(seconds, 0.1);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        return actual;
    }
    QD_SceneMain* main = nullptr;
};

// The ring in page coordinates: 1-5 along the top, 6-8 down the right,
// 9-13 along the bottom, 14-16 up the left.
std::vector<std::pair<int, int>> ring()
{
    const int xs[] = {120, 210, 300, 390, 480};
    const int ys[] = {544, 454, 364, 274, 184};
    std::vector<std::pair<int, int>> at;
    for (int i = 0; i < 5; ++i) at.push_back({xs[i], ys[0]});
    for (int j : {1, 2, 3}) at.push_back({xs[4], ys[j]});
    for (int i : {4, 3, 2, 1, 0}) at.push_back({xs[i], ys[4]});
    for (int j : {3, 2, 1}) at.push_back({xs[0], ys[j]});
    return at;
}

TEST_F(TreasureScreenshot, TheTreasurePageAtRestWithTwoBoxesReached)
{
    HouseList list;
    list.cards = fullBoard();
    list.progress = 2;
    houseReply(13003, listBody(list));
    houseReply(13021, boxBody(fiveBoxes()));
    houseReply(13017, rankBody(0, Ranker{5, 25, "Mira", {}}, {}));
    FireOpen fireOpen;
    fireReply(13102, fireOpenBody(fireOpen));
    QD_LayerAllEvent* s = open();
    ASSERT_NE(nullptr, s);
    ASSERT_NE(nullptr, dynamic_cast<QD_LayerEventKingTreasure*>(s->getPage(0)));
    testsupport::Frame actual = shot();

    // The page's panel (600 x 550 from (20, 200), clear of the chat
    // button); the sixteen cells (80 x 80, a gold frame at 3, 7, 11 and
    // 15), the highlight on position 1; five boxes (54 x 40 at y 268, the
    // first two reached), each above the bar's mark it stands for, over the
    // bar (504 x 16 at y 214, green over two and a half segments).
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kHub);
    const Rgba8 page = pageColour();
    paint(expected, {320, 475, 600, 550}, page);
    const auto cells = ring();
    for (int k = 0; k < 16; ++k) {
        const bool special = k == 2 || k == 6 || k == 10 || k == 14;
        const Box cell{20 + cells[k].first, 150 + cells[k].second, 80, 80};
        if (special) bordered(expected, cell, 4, Rgba8{0xff, 0xd0, 0x40, 255}, Rgba8{0x7a, 0x4a, 0x18, 255});
        else bordered(expected, cell, 3, Rgba8{0xa0, 0x80, 0x50, 255}, Rgba8{0x4a, 0x3a, 0x28, 255});
    }
    bordered(expected, {320, 214, 504, 16}, 2, Rgba8{0x80, 0x80, 0x80, 255}, Rgba8{0x20, 0x20, 0x20, 255});
    paint(expected, {70 + 125, 214, 250, 12}, Rgba8{0x40, 0xd0, 0x60, 255});
    for (int k = 1; k <= 5; ++k) {
        const bool reached = k <= 2;
        bordered(expected, {70 + 100 * k, 268, 54, 40}, 2,
                 reached ? Rgba8{0xff, 0xf0, 0xc0, 255} : Rgba8{0x90, 0x90, 0x90, 255},
                 reached ? Rgba8{0xd0, 0xa0, 0x30, 255} : Rgba8{0x5a, 0x5a, 0x5a, 255});
        EXPECT_TRUE(hasInk(actual, {70 + 100 * k, 237, 30, 16}, page)) << "the needed mark of box " << k;
    }
    const Box first{20 + cells[0].first, 150 + cells[0].second, 96, 96};
    EXPECT_TRUE(hasInk(actual, {first.cx, first.cy + 42, 60, 4}, Rgba8{0xa0, 0x80, 0x50, 255})) << "the highlight";
    EXPECT_TRUE(hasInk(actual, {320, 626, 220, 20}, page)) << "the exploring time";
    EXPECT_TRUE(hasInk(actual, {320, 559, 120, 20}, page)) << "the free explorations";
    EXPECT_TRUE(hasInk(actual, {95, 787, 60, 20}, kHub)) << "the treasure button's name";
    EXPECT_TRUE(hasInk(actual, {245, 787, 60, 20}, kHub)) << "the firecracker button's name";
    EXPECT_TRUE(hasInk(actual, {148, 860, 24, 24}, Rgba8{0x8a, 0x60, 0x20, 255})) << "the treasure badge";
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskScreen(*f);
        for (int k = 0; k < 16; ++k) {
            const Box cell{20 + cells[k].first, 150 + cells[k].second, 80, 80};
            testsupport::layoutframe::maskEdges(*f, cell, 8, kMask);
            paint(*f, {cell.cx, cell.cy, 72, 72}, kMask);  // the icon and its number
        }
        paint(*f, first, kMask);
        paint(*f, {320, 526, 262, 240}, kMask);  // the labels and buttons inside the ring
        testsupport::layoutframe::maskEdges(*f, {320, 214, 504, 16}, 6, kMask);
        testsupport::layoutframe::maskEdges(*f, {195, 214, 250, 12}, 6, kMask);
        for (int k = 0; k < 6; ++k) paint(*f, {70 + 100 * k, 214, 22, 22}, kMask);  // the marks
        for (int k = 1; k <= 5; ++k) {
            testsupport::layoutframe::maskEdges(*f, {70 + 100 * k, 268, 54, 40}, 8, kMask);
            paint(*f, {70 + 100 * k, 268, 44, 24}, kMask);
            paint(*f, {70 + 100 * k, 237, 40, 20}, kMask);
        }
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(TreasureScreenshot, TheBoxInfoWindowOfTheThirdBox)
{
    HouseList list;
    list.cards = fullBoard();
    list.progress = 3;
    houseReply(13003, listBody(list));
    std::vector<MilestoneBox> boxes = fiveBoxes();
    boxes[2].reward.items = {{1002, 2}, {1001, 1}, {2102, 5}};
    houseReply(13021, boxBody(boxes));
    QD_LayerAllEvent* s = open();
    ASSERT_NE(nullptr, s);
    s->pushLayer(QD_LayerKingBoxInfo::create(2), false);
    testsupport::Frame actual = shot();

    // The window (460 x 460 at 320, 490) over the page, dimmed by the
    // window; the three units make one row, centred in the space of the two
    // rows (x 190, 320, 450 at y 535); the open button at (320, 320).
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kHub);
    paint(expected, {320, 475, 600, 550}, pageColour());
    testsupport::layoutframe::dimFrame(expected);
    const Rgba8 window{0x2a, 0x20, 0x18, 255};
    bordered(expected, {320, 490, 460, 460}, 4, Rgba8{0xc0, 0xa0, 0x60, 255}, window);
    EXPECT_TRUE(hasInk(actual, {320, 690, 120, 28}, window)) << "the title";
    for (int x : {190, 320, 450}) {
        EXPECT_TRUE(hasInk(actual, {x, 535, 60, 60}, window)) << "the icon at " << x;
        EXPECT_TRUE(hasInk(actual, {x, 483, 90, 18}, window)) << "the name at " << x;
        EXPECT_TRUE(hasInk(actual, {x, 461, 70, 18}, window)) << "the number at " << x;
    }
    EXPECT_TRUE(hasInk(actual, {320, 320, 170, 50}, window)) << "the open button";
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskScreen(*f);
        testsupport::layoutframe::maskEdges(*f, {320, 490, 460, 460}, 16, kMask);
        // The page's board and boxes around the window.
        for (const Box& b : {Box{55, 450, 70, 600}, Box{585, 450, 70, 600}, Box{320, 735, 600, 30},
                             Box{320, 155, 600, 10}})
            paint(*f, b, kMask);
        paint(*f, {320, 690, 200, 40}, kMask);
        paint(*f, {320, 232, 470, 56}, kMask);  // the page's boxes and bar under the window
        for (int x : {190, 320, 450}) paint(*f, {x, 500, 128, 150}, kMask);
        paint(*f, {320, 320, 190, 70}, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(TreasureScreenshot, TheRankWindowWithFourRowsAndTheOwnRow)
{
    std::vector<Ranker> four(4);
    for (int i = 0; i < 4; ++i) {
        four[i].rank = static_cast<uint16_t>(i + 1);
        four[i].mark = 100 - 10 * i;
        four[i].name = std::string("Ardo") + char('A' + i);
        four[i].reward.gold = 50;
        four[i].reward.items = {{1002, 1}};
    }
    houseReply(13003, listBody(HouseList{}));
    houseReply(13017, rankBody(0, Ranker{9, 3, "Mira", {}}, four));
    QD_LayerAllEvent* s = open();
    ASSERT_NE(nullptr, s);
    s->addChild(QD_LayerKingStoreHouseRank::create(), 0, QD_LayerAllEvent::kOverlayTag);
    testsupport::Frame actual = shot();

    // The window (520 x 720 at 320, 480) over the page, dimmed by the
    // window; rows of 440 x 96 from the list's top (y 720, 620, 520, 420:
    // gold, silver, bronze, plain) and the own row at y 180.
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kHub);
    paint(expected, {320, 475, 600, 550}, pageColour());
    testsupport::layoutframe::dimFrame(expected);
    const Rgba8 window{0x1a, 0x20, 0x30, 255};
    bordered(expected, {320, 480, 520, 720}, 4, Rgba8{0x80, 0xa0, 0xc0, 255}, window);
    const Rgba8 fills[] = {{0x6a, 0x50, 0x18, 255}, {0x50, 0x5a, 0x64, 255}, {0x5a, 0x3a, 0x22, 255},
                           {0x2a, 0x30, 0x40, 255}};
    const Rgba8 edges[] = {{0xff, 0xd0, 0x40, 255}, {0xd0, 0xd8, 0xe0, 255}, {0xd0, 0x88, 0x50, 255},
                           {0x60, 0x80, 0xa0, 255}};
    const int rows[] = {720, 620, 520, 420, 180};
    for (int i = 0; i < 5; ++i) {
        const int look = i < 4 ? i : 3;
        bordered(expected, {320, rows[i], 440, 96}, 2, edges[look], fills[look]);
        EXPECT_TRUE(hasInk(actual, {130, rows[i], 30, 30}, fills[look])) << "the rank of row " << i;
        EXPECT_TRUE(hasInk(actual, {230, rows[i] + 18, 70, 20}, fills[look])) << "the name of row " << i;
    }
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(hasInk(actual, {342, rows[i] + 4, 50, 50}, fills[i])) << "reward " << i;
    EXPECT_TRUE(hasInk(actual, {320, 800, 140, 30}, window)) << "the title";
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskScreen(*f);
        testsupport::layoutframe::maskEdges(*f, {320, 480, 520, 720}, 16, kMask);
        paint(*f, {320, 800, 200, 44}, kMask);
        paint(*f, {520, 800, 56, 56}, kMask);
        paint(*f, {320, 250, 140, 30}, kMask);
        paint(*f, {590, 268, 24, 48}, kMask);  // the page's last box, beside the window
        for (int cy : rows) {
            testsupport::layoutframe::maskEdges(*f, {320, cy, 440, 96}, 8, kMask);
            paint(*f, {130, cy, 44, 44}, kMask);
            paint(*f, {260, cy, 150, 80}, kMask);
            paint(*f, {412, cy, 220, 96}, kMask);
        }
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(TreasureScreenshot, TheFirecrackerPageWithTheFirstLampOpen)
{
    FireOpen event;
    event.server = 300;  // half way from the first tier to the second
    event.traded = 18;
    fireReply(13102, fireOpenBody(event));
    QD_LayerAllEvent* s = open();
    ASSERT_NE(nullptr, s);
    ASSERT_NE(nullptr, dynamic_cast<QD_MainLayerFireCracker*>(s->getPage(0)));
    testsupport::Frame actual = shot();

    // The red strike (#ff4040) crosses the list price "20/次" (from x 275)
    // only: it neither starts on "原价" nor runs past the price.
    int strikeLeft = 640, strikeRight = -1;
    for (int y = kHeight - 350 - 4; y <= kHeight - 350 + 4; ++y)
        for (int x = 200; x < 360; ++x) {
            const Rgba8 p = actual.at(x, y);
            if (p.r > 0xf0 && p.g > 0x30 && p.g < 0x50 && p.b > 0x30 && p.b < 0x50) {
                strikeLeft = std::min(strikeLeft, x);
                strikeRight = std::max(strikeRight, x);
            }
        }
    EXPECT_GE(strikeLeft, 272) << "the strike starts on the price";
    EXPECT_LE(strikeRight, 322) << "the strike ends with the price";
    EXPECT_GE(strikeRight - strikeLeft, 30) << "the strike covers the price";

    // The page; the firecracker (120 x 90 at 320, 550); the bar (424 x 18
    // at y 412) filled one and a half segments of 140 from x 110; the
    // lamps at x 250, 390 and 530, the first lit.
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kHub);
    const Rgba8 page = pageColour();
    paint(expected, {320, 475, 600, 550}, page);
    bordered(expected, {320, 550, 120, 90}, 3, Rgba8{0xff, 0xd0, 0x40, 255}, Rgba8{0xc0, 0x30, 0x30, 255});
    bordered(expected, {320, 412, 424, 18}, 2, Rgba8{0x80, 0x80, 0x80, 255}, Rgba8{0x20, 0x20, 0x20, 255});
    paint(expected, {110 + 105, 412, 210, 14}, Rgba8{0xff, 0x80, 0x40, 255});
    const Rgba8 lit{0xff, 0xd0, 0x40, 255}, dark{0x60, 0x60, 0x60, 255};
    for (int k = 0; k < 3; ++k) {
        const Rgba8 lamp = k == 0 ? lit : dark;
        paint(expected, {250 + 140 * k, 412, 8, 8}, lamp);  // the lamp's middle
        EXPECT_TRUE(hasInk(actual, {250 + 140 * k, 445, 40, 18}, page)) << "discount " << k + 1;
        EXPECT_TRUE(hasInk(actual, {250 + 140 * k, 382, 50, 16}, page)) << "count " << k + 1;
    }
    EXPECT_TRUE(hasInk(actual, {320, 648, 200, 22}, page)) << "the countdown";
    EXPECT_TRUE(hasInk(actual, {400, 350, 60, 20}, page)) << "the current price";
    for (int x : {220, 420}) EXPECT_TRUE(hasInk(actual, {x, 300, 120, 40}, page)) << "set-off button " << x;
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskScreen(*f);
        paint(*f, {320, 715, 200, 36}, kMask);
        paint(*f, {320, 662, 360, 54}, kMask);
        paint(*f, {320, 600, 560, 26}, kMask);
        paint(*f, {320, 480, 300, 24}, kMask);
        testsupport::layoutframe::maskEdges(*f, {320, 550, 120, 90}, 8, kMask);
        paint(*f, {320, 550, 70, 40}, kMask);
        testsupport::layoutframe::maskEdges(*f, {320, 412, 424, 18}, 6, kMask);
        testsupport::layoutframe::maskEdges(*f, {215, 412, 210, 14}, 6, kMask);
        for (int k = 0; k < 3; ++k) {
            testsupport::layoutframe::maskEdges(*f, {250 + 140 * k, 412, 30, 30}, 11, kMask);
            paint(*f, {250 + 140 * k, 445, 60, 22}, kMask);
            paint(*f, {250 + 140 * k, 382, 70, 20}, kMask);
        }
        paint(*f, {320, 350, 360, 24}, kMask);
        for (const Box& b : {Box{220, 300, 156, 62}, Box{420, 300, 156, 62}, Box{200, 235, 150, 60},
                             Box{440, 235, 150, 60}})
            paint(*f, b, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(TreasureScreenshot, TheTenBlessingsWindowAfterItsLastRowLanded)
{
    fireReply(13102, fireOpenBody(FireOpen{}));
    QD_LayerAllEvent* s = open();
    ASSERT_NE(nullptr, s);
    auto* panel = dynamic_cast<QD_MainLayerFireCracker*>(s->getPage(0));
    ASSERT_NE(nullptr, panel);
    Reward draw;
    draw.gold = 20;
    draw.items = {{1002, 2}, {2102, 1}};
    const ByteVector body = setoffBody(10, 0, 0, std::vector<Reward>(10, draw));
    fireReply(13107, body);
    mainscenetest::deliver(panel, 13107, body);
    auto* bless = dynamic_cast<QD_LayerBlessTenTimes*>(s->getSubLayer());
    ASSERT_NE(nullptr, bless);
    testsupport::Frame actual = shot(6.0);
    ASSERT_TRUE(bless->getOkButton()->isVisible());

    // The window (520 x 720 at 320, 480); the list follows the newest rows:
    // blessings 7 to 10 (470 x 106 from x 80) at y 715, 605, 495 and 385; the OK
    // button at (320, 170).
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kHub);
    paint(expected, {320, 475, 600, 550}, pageColour());
    const Rgba8 window{0x30, 0x18, 0x18, 255};
    bordered(expected, {320, 480, 520, 720}, 4, Rgba8{0xe0, 0xa0, 0x60, 255}, window);
    const Rgba8 row{0x3a, 0x24, 0x20, 255};
    const int rows[] = {715, 605, 495, 385};
    for (int cy : rows) {
        bordered(expected, {315, cy, 470, 106}, 2, Rgba8{0xc0, 0x80, 0x60, 255}, row);
        EXPECT_TRUE(hasInk(actual, {315, cy + 42, 100, 18}, row)) << "the blessing's number at " << cy;
        for (int x : {150, 260, 370}) EXPECT_TRUE(hasInk(actual, {x, cy, 50, 50}, row)) << "slot " << x << " at " << cy;
    }
    EXPECT_TRUE(hasInk(actual, {320, 170, 160, 50}, window)) << "the OK button";
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskScreen(*f);
        testsupport::layoutframe::maskEdges(*f, {320, 480, 520, 720}, 16, kMask);
        paint(*f, {320, 800, 200, 44}, kMask);
        for (int cy : rows) {
            testsupport::layoutframe::maskEdges(*f, {315, cy, 470, 106}, 8, kMask);
            paint(*f, {315, cy, 450, 96}, kMask);
        }
        paint(*f, {320, 170, 200, 70}, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
