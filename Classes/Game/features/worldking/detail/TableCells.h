#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "GUI/CCScrollView/CCTableViewCell.h"

namespace worldkingui {

/// A table cell of `table` for a new row: a reused one emptied of its old
/// row, or a new autoreleased one.
inline engine::extension::CCTableViewCell* emptyCell(engine::extension::CCTableView* table)
{
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (cell) cell->removeAllChildrenWithCleanup(true);
    else cell = engine::extension::CCTableViewCell::create();
    return cell;
}

}  // namespace worldkingui
