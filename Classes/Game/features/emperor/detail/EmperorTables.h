#pragma once

#include "GUI/CCScrollView/CCTableView.h"

// What the emperor tournament's lists share: a vertical top-down table
// filling a holder node, and a cell (reused when the table has one) holding
// one row node at the middle of the row size.
namespace emperorui {

/// A table of the holder's size, added to the holder and loaded; null
/// without a holder.
engine::extension::CCTableView* addListTable(engine::extension::CCTableViewDataSource* source,
                                             engine::extension::CCTableViewDelegate* delegate,
                                             engine::CCNode* holder);
/// The table's reusable cell emptied, or a new one, holding `row` (may be null).
engine::extension::CCTableViewCell* cellWithRow(engine::extension::CCTableView* table, engine::CCNode* row,
                                                const engine::CCSize& rowSize);

}  // namespace emperorui
