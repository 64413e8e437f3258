// The chapter page window and the chapter window from the sample layouts and
// data, compared with frames painted from the layouts' rectangles and the
// generated colours. Label areas, icons drawn by other widgets and the round
// edges of generated art are masked in both frames; labels are checked for
// ink on their own.

#include <gtest/gtest.h>

#include "CampaignWindowKit.h"
#include "campaign/JN_LayerAbsolvedPage.h"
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
        testsupport::saveFrameForInspection(actual, "shot");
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
    // open frame) with its name 52 points below and its stars above: two for
    // the passed chapter, one for the current one. The tabs are 160 x 56 at
    // y 880; the arrows are hidden on the furthest page.
    const Rgba8 bg{0x3f, 0x6e, 0x3a, 255};
    const Rgba8 icon{0xe0, 0xb0, 0x40, 255};
    const Rgba8 star{0xf2, 0xc2, 0x30, 255};
    const Box entries[] = {{170, 338, 120, 120}, {440, 569, 120, 120}};
    const int starsShown[] = {2, 1};
    const Box tabs[] = {{140, 880, 160, 56}, {320, 880, 160, 56}, {500, 880, 160, 56}};
    const Rgba8 tabColours[] = {{0x3b, 0x8f, 0x5a, 255}, {0xb0, 0x7a, 0x2a, 255}, {0x9a, 0x2a, 0x3a, 255}};
    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, bg);
    for (int i = 0; i < 3; ++i) paint(expected, tabs[i], tabColours[i]);
    const int starX[] = {-26, 0, 26};
    const int starY[] = {44, 50, 44};
    for (int e = 0; e < 2; ++e) {
        paint(expected, entries[e], icon);
        for (int s = 0; s < starsShown[e]; ++s)
            paint(expected, {entries[e].cx + starX[s], entries[e].cy + starY[s], 6, 6}, star);
        const Box name{entries[e].cx, entries[e].cy - 52, 100, 24};
        EXPECT_TRUE(hasInk(actual, name, bg)) << "chapter name " << e + 1;
    }
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(hasInk(actual, {tabs[i].cx, tabs[i].cy, 50, 24}, tabColours[i])) << i;
    for (testsupport::Frame* f : {&actual, &expected}) {
        for (const Box& e : entries) {
            paint(*f, {e.cx, e.cy - 52, 110, 28}, kMask);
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

}  // namespace
