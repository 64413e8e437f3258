/*
 * Checks the world window's list of unlocked events, its scrolling and tutorial anchor, the layout
 * of its rows and close button, the entrance that opens it, and the page turning of the flip
 * window. The tests set the role's level before creating a window, because the level decides which
 * rows exist. Rows are found through the table's container, where each cell is tagged with its
 * function type. The scroll offset is remembered from one window to the next, so the fixture
 * resets it before each test.
 */
#include "features/campaign/JN_LayerWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Common/SocketRequest.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/campaign/JN_LayerFlipFunctionWnd.h"
#include "features/campaign/JN_NodeBigWorldEntry.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox4.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/main/JN_FunctionConfigure.h"
#include "ui/nav/JN_FunctionManager.h"
#include "model/main/QD_NotificationManager.h"
#include "shell/main/QD_SceneMain.h"
#include "model/player/QD_RoleData.h"
#include "features/campaign/JN_FunctionBigWorldInterface.h"
#include "touch_dispatcher/CCTouch.h"

namespace {

using engine::CCNode;

// Keeps a main scene under its tag for the entrance to open the world in, and removes all nodes
// before destroying the managers.
class WorldMenu : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        main = QD_SceneMain::create();
        scene->addChild(main, 0, QD_SceneMain::kTag);
        JN_FunctionManager::getInstance();
        // The saved offset is static and would otherwise carry over from the test before.
        JN_LayerWorld::resetSavedOffset();
    }
    void TearDown() override
    {
        if (scene) scene->removeAllChildrenWithCleanup(true);
        JN_FunctionManager::destroyInstance();
        JN_FunctionConfigure::destroyInstance();
        QD_NotificationManager::purgeData();
        GameWindowTest::TearDown();
    }
    /// The function types of the visible rows, top to bottom.
    static std::vector<int> rowsTopDown(JN_LayerWorld* world)
    {
        std::vector<std::pair<float, int>> rows;
        engine::CCArray* cells = world->getTable()->getContainer()->getChildren();
        for (unsigned int i = 0; cells && i < cells->count(); ++i) {
            auto* cell = static_cast<CCNode*>(cells->objectAtIndex(i));
            // Y grows upwards, so it is negated to make the ascending sort run from the top row
            // down; the tag carries the function type along.
            rows.emplace_back(-cell->getPositionY(), cell->getTag());
        }
        std::sort(rows.begin(), rows.end());
        std::vector<int> types;
        for (const auto& row : rows) types.push_back(row.second);
        return types;
    }
    QD_SceneMain* main = nullptr;
};

TEST_F(WorldMenu, ListsTheUnlockedEventsTopToBottomInItsOrder)
{
    // Unlock levels: 201 35, 202 15, 203 25, 204 10, 205 20, 206 30, 207 40.
    struct Case {
        int level;
        std::vector<int> listed;
    } cases[] = {
        {9, {}},
        {20, {204, 205, 202}},
        {40, {201, 204, 203, 206, 205, 202, 207}},
    };
    // An event is listed from its unlock level on, so at 20 event 205 is in and 203, at 25, is
    // not. The full order is fixed and not by level; lower levels only leave rows out of it, which
    // turns 201, 204, 203, 206, 205, 202, 207 into 204, 205, 202.
    for (const Case& c : cases) {
        QD_RoleData::getInstance()->setLevel(c.level);
        JN_LayerWorld* world = JN_LayerWorld::create();
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->getFunctions(), c.listed) << c.level;
        // At level 9 both lists are empty, and front() on an empty vector is undefined.
        if (!c.listed.empty()) {
            EXPECT_EQ(rowsTopDown(world).front(), c.listed.front()) << c.level;
        }
        EXPECT_EQ(world->bindTutorialPostion(204), c.level >= 10 && !c.listed.empty()) << c.level;
        EXPECT_FALSE(world->bindTutorialPostion(301)) << "not listed";
    }
}

TEST_F(WorldMenu, TheTutorialAnchorMovesOntoTheNamedRowBroughtToTheTop)
{
    QD_RoleData::getInstance()->setLevel(40);
    JN_LayerWorld* world = JN_LayerWorld::create();
    ASSERT_NE(world, nullptr);
    scene->addChild(world);
    ASSERT_NE(world->getAnchor(), nullptr);
    ASSERT_TRUE(world->bindTutorialPostion(205));  // the fifth row
    engine::CCNode* cell = world->getTable()->getContainer()->getChildByTag(205);
    ASSERT_NE(cell, nullptr);
    const engine::CCSize size = JN_LayerWorld::kCellSize;
    // A cell's position is its lower left corner in the container's space, so half a cell is added
    // and the cell's parent does the conversion. The anchor is converted through its own parent,
    // which makes the two comparable.
    const engine::CCPoint centre =
        cell->getParent()->convertToWorldSpace(cell->getPosition() + engine::CCPoint(size.width / 2, size.height / 2));
    const engine::CCPoint anchor = world->getAnchor()->getParent()->convertToWorldSpace(world->getAnchor()->getPosition());
    EXPECT_NEAR(anchor.x, centre.x, 0.01);
    EXPECT_NEAR(anchor.y, centre.y, 0.01);
    // 7 rows of 120 in a 630-point view (offsets -210 to 0): row k at the
    // top is offset 120 k - 210; a row that cannot get there shows the top,
    // or the bottom when the rows down to it do not fit in the view.
    EXPECT_FLOAT_EQ(world->getTable()->getContentOffset().y, -210);
    struct Case {
        int type;
        float offset;
    } cases[] = {{201, -210}, {204, -90}, {203, -210}, {207, 0}};  // the last row: (k + 1) rows exceed the view
    // Row 204 has k = 1, so 120 - 210 = -90. Row 203 has k = 2 and would need 30, which is past 0;
    // its three rows take 360 and fit, so the top is shown. Row 205 stayed at the top likewise,
    // with five rows taking 600. Row 207 needs 840, more than 630, so the bottom is shown.
    for (const Case& c : cases) {
        ASSERT_TRUE(world->bindTutorialPostion(c.type)) << c.type;
        EXPECT_FLOAT_EQ(world->getTable()->getContentOffset().y, c.offset) << c.type;
    }
}

TEST_F(WorldMenu, ItOpensWhereItWasLeftWhileThatPlaceStillShowsRows)
{
    // 7 rows of 120 in a 630-point view: offsets -210 (top) to 0 (bottom).
    // A list shorter than the view sits at 630 - its height, so a window left
    // at a lower level keeps an offset that shows none of today's rows.
    struct Case {
        int leftAtLevel;
        float leftAt;
        float reopensAt;
    } cases[] = {
        {40, -90, -90},   // the same rows: where it was left
        {1, 630, -210},   // no row then: the top
        {20, 270, -210},  // three rows then: the top
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, so each case starts without a remembered place.
        JN_LayerWorld::resetSavedOffset();
        QD_RoleData::getInstance()->setLevel(c.leftAtLevel);
        JN_LayerWorld* first = JN_LayerWorld::create();
        ASSERT_NE(first, nullptr);
        scene->addChild(first);
        // Only the full list can be scrolled to a chosen place. The others rest at 630 less their
        // height: 630 with no rows, and 630 - 360 = 270 with three. The next line confirms this
        // before the window is left.
        if (c.leftAtLevel == 40) first->getTable()->setContentOffset(engine::CCPoint(0, c.leftAt));
        ASSERT_FLOAT_EQ(first->getTable()->getContentOffset().y, c.leftAt) << c.leftAtLevel;
        first->removeFromParentAndCleanup(true);

        QD_RoleData::getInstance()->setLevel(40);
        JN_LayerWorld* again = JN_LayerWorld::create();
        ASSERT_NE(again, nullptr);
        scene->addChild(again);
        // An offset of -90 lies within -210 to 0 and is kept; 630 and 270 lie outside, so the
        // window falls back to the top.
        EXPECT_FLOAT_EQ(again->getTable()->getContentOffset().y, c.reopensAt) << c.leftAtLevel;
        EXPECT_FALSE(rowsTopDown(again).empty()) << c.leftAtLevel;
        again->removeFromParentAndCleanup(true);
    }
}

TEST_F(WorldMenu, TheCloseButtonStandsAboveTheListNotOnIt)
{
    QD_RoleData::getInstance()->setLevel(40);
    JN_LayerWorld* world = JN_LayerWorld::create();
    ASSERT_NE(world, nullptr);
    scene->addChild(world);
    engine::CCNode* view = world->getTable()->getParent();
    ASSERT_NE(view, nullptr);
    const engine::CCPoint viewTop = view->convertToWorldSpace(engine::CCPoint(0, view->getContentSize().height));
    // The window's one button outside the list.
    engine::CCMenuItemImage* close = nullptr;
    // Walks the tree with an explicit stack and passes over the list's view with everything in it,
    // so a button in a row can't be taken for the close button. The last match wins, which is
    // enough as long as there is a single button outside the list.
    std::vector<engine::CCNode*> open{world};
    while (!open.empty()) {
        engine::CCNode* node = open.back();
        open.pop_back();
        if (node == view) continue;
        if (auto* item = dynamic_cast<engine::CCMenuItemImage*>(node)) close = item;
        if (engine::CCArray* children = node->getChildren())
            for (unsigned int i = 0; i < children->count(); ++i)
                open.push_back(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
    }
    ASSERT_NE(close, nullptr);
    const engine::CCRect box = close->boundingBox();
    // A bounding box is in the parent's space, so the parent converts its corners and not the
    // button.
    const engine::CCPoint bottom = close->getParent()->convertToWorldSpace(engine::CCPoint(box.getMinX(), box.getMinY()));
    EXPECT_GE(bottom.y, viewTop.y) << "the button's foot against the list's top";
    const engine::CCPoint top = close->getParent()->convertToWorldSpace(engine::CCPoint(box.getMaxX(), box.getMaxY()));
    EXPECT_LE(top.y, 830.f) << "clear of the role header";
    EXPECT_LE(top.x, 640.f);
}

TEST_F(WorldMenu, EachRowsEntranceIsCentredInItsRow)
{
    QD_RoleData::getInstance()->setLevel(40);
    JN_LayerWorld* world = JN_LayerWorld::create();
    ASSERT_NE(world, nullptr);
    scene->addChild(world);
    engine::CCArray* cells = world->getTable()->getContainer()->getChildren();
    ASSERT_NE(cells, nullptr);
    // Without this an empty list would pass the loop with nothing checked.
    ASSERT_GT(cells->count(), 0u);
    for (unsigned int i = 0; i < cells->count(); ++i) {
        auto* cell = static_cast<CCNode*>(cells->objectAtIndex(i));
        SCOPED_TRACE("row of function " + std::to_string(cell->getTag()));
        ASSERT_NE(cell->getChildren(), nullptr);
        ASSERT_EQ(cell->getChildren()->count(), 1u);
        // The box is in the cell's own space, so it can be compared with the row's size directly,
        // wherever the row is scrolled to.
        const engine::CCRect box = static_cast<CCNode*>(cell->getChildren()->objectAtIndex(0))->boundingBox();
        const engine::CCSize row = JN_LayerWorld::kCellSize;
        // The entrance is its layout's size (the sample's is a little taller
        // than a row), not the screen's.
        EXPECT_GE(box.getMinX(), 0);
        EXPECT_LE(box.getMaxX(), row.width);
        EXPECT_LE(box.size.height, row.height * 1.1f);
        EXPECT_FLOAT_EQ((box.getMinX() + box.getMaxX()) / 2, row.width / 2);
        EXPECT_FLOAT_EQ((box.getMinY() + box.getMaxY()) / 2, row.height / 2);
    }
}

TEST_F(WorldMenu, TheEntranceOpensAtTheWorldsUnlockLevelAndSaysWhenOtherwise)
{
    // The sample world opens at level 1.
    QD_RoleData::getInstance()->setLevel(0);
    JN_NodeBigWorldEntry* entrance = JN_NodeBigWorldEntry::create();
    ASSERT_NE(entrance, nullptr);
    scene->addChild(entrance);
    EXPECT_FALSE(entrance->isOpen());
    EXPECT_FALSE(entrance->isEnabled()) << "the locked look";
    // A click on the locked entrance is still handled: it puts up a toast naming the level instead
    // of opening the world.
    entrance->onEntranceClicked(nullptr);
    auto* toast = dynamic_cast<QD_MessageBox4*>(scene->getChildByTag(popup::kToastTag));
    ASSERT_NE(toast, nullptr);
    EXPECT_STREQ(toast->getTextLabel()->getString(), "世界地图将在1级开放");
    // The role data already holds the new level when the push is handled, so a refresh that reads
    // it finds the world open.
    QD_RoleData::getInstance()->setLevel(1);
    // The role-level push refreshes the entrance.
    auto* request = new SocketRequest();
    auto* push = new SocketResponse(request);
    SerBuffer* data = push->getData();
    data->WriteBegin();
    data->WriteUINT8(0);
    data->WriteUINT16(JN_NodeBigWorldEntry::kRoleLevelPush);
    data->WriteUINT8(1);
    data->WriteEnd();
    entrance->onServerMsgRecv(nullptr, push);
    // Both objects were made with new and are released here, the push before the request it was
    // built on.
    push->release();
    request->release();
    EXPECT_TRUE(entrance->isOpen());
    EXPECT_TRUE(entrance->isEnabled());
    entrance->onEntranceClicked(nullptr);
    EXPECT_NE(dynamic_cast<JN_LayerWorld*>(main->getMainLayer()), nullptr) << "the world replaces the main layer";
}

/// Records the pages turned.
class FlipWindow : public JN_LayerFlipFunctionWnd {
public:
    // Each turn appends a letter, so a swipe that turned two pages would show as two.
    void onFlipLeft() override { flips.push_back('L'); }
    void onFlipRight() override { flips.push_back('R'); }
    std::string flips;
};

TEST_F(WorldMenu, ASwipeOfMoreThanTheDeltaTurnsAPage)
{
    FlipWindow* window = createWithInit<FlipWindow>();
    ASSERT_NE(window, nullptr);
    struct Case {
        float dx;
        const char* flips;
    } cases[] = {{101, "L"}, {-101, "R"}, {100, ""}, {-100, ""}, {0, ""}};
    // The limit itself doesn't count: 100 turns nothing and 101 does. A finger moving right turns
    // to the left page, and one moving left to the right page.
    for (const Case& c : cases) {
        window->flips.clear();
        engine::CCTouch start;
        start.setTouchInfo(0, 300, 400);
        engine::CCTouch end;
        end.setTouchInfo(0, 300 + c.dx, 400);
        // Returning true claims the touch, which is what gets the window the matching end.
        EXPECT_TRUE(window->ccTouchBegan(&start, nullptr));
        window->ccTouchEnded(&end, nullptr);
        EXPECT_EQ(window->flips, c.flips) << c.dx;
    }
    window->flips.clear();
    engine::CCTouch stray;
    // This end has no beginning, and at x 900 it lies 600 from the earlier starts at 300. It would
    // turn a page if a finished swipe left its start behind.
    stray.setTouchInfo(0, 900, 400);
    window->ccTouchEnded(&stray, nullptr);
    EXPECT_EQ(window->flips, "") << "no swipe pending";
}

}  // namespace
