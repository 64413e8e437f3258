// The chapter page window and the chapter window from the sample layouts and
// data, compared with frames painted from the layouts' rectangles and the
// generated colours. Label areas, icons drawn by other widgets and the round
// edges of generated art are masked in both frames; labels are checked for
// ink on their own.

#include <gtest/gtest.h>

#include <cstdlib>

#include "CampaignWindowKit.h"
#include "features/campaign/JN_LayerAbsolvedPage.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using namespace campaignwindowtest;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};

void paint(testsupport::Frame& frame, const Box& box, Rgba8 colour)
{
    testsupport::layoutframe::paint(frame, box, 0, colour);
}

/// Every colour channel of `a` within `tolerance` of `b`'s.
bool near(Rgba8 a, Rgba8 b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class CampaignScreenshot : public CampaignWindowTest {
protected:
    /// A plain scene instead of the main scene, for the window alone.
    void plainScene()
    {
        engine::CCScene* plain = engine::CCScene::create();
        director()->replaceScene(plain);
        frame();
        scene = plain;
    }
    testsupport::Frame shot()
    {
        frames(0.2);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        return actual;
    }
};

TEST_F(CampaignScreenshot, PageWindowWithEntriesPlacedByTheirLocations)
{
    progress({{1, 5, 2}});
    plainScene();
    auto* page = dynamic_cast<JN_LayerAbsolvedPage*>(campaign()->createFunctionDialog());
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    page->onResetWnd();
    testsupport::Frame actual = shot();

    // Page 1's picture fills the screen (#3f6e3a). The chapter area starts at
    // (20, 140) and is 600 x 660: chapter 1 ("25,30") stands at (170, 338),
    // chapter 2 ("70,65") at (440, 569), each a 120-point icon (#e0b040, the
    // open frame) with its name 76 points below and its three star places
    // above (dark, #f2c230 tinted by 70, 70, 80) lit from the left: two for
    // the passed chapter, one for the current one. The title band (640 x 130,
    // #22345a) takes the role header's place with the title "副本" at
    // (320, 909); the tabs, 160 x 56 at y 790, stand under it and clear of
    // the broadcast strip's lane; the arrows are hidden on the furthest page.
    const Rgba8 bg{0x3f, 0x6e, 0x3a, 255};
    const Rgba8 icon{0xe0, 0xb0, 0x40, 255};
    const Rgba8 star{0xf2, 0xc2, 0x30, 255};
    const Rgba8 starPlace{0xf2 * 70 / 255, 0xc2 * 70 / 255, 0x30 * 80 / 255, 255};
    const Box entries[] = {{170, 338, 120, 120}, {440, 569, 120, 120}};
    const int starsShown[] = {2, 1};
    const Box tabs[] = {{140, 790, 160, 56}, {320, 790, 160, 56}, {500, 790, 160, 56}};
    const Box band{320, 895, 640, 130};
    const Rgba8 bandColour{0x22, 0x34, 0x5a, 255};
    const Box title{320, 909, 70, 34};
    // The shown difficulty's tab (normal) in its art's colours, the other two
    // tinted by (110, 110, 120).
    auto dimmed = [](Rgba8 c) {
        return Rgba8{static_cast<uint8_t>(c.r * 110 / 255), static_cast<uint8_t>(c.g * 110 / 255),
                     static_cast<uint8_t>(c.b * 120 / 255), c.a};
    };
    const Rgba8 tabColours[] = {{0x3b, 0x8f, 0x5a, 255}, dimmed({0xb0, 0x7a, 0x2a, 255}), dimmed({0x9a, 0x2a, 0x3a, 255})};
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, bg);
    paint(expected, band, bandColour);
    for (int i = 0; i < 3; ++i) paint(expected, tabs[i], tabColours[i]);
    const int starX[] = {-26, 0, 26};
    const int starY[] = {74, 78, 74};
    for (int e = 0; e < 2; ++e) {
        paint(expected, entries[e], icon);
        for (int s = 0; s < 3; ++s)
            paint(expected, {entries[e].cx + starX[s], entries[e].cy + starY[s], 6, 6},
                  s < starsShown[e] ? star : starPlace);
        const Box name{entries[e].cx, entries[e].cy - 76, 100, 26};
        EXPECT_TRUE(hasInk(actual, name, bg)) << "chapter name " << e + 1;
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(hasInk(actual, {tabs[i].cx, tabs[i].cy, 50, 24}, tabColours[i])) << i;
    EXPECT_TRUE(hasInk(actual, title, bandColour)) << "page title";
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, title, kMask);
        testsupport::layoutframe::maskEdges(*f, band, 4, kMask);
        for (const Box& e : entries) {
            paint(*f, {e.cx, e.cy - 76, 110, 30}, kMask);
            // The icon is a disc with a 6-point ring: the square of side 72
            // in its middle is all fill.
            testsupport::layoutframe::maskEdges(*f, e, 24, kMask);
            // The star discs (20 points): their middle 6 points are compared.
            for (int s = 0; s < 3; ++s)
                testsupport::layoutframe::maskEdges(*f, {e.cx + starX[s], e.cy + starY[s], 20, 20}, 7, kMask);
        }
        for (const Box& t : tabs) {
            paint(*f, {t.cx, t.cy, 60, 30}, kMask);
            testsupport::layoutframe::maskEdges(*f, t, 2, kMask);
        }
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(CampaignScreenshot, ThePageArrowsShowTheWayTheyTurn)
{
    // On page 1 of two the right arrow, on page 2 the left one: a framed
    // button (56 x 96, #2a3a60 inside a #e0c060 frame) whose middle carries a
    // pale gold triangle (#f0d878) pointing the way it turns.
    const Rgba8 fill{0x2a, 0x3a, 0x60, 255};
    const Rgba8 glyph{0xf0, 0xd8, 0x78, 255};
    progress({{1, 8, 3}});
    plainScene();
    auto* page = dynamic_cast<JN_LayerAbsolvedPage*>(campaign()->createFunctionDialog());
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    struct Case {
        int turn;  // 0 stays, -1 turns a page back first
        Box arrow;
    };
    for (const Case& c : {Case{0, {40, 470, 56, 96}}, Case{-1, {600, 470, 56, 96}}}) {
        if (c.turn < 0) page->onFlipLeft();
        page->onResetWnd();
        const testsupport::Frame actual = shot();
        // Between the glyph and the frame the button is its fill.
        const Rgba8 inside = actual.at(c.arrow.left() + 10, c.arrow.top() + 12);
        EXPECT_TRUE(near(inside, fill, 6)) << c.arrow.cx;
        // In its middle the glyph's colour.
        bool lit = false;
        for (int y = c.arrow.top() + 38; y < c.arrow.top() + 58 && !lit; ++y)
            for (int x = c.arrow.left() + 18; x < c.arrow.left() + 38 && !lit; ++x)
                lit = near(actual.at(x, y), glyph, 24);
        EXPECT_TRUE(lit) << "the arrow at " << c.arrow.cx << " shows its direction";
        // Left of the middle and right of it differ: a triangle, not a bar.
        int leftInk = 0, rightInk = 0;
        for (int y = c.arrow.top() + 30; y < c.arrow.top() + 66; ++y) {
            leftInk += near(actual.at(c.arrow.left() + 18, y), glyph, 40);
            rightInk += near(actual.at(c.arrow.left() + 38, y), glyph, 40);
        }
        EXPECT_NE(leftInk, rightInk) << c.arrow.cx;
        EXPECT_EQ(c.arrow.cx < 320, leftInk < rightInk) << "the point at the side it turns to";
    }
}

TEST_F(CampaignScreenshot, ChapterWindowAfterAFirstWin)
{
    // The first win in the main scene's chapter window...
    progress({{1, 1, 1}});
    JN_LayerChapterWnd* played = openChapter(1, {}, 4);
    ASSERT_NE(played, nullptr);
    QD_RoleData::getInstance()->setEnergy(0);  // no plot before the fight
    played->onBattleClicked(dungeon(played, 1));
    mainscenetest::deliver(played, 10207, fightBody(2));
    ASSERT_EQ(dungeon(played, 1)->getBestScore(), 2);
    // ...then the chapter window alone, as it opens after it.
    plainScene();
    JN_LayerChapterWnd* window = buildWindow(chapter(1));
    ASSERT_NE(window, nullptr);
    scene->addChild(window);
    testsupport::Frame actual = shot();

    // Page 1's picture (#3f6e3a) behind everything; the role header over the
    // top 130 points (masked); the title plate (360 x 56, #14203a) and the
    // close button (64 x 56, #3b6fb0) at y 790, 8 points under the broadcast
    // strip. The dungeon list's view spans x 20-620, y 316-754, three whole
    // rows of 600 x 146 (#2a3a5c): scrolled to the won dungeon above the next
    // one, dungeon 1 at the top (centre y 681), then 2 (535) and 3 (389);
    // dungeon 4 lies below the view. The perfect-clear box (600 x 146,
    // #22304c) stands below the list at y 243.
    const Rgba8 bg{0x3f, 0x6e, 0x3a, 255};
    const Rgba8 rowColour{0x2a, 0x3a, 0x5c, 255};
    const Rgba8 battle{0xd0, 0x56, 0x3b, 255};
    const Rgba8 closed{0x6a, 0x6a, 0x6a, 255};
    const Rgba8 star{0xf2, 0xc2, 0x30, 255};
    const Box plate{320, 790, 360, 56};
    const Box close{590, 790, 64, 56};
    const Box reward{320, 243, 600, 146};
    struct Row {
        int cy;
        bool open;
        int stars;
    } rows[] = {{389, false, 0}, {535, true, 0}, {681, true, 2}};
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, bg);
    paint(expected, plate, {0x14, 0x20, 0x3a, 255});
    paint(expected, close, {0x3b, 0x6f, 0xb0, 255});
    paint(expected, reward, {0x22, 0x30, 0x4c, 255});
    for (const Row& r : rows) {
        paint(expected, {320, r.cy, 600, 146}, rowColour);
        paint(expected, {320 + 225, r.cy + 20, 120, 56}, r.open ? battle : closed);
        for (int s = 0; s < r.stars; ++s) paint(expected, {320 - 120 + 36 * s, r.cy - 52, 10, 10}, star);
    }
    EXPECT_TRUE(hasInk(actual, {320, 790, 200, 30}, {0x14, 0x20, 0x3a, 255})) << "the chapter title";
    EXPECT_TRUE(hasInk(actual, {240, 681 + 45, 150, 26}, rowColour)) << "dungeon 1's name, whole at the top";
    EXPECT_TRUE(hasInk(actual, {240, 535 + 45, 150, 26}, rowColour)) << "dungeon 2's name";
    const Box closeLabel{590, 790, 40, 24};
    EXPECT_TRUE(hasInk(actual, closeLabel, {0x3b, 0x6f, 0xb0, 255})) << "the close button's label";
    EXPECT_TRUE(hasInk(actual, {545, 535 + 20, 80, 30}, battle)) << "dungeon 2's battle label";
    EXPECT_TRUE(hasInk(actual, {545, 389 + 20, 80, 30}, closed)) << "dungeon 3's locked label";

    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, {320, 895, 640, 140}, kMask);  // the role header
        paint(*f, {320, 790, 220, 40}, kMask);   // the title
        testsupport::layoutframe::maskEdges(*f, plate, 2, kMask);
        testsupport::layoutframe::maskEdges(*f, close, 2, kMask);
        paint(*f, closeLabel, kMask);
        // The reward box's contents (icons, names, title, button).
        paint(*f, {320, 243, 604, 150}, kMask);
        for (const Row& r : rows) {
            const int x = 320;
            const Box labels[] = {{x - 100, r.cy + 45, 180, 32}, {x - 135, r.cy + 8, 100, 26},
                                  {x - 135, r.cy - 22, 100, 26}, {x - 15, r.cy + 8, 130, 26},
                                  {x - 15, r.cy - 22, 130, 26},  {x + 70, r.cy - 40, 74, 22},
                                  {x + 140, r.cy - 40, 74, 22},  {x + 70, r.cy + 15, 64, 64},
                                  {x + 140, r.cy + 15, 64, 64},  {x - 240, r.cy, 110, 140}};
            for (const Box& b : labels) paint(*f, b, kMask);
            testsupport::layoutframe::maskEdges(*f, {x, r.cy, 600, 146}, 2, kMask);
            testsupport::layoutframe::maskEdges(*f, {x + 225, r.cy + 20, 120, 56}, 2, kMask);
            paint(*f, {x + 225, r.cy + 20, 80, 30}, kMask);  // the battle button's label
            // The pulsing mark round the battle button of the next dungeon.
            testsupport::layoutframe::maskEdges(*f, {x + 225, r.cy + 20, 156, 90}, 16, kMask);
            for (int s = 0; s < 3; ++s)
                testsupport::layoutframe::maskEdges(*f, {x - 120 + 36 * s, r.cy - 52, 30, 30}, 10, kMask);
        }
        // The list's top edge.
        paint(*f, {320, 754, 640, 4}, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
