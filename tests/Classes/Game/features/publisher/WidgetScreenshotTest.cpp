// Screenshots of the widgets from the sample layouts over a solid scene: a
// general icon of rank 13, an item icon of an owned sword, the ten-reward
// pop-up with seven generals, a one-reward pop-up of a rank-13 general and a
// several-rewards pop-up with three item cells,
// each compared with a frame painted from the flat-colour art. Labels and the
// rank effects are masked and the labels checked for ink on their own; the
// anti-aliased edges of discs, rounded corners and scaled cards are masked
// too.

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/Game/ui/widgets/WidgetFixture.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "ui/widgets/QD_LayerRewardTen.h"
#include "ui/widgets/QD_NodeGer.h"
#include "ui/widgets/QD_NodeItem.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

const Rgba8 kMask{255, 0, 255, 255};

/// Visits the pixels round the layout point (cx, cy) with their distance
/// from it.
template <typename Visit>
void eachPixelNear(int cx, int cy, double reach, Visit visit)
{
    const int top = kFrameHeight - cy;
    const int r = static_cast<int>(reach) + 3;
    for (int y = top - r; y <= top + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) visit(x, y, std::hypot(x + 0.5 - cx, y + 0.5 - top));
}

/// Paints the ring between radii `inner` and `outer` round (cx, cy) in
/// `colour` (inner 0: a disc), short of 1.5 pixels at each edge.
void paintRing(testsupport::Frame& frame, int cx, int cy, double inner, double outer, Rgba8 colour)
{
    eachPixelNear(cx, cy, outer, [&](int x, int y, double d) {
        if (d >= inner + 1.5 && d <= outer - 1.5) testsupport::fillRect(frame, x, y, 1, 1, colour);
    });
}

/// Masks a band of 1.5 pixels each side of the circle of radius r round (cx, cy).
void maskCircle(testsupport::Frame& frame, int cx, int cy, double r)
{
    eachPixelNear(cx, cy, r, [&](int x, int y, double d) {
        if (std::abs(d - r) < 1.5) testsupport::fillRect(frame, x, y, 1, 1, kMask);
    });
}

class WidgetScreenshot : public widgettest::WidgetTest {
protected:
    const Rgba8 sceneColour{40, 120, 200, 255};

    void SetUp() override
    {
        WidgetTest::SetUp();
        scene->addChild(engine::CCLayerColor::create({sceneColour.r, sceneColour.g, sceneColour.b, 255}), -1);
    }
    testsupport::Frame shot()
    {
        frames(0.1);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        return actual;
    }
    /// Masks a label's area in both frames after checking it for ink.
    static void maskLabel(testsupport::Frame& actual, testsupport::Frame& expected, const Box& area, Rgba8 under,
                          const char* what)
    {
        EXPECT_TRUE(hasInk(actual, area, under)) << what;
        paint(actual, area, 0, kMask);
        paint(expected, area, 0, kMask);
    }
    static void maskBoth(testsupport::Frame& actual, testsupport::Frame& expected, const Box& box)
    {
        paint(actual, box, 0, kMask);
        paint(expected, box, 0, kMask);
    }
    static void maskEdgesBoth(testsupport::Frame& actual, testsupport::Frame& expected, const Box& box, int inset)
    {
        maskEdges(actual, box, inset, kMask);
        maskEdges(expected, box, inset, kMask);
    }
    /// The one-reward pop-ups' general of form 2 on a panel of `panelFill`:
    /// its card ("card_10_2.png", 160 x 220 at 320, 560, inside the star-4
    /// frame's 6-point border) with its kingdom icon (12 points, 62 left and 92
    /// up) and the second rank frame (a 3-point ring of 148 x 208 round the
    /// card's middle, just inside the borders), then its name at (320, 380).
    /// The card's borders and rounded corners are masked in both frames.
    static void expectRewardCard(testsupport::Frame& actual, testsupport::Frame& expected, Rgba8 panelFill)
    {
        const Box card{320, 560, 160, 220};
        paint(expected, card, 0, {0xb0, 0x50, 0xff, 0xff});
        paint(expected, card, 6, {0xe0, 0x60, 0x30, 0xff});
        const Box rankFrame{320, 560, 148, 208};
        paint(expected, rankFrame, 0, {0x40, 0xa0, 0xff, 0xff});
        paint(expected, rankFrame, 3, {0xe0, 0x60, 0x30, 0xff});
        const Box kingdom{258, 652, 12, 12};
        paint(expected, kingdom, 0, {0xe0, 0x40, 0x40, 0xff});
        maskLabel(actual, expected, Box{320, 380, 200, 34}, panelFill, "the name");
        maskEdgesBoth(actual, expected, card, 6);
        for (int dx : {-1, 1})
            for (int dy : {-1, 1}) maskBoth(actual, expected, Box{card.cx + dx * 72, card.cy + dy * 102, 16, 16});
        maskEdgesBoth(actual, expected, kingdom, 4);
    }
};

TEST_F(WidgetScreenshot, GeneralIconOfRankThirteen)
{
    ownGenerals({{1, 10, 13, 30}});
    QD_NodeGer* icon = QD_NodeGer::create(static_cast<unsigned long long>(1));
    ASSERT_NE(nullptr, icon);
    icon->setPosition(engine::CCPoint(320, 480));
    scene->addChild(icon);
    testsupport::Frame actual = shot();

    // The layout round (320, 480): the face of form 2 ("head_10_2.png", an
    // 80-point disc with a 4-point white border), the star-4 head frame (an 88-point ring 5 points wide),
    // the level background (28 x 18 at -24, -30) and the rank background
    // (28 x 18 at 26, 30) over the elite mark; the rank effect (16 points)
    // at the centre.
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, sceneColour);
    paintRing(expected, 320, 480, 0, 36, {0xe0, 0x60, 0x30, 0xff});
    paintRing(expected, 320, 480, 36, 40, {0xff, 0xff, 0xff, 0xff});  // the face's own border
    paintRing(expected, 320, 480, 39, 44, {0xb0, 0x50, 0xff, 0xff});
    const Box level{296, 450, 28, 18};
    const Box rank{346, 510, 28, 18};
    paint(expected, level, 0, {0x20, 0x30, 0x40, 0xff});
    paint(expected, rank, 0, {0x40, 0x20, 0x30, 0xff});
    maskLabel(actual, expected, Box{296, 450, 24, 16}, {0x20, 0x30, 0x40, 0xff}, "the level");
    maskLabel(actual, expected, Box{346, 510, 24, 16}, {0x40, 0x20, 0x30, 0xff}, "the rank mark");
    maskEdgesBoth(actual, expected, level, 4);
    maskEdgesBoth(actual, expected, rank, 4);
    maskBoth(actual, expected, Box{320, 480, 20, 20});  // the animated rank effect
    for (testsupport::Frame* frame : {&actual, &expected})
        for (double r : {36.0, 39.0, 40.0, 44.0}) maskCircle(*frame, 320, 480, r);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(WidgetScreenshot, ItemIconOfAnOwnedSword)
{
    ownItems({{9, 1001, 5, 12, 1}});
    QD_NodeItem* icon = QD_NodeItem::create(static_cast<unsigned long long>(9));
    ASSERT_NE(nullptr, icon);
    icon->setPosition(engine::CCPoint(320, 480));
    scene->addChild(icon);
    testsupport::Frame actual = shot();

    // The layout round (320, 480): the star-3 head frame (72 x 72, a 4-point
    // border) round the picture ("item_sword.png", 64 x 64, rounded 10),
    // the level background (28 x 18 at -22, -26) and the rank background
    // (28 x 18 at 24, 26); the count and the piece mark are hidden.
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, sceneColour);
    const Box frameBox{320, 480, 72, 72};
    const Box picture{320, 480, 64, 64};
    paint(expected, frameBox, 0, {0x40, 0x90, 0xff, 0xff});
    paint(expected, picture, 0, {0xc8, 0x4a, 0x3a, 0xff});
    const Box level{298, 454, 28, 18};
    const Box rank{344, 506, 28, 18};
    paint(expected, level, 0, {0x20, 0x30, 0x40, 0xff});
    paint(expected, rank, 0, {0x40, 0x20, 0x30, 0xff});
    maskLabel(actual, expected, Box{298, 454, 24, 16}, {0x20, 0x30, 0x40, 0xff}, "the level");
    maskLabel(actual, expected, Box{344, 506, 24, 16}, {0x40, 0x20, 0x30, 0xff}, "the rank mark");
    maskEdgesBoth(actual, expected, picture, 5);   // rounded corners
    maskEdgesBoth(actual, expected, frameBox, 1);  // the sheet's filtered edge
    maskEdgesBoth(actual, expected, level, 4);
    maskEdgesBoth(actual, expected, rank, 4);
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(WidgetScreenshot, TenRewardPopUpWithSevenGenerals)
{
    const uint16_t types[] = {10, 11, 12, 20, 10, 11, 12};
    std::vector<std::tuple<uint8_t, uint16_t, uint32_t>> draws;
    for (uint16_t type : types) draws.emplace_back(2, type, 1);
    QD_LayerRewardTen* popup = QD_LayerRewardTen::create(values(draws), 2);
    ASSERT_NE(nullptr, popup);
    scene->addChild(popup);
    testsupport::Frame actual = shot();

    // The layout: a black veil at 160; the opaque panel (636 x 690 at 320,
    // 485, a 3-point border) with its title at 320, 800; slots at
    // (64 + 128 (i mod 5), 680 in
    // the first row, 400 in the second), each a rank-0 general card at half
    // size 20 points above the slot (80 x 110: the card picture inside the
    // star frame's 3-point border, the kingdom icon 31 left and 46 up, the
    // first rank frame's ring just inside that border) and the name 90 points below; slots
    // 8 to 10 hidden; the button (180 x 64 at 320, 200).
    const Rgba8 veiled = overStraight(sceneColour, {0, 0, 0, 255}, 160 / 255.0);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, veiled);
    const Rgba8 panelFill{0x1e, 0x2a, 0x44, 0xff};
    const Box panel{320, 485, 636, 690};
    paint(expected, panel, 0, panelFill);
    maskLabel(actual, expected, Box{320, 800, 160, 40}, panelFill, "the pop-up's title");
    auto fill = [](uint16_t type) -> Rgba8 {
        switch (type) {
        case 10: return {0xe0, 0x60, 0x30, 0xff};
        case 11: return {0x30, 0x80, 0xe0, 0xff};
        case 12: return {0x40, 0xb0, 0x60, 0xff};
        default: return {0xa0, 0x60, 0xd0, 0xff};
        }
    };
    auto starFrame = [](uint16_t type) -> Rgba8 {
        switch (type) {
        case 12: return {0x40, 0x90, 0xff, 0xff};
        case 20: return {0xff, 0xa0, 0x00, 0xff};
        default: return {0xb0, 0x50, 0xff, 0xff};
        }
    };
    std::vector<Box> cards;
    for (int i = 0; i < 7; ++i) {
        const int x = 64 + 128 * (i % 5);
        const int y = i < 5 ? 680 : 400;
        const Box card{x, y + 20, 80, 110};
        cards.push_back(card);
        paint(expected, card, 0, starFrame(types[i]));
        paint(expected, card, 3, fill(types[i]));
        maskLabel(actual, expected, Box{x, y - 90, 110, 20}, panelFill, "a name");
    }
    const Rgba8 buttonFill = overTexture(panelFill, {0xe0, 0xa9, 0x3a, 0xff});
    const Box button{320, 200, 180, 64};
    const Box buttonTitle{320, 200, 120, 40};
    paint(expected, button, 0, buttonFill);
    EXPECT_TRUE(hasInk(actual, buttonTitle, buttonFill)) << "the button's title";
    maskBoth(actual, expected, buttonTitle);
    maskEdgesBoth(actual, expected, button, 16);
    maskEdgesBoth(actual, expected, panel, 16);  // the border and rounded corners
    for (const Box& card : cards) {
        maskEdgesBoth(actual, expected, card, 5);  // rounded corners, the scaled border and the rank ring
        maskBoth(actual, expected, Box{card.cx - 31, card.cy + 46, 10, 10});  // the kingdom icon
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(WidgetScreenshot, OneRewardPopUpOfARankThirteenGeneral)
{
    QD_LayerRewardOne* popup = QD_LayerRewardOne::create(2, 10, 1, 13);
    ASSERT_NE(nullptr, popup);
    scene->addChild(popup);
    testsupport::Frame actual = shot();

    // The layout: a black veil at 160; the opaque panel (440 x 560 at 320,
    // 480, a 3-point border) with its title at 320, 725; the card of form 2
    // at (320, 560)
    // ("card_10_2.png", 160 x 220, inside the star-4 frame's 6-point border)
    // with its kingdom icon (12 points, 62 left and 92 up) and the second
    // rank frame (60 x 16, 96 down); the name at (320, 380); the button (180
    // x 64 at 320, 260).
    const Rgba8 veiled = overStraight(sceneColour, {0, 0, 0, 255}, 160 / 255.0);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, veiled);
    const Rgba8 panelFill{0x1e, 0x2a, 0x44, 0xff};
    const Box panel{320, 480, 440, 560};
    paint(expected, panel, 0, panelFill);
    maskLabel(actual, expected, Box{320, 725, 160, 40}, panelFill, "the pop-up's title");
    expectRewardCard(actual, expected, panelFill);
    const Rgba8 buttonFill = overTexture(panelFill, {0xe0, 0xa9, 0x3a, 0xff});
    const Box button{320, 260, 180, 64};
    const Box buttonTitle{320, 260, 120, 40};
    paint(expected, button, 0, buttonFill);
    EXPECT_TRUE(hasInk(actual, buttonTitle, buttonFill)) << "the button's title";
    maskBoth(actual, expected, buttonTitle);
    maskEdgesBoth(actual, expected, button, 16);
    maskEdgesBoth(actual, expected, panel, 16);  // the border and rounded corners
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(WidgetScreenshot, OneRewardPopUpWithAShareButtonStandsOnItsOwnPanel)
{
    QD_LayerRewardOne* popup = QD_LayerRewardOne::createGer(2, 10, 1, 13);
    ASSERT_NE(nullptr, popup);
    scene->addChild(popup);
    testsupport::Frame actual = shot();
    testsupport::saveFrameForInspection(actual, ".reward-one-share.png");

    // The sharing layout: the black veil at 160; the opaque panel (520 x 560
    // at 320, 490) with its title at 320, 735; the same card and name as the
    // plain pop-up; confirm and share (180 x 64 at 200 and 440, 260).
    const Rgba8 veiled = overStraight(sceneColour, {0, 0, 0, 255}, 160 / 255.0);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, veiled);
    const Rgba8 panelFill{0x1e, 0x2a, 0x44, 0xff};
    const Box panel{320, 490, 520, 560};
    paint(expected, panel, 0, panelFill);
    maskLabel(actual, expected, Box{320, 735, 160, 40}, panelFill, "the pop-up's title");
    expectRewardCard(actual, expected, panelFill);
    const Rgba8 buttonFill = overTexture(panelFill, {0xe0, 0xa9, 0x3a, 0xff});
    for (int x : {200, 440}) {
        const Box button{x, 260, 180, 64};
        const Box buttonTitle{x, 260, 120, 40};
        paint(expected, button, 0, buttonFill);
        EXPECT_TRUE(hasInk(actual, buttonTitle, buttonFill)) << "the title of the button at " << x;
        maskBoth(actual, expected, buttonTitle);
        maskEdgesBoth(actual, expected, button, 16);
    }
    maskEdgesBoth(actual, expected, panel, 16);  // the border and rounded corners
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(WidgetScreenshot, SeveralRewardsPopUpWithThreeItemCells)
{
    QD_LayerRewardMore* popup = QD_LayerRewardMore::create(values({{1, 1001, 1}, {1, 1002, 2}, {1, 1003, 3}}));
    ASSERT_NE(nullptr, popup);
    scene->addChild(popup);
    testsupport::Frame actual = shot();

    // The layout: a black veil at 160; the opaque panel (620 x 360 at 320,
    // 408, a 3-point border) with its title at 320, 553; the row's frame (600
    // x 160 from 20, 366) holding three 120-point cells centred in it (at
    // 200, 320 and 440, 446), each a 112 x 152 colour layer with the item's
    // picture (64 x 64, rounded 10) inside the head frame of its star (72 x
    // 72, a 4-point border) 14 points above the centre and the name 48 below;
    // the button (180 x 64 at 320, 280).
    const Rgba8 veiled = overStraight(sceneColour, {0, 0, 0, 255}, 160 / 255.0);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, veiled);
    const Rgba8 panelFill{0x1e, 0x2a, 0x44, 0xff};
    const Box panel{320, 408, 620, 360};
    paint(expected, panel, 0, panelFill);
    maskLabel(actual, expected, Box{320, 553, 160, 40}, panelFill, "the pop-up's title");
    const Rgba8 cellFill{60, 70, 100, 255};
    struct Cell {
        int cx;
        Rgba8 frame, picture;
    };
    const Cell cells[] = {{200, {0x40, 0x90, 0xff, 0xff}, {0xc8, 0x4a, 0x3a, 0xff}},
                          {320, {0xb0, 0x50, 0xff, 0xff}, {0x5a, 0x86, 0xc8, 0xff}},
                          {440, {0xff, 0xa0, 0x00, 0xff}, {0x7a, 0x7a, 0x8a, 0xff}}};
    for (const Cell& c : cells) {
        paint(expected, Box{c.cx, 446, 112, 152}, 0, cellFill);
        paint(expected, Box{c.cx, 460, 72, 72}, 0, c.frame);
        paint(expected, Box{c.cx, 460, 64, 64}, 0, c.picture);
        maskLabel(actual, expected, Box{c.cx, 398, 110, 22}, cellFill, "a cell's name and count");
    }
    const Rgba8 buttonFill = overTexture(panelFill, {0xe0, 0xa9, 0x3a, 0xff});
    const Box button{320, 280, 180, 64};
    const Box buttonTitle{320, 280, 120, 40};
    paint(expected, button, 0, buttonFill);
    EXPECT_TRUE(hasInk(actual, buttonTitle, buttonFill)) << "the button's title";
    maskBoth(actual, expected, buttonTitle);
    maskEdgesBoth(actual, expected, button, 16);
    maskEdgesBoth(actual, expected, panel, 16);  // the border and rounded corners
    for (const Cell& c : cells) {
        maskEdgesBoth(actual, expected, Box{c.cx, 446, 112, 152}, 1);
        maskEdgesBoth(actual, expected, Box{c.cx, 460, 64, 64}, 5);
        maskEdgesBoth(actual, expected, Box{c.cx, 460, 72, 72}, 1);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
