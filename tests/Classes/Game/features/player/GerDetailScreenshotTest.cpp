// The general detail window of a kind in form 2 from the sample layout,
// compared with a frame painted from the layout's rectangles: the lit stars,
// the form's card, the selected and the normal tabs. Label areas (and the
// skill list, which is all text) are masked in both frames and checked for
// ink on their own; the round and bordered edges of the art are masked too.

#include <gtest/gtest.h>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "PlayerStoreFixture.h"
#include "model/player/JN_CardPropertyMgr.h"
#include "features/player/QD_LayerGerDetail.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

class GerDetailScreenshot : public gametest::GameWindowTest {
protected:
    void TearDown() override
    {
        if (engine::CCScene* running = director()->getRunningScene()) running->removeAllChildrenWithCleanup(true);
        frame();
        playertest::releaseStores();
        JN_CardPropertyMgr::destroyInstance();
        GameWindowTest::TearDown();
    }
};

TEST_F(GerDetailScreenshot, TemplateInFormTwo)
{
    QD_LayerGerDetail* window = QD_LayerGerDetail::create(10, 2);
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // The layout: an opaque background; stars (28-point discs) at
    // (290 + 40 k, 840), four of them lit for a 4-star kind; the card of form
    // 2 ("card_10_2.png", 160 x 220) at (150, 720) with its kingdom icon (a
    // 12-point disc, 62 left and 92 up) and the rank frame of ranks 10-19 (a
    // 3-point ring of 148 x 208 round the card's middle, just inside the
    // 6-point borders) from "pic_1.plist" and "pic_3.plist"; four tabs (140 x 56) at
    // (95 + 150 i, 520), the first showing the selected frame; the close
    // button (a 56-point disc) at (600, 920). The experience bar is empty.
    const Rgba8 background{20, 24, 40, 255};
    const Rgba8 star{0xf0, 0xc0, 0x20, 0xff};
    const Rgba8 cardFill{0xe0, 0x60, 0x30, 0xff};
    const Rgba8 tabNormal{0x50, 0x60, 0x80, 0xff};
    const Rgba8 tabSelected{0xe0, 0x80, 0x30, 0xff};
    const Rgba8 closeFill{0xc0, 0x30, 0x30, 0xff};
    const Box card{150, 720, 160, 220};
    const Box close{600, 920, 56, 56};
    const Box kingdom{88, 812, 12, 12};
    const Box rankFrame{150, 720, 148, 208};

    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, background);
    for (int k = 0; k < 4; ++k) paint(expected, Box{290 + 40 * k, 840, 28, 28}, 0, star);
    paint(expected, card, 0, cardFill);
    paint(expected, rankFrame, 0, Rgba8{0x40, 0xa0, 0xff, 0xff});
    paint(expected, rankFrame, 3, cardFill);
    paint(expected, kingdom, 0, Rgba8{0xe0, 0x40, 0x40, 0xff});
    for (int i = 0; i < 4; ++i) paint(expected, Box{95 + 150 * i, 520, 140, 56}, 0, i == 0 ? tabSelected : tabNormal);
    paint(expected, close, 0, closeFill);

    const Rgba8 mask{255, 0, 255, 255};
    const Box name{320, 900, 300, 44};
    const Box forms{460, 760, 340, 116};
    const Box lines{400, 645, 220, 100};
    const Box skills{320, 260, 560, 440};
    EXPECT_TRUE(hasInk(actual, name, background)) << "the name";
    EXPECT_TRUE(hasInk(actual, forms, background)) << "the form names";
    EXPECT_TRUE(hasInk(actual, lines, background)) << "the level, attack and HP lines";
    EXPECT_TRUE(hasInk(actual, skills, background)) << "the skill list";
    const Box closeLabel{600, 920, 40, 24};
    EXPECT_TRUE(hasInk(actual, closeLabel, closeFill)) << "the close button's label";
    for (testsupport::Frame* frame : {&actual, &expected}) {
        for (const Box* text : {&name, &forms, &lines, &skills}) paint(*frame, *text, 0, mask);
        for (int k = 0; k < 7; ++k) maskEdges(*frame, Box{290 + 40 * k, 840, 28, 28}, 6, mask);
        maskEdges(*frame, card, 6, mask);
        for (int dx : {-1, 1})
            for (int dy : {-1, 1}) paint(*frame, Box{card.cx + dx * 72, card.cy + dy * 102, 16, 16}, 0, mask);  // rounded corners
        maskEdges(*frame, kingdom, 4, mask);
        maskEdges(*frame, close, 10, mask);
        paint(*frame, closeLabel, 0, mask);  // its label
        for (int i = 0; i < 4; ++i) {
            maskEdges(*frame, Box{95 + 150 * i, 520, 140, 56}, 1, mask);
            paint(*frame, Box{95 + 150 * i, 520, 60, 34}, 0, mask);  // the tab's caption
        }
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
