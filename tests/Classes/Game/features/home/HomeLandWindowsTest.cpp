// The Home Land's log window, rules window and their factories: rows newest
// first, redraws on the pushes that add lines, the scroll offset, closing;
// and the screenshots of both windows over a solid scene.

#include <gtest/gtest.h>

#include <string>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "HomeLandKit.h"
#include "cocoa/CCArray.h"
#include "ui/frame/RichBox.h"
#include "model/home/JN_HomeSteadLog.h"
#include "features/home/JN_LayerHomeLandRecord.h"
#include "features/home/JN_LayerHomeLandRule.h"
#include "features/home/JN_NodeLogInformation.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"

namespace {

using hometest::Body;
using mainscenetest::deliver;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

class HomeLandWindows : public hometest::HomeLandTest {
protected:
    /// `n` logs named L1 (oldest) to Ln into the interface's list through 20227.
    void ownLogs(JN_HomeLandInterface* home, int n, int firstType = 1)
    {
        Body b;
        b.u16(n);
        for (int i = 1; i <= n; ++i)
            hometest::log(b, {"L" + std::to_string(i), (i + firstType) % 2 == 0 ? 1 : 2, 2, "Pip", 5, 1700000000u});
        deliver(home, 20227, b.bytes);
    }
    JN_LayerHomeLandRecord* logWindow(JN_HomeLandInterface* home, engine::CCArray* logs)
    {
        auto* window = dynamic_cast<JN_LayerHomeLandRecord*>(home->craeteRecordLogDialog(logs));
        if (window) scene->addChild(window);
        frame();
        return window;
    }
    /// The role name a row shows (its rich text's second run, the name and a space).
    static std::string rowName(JN_LayerHomeLandRecord* window, unsigned int row)
    {
        engine::extension::CCTableViewCell* cell = window->getTable()->cellAtIndex(row);
        if (!cell || cell->getChildrenCount() == 0) return "";
        auto* line = dynamic_cast<JN_NodeLogInformation*>(static_cast<engine::CCNode*>(cell->getChildren()->objectAtIndex(0)));
        if (!line || !line->getRichBox()) return "";
        engine::CCArray* labels = line->getRichBox()->getContentNode()->getChildren();
        if (!labels || labels->count() < 2) return "";
        return static_cast<engine::CCLabelTTF*>(labels->objectAtIndex(1))->getString();
    }
};

TEST_F(HomeLandWindows, RowsShowTheNewestFirstAndRedrawWhenAPushAddsALine)
{
    JN_HomeLandInterface* home = homeland();
    ownLogs(home, 4);
    JN_LayerHomeLandRecord* window = logWindow(home, home->getLogs());
    ASSERT_NE(nullptr, window);
    ASSERT_EQ(4u, window->numberOfCellsInTableView(window->getTable()));
    EXPECT_EQ("L4 ", rowName(window, 0));
    EXPECT_EQ("L1 ", rowName(window, 3));
    // Four rows of 120 fit the 560 of the container: the offset is not the origin.
    EXPECT_NE(0.0f, window->getTable()->getContentOffset().y);

    // A charge push: the interface adds the line, then the window redraws.
    JN_HomeLandInterface::cs_homestead_get_log();
    ASSERT_EQ((std::vector<uint16_t>{20226}), sentIds(1));
    Body push;
    push.u8(1);
    hometest::log(push, {"Fresh", 1, 1, "", 9, 1700000300u});
    push.u32(0).u32(9);
    hometest::ReplyProbe after(20225);
    ASSERT_TRUE(server.push(20225, push.bytes));
    ASSERT_TRUE(framesUntil([&] { return after.count() != 0; }));
    ASSERT_EQ(5u, window->numberOfCellsInTableView(window->getTable()));
    EXPECT_EQ("Fresh ", rowName(window, 0));
    // Five rows are taller than the container: the table shows its origin.
    EXPECT_FLOAT_EQ(0.0f, window->getTable()->getContentOffset().y);
}

TEST_F(HomeLandWindows, ATallListScrollsToTheOriginAndAnEmptyOneStaysPut)
{
    JN_HomeLandInterface* home = homeland();
    ownLogs(home, 12);
    JN_LayerHomeLandRecord* tall = logWindow(home, home->getLogs());
    ASSERT_NE(nullptr, tall);
    EXPECT_GT(tall->getTable()->getContainer()->getContentSize().height, tall->getContainer()->getContentSize().height);
    tall->getTable()->setContentOffset(engine::CCPoint(0, -300), false);
    tall->onResetWnd();
    EXPECT_FLOAT_EQ(0, tall->getTable()->getContentOffset().y);
    EXPECT_EQ("L12 ", rowName(tall, 0));

    auto* empty = engine::CCArray::create();
    JN_LayerHomeLandRecord* none = logWindow(home, empty);
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, none->numberOfCellsInTableView(none->getTable()));
    const engine::CCPoint offset = none->getTable()->getContentOffset();
    none->onResetWnd();
    EXPECT_FLOAT_EQ(offset.y, none->getTable()->getContentOffset().y);

    // An entry that is not a log gives an empty cell.
    auto* mixed = engine::CCArray::create();
    mixed->addObject(engine::CCArray::create());
    JN_LayerHomeLandRecord* odd = logWindow(home, mixed);
    ASSERT_NE(nullptr, odd);
    engine::extension::CCTableViewCell* cell = odd->getTable()->cellAtIndex(0);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(0u, cell->getChildrenCount());
}

TEST_F(HomeLandWindows, AFriendsListStaysTheFriendsAndTheWindowsClose)
{
    JN_HomeLandInterface* home = homeland();
    ownLogs(home, 2);
    auto* friendLogs = engine::CCArray::create();
    JN_HomeSteadLog* line = JN_HomeSteadLog::create();
    Body body;
    SerBuffer wire = hometest::bufferOf(hometest::log(body, {"Pal", 1, 4, "", 2, 1700000000u}).bytes);
    line->read(&wire);
    line->setTarget("Kit");
    friendLogs->addObject(line);
    JN_LayerHomeLandRecord* window = logWindow(home, friendLogs);
    ASSERT_NE(nullptr, window);
    deliver(window, 20222, {});
    EXPECT_EQ(1u, window->numberOfCellsInTableView(window->getTable()));
    EXPECT_EQ("Pal ", rowName(window, 0));
    EXPECT_EQ(friendLogs, window->getLogs());

    // "关闭" at (320, 160) of the layout.
    window->retain();
    tap(320, 160);
    frame();
    EXPECT_EQ(nullptr, window->getParent());
    window->release();

    JN_LayerHomeLandRule* rules = JN_LayerHomeLandRule::create();
    ASSERT_NE(nullptr, rules);
    scene->addChild(rules);
    frame();
    ASSERT_GE(rules->getChildrenCount(), 2u);
    rules->retain();
    tap(320, 500);  // the shield takes a tap on the text
    frame();
    EXPECT_EQ(scene, rules->getParent());
    tap(320, 310);
    frame();
    EXPECT_EQ(nullptr, rules->getParent());
    rules->release();
}

TEST_F(HomeLandWindows, TheLogWindowTakesOnlyTheHomeLandInterface)
{
    auto* window = new JN_LayerHomeLandRecord();
    EXPECT_FALSE(window->setDataSource(nullptr));
    EXPECT_FALSE(window->setDataSource(
            JN_FunctionManager::getInstance()->queryFunctionByType<NSGameFunction::CCFunctionInterface>(303)));
    EXPECT_TRUE(window->setDataSource(homeland()));
    window->release();
}

/// Paints the window's box and close button as the layout places them, the
/// window's dimming veiling the scene around them, and compares; labels, rows and rounded edges are masked, labels checked for ink.
void compareWindow(const testsupport::Frame& shot, Rgba8 sceneColour, const Box& box, const Box& button,
                   const std::vector<Box>& labels, const std::vector<Box>& rows)
{
    testsupport::Frame actual = shot;
    const Rgba8 boxFill = overTexture(sceneColour, {0x1e, 0x2a, 0x44, 0xff});
    const Rgba8 buttonFill = overTexture(boxFill, {0x3a, 0x78, 0xd0, 0xff});
    const Rgba8 veiled = overStraight(sceneColour, {0, 0, 0, 255}, 160 / 255.0);
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, veiled);
    paint(expected, box, 0, boxFill);
    paint(expected, button, 0, buttonFill);
    const Rgba8 mask{255, 0, 255, 255};
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, box, 18, mask);
        maskEdges(*frame, button, 16, mask);
    }
    for (const Box& label : labels) EXPECT_TRUE(hasInk(actual, label, label.cy == button.cy ? buttonFill : boxFill));
    for (const Box& row : rows) EXPECT_TRUE(hasInk(actual, row, overTexture(boxFill, {0x10, 0x18, 0x2a, 0xd8})));
    for (testsupport::Frame* frame : {&actual, &expected}) {
        for (const Box& label : labels) paint(*frame, label, 0, mask);
        for (const Box& row : rows) paint(*frame, row, -2, mask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

TEST_F(HomeLandWindows, ScreenshotOfTheLogWithThreeRowsOfBothTypes)
{
    const Rgba8 sceneColour{40, 120, 80, 255};
    scene->addChild(engine::CCLayerColor::create({sceneColour.r, sceneColour.g, sceneColour.b, 255}), -1);
    JN_HomeLandInterface* home = homeland();
    ownLogs(home, 3);
    JN_LayerHomeLandRecord* window = logWindow(home, home->getLogs());
    ASSERT_NE(nullptr, window);
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, "homeland-log");

    std::vector<Box> rows;
    for (unsigned int row = 0; row < 3; ++row) {
        engine::extension::CCTableViewCell* cell = window->getTable()->cellAtIndex(row);
        ASSERT_NE(nullptr, cell);
        const engine::CCPoint corner = cell->convertToWorldSpace(engine::CCPoint(0, 0));
        rows.push_back({static_cast<int>(corner.x) + 300, static_cast<int>(corner.y) + 60, 600, 120});
    }
    // The close button sits inside the box, clear of its bottom border; the
    // box's top stays under the base's figures row (y 818 and up).
    compareWindow(actual, sceneColour, {320, 470, 624, 680}, {320, 168, 140, 60},
                  {{320, 772, 260, 40}, {320, 168, 70, 34}}, rows);
}

TEST_F(HomeLandWindows, ScreenshotOfTheRules)
{
    const Rgba8 sceneColour{40, 120, 80, 255};
    scene->addChild(engine::CCLayerColor::create({sceneColour.r, sceneColour.g, sceneColour.b, 255}), -1);
    JN_LayerHomeLandRule* rules = JN_LayerHomeLandRule::create();
    ASSERT_NE(nullptr, rules);
    scene->addChild(rules);
    frames(0.1);
    testsupport::Frame actual;
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, "homeland-rules");
    // The box's top stays under the base's figures row (y 818 and up); it is
    // the size of the six rules, the title and the close button.
    compareWindow(actual, sceneColour, {320, 480, 600, 470}, {320, 310, 140, 60},
                  {{320, 680, 260, 40}, {320, 500, 540, 290}, {320, 310, 70, 34}}, {});
}

}  // namespace
