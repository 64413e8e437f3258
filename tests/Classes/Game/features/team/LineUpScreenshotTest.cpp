// The line-up page with three generals at role level 12 from the sample
// layouts, compared with a frame painted from the layouts' rectangles: the
// filled and empty position panels, the add mark of the one open empty
// position, the buttons. The cards, the texts and the rounded edges are
// masked in both frames; the texts are checked for ink on their own.

#include <gtest/gtest.h>

#include "LineUpFixture.h"
#include "model/player/QD_RoleData.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "features/team/QD_LayerGerTeam.h"

namespace {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

class LineUpScreenshot : public lineuptest::LineUpTest {};

TEST_F(LineUpScreenshot, ThreeGeneralsAtLevelTwelve)
{
    role()->setLevel(12);
    own({{1, 10, 0, 7, 100, 1000, 300}, {2, 11, 13, 8, 100, 1000, 200}, {3, 12, 0, 9, 100, 1000, 100}});
    lineUp({{1, 1, {}}, {2, 2, {}}, {3, 3, {}}});
    QD_LayerGerTeam* page = QD_LayerGerTeam::create(1);
    ASSERT_NE(nullptr, page);
    scene->addChild(page);
    frames(0.5);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // Positions i = 0..5: a 170 x 210 panel with its lower left corner at
    // (40 + 200 (i mod 3), 520 - 300 (i div 3)); filled ones in brown, empty
    // ones in slate; the add mark (a 64-point disc with a plus) at the centre of every
    // empty position, since the line-up is not full (four open at level 12). Buttons
    // (110 x 48, titled) at (80 + 120 k, 800) between the positions and the
    // fight power, and the back disc (56) at (590, 920).
    const Rgba8 background{0x18, 0x22, 0x38, 0xff};
    const Rgba8 filled{0x4a, 0x3a, 0x20, 0xff};
    const Rgba8 empty{0x2a, 0x34, 0x50, 0xff};
    const Rgba8 add{0x40, 0xc0, 0x60, 0xff};
    const Rgba8 button{0x30, 0x70, 0xc0, 0xff};
    const Rgba8 closeFill{0x50, 0x60, 0x80, 0xff};
    auto panel = [](int i) { return Box{125 + 200 * (i % 3), 625 - 300 * (i / 3), 170, 210}; };
    const Box close{590, 920, 56, 56};

    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, background);
    for (int i = 0; i < 6; ++i) paint(expected, panel(i), 0, i < 3 ? filled : empty);
    for (int i = 3; i < 6; ++i) paint(expected, Box{125 + 200 * (i % 3), 325, 64, 64}, 0, add);
    for (int k = 0; k < 5; ++k) paint(expected, Box{80 + 120 * k, 800, 110, 48}, 0, button);
    paint(expected, close, 0, closeFill);

    const Rgba8 mask{255, 0, 255, 255};
    const Box power{320, 880, 200, 40};
    EXPECT_TRUE(hasInk(actual, power, background)) << "the fight power";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(hasInk(actual, Box{125 + 200 * i, 487, 170, 60}, background)) << "name and level " << i;
    const Box closeLabel{590, 920, 40, 24};
    EXPECT_TRUE(hasInk(actual, closeLabel, closeFill)) << "the back button's label";
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(hasInk(actual, Box{80 + 120 * k, 800, 60, 26}, button)) << "the title of button " << k;
    for (int i = 3; i < 6; ++i)
        EXPECT_TRUE(hasInk(actual, Box{125 + 200 * (i % 3), 325, 30, 30}, add)) << "the plus of add mark " << i;
    for (testsupport::Frame* frame : {&actual, &expected}) {
        paint(*frame, power, 0, mask);
        for (int i = 0; i < 6; ++i) {
            maskEdges(*frame, panel(i), 10, mask);
            paint(*frame, Box{125 + 200 * (i % 3), 487 - 300 * (i / 3), 170, 60}, 0, mask);  // name and level
        }
        for (int i = 0; i < 3; ++i) paint(*frame, Box{125 + 200 * i, 625, 170, 210}, 0, mask);  // the cards
        for (int i = 3; i < 6; ++i) {
            maskEdges(*frame, Box{125 + 200 * (i % 3), 325, 64, 64}, 12, mask);
            paint(*frame, Box{125 + 200 * (i % 3), 325, 36, 40}, 0, mask);  // its plus
        }
        for (int k = 0; k < 5; ++k) {
            maskEdges(*frame, Box{80 + 120 * k, 800, 110, 48}, 8, mask);
            paint(*frame, Box{80 + 120 * k, 800, 60, 26}, 0, mask);  // its title
        }
        maskEdges(*frame, close, 10, mask);
        paint(*frame, closeLabel, 0, mask);  // its label
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
