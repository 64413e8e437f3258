/*
 * Shows a long list of equally sized rows while keeping cells only for the rows in view. Every
 * scroll reaches scrollViewDidScroll, which turns the container offset into a first and last row
 * index, moves cells outside that range to a freed list and asks the data source for the missing
 * ones. The used-cell array and the index set describe the same rows and change together. Touch
 * handlers run alongside the base class's dragging and track one touched cell, which is dropped
 * once the touch becomes a drag or a second finger lands.
 */
#include "GUI/CCScrollView/CCTableView.h"

#include <algorithm>
#include <cmath>

#include "platform/CCCommon.h"
#include "touch_dispatcher/CCTouch.h"

namespace engine::extension {

CCTableView::~CCTableView()
{
    if (m_pCellsUsed) m_pCellsUsed->release();
    if (m_pCellsFreed) m_pCellsFreed->release();
}

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize viewSize)
{
    return create(dataSource, viewSize, nullptr);
}

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize viewSize, CCNode* container)
{
    auto* table = new CCTableView;
    if (!table->initWithViewSize(viewSize, container)) {
        table->release();
        return nullptr;
    }
    table->autorelease();
    // The data source must be set before sizing: without one the cell count and cell size are
    // zero.
    table->setDataSource(dataSource);
    table->_updateContentSize();
    return table;
}

bool CCTableView::initWithViewSize(CCSize viewSize, CCNode* container)
{
    if (!CCScrollView::initWithViewSize(viewSize, container)) return false;
    if (!m_pCellsUsed) m_pCellsUsed = new CCArrayForObjectSorting;
    if (!m_pCellsFreed) m_pCellsFreed = new CCArrayForObjectSorting;
    m_indices.clear();
    m_eVordering = kCCTableViewFillBottomUp;
    setDirection(kCCScrollViewDirectionVertical);
    // The table makes itself the base class's delegate, so that each offset change calls its
    // scrollViewDidScroll; the user's delegate is kept apart in m_pTableViewDelegate.
    CCScrollView::setDelegate(this);
    return true;
}

void CCTableView::setVerticalFillOrder(CCTableViewVerticalFillOrder order)
{
    if (m_eVordering == order) return;
    m_eVordering = order;
    // Cells already placed were positioned under the old order, so they must all be laid out
    // again.
    if (m_pCellsUsed && m_pCellsUsed->count() > 0) reloadData();
}

unsigned int CCTableView::cellCount() { return m_pDataSource ? m_pDataSource->numberOfCellsInTableView(this) : 0; }

CCSize CCTableView::cellSize() { return m_pDataSource ? m_pDataSource->cellSizeForTable(this) : CCSize(); }

void CCTableView::reloadData()
{
    // Forgetting the direction makes _updateContentSize jump back to the start of the list instead
    // of keeping the current offset.
    m_eOldDirection = kCCScrollViewDirectionNone;
    if (m_pCellsUsed) {
        CCNode* container = getContainer();
        for (CCObject* object : *m_pCellsUsed) {
            auto* cell = static_cast<CCTableViewCell*>(object);
            if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellWillRecycle(this, cell);
            // The freed list takes the cell before the used array is released, so the cell stays
            // alive for reuse.
            m_pCellsFreed->addObject(cell);
            cell->reset();
            if (cell->getParent() == container) container->removeChild(cell, true);
        }
        m_pCellsUsed->release();
    }
    m_indices.clear();
    m_pTouchedCell = nullptr;
    // The new array must exist before _updateContentSize, whose offset change can already come
    // back through scrollViewDidScroll and add cells.
    m_pCellsUsed = new CCArrayForObjectSorting;

    _updateContentSize();
    if (cellCount() > 0) scrollViewDidScroll(this);
}

CCTableViewCell* CCTableView::cellAtIndex(unsigned int idx)
{
    // The index set answers first, so a row without a cell costs no scan of the array.
    if (!m_pCellsUsed || m_indices.count(idx) == 0) return nullptr;
    return dynamic_cast<CCTableViewCell*>(m_pCellsUsed->objectWithObjectID(idx));
}

void CCTableView::updateCellAtIndex(unsigned int idx)
{
    if (idx == CC_INVALID_INDEX || !m_pDataSource) return;
    const unsigned int n = cellCount();
    // The zero test comes first because n - 1 would wrap around for an unsigned zero.
    if (n == 0 || idx > n - 1) return;

    // The old cell is freed before the data source is asked, so dequeueCell can hand that same
    // cell back.
    if (CCTableViewCell* old = cellAtIndex(idx)) _moveCellOutOfSight(old);
    CCTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        CCLog("CCTableView: the data source gave no cell for index %u; skipped", idx);
        // The index stays out of m_indices, so the next scroll that covers this row asks again.
        return;
    }
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

CCTableViewCell* CCTableView::dequeueCell()
{
    if (!m_pCellsFreed || m_pCellsFreed->count() == 0) return nullptr;
    auto* cell = static_cast<CCTableViewCell*>(m_pCellsFreed->objectAtIndex(0));
    // Removing the cell drops the list's reference; this one keeps it alive until the caller has
    // added it somewhere.
    cell->retain();
    cell->autorelease();
    m_pCellsFreed->removeObjectAtIndex(0);
    return cell;
}

void CCTableView::_updateContentSize()
{
    const CCSize cell = cellSize();
    const float n = static_cast<float>(cellCount());
    const CCSize size = getDirection() == kCCScrollViewDirectionHorizontal ? CCSize(n * cell.width, cell.height)
                                                                           : CCSize(cell.width, n * cell.height);
    // The size comes first, as minContainerOffset() below depends on it.
    setContentSize(size);

    if (m_eOldDirection != getDirection()) {
        if (getDirection() == kCCScrollViewDirectionHorizontal) {
            setContentOffset(CCPoint(0, 0));
        } else {
            // Puts the top of the content at the top of the view: ten rows of 40 in a view 100
            // high give y = 100 - 400 = -300.
            setContentOffset(CCPoint(0, minContainerOffset().y));
        }
        m_eOldDirection = getDirection();
    }
}

CCPoint CCTableView::_offsetFromIndex(unsigned int idx)
{
    const CCSize cell = cellSize();
    const float i = static_cast<float>(idx);
    if (getDirection() == kCCScrollViewDirectionHorizontal) return CCPoint(i * cell.width, 0);
    CCPoint offset(0, i * cell.height);
    // Row 0 sits at the top: with ten rows of 40 its lower edge is at 400 - 0 - 40 = 360.
    if (m_eVordering == kCCTableViewFillTopDown)
        offset.y = getContainer()->getContentSize().height - offset.y - cell.height;
    return offset;
}

// Inverse of _offsetFromIndex. Offsets before the first row give 0, offsets past the last give
// CC_INVALID_INDEX, which scrolling takes as the last row and a touch as no cell. Range checks are
// done on the float, because converting a negative, NaN or oversized value to unsigned is
// undefined.
unsigned int CCTableView::_indexFromOffset(CCPoint offset)
{
    const unsigned int n = cellCount();
    if (n == 0) return CC_INVALID_INDEX;
    const CCSize cell = cellSize();
    if (m_eVordering == kCCTableViewFillTopDown)
        offset.y = getContainer()->getContentSize().height - offset.y - cell.height;

    const bool horizontal = getDirection() == kCCScrollViewDirectionHorizontal;
    const float extent = horizontal ? cell.width : cell.height;
    // Cells without extent along the table all start at its origin.
    if (!(extent > 0)) return 0;
    const float raw = std::trunc((horizontal ? offset.x : offset.y) / extent);
    if (!(raw >= 0)) return 0;  // negative, or not a number
    if (raw > static_cast<float>(n - 1)) return CC_INVALID_INDEX;
    return static_cast<unsigned int>(raw);
}

void CCTableView::_setIndexForCell(unsigned int index, CCTableViewCell* cell)
{
    cell->setAnchorPoint(CCPoint(0, 0));
    cell->setPosition(_offsetFromIndex(index));
    cell->setIdx(index);
}

// The cell must already carry its index from _setIndexForCell, as both the sorted insertion and
// m_indices use it.
void CCTableView::_addCellIfNecessary(CCTableViewCell* cell)
{
    CCNode* container = getContainer();
    if (cell->getParent() != container) container->addChild(cell);
    m_pCellsUsed->insertSortedObject(cell);
    m_indices.insert(cell->getIdx());
}

void CCTableView::_moveCellOutOfSight(CCTableViewCell* cell)
{
    if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellWillRecycle(this, cell);
    if (cell == m_pTouchedCell) m_pTouchedCell = nullptr;
    // Added to the freed list before leaving the used one, so a reference remains throughout. The
    // removal and the erase look the cell up by its index and therefore come before reset().
    m_pCellsFreed->addObject(cell);
    m_pCellsUsed->removeSortedObject(cell);
    m_indices.erase(cell->getIdx());
    cell->reset();
    CCNode* container = getContainer();
    if (cell->getParent() == container) container->removeChild(cell, true);
}

// Recomputes the visible range, then trims the used cells at both ends and fills the gaps.
// Top-down example: ten rows of 40, view 100 high, offset y -300, scale 1. The start offset is 300
// + 100 - 40 = 360, which flips to 0, row 0; the end offset is 260, which flips to 100, row 2.
// Rows 0 to 2 get cells.
void CCTableView::scrollViewDidScroll(CCScrollView* /*view*/)
{
    const unsigned int n = cellCount();
    if (n == 0) return;
    if (m_pTableViewDelegate) m_pTableViewDelegate->scrollViewDidScroll(this);

    const CCSize cell = cellSize();
    const CCSize viewSize = getViewSize();
    const float scaleX = getContainer()->getScaleX();
    const float scaleY = getContainer()->getScaleY();
    const bool topDown = m_eVordering == kCCTableViewFillTopDown;

    // The view's lower-left corner lies at the negated offset within the container.
    CCPoint offset = getContentOffset() * -1.0f;
    // Counting starts at the view's upper edge here; one cell height is taken off because
    // _indexFromOffset expects a row's lower edge. Dividing by the scale turns view lengths into
    // container lengths.
    if (topDown) offset.y = offset.y + viewSize.height / scaleY - cell.height;
    unsigned int startIdx = _indexFromOffset(offset);
    if (startIdx == CC_INVALID_INDEX) startIdx = n - 1;

    if (topDown) {
        offset.y -= viewSize.height / scaleY;
    } else {
        offset.y += viewSize.height / scaleY;
    }
    offset.x += viewSize.width / scaleX;
    unsigned int endIdx = _indexFromOffset(offset);
    if (endIdx == CC_INVALID_INDEX) endIdx = n - 1;

    // The array is sorted by index, so cells before the range are all at the front and those after
    // it at the back.
    while (m_pCellsUsed->count() > 0) {
        auto* first = static_cast<CCTableViewCell*>(m_pCellsUsed->objectAtIndex(0));
        if (first->getIdx() >= startIdx) break;
        _moveCellOutOfSight(first);
    }
    while (m_pCellsUsed->count() > 0) {
        auto* last = static_cast<CCTableViewCell*>(m_pCellsUsed->lastObject());
        const unsigned int idx = last->getIdx();
        if (!(idx <= n - 1 && idx > endIdx)) break;
        _moveCellOutOfSight(last);
    }
    for (unsigned int i = startIdx; i <= endIdx && i != CC_INVALID_INDEX; ++i) {
        if (m_indices.count(i) == 0) updateCellAtIndex(i);
    }
}

void CCTableView::forgetTouch(CCTouch* touch)
{
    m_trackedTouches.erase(std::remove(m_trackedTouches.begin(), m_trackedTouches.end(), touch),
                           m_trackedTouches.end());
}

bool CCTableView::ccTouchBegan(CCTouch* touch, CCEvent* event)
{
    if (!isVisible()) return false;
    const bool claimed = CCScrollView::ccTouchBegan(touch, event);
    // A touch already tracked is not added twice, as the size of this list decides below whether
    // this is a single-finger touch.
    if (claimed && std::find(m_trackedTouches.begin(), m_trackedTouches.end(), touch) == m_trackedTouches.end())
        m_trackedTouches.push_back(touch);

    if (m_trackedTouches.size() == 1) {
        CCPoint point = getContainer()->convertTouchToNodeSpace(touch);
        // Moves the finger's point to the lower-edge terms of _indexFromOffset: with content 400
        // high and rows of 40, y = 390 becomes 350 and flips to 10, row 0.
        if (m_eVordering == kCCTableViewFillTopDown) point.y -= cellSize().height;
        const unsigned int index = _indexFromOffset(point);
        m_pTouchedCell = index == CC_INVALID_INDEX ? nullptr : cellAtIndex(index);
        if (m_pTouchedCell) {
            cellHightLight(m_pTouchedCell);
            if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellHighlight(this, m_pTouchedCell);
        }
    } else if (m_pTouchedCell) {
        cellUnHightLight(m_pTouchedCell);
        if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellUnhighlight(this, m_pTouchedCell);
        // With a second finger down the gesture can no longer be a tap on a cell.
        m_pTouchedCell = nullptr;
    }
    return claimed;
}

void CCTableView::ccTouchMoved(CCTouch* touch, CCEvent* event)
{
    CCScrollView::ccTouchMoved(touch, event);
    if (m_pTouchedCell && isTouchMoved()) {
        if (m_pTableViewDelegate) {
            cellUnHightLight(m_pTouchedCell);
            m_pTableViewDelegate->tableCellUnhighlight(this, m_pTouchedCell);
        }
        // With the cell forgotten, lifting the finger after a drag does not report a tap.
        m_pTouchedCell = nullptr;
    }
}

void CCTableView::ccTouchEnded(CCTouch* touch, CCEvent* event)
{
    if (!isVisible()) {  // hidden under the finger: no cell is touched
        ccTouchCancelled(touch, event);
        return;
    }
    if (m_pTouchedCell) {
        CCRect box = boundingBox();
        if (CCNode* parent = getParent()) box.origin = parent->convertToWorldSpace(box.origin);
        // A tap counts only if the finger is lifted within the table's own box.
        if (box.containsPoint(touch->getLocation()) && m_pTableViewDelegate) {
            // A local copy, because a callback that reloads the table clears m_pTouchedCell.
            CCTableViewCell* cell = m_pTouchedCell;
            cellUnHightLight(cell);
            m_pTableViewDelegate->tableCellUnhighlight(this, cell);
            m_pTableViewDelegate->tableCellTouched(this, cell);
        }
        m_pTouchedCell = nullptr;
    }
    CCScrollView::ccTouchEnded(touch, event);
    forgetTouch(touch);
}

void CCTableView::ccTouchCancelled(CCTouch* touch, CCEvent* event)
{
    CCScrollView::ccTouchCancelled(touch, event);
    forgetTouch(touch);
    if (m_pTouchedCell && m_pTableViewDelegate) {
        cellUnHightLight(m_pTouchedCell);
        m_pTableViewDelegate->tableCellUnhighlight(this, m_pTouchedCell);
    }
    m_pTouchedCell = nullptr;
}

void CCTableView::setTouchEnabled(bool enabled)
{
    CCScrollView::setTouchEnabled(enabled);
    if (!enabled) {
        // A touch left in this list would make the next single finger count as a second one, and
        // no cell would be picked.
        m_trackedTouches.clear();
        m_pTouchedCell = nullptr;
    }
}

}  // namespace engine::extension
