/*
 * Checks a scrolling table view through its public calls and simulated touches: which rows it
 * keeps as live cells, where it places them and what it tells its delegate. Most tests call
 * stage(), which builds a table over the fixture's Source, runs it in a scene and then empties the
 * delegate's log, so that an expected log holds just what the test itself caused. Changes to the
 * source, such as count or nullAt, must come before stage() or be followed by reloadData(). The
 * last test leaves tables aside and checks an array kept sorted by object id.
 */
#include "GUI/CCScrollView/CCTableView.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cocoa/CCArray.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "platform/CCDevice.h"
#include "touch_dispatcher/CCTouch.h"
#include "support/DirectorStage.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace engine::extension;

namespace {

using Log = std::vector<std::string>;

/// Cells of 200 x 100, `count` of them; reuses dequeued cells. Records the
/// indices asked for and the cells it made.
class Source : public CCTableViewDataSource {
public:
    CCSize cellSizeForTable(CCTableView*) override { return CCSize(200, 100); }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override
    {
        asked.push_back(idx);
        if (idx == nullAt) return nullptr;
        CCTableViewCell* cell = table->dequeueCell();
        // A new cell is made just when the table has none to give back, so `made` standing still
        // while new rows appear proves reuse.
        if (!cell) {
            cell = CCTableViewCell::create();
            ++made;
        }
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return count; }

    unsigned int count = 10;
    // No row has this index, so by default the null branch is not taken.
    unsigned int nullAt = CC_INVALID_INDEX;
    std::vector<unsigned int> asked;
    int made = 0;
};

class Delegate : public CCTableViewDelegate {
public:
    void scrollViewDidScroll(CCScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(CCScrollView*) override {}
    void tableCellTouched(CCTableView*, CCTableViewCell* c) override { log.push_back("touched " + idx(c)); }
    void tableCellHighlight(CCTableView*, CCTableViewCell* c) override { log.push_back("highlight " + idx(c)); }
    void tableCellUnhighlight(CCTableView*, CCTableViewCell* c) override { log.push_back("unhighlight " + idx(c)); }
    // The index is read inside the callback, so the table must not have cleared it yet; a cell
    // from dequeueCell() already reads CC_INVALID_INDEX.
    void tableCellWillRecycle(CCTableView*, CCTableViewCell* c) override { log.push_back("recycle " + idx(c)); }

    static std::string idx(CCTableViewCell* c) { return std::to_string(c->getIdx()); }
    int scrolls = 0;
    Log log;
};

/// A 200 x 300 table at (100, 100) in a running scene.
class TableViewTest : public testsupport::DirectorStageTest {
protected:
    CCTableView* stage(CCTableViewVerticalFillOrder order = kCCTableViewFillTopDown)
    {
        table = CCTableView::create(&source, CCSize(200, 300));
        table->setDelegate(&delegate);
        table->setVerticalFillOrder(order);
        table->reloadData();
        table->setPosition(CCPoint(100, 100));
        CCScene* scene = CCScene::create();
        scene->addChild(table);
        director()->runWithScene(scene);
        frame();
        delegate.log.clear();
        return table;
    }
    /// Indices of the cells in use, ascending.
    std::vector<unsigned int> inUse()
    {
        std::vector<unsigned int> out;
        // The scan stops at source.count, so with a count of 0 the result is empty whatever the
        // table holds. A test of an empty table must also look at the container's children.
        for (unsigned int i = 0; i < source.count; ++i) {
            if (CCTableViewCell* c = table->cellAtIndex(i)) {
                // Doubles as a check that lookup by index, the cell's own index and its parent
                // agree.
                EXPECT_EQ(i, c->getIdx());
                EXPECT_EQ(table->getContainer(), c->getParent());
                out.push_back(i);
            }
        }
        return out;
    }
    // Drag distance scaled with the screen density: at 160 dpi it is 7, at 320 dpi it is 14.
    static float threshold() { return 7.0f / 160.0f * static_cast<float>(CCDevice::getDPI()); }

    Source source;
    Delegate delegate;
    CCTableView* table = nullptr;
};

// Ten rows of 100 make a container 1000 high, and a view of 300 starts at 300 - 1000 = -700,
// showing container y 700..1000. Row i lies at 900 - 100 * i, so rows 0..2 fill the view. Row 3
// spans 600..700 and merely meets the lower edge, yet counts as in use.
TEST_F(TableViewTest, TopDownTableStartsAtRowZeroWithTheRowBelowTheView)
{
    stage(kCCTableViewFillTopDown);
    EXPECT_TRUE(table->getContentOffset().equals(CCPoint(0, -700)));
    EXPECT_TRUE(table->getContainer()->getContentSize().equals(CCSize(200, 1000)));
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 2, 3}), inUse());
    EXPECT_TRUE(table->cellAtIndex(0)->getPosition().equals(CCPoint(0, 900)));
    EXPECT_TRUE(table->cellAtIndex(3)->getPosition().equals(CCPoint(0, 600)));
    EXPECT_TRUE(table->cellAtIndex(0)->getAnchorPoint().equals(CCPoint(0, 0)));
}

// Here row i lies at 100 * i, so the same offset of -700 shows rows 7..9, with row 9 at 900.
TEST_F(TableViewTest, BottomUpTableShowsItsLastRowsAtTheTop)
{
    stage(kCCTableViewFillBottomUp);
    EXPECT_TRUE(table->getContentOffset().equals(CCPoint(0, -700)));
    EXPECT_EQ((std::vector<unsigned int>{7, 8, 9}), inUse());
    EXPECT_TRUE(table->cellAtIndex(9)->getPosition().equals(CCPoint(0, 900)));
    EXPECT_TRUE(table->_offsetFromIndex(0).equals(CCPoint(0, 0)));
}

TEST_F(TableViewTest, ScrollingRecyclesWhatLeavesAndReusesItForWhatEnters)
{
    stage();
    CCTableViewCell* first = table->cellAtIndex(0);
    const int made = source.made;
    // The view now covers 650..950. Rows 0 and 3 are both cut in half but still in use, so nothing
    // may be recycled.
    table->setContentOffset(CCPoint(0, -650));
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 2, 3}), inUse());
    EXPECT_TRUE(delegate.log.empty());

    // The view covers 600..900. Row 0 begins at 900, the upper edge, and leaves; row 4 spans
    // 500..600, meets the lower edge and enters.
    table->setContentOffset(CCPoint(0, -600));
    EXPECT_EQ((std::vector<unsigned int>{1, 2, 3, 4}), inUse());
    EXPECT_EQ((Log{"recycle 0"}), delegate.log);
    // Cell 4 is the recycled cell 0, placed anew.
    EXPECT_EQ(first, table->cellAtIndex(4));
    // Holds if the leaving row is recycled before the data source is asked for the entering one.
    // In the other order there would be no cell to dequeue and a new one would be made.
    EXPECT_EQ(made, source.made);
    EXPECT_TRUE(first->getPosition().equals(CCPoint(0, 500)));

    // Back up: 4 leaves again, 0 comes back.
    table->setContentOffset(CCPoint(0, -700));
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 2, 3}), inUse());
}

TEST_F(TableViewTest, ReloadReturnsToTheStartAndEmptyTableKeepsNoCells)
{
    stage();
    // The view covers 300..600, and its top row is 4, at 500..600.
    table->setContentOffset(CCPoint(0, -300));
    EXPECT_EQ(4u, inUse().front());
    table->reloadData();
    EXPECT_TRUE(table->getContentOffset().equals(CCPoint(0, -700)));
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 2, 3}), inUse());

    source.count = 0;
    // The counter still holds the earlier scrolling; clearing it shows that reloading an empty
    // table reports no scroll.
    delegate.scrolls = 0;
    table->reloadData();
    EXPECT_TRUE(inUse().empty());
    EXPECT_EQ(0u, table->getContainer()->getChildrenCount());
    EXPECT_EQ(0, delegate.scrolls);
}

// Recycled cells come back first in, first out, stripped of index and parent. Once they are used
// up, the answer is null, which Source relies on to know when to make a cell.
TEST_F(TableViewTest, DequeueGivesCellsInRecyclingOrder)
{
    stage();
    std::vector<CCTableViewCell*> used;
    for (unsigned int i = 0; i < 4; ++i) used.push_back(table->cellAtIndex(i));
    source.count = 0;
    table->reloadData();  // recycles 0, 1, 2, 3 in that order
    for (CCTableViewCell* expected : used) {
        CCTableViewCell* cell = table->dequeueCell();
        EXPECT_EQ(expected, cell);
        EXPECT_EQ(CC_INVALID_INDEX, cell->getIdx());
        EXPECT_EQ(nullptr, cell->getParent());
    }
    EXPECT_EQ(nullptr, table->dequeueCell());
}

TEST_F(TableViewTest, TapOnACellHighlightsUnhighlightsThenTouches)
{
    // Row 2 lies at container y 700; adding the offset of -700 and the table's own y of 100 puts
    // it at 100 on screen.
    stage();
    // Row 2 of the top-down table covers y 100..200 on screen.
    tap(200, 150);
    EXPECT_EQ((Log{"highlight 2", "unhighlight 2", "touched 2"}), delegate.log);
}

TEST_F(TableViewTest, DragHighlightsThenUnhighlightsAndTouchesNothing)
{
    stage();
    touchBegin(0, 200, 150);
    // Both moves lie past the threshold. At 160 dpi the finger goes from 150 to 164 and then 171,
    // still over row 2, so it is the drag, not leaving the row, that keeps the touch from being
    // reported.
    touchMove(0, 200, 150 + threshold() * 2);
    touchMove(0, 200, 150 + threshold() * 3);
    touchEnd(0, 200, 150 + threshold() * 3);
    EXPECT_EQ((Log{"highlight 2", "unhighlight 2"}), delegate.log);
}

TEST_F(TableViewTest, TouchBeyondTheLastCellOfAShortTableTouchesNothing)
{
    source.count = 2;
    stage();
    // Rows 0 and 1 fill the top 200 points; the bottom 100 are empty.
    tap(200, 150);
    EXPECT_TRUE(delegate.log.empty());
    // Row 0 covers screen y 300..400, since the short content is held against the top of the view.
    tap(200, 350);
    EXPECT_EQ((Log{"highlight 0", "unhighlight 0", "touched 0"}), delegate.log);
}

TEST_F(TableViewTest, ATableUnderAHiddenParentOrOutsideAnEnclosingViewClaimsAndHighlightsNothing)
{
    // The table's own answer, as a window that forwards touches gets it: a
    // table the player cannot see there takes no touch.
    enum Where { kShown, kUnderHiddenParent, kPastTheEnclosingView };
    struct Case {
        Where where;
        float y;  // GL y of the touch; the table spans 100..400
        bool claimed;
    } cases[] = {
        {kShown, 350, true},
        {kUnderHiddenParent, 350, false},
        {kPastTheEnclosingView, 150, true},
        {kPastTheEnclosingView, 350, false},
    };
    for (const Case& c : cases) {
        table = CCTableView::create(&source, CCSize(200, 300));
        table->setDelegate(&delegate);
        table->reloadData();
        CCScene* scene = CCScene::create();
        if (c.where == kPastTheEnclosingView) {
            // A 200 x 100 list at (100, 100) holding the table at its origin.
            CCScrollView* outer = CCScrollView::create(CCSize(200, 100), nullptr);
            // The outer list shows 100..200 on screen. A touch at 150 hits a visible part of the
            // table, while 350 lies within the table's bounds but outside the list.
            outer->setContentSize(CCSize(200, 300));
            outer->setPosition(CCPoint(100, 100));
            outer->addChild(table);
            scene->addChild(outer);
        } else {
            CCNode* holder = CCNode::create();
            holder->setVisible(c.where == kShown);
            holder->addChild(table);
            table->setPosition(CCPoint(100, 100));
            scene->addChild(holder);
        }
        director()->replaceScene(scene);
        frame();
        // The delegate is shared by all rounds, so leftovers from one case would spoil the
        // highlight check of the next.
        delegate.log.clear();
        auto* touch = new CCTouch();
        // The cases count y up from the bottom of the window and setTouchInfo() counts it down
        // from the top, hence the flip.
        touch->setTouchInfo(0, 200, director()->getWinSize().height - c.y);
        EXPECT_EQ(c.claimed, table->ccTouchBegan(touch, nullptr)) << c.where << " at y " << c.y;
        // Ends the claimed touch before the next round builds another table. The highlight stays
        // in the log for the check below.
        if (c.claimed) table->ccTouchCancelled(touch, nullptr);
        EXPECT_EQ(c.claimed, !delegate.log.empty()) << c.where << " at y " << c.y << ": highlight";
        touch->release();
    }
}

TEST_F(TableViewTest, ATableHiddenUnderAFingerTouchesNothingAndTakesTheNextTap)
{
    stage();
    touchBegin(0, 200, 150);
    // Hidden in mid-touch, the table still takes the highlight back, so that the cell is not left
    // lit, but reports no touch.
    table->setVisible(false);
    touchEnd(0, 200, 150);
    EXPECT_EQ((Log{"highlight 2", "unhighlight 2"}), delegate.log);
    table->setVisible(true);
    delegate.log.clear();
    // Passes if the interrupted touch left nothing behind that would block a new one.
    tap(200, 150);
    EXPECT_EQ((Log{"highlight 2", "unhighlight 2", "touched 2"}), delegate.log);
}

TEST_F(TableViewTest, NullCellFromTheDataSourceIsSkippedAndLogged)
{
    testsupport::LogCapture log;
    // Row 1 stays a gap, and the rows after it are still asked for and placed.
    source.nullAt = 1;
    stage();
    EXPECT_EQ((std::vector<unsigned int>{0, 2, 3}), inUse());
    EXPECT_TRUE(log.contains("index 1"));
}

TEST_F(TableViewTest, HorizontalTablePlacesCellsLeftToRight)
{
    table = CCTableView::create(&source, CCSize(500, 100));
    // Cell i lies at x = 200 * i. Cell 2 spans 400..600 and is cut by the view's edge at 500; cell
    // 3 starts at 600, outside.
    table->setDirection(kCCScrollViewDirectionHorizontal);
    table->reloadData();
    EXPECT_TRUE(table->getContainer()->getContentSize().equals(CCSize(2000, 100)));
    EXPECT_TRUE(table->getContentOffset().equals(CCPoint(0, 0)));
    // Cells 0..2 cover the 500-point view.
    EXPECT_NE(nullptr, table->cellAtIndex(0));
    ASSERT_NE(nullptr, table->cellAtIndex(2));
    EXPECT_TRUE(table->cellAtIndex(2)->getPosition().equals(CCPoint(400, 0)));
    EXPECT_EQ(nullptr, table->cellAtIndex(3));
}

TEST(SortingArray, KeepsAscendingIdsAndFindsById)
{
    auto* array = new CCArrayForObjectSorting;
    for (unsigned int id : {5u, 1u, 9u, 3u}) {
        auto* object = new CCSortedObject;
        object->setObjectID(id);
        array->insertSortedObject(object);
        // The array must hold its own reference, as the objects are read after this release.
        object->release();
    }
    std::vector<unsigned int> ids;
    for (unsigned int i = 0; i < array->count(); ++i) ids.push_back(array->sortableAt(i)->getObjectID());
    EXPECT_EQ((std::vector<unsigned int>{1, 3, 5, 9}), ids);
    ASSERT_NE(nullptr, array->objectWithObjectID(5));
    EXPECT_EQ(nullptr, array->objectWithObjectID(4));
    EXPECT_EQ(CC_INVALID_INDEX, array->indexOfSortedObject(nullptr));

    // Removal goes by id and not by pointer: the probe was not inserted, yet the stored object
    // with id 3 goes.
    auto* probe = new CCSortedObject;
    probe->setObjectID(3);
    array->removeSortedObject(probe);
    probe->setObjectID(4);
    array->removeSortedObject(probe);  // no such id: nothing goes
    probe->release();
    EXPECT_EQ(3u, array->count());
    EXPECT_EQ(nullptr, array->objectWithObjectID(3));
    array->release();
}

}  // namespace
