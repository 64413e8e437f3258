#pragma once

// A scroll view showing one row or column of equal cells supplied on demand
// by a data source. Only the visible cells exist: cells that scroll out of
// sight are recycled and handed back to the data source through dequeueCell.
// The table is its own scroll-view delegate: every offset change recomputes
// which cells are visible. Main thread only.

#include <set>
#include <vector>

#include "GUI/CCScrollView/CCScrollView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"

namespace engine::extension {

class CCTableView;

/// Where index 0 sits in a vertical table.
enum CCTableViewVerticalFillOrder {
    kCCTableViewFillTopDown = 0,
    kCCTableViewFillBottomUp = 1,
};

/// Supplies sizes, counts and cells; not retained by the table.
class CCTableViewDataSource {
public:
    virtual ~CCTableViewDataSource() = default;
    /// The one size of every cell, points.
    virtual CCSize cellSizeForTable(CCTableView* table) = 0;
    /// The cell for idx: a dequeued one or a new one (autoreleased). Null is
    /// skipped with a log line.
    virtual CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(CCTableView* table) = 0;
};

/// Told of touches, highlights, recycling and scrolling; not retained.
class CCTableViewDelegate : public CCScrollViewDelegate {
public:
    virtual void tableCellTouched(CCTableView* table, CCTableViewCell* cell) = 0;
    virtual void tableCellHighlight(CCTableView* table, CCTableViewCell* cell) {}
    virtual void tableCellUnhighlight(CCTableView* table, CCTableViewCell* cell) {}
    virtual void tableCellWillRecycle(CCTableView* table, CCTableViewCell* cell) {}
};

class CCTableView : public CCScrollView, public CCScrollViewDelegate {
public:
    CCTableView() = default;
    /// Releases both cell lists.
    ~CCTableView() override;

    /// Autoreleased table over a new container, sized and filled from the
    /// data source at once (so the data source must already answer); null
    /// on failure.
    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize viewSize);
    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize viewSize, CCNode* container);
    /// The scroll view's initialisation, then empty cell lists, bottom-up,
    /// vertical, and the table as the scroll view's delegate.
    bool initWithViewSize(CCSize viewSize, CCNode* container = nullptr);

    CCTableViewDataSource* getDataSource() const { return m_pDataSource; }
    void setDataSource(CCTableViewDataSource* source) { m_pDataSource = source; }
    CCTableViewDelegate* getDelegate() const { return m_pTableViewDelegate; }
    void setDelegate(CCTableViewDelegate* delegate) { m_pTableViewDelegate = delegate; }
    CCTableViewVerticalFillOrder getVerticalFillOrder() const { return m_eVordering; }
    /// A change reloads a table that shows cells.
    void setVerticalFillOrder(CCTableViewVerticalFillOrder order);

    /// Recycles every cell, resizes the container and shows the start again
    /// (the top of a vertical table).
    void reloadData();
    /// The cell in use at idx; null when none is.
    CCTableViewCell* cellAtIndex(unsigned int idx);
    /// Asks the data source for the cell at idx again; out of range is ignored.
    void updateCellAtIndex(unsigned int idx);
    /// The oldest recycled cell (alive for the caller's frame), or null.
    CCTableViewCell* dequeueCell();
    /// Container size from the cell count; on a new direction the offset
    /// goes back to the start.
    void _updateContentSize();

    /// Recycles what left the view and asks for what entered it.
    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView* view) override {}
    /// Highlight hooks for the touched cell; nothing in the engine.
    virtual void cellHightLight(CCTableViewCell* cell) {}
    virtual void cellUnHightLight(CCTableViewCell* cell) {}

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;
    /// Disabling also forgets the tracked touches.
    void setTouchEnabled(bool enabled) override;

    /// Cell index at a point of the container; CC_INVALID_INDEX past the end.
    unsigned int _indexFromOffset(CCPoint offset);
    /// The container point where cell idx sits (its lower-left corner).
    CCPoint _offsetFromIndex(unsigned int idx);

private:
    void _setIndexForCell(unsigned int index, CCTableViewCell* cell);
    void _addCellIfNecessary(CCTableViewCell* cell);
    void _moveCellOutOfSight(CCTableViewCell* cell);
    unsigned int cellCount();
    CCSize cellSize();
    void forgetTouch(CCTouch* touch);

    /// The cell under a touch that may still become a tap (not retained).
    CCTableViewCell* m_pTouchedCell = nullptr;
    CCTableViewVerticalFillOrder m_eVordering = kCCTableViewFillBottomUp;
    /// Indices of the cells in use.
    std::set<unsigned int> m_indices;
    CCArrayForObjectSorting* m_pCellsUsed = nullptr;   // owned; ascending index
    CCArrayForObjectSorting* m_pCellsFreed = nullptr;  // owned; in recycling order
    CCTableViewDataSource* m_pDataSource = nullptr;    // not retained
    CCTableViewDelegate* m_pTableViewDelegate = nullptr;  // not retained
    CCScrollViewDirection m_eOldDirection = kCCScrollViewDirectionNone;
    /// The touches the scroll view tracks (claimed and not yet ended).
    std::vector<CCTouch*> m_trackedTouches;
};

}  // namespace engine::extension
