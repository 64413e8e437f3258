// The compose screens from the sample layouts, compared with frames painted
// from the layouts' rectangles (panels and buttons; icons and texts masked in
// both), the texts checked for ink on their own.

#include <gtest/gtest.h>

#include "ComposeFixture.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/main/QD_NotificationManager.h"
#include "features/compose/JN_ComposeInterface.h"
#include "features/compose/JN_LayerComposePlatform.h"
#include "features/compose/JN_LayerChooseMaterial.h"
#include "features/compose/JN_LayerComposeRule.h"
#include "features/compose/JN_LayerSelectMaterial.h"
#include "features/compose/JN_RandomComposePlatformEx.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using composetest::Bytes;
using composetest::ComposeTest;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

// The empty scene's colour. Each expected frame starts as solid black and gets its boxes painted
// on top.
const Rgba8 kBlack{0, 0, 0, 0xff};
const Rgba8 kPanel{0x1c, 0x24, 0x40, 0xff};
const Rgba8 kButton{0x3a, 0x78, 0xd0, 0xff};
// Painted over the same boxes in the actual and the expected frame, so those pixels are equal in
// both whatever the screen drew there.
const Rgba8 kMask{255, 0, 255, 255};
const Rgba8 kLucky{0x6a, 0x3a, 0x10, 0xff};

// Shared steps for the screenshot tests: put a layer in the scene, run frames, read the surface
// back, and sample single pixels in the boxes' bottom-up coordinates.
class ComposeScreenshot : public ComposeTest {
protected:
    // A node that already has a parent is not added again, so a test can shoot the same layer
    // twice, before and after a change. The read is checked with EXPECT because gtest's ASSERT
    // macros need a function returning void; after a failed read the frame is still returned.
    testsupport::Frame shoot(engine::CCNode* node)
    {
        if (node && !node->getParent()) scene->addChild(node);
        frames(0.5);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, "shot");
        return actual;
    }
    // The three channel differences are summed and alpha is ignored. Being 9 off in each channel
    // gives 27 and passes, 10 off gives 30 and fails. The panel and lucky colours differ by 78 +
    // 22 + 48 = 148, so they can't be confused.
    static bool near(Rgba8 a, Rgba8 b)
    {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 30;
    }
    // Turns a y counted up from the bottom, as the boxes use, into a frame row counted from the
    // top.
    static Rgba8 at(const testsupport::Frame& frame, int x, int y) { return frame.at(x, kFrameHeight - y); }
};

TEST_F(ComposeScreenshot, RulesPopUp)
{
    JN_LayerComposeRule* rules = JN_LayerComposeRule::create(1);
    ASSERT_NE(nullptr, rules);
    testsupport::Frame actual = shoot(rules);
    // Centre first, then size: the panel covers x 60 to 580 and y 460 to 760.
    const Box panel{320, 610, 520, 300};
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBlack);
    // Dimming has to come before the panel is painted, or the panel's own colour would be darkened
    // too.
    dimFrame(expected);  // the window's dimming over the black scene
    paint(expected, panel, 0, kPanel);
    // The ink checks run before the loop below, because it paints the mask over these same boxes
    // in the actual frame.
    EXPECT_TRUE(hasInk(actual, Box{320, 720, 200, 30}, kPanel)) << "the title";
    EXPECT_TRUE(hasInk(actual, Box{320, 600, 420, 140}, kPanel)) << "the rules";
    EXPECT_TRUE(hasInk(actual, Box{320, 510, 80, 40}, kPanel)) << "the close button";
    // The loop goes over pointers, so both frames are changed in place and end up with identical
    // masks.
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskEdges(*f, panel, 16, kMask);
        paint(*f, Box{320, 720, 320, 40}, 0, kMask);
        paint(*f, Box{320, 615, 460, 150}, 0, kMask);
        paint(*f, Box{320, 510, 100, 56}, 0, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(ComposeScreenshot, MaterialPickerWithTheHeldMaterial)
{
    own({{1, 10, 12, 5}, {2, 11, 0, 5}, {3, 12, 0, 5}});
    // Of the three owned, 2 and 3 are the candidates and 1 is the held one, so one held row and
    // two candidate rows are expected.
    JN_LayerSelectMaterial* picker = JN_LayerSelectMaterial::create({2, 3}, 1, 1);
    ASSERT_NE(nullptr, picker);
    picker->setTitle("请选择要放入的精灵材料");
    testsupport::Frame actual = shoot(picker);
    const Box panel{320, 500, 580, 740};  // above the command bar
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBlack);
    paint(expected, panel, 0, kPanel);
    const Rgba8 cell{0x2a, 0x34, 0x56, 0xff};
    EXPECT_TRUE(hasInk(actual, Box{320, 830, 300, 30}, kPanel)) << "the title";
    // The names stand on row cells, so ink is judged against the cell colour; against the panel
    // colour the bare cell itself would differ.
    EXPECT_TRUE(hasInk(actual, Box{200, 759, 120, 24}, cell)) << "the held general's name";
    EXPECT_TRUE(hasInk(actual, Box{200, 624, 120, 24}, cell)) << "the first candidate's name";
    EXPECT_TRUE(hasInk(actual, Box{200, 504, 120, 24}, cell)) << "the second candidate's name";
    // The two candidate rows are masked below from y 410 to 660 and lie 120 apart. A third would
    // take about 290 to 410 and so reach into this box, which spans 250 to 350.
    EXPECT_FALSE(hasInk(actual, Box{320, 300, 500, 100}, kPanel)) << "two candidates only";
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskEdges(*f, panel, 16, kMask);
        paint(*f, Box{320, 830, 600, 56}, 0, kMask);
        paint(*f, Box{320, 725, 564, 134}, 0, kMask);  // the held material
        paint(*f, Box{320, 535, 564, 250}, 0, kMask);  // the two candidate rows
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

// Checks ink only, without comparing whole frames. The name boxes at y 704 and 584 pin where the
// list starts and its 120 step between rows; a shifted list would leave them without ink.
TEST_F(ComposeScreenshot, TheChooserIsTitledAndItsListStartsRightUnderTheTabs)
{
    own({{1, 10, 0, 5}, {2, 12, 0, 5}});
    JN_LayerChooseMaterial* chooser = JN_LayerChooseMaterial::create(1);
    ASSERT_NE(nullptr, chooser);
    testsupport::Frame actual = shoot(chooser);
    const Rgba8 cell{0x2a, 0x34, 0x56, 0xff};
    EXPECT_TRUE(hasInk(actual, Box{320, 830, 300, 30}, kPanel)) << "the title";
    EXPECT_TRUE(hasInk(actual, Box{200, 704, 120, 24}, cell)) << "the first candidate's name";
    EXPECT_TRUE(hasInk(actual, Box{200, 584, 120, 24}, cell)) << "the second candidate's name";
}

TEST_F(ComposeScreenshot, AFilledSlotCoversItsPutInCaption)
{
    // The caption is light ink in the middle of the slot's button.
    auto caption = [](const testsupport::Frame& f, int x) {
        // Scans 40 by 20 pixels around the slot's centre and stops at the first light one. All
        // three channels must exceed 200, so the button colour doesn't count: its blue is 208, but
        // its red is only 58.
        for (int y = 410; y < 430; ++y)
            for (int dx = -20; dx < 20; ++dx) {
                const Rgba8 c = at(f, x + dx, y);
                if (c.r > 200 && c.g > 200 && c.b > 200) return true;
            }
        return false;
    };
    // Five generals of one kind, enough to fill all five slots.
    own({{1, 51, 0, 1}, {2, 51, 5, 1}, {3, 51, 0, 1}, {4, 51, 0, 1}, {5, 51, 10, 1}});
    JN_RandomComposePlatformEx* table = JN_RandomComposePlatformEx::create(1);
    ASSERT_NE(nullptr, table);
    // The empty table is shot first to prove that the scan finds a caption at each slot. Without
    // that, the later check for no caption would also pass if it looked in the wrong place.
    testsupport::Frame empty = shoot(table);
    for (int x : {80, 200, 320, 440, 560}) EXPECT_TRUE(caption(empty, x)) << "empty slot at " << x;
    table->onGerAutopickClicked(buttonTitled(table, "自动放入精灵"), 0);
    // An assertion, because a slot left empty would still show its caption and the checks below
    // would mislead.
    ASSERT_EQ(5, table->getInputedCount());
    // The table is in the scene already, so this only runs more frames and reads again.
    testsupport::Frame filled = shoot(table);
    for (int x : {80, 200, 320, 440, 560}) EXPECT_FALSE(caption(filled, x)) << "filled slot at " << x;
}

TEST_F(ComposeScreenshot, ThreeMaterialFormulaTable)
{
    bag({{11, 1001, 0, 2}, {12, 1001, 0, 3}, {13, 1002}});
    JN_LayerComposePlatform* table = JN_LayerComposePlatform::create(3702, 3);
    ASSERT_NE(nullptr, table);
    testsupport::Frame actual = shoot(table);
    // Covers x 20 to 620 and y 286 to 668, so the two buttons lie inside it and must be painted
    // after it.
    const Box panel{320, 477, 600, 382};
    const std::vector<Box> buttons{{280, 320, 110, 56}, {400, 320, 110, 56}};
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, kBlack);
    paint(expected, panel, 0, kPanel);
    for (const Box& b : buttons) paint(expected, b, 0, kButton);
    EXPECT_TRUE(hasInk(actual, Box{320, 645, 200, 28}, kPanel)) << "the formula's name";
    EXPECT_TRUE(hasInk(actual, Box{320, 618, 200, 26}, kPanel)) << "the predicted product";
    // Three slots are centred on 320 with a step of 120. The five-slot table begins at x 80, which
    // is why the next check looks there for a slot too many.
    for (int x : {200, 320, 440}) EXPECT_TRUE(hasInk(actual, Box{x, 360, 90, 20}, kPanel)) << "slot name at " << x;
    EXPECT_FALSE(hasInk(actual, Box{80, 360, 60, 20}, kPanel)) << "three slots only";
    EXPECT_TRUE(hasInk(actual, Box{130, 320, 80, 26}, kPanel)) << "the cost";
    for (testsupport::Frame* f : {&actual, &expected}) {
        maskEdges(*f, panel, 16, kMask);
        paint(*f, Box{320, 640, 600, 66}, 0, kMask);    // names and the close button
        paint(*f, Box{320, 550, 560, 110}, 0, kMask);   // the product
        paint(*f, Box{320, 410, 400, 130}, 0, kMask);   // the slots
        paint(*f, Box{100, 320, 150, 30}, 0, kMask);    // the cost
        paint(*f, Box{530, 320, 136, 62}, 0, kMask);    // the compose button
        for (const Box& b : buttons) {
            maskEdges(*f, b, 14, kMask);
            paint(*f, Box{b.cx, b.cy, b.w - 20, 28}, 0, kMask);
        }
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(ComposeScreenshot, CompleteGeneralTableOnALuckyStar)
{
    // The client is shared between tests, so the old one is dropped before the interface is built.
    SocketClient::destroyInstance();
    auto* compose = new JN_ComposeInterface();
    Bytes event;
    // The end time is close to the largest 32-bit value, so the event is still running whenever
    // the frame is taken.
    event.u32(0xFFFFFFF0u);
    // After the name come two lists of lucky stars, each a count and then its stars: generals
    // first, here star 1, then equipment, here none.
    roletest::text(event, "Lucky week").u16(1).u8(1).u16(0);
    composetest::deliver(compose, 13208, event);
    // Stored under its type after the event has arrived, so a lookup through the manager finds the
    // interface with the lucky stars in it.
    JN_FunctionManager::getInstance()->store(JN_ComposeInterface::kType, compose);
    own({{1, 51, 0, 1}, {2, 51, 5, 1}, {3, 51, 0, 1}, {4, 51, 0, 1}, {5, 51, 10, 1}});
    auto* window = dynamic_cast<JN_LayerComposeMain*>(compose->createFunctionDialog());
    ASSERT_NE(nullptr, window);
    scene->addChild(window);
    auto* table = first<JN_RandomComposePlatformEx>(window->getContainer());
    ASSERT_NE(nullptr, table);
    table->onGerAutopickClicked(buttonTitled(table, "自动放入精灵"), 0);
    ASSERT_EQ(5, table->getInputedCount());
    testsupport::Frame actual = shoot(window);
    EXPECT_TRUE(visible(table->getLuckyNode()));
    // The window's title and close stand in the band that holds the role
    // header's place; the event panel runs right under the broadcast strip's
    // lane, above the tabs.
    EXPECT_TRUE(hasInk(actual, Box{320, 909, 120, 30}, Rgba8{0x22, 0x34, 0x5a, 0xff})) << "the title in the band";
    // x 185 is just left of the text box checked next, which starts at 190, so this samples the
    // banner's plain fill.
    EXPECT_TRUE(near(at(actual, 185, 648), kLucky)) << "the lucky banner";
    EXPECT_TRUE(hasInk(actual, Box{320, 648, 260, 24}, kLucky)) << "the lucky text";
    EXPECT_TRUE(hasInk(actual, Box{320, 618, 200, 26}, kPanel)) << "精灵+3";
    for (int x : {80, 200, 320, 440, 560}) EXPECT_TRUE(hasInk(actual, Box{x, 360, 90, 20}, kPanel)) << x;
    EXPECT_TRUE(hasInk(actual, Box{100, 320, 50, 26}, kPanel)) << "the cost";
    EXPECT_TRUE(near(at(actual, 30, 797), kLucky)) << "the event panel";
    // The five levels are 0, 5, 0, 0 and 10, which is 15 in all or 3 each, in agreement with the
    // +3 shown.
    EXPECT_EQ("精灵+3", text(table->getLabel("ttf_target_name")));
    // The window goes first and a frame runs before the shared managers are destroyed. The
    // reference held since new is given up last, so the interface outlives the window that it
    // made.
    window->removeFromParentAndCleanup(true);
    frame();
    JN_FunctionManager::destroyInstance();
    JN_FunctionConfigure::destroyInstance();
    QD_NotificationManager::purgeData();
    compose->release();
}

}  // namespace
