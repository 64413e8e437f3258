// The general equipment page of a general wearing three items, from the
// sample layouts, compared with a frame painted from the layouts'
// rectangles: the background, the six item slots, the portrait strip (two
// portraits, the first selected; two add slots; two locked slots) and the
// buttons. The card, the item icons, the faces, the texts and the rounded
// edges are masked in both frames; the texts are checked for ink on their own.

#include <gtest/gtest.h>

#include "LineUpFixture.h"
#include "model/player/QD_RoleData.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "features/team/QD_LayerGerEquipment.h"

namespace {

using testsupport::Rgba8;
using namespace testsupport::layoutframe;

class EquipmentScreenshot : public lineuptest::LineUpTest {};

TEST_F(EquipmentScreenshot, GeneralWearingThreeItems)
{
    role()->setLevel(12);
    own({{1, 10, 0, 7, 150, 1500, 777}, {2, 11, 0, 8, 100, 1000, 200}});
    wear({{11, 1001, 1, 1}, {12, 1002, 1, 3}, {13, 1003, 1, 2}});
    lineUp({{1, 1, {11, 13, 12}}, {2, 3, {}}});
    QD_LayerGerEquipment* page = QD_LayerGerEquipment::create(1);
    ASSERT_NE(nullptr, page);
    scene->addChild(page);
    frames(0.5);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));

    // Strip slots k = 0..5 (120 points each, the strip scaled to the
    // screen's width): a 92-point portrait panel centred at
    // (53.3 + 106.7 k, 880), the first one under a 98-point selection mark.
    // Item slots k = 0..5: 84-point panels at (70 + 100 k, 262), their names
    // 58 points below. Buttons (110 x 48, titled) at (160 + 160 k, 150), the line-up
    // order disc (56) at (590, 785), under the strip and right of the name, so it
    // hides no strip slot. The card stands in the middle of its page
    // (300 x 420 from (20, 330)): centred at (170, 540).
    const Rgba8 background{0x18, 0x22, 0x38, 0xff};
    const Rgba8 portrait{0x30, 0x3c, 0x5c, 0xff};
    const Rgba8 selected{0xf0, 0xd0, 0x40, 0xff};
    const Rgba8 slot{0x2a, 0x34, 0x50, 0xff};
    const Rgba8 button{0x30, 0x70, 0xc0, 0xff};
    const Rgba8 closeFill{0x30, 0x70, 0xc0, 0xff};
    auto strip = [](int k, int size) { return Box{(160 + 320 * k) / 3, 880, size, size}; };
    auto item = [](int k) { return Box{70 + 100 * k, 262, 84, 84}; };
    auto itemName = [](int k) { return Box{70 + 100 * k, 204, 96, 28}; };
    const Box close{590, 785, 56, 56};
    const Box card{170, 540, 180, 240};
    const Box details{470, 610, 340, 420};  // name, stars, captioned numbers, bonuses, destinies

    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, background);
    for (int k = 0; k < 6; ++k) paint(expected, strip(k, 92), 0, portrait);
    paint(expected, strip(0, 98), 0, selected);
    for (int k = 0; k < 6; ++k) paint(expected, item(k), 0, slot);
    for (int k = 0; k < 3; ++k) paint(expected, Box{160 + 160 * k, 150, 110, 48}, 0, button);
    paint(expected, close, 0, closeFill);

    EXPECT_TRUE(hasInk(actual, Box{170, 540, 140, 200}, background)) << "the card stands in the middle of its page";
    EXPECT_FALSE(hasInk(actual, Box{40, 540, 30, 200}, background)) << "nothing at the page's left edge";
    EXPECT_TRUE(hasInk(actual, Box{480, 770, 200, 40}, background)) << "the name";
    EXPECT_TRUE(hasInk(actual, Box{400, 655, 80, 30}, background)) << "the attack";
    for (int row = 0; row < 4; ++row)  // level, attack, life, fight power
        EXPECT_TRUE(hasInk(actual, Box{328, 690 - 35 * row, 40, 24}, background)) << "the caption of number " << row;
    EXPECT_TRUE(hasInk(actual, Box{400, 540, 100, 30}, background)) << "the first destiny";
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(hasInk(actual, itemName(k), background)) << "item name " << k;
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(hasInk(actual, Box{70 + 100 * k, 262, 60, 60}, slot)) << "the icon of worn item " << k;
    for (int k = 3; k < 6; ++k)
        EXPECT_FALSE(hasInk(actual, Box{70 + 100 * k, 262, 60, 60}, slot)) << "empty slot " << k;

    const Rgba8 mask{255, 0, 255, 255};
    const Box closeLabel{590, 785, 40, 24};
    EXPECT_TRUE(hasInk(actual, closeLabel, closeFill)) << "the order button's label";
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(hasInk(actual, Box{160 + 160 * k, 150, 60, 30}, button)) << "the title of growth button " << k;
    for (testsupport::Frame* frame : {&actual, &expected}) {
        paint(*frame, card, 0, mask);
        paint(*frame, details, 0, mask);
        for (int k = 0; k < 6; ++k) {
            maskEdges(*frame, strip(k, 92), 12, mask);
            paint(*frame, strip(k, 82), 0, mask);  // faces, add marks and lock texts
            maskEdges(*frame, item(k), 10, mask);
            paint(*frame, itemName(k), 0, mask);
        }
        maskEdges(*frame, strip(0, 98), 14, mask);
        for (int k = 0; k < 3; ++k) paint(*frame, item(k), 0, mask);  // the worn items' icons
        for (int k = 0; k < 3; ++k) {
            maskEdges(*frame, Box{160 + 160 * k, 150, 110, 48}, 8, mask);
            paint(*frame, Box{160 + 160 * k, 150, 60, 30}, 0, mask);  // its title
        }
        maskEdges(*frame, close, 10, mask);
        paint(*frame, closeLabel, 0, mask);  // its label
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

}  // namespace
