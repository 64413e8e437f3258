#pragma once

#include <cstdint>

#include "GUI/CCScrollView/CCTableView.h"

// The table shared by the material picker and the two-tab chooser.
namespace materialtable {

/// A table cell (reused or new) holding the material cell of `uid`, centred
/// across the list; empty when the cell cannot be made.
engine::extension::CCTableViewCell* cellFor(engine::extension::CCTableView* table, uint16_t kind, uint64_t uid,
                                            float listWidth, float cellHeight);
/// A vertical table filled top-down, of `area`'s size, added to `area`; null without an area.
engine::extension::CCTableView* attach(engine::extension::CCTableViewDataSource* source, engine::CCNode* area);

}  // namespace materialtable
