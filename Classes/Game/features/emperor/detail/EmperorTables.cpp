/*
 * Shared helpers for the emperor list windows: one puts a vertical table into a holder node, the
 * other wraps a row node in a reusable cell. The window is the data source, and its
 * tableCellAtIndex calls cellWithRow.
 */
#include "features/emperor/detail/EmperorTables.h"

#include "GUI/CCScrollView/CCTableViewCell.h"

namespace emperorui {

engine::extension::CCTableView* addListTable(engine::extension::CCTableViewDataSource* source,
                                             engine::extension::CCTableViewDelegate* delegate,
                                             engine::CCNode* holder)
{
    if (!holder) return nullptr;
    engine::extension::CCTableView* table = engine::extension::CCTableView::create(source, holder->getContentSize());
    if (!table) return nullptr;
    table->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    table->setDelegate(delegate);
    table->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    holder->addChild(table);
    // Filling calls the source at once, so its row count and row size must be ready before
    // addListTable is called.
    table->reloadData();
    return table;
}

engine::extension::CCTableViewCell* cellWithRow(engine::extension::CCTableView* table, engine::CCNode* row,
                                                const engine::CCSize& rowSize)
{
    engine::extension::CCTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) {
        cell = new engine::extension::CCTableViewCell();
        cell->autorelease();
    }
    // A recycled cell still holds its previous row, which has to go before the new one is added.
    cell->removeAllChildrenWithCleanup(true);
    if (row) {
        // The row's position is the middle of the cell: a size of 600 by 120 gives (300, 60).
        row->setPosition(engine::CCPoint(rowSize.width * 0.5f, rowSize.height * 0.5f));
        cell->addChild(row);
    }
    return cell;
}

}  // namespace emperorui
