// The equipment compare view with three generals from the sample layouts,
// compared with a frame painted from the layout's rectangles: the
// background, the six empty equipment slots, the selected general's four
// stars and the close button. The heads, the card and the texts are masked
// in both frames; the texts are checked for ink on their own.

#include <gtest/gtest.h>

#include "LineUpFixture.h"
#include "model/player/GerData.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "features/team/QD_LayerEqCompare.h"

namespace {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

class EqCompareScreenshot : public lineuptest::LineUpTest {
protected:
    void TearDown() override
    {
        for (TeamDataStruct& p : positions)
            if (p.ger) p.ger->release();
        LineUpTest::TearDown();
    }
    TeamDataStruct positions[QD_LayerEqCompare::kPositions];
};

TEST_F(EqCompareScreenshot, ThreeGeneralsTheLastSelected)
{
    const uint16_t kinds[] = {12, 11, 10};
    for (int p = 0; p < 3; ++p) {
        auto* ger = new GerData();
        ger->setGerID(100 + p);
        ger->setGerTypeID(kinds[p]);
        ger->setGerLevel(20);
        ger->setGerAttack(300);
        ger->setGerHpMax(4000);
        ger->setGerFightPower(56789);
        positions[p * 2].ger = ger;  // positions 1, 3 and 5
    }
    QD_LayerEqCompare* view = QD_LayerEqCompare::create(positions, nullptr, 2, "Riva", 1250, 300);
    ASSERT_NE(nullptr, view);
    scene->addChild(view);
    frames(0.5);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // Background 640 x 960; equipment slots (84, rounded 10) at
    // (70 + 100 k, 250); kind 10's four star discs (28) at (370 + 30 k, 730);
    // the close button (72 x 56, rounded 8) at (590, 40), its text 返回.
    const Rgba8 background{0x18, 0x22, 0x38, 0xff};
    const Rgba8 slot{0x2a, 0x34, 0x50, 0xff};
    const Rgba8 star{0xf0, 0xc0, 0x20, 0xff};
    const Rgba8 closeFill{0xc0, 0x40, 0x40, 0xff};
    const Box close{590, 40, 72, 56};
    auto slotBox = [](int k) { return Box{70 + 100 * k, 250, 84, 84}; };
    auto starBox = [](int k) { return Box{370 + 30 * k, 730, 28, 28}; };

    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, background);
    for (int k = 0; k < 6; ++k) paint(expected, slotBox(k), 0, slot);
    for (int k = 0; k < 4; ++k) paint(expected, starBox(k), 0, star);
    paint(expected, close, 0, closeFill);

    const Box texts[] = {
        {320, 945, 400, 30},                                              // the role name
        {480, 770, 300, 34},                                              // the general's name
        {430, 690, 140, 28}, {430, 655, 140, 28}, {430, 620, 140, 28}, {430, 585, 140, 28},  // values
        {328, 690, 48, 28}, {328, 655, 48, 28}, {328, 620, 48, 28}, {328, 585, 48, 28},      // their names
        {570, 655, 140, 26}, {570, 620, 140, 26},                        // bonuses
        {430, 540, 140, 26}, {570, 540, 140, 26},                        // its two destinies
    };
    for (const Box& text : texts) EXPECT_TRUE(hasInk(actual, text, background)) << text.cx << "," << text.cy;
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(hasInk(actual, Box{70 + 100 * k, 190, 96, 24}, background)) << "slot name " << k;

    const Box closeText{590, 40, 50, 28};
    EXPECT_TRUE(hasInk(actual, closeText, closeFill)) << "the close button says what it does";

    const Rgba8 mask{255, 0, 255, 255};
    for (testsupport::Frame* frame : {&actual, &expected}) {
        paint(*frame, closeText, 0, mask);
        for (const Box& text : texts) paint(*frame, text, 0, mask);
        paint(*frame, Box{430, 506, 140, 26}, 0, mask);
        paint(*frame, Box{570, 506, 140, 26}, 0, mask);
        for (int k = 0; k < 6; ++k) {
            paint(*frame, Box{70 + 100 * k, 190, 96, 24}, 0, mask);
            maskEdges(*frame, slotBox(k), 12, mask);
        }
        for (int k = 0; k < 4; ++k) maskEdges(*frame, starBox(k), 6, mask);
        paint(*frame, Box{320, 880, 600, 120}, 0, mask);  // the heads
        paint(*frame, Box{170, 540, 300, 420}, 0, mask);  // the card
        maskEdges(*frame, close, 10, mask);
    }

    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
