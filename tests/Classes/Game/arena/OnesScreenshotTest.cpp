// The cross-server championship drawn headless: the finals window of a
// finished edition (bracket lines, eight heads and the champion) and the
// sign-up window while the preliminaries end (both entrant lists), each
// compared with a frame painted from the layouts' flat-colour rectangles
// (heads, buttons and label areas masked, labels checked for ink); a PNG of
// each is kept for inspection.

#include <gtest/gtest.h>

#include "OnesKit.h"
#include "arena/QD_LayerOnesFight.h"
#include "arena/QD_LayerOnesJonin.h"
#include "arena/QD_LayerPVP.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using namespace onestest;
using testsupport::Rgba8;
using testsupport::layoutframe::Box;
using testsupport::layoutframe::hasInk;
using testsupport::layoutframe::maskEdges;
using testsupport::layoutframe::paint;
constexpr int kHeight = testsupport::layoutframe::kFrameHeight;
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kBackdrop{0x14, 0x20, 0x30, 0xff};
const Rgba8 kBackdropEdge{0x4c, 0x7c, 0xac, 0xff};
const Rgba8 kGold{0xff, 0xd6, 0x6e, 0xff};
const Rgba8 kGrey{0x5a, 0x6a, 0x7a, 0xff};

/// The layout's bracket: the places, the pairs' and the halves' middles.
int placeX(int place) { return 40 + 80 * (place - 1); }
int pairX(int pair) { return 80 + 160 * (pair - 1); }
int halfX(int half) { return 160 + 320 * (half - 1); }

class OnesScreenshot : public OnesTest {
protected:
    template <typename T>
    T* open(const State& s)
    {
        QD_SceneMain* main = runMainScene();
        if (!main) return nullptr;
        sendState(s);
        main->enterLayer(3, QD_LayerPVP::kChampionship);
        for (int i = 0; i < 10; ++i) frame();
        auto* hub = dynamic_cast<QD_LayerPVP*>(main->getSubLayer());
        return hub ? dynamic_cast<T*>(hub->getSubLayer()) : nullptr;
    }
    testsupport::Frame shot(const char* suffix)
    {
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, suffix);
        return actual;
    }
    /// What the main scene draws over its sub-layer.
    static void maskMainScene(testsupport::Frame& f)
    {
        paint(f, Box{320, 60, 640, 120}, 0, kMask);   // the command bar
        paint(f, Box{600, 125, 100, 100}, 0, kMask);  // the chat button
        paint(f, Box{320, 900, 640, 120}, 0, kMask);  // the role header
    }
};

TEST_F(OnesScreenshot, TheFinalsOfAFinishedEdition)
{
    State s;
    s.status = 13;
    s.session = 6;
    s.supportName = "P104";
    s.supportPrice = 50000;
    s.supportServer = kNorth;
    for (uint32_t k = 1; k <= 8; ++k) s.fights.push_back(series(100 + k, 200 + k, 4, 2, 0));
    // Places 1, 4, 5 and 8 won their quarter-finals; 4 and 5 their semi-finals; 5 the final.
    for (const Fight& f : {series(101, 102, 3, 2, 1), series(103, 104, 3, 0, 2), series(105, 106, 3, 2, 0),
                           series(107, 108, 3, 1, 2), series(101, 104, 2, 1, 2), series(105, 108, 2, 2, 0),
                           series(104, 105, 1, 1, 2)})
        s.fights.push_back(f);
    for (Fight& f : s.fights) f.titleB = f.titleA, f.maleB = f.maleA;
    auto* w = open<QD_LayerOnesFight>(s);
    ASSERT_NE(nullptr, w);
    testsupport::Frame actual = shot(".finals.png");
    EXPECT_EQ("P105", text(w->getEmperorName()));

    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBackdropEdge);
    paint(expected, Box{320, 480, 640, 960}, 6, kBackdrop);
    // The lines still standing: places 2, 3, 6 and 7 lost their quarter-finals,
    // pairs 1 and 4 their semi-finals, half 1 the final.
    for (int k : {2, 3, 6, 7}) paint(expected, Box{placeX(k), 350, 6, 40}, 0, kGold);
    for (int j : {1, 4}) paint(expected, Box{pairX(j), 430, 6, 40}, 0, kGold);
    paint(expected, Box{halfX(1), 510, 6, 40}, 0, kGold);
    for (int j = 1; j <= 4; ++j) paint(expected, Box{pairX(j), 370, 86, 6}, 0, kGrey);
    for (int h = 1; h <= 2; ++h) paint(expected, Box{halfX(h), 450, 166, 6}, 0, kGrey);
    paint(expected, Box{320, 530, 326, 6}, 0, kGrey);

    const Box texts[] = {{320, 910, 200, 36}, {320, 815, 160, 30}, {200, 752, 120, 26}, {320, 698, 60, 26}};
    for (const Box& b : texts) EXPECT_TRUE(hasInk(actual, b, kBackdrop)) << "text at " << b.cx << "," << b.cy;
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, Box{320, 860, 640, 60}, 0, kMask);   // the tabs
        paint(*f, Box{320, 815, 640, 40}, 0, kMask);   // stage
        paint(*f, Box{320, 782, 640, 34}, 0, kMask);   // countdown
        paint(*f, Box{320, 752, 640, 34}, 0, kMask);   // support
        paint(*f, Box{320, 710, 640, 70}, 0, kMask);   // champion's title and name
        paint(*f, Box{320, 640, 90, 90}, 0, kMask);    // champion's head
        for (int j = 1; j <= 4; ++j) paint(*f, Box{pairX(j), 398, 80, 40}, 0, kMask);
        for (int h = 1; h <= 2; ++h) paint(*f, Box{halfX(h), 478, 80, 40}, 0, kMask);
        paint(*f, Box{320, 558, 80, 40}, 0, kMask);
        for (int k = 1; k <= 8; ++k) paint(*f, Box{placeX(k), 273, 80, 116}, 0, kMask);  // heads
        paint(*f, Box{320, 165, 640, 64}, 0, kMask);   // the report, support and guess buttons
        maskEdges(*f, Box{320, 480, 640, 960}, 8, kMask);
        maskMainScene(*f);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

TEST_F(OnesScreenshot, TheSignUpWindowWithBothEntrantLists)
{
    State s;
    s.status = 4;
    s.preOver = 1;
    s.end = kNow + 5000;
    s.sky = {"Arn", "Bea", "Cyr", "Dov", "Eli"};
    s.earth = {"Fay", "Gus", "Hal"};
    auto* w = open<QD_LayerOnesJonin>(s);
    ASSERT_NE(nullptr, w);
    testsupport::Frame actual = shot(".signup.png");
    EXPECT_TRUE(visible(w->getNodeOver()));
    EXPECT_EQ(7u, w->getRows()->count()) << "two headers, three rows of sky names, two of earth names";

    testsupport::Frame expected = testsupport::solidFrame(640, kHeight, kBackdropEdge);
    paint(expected, Box{320, 480, 640, 960}, 6, kBackdrop);
    const Box panel{320, 415, 620, 410};
    paint(expected, panel, 0, Rgba8{0x3a, 0x5a, 0x7a, 0xff});
    paint(expected, panel, 3, testsupport::layoutframe::overTexture(kBackdrop, Rgba8{0x0e, 0x18, 0x26, 0xf0}));

    const Box texts[] = {{320, 890, 200, 36}, {320, 830, 160, 30}, {320, 790, 120, 30}};
    for (const Box& b : texts) EXPECT_TRUE(hasInk(actual, b, kBackdrop)) << "text at " << b.cx << "," << b.cy;
    // The first rows: the sky header and the first pair of names.
    EXPECT_TRUE(hasInk(actual, Box{320, 570, 240, 24}, actual.at(40, kHeight - 570)));
    EXPECT_TRUE(hasInk(actual, Box{320, 490, 160, 24}, actual.at(40, kHeight - 490)));
    for (testsupport::Frame* f : {&actual, &expected}) {
        paint(*f, Box{320, 890, 640, 56}, 0, kMask);   // title and help
        paint(*f, Box{320, 830, 640, 36}, 0, kMask);   // stage
        paint(*f, Box{320, 790, 640, 40}, 0, kMask);   // countdown
        paint(*f, Box{320, 415, 600, 390}, 0, kMask);  // the rows
        maskEdges(*f, panel, 12, kMask);
        paint(*f, Box{320, 170, 640, 64}, 0, kMask);   // the list buttons
        maskEdges(*f, Box{320, 480, 640, 960}, 8, kMask);
        maskMainScene(*f);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 6));
}

}  // namespace
