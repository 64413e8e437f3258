#pragma once

// What the race's record lists share: the round headings of a match's
// round step, the row a list entry gets, and the replay delegate a cell
// reaches through its parents.

#include <string>

#include "cocoa/CCGeometry.h"

namespace engine {
class CCNode;
class CCObject;
namespace extension {
class CCTableView;
class CCTableViewCell;
}  // namespace extension
}  // namespace engine
class JN_RaceRecordDelegate;
class QD_LayerWindow;
namespace engine {
namespace extension {
class CCTableViewDataSource;
}
}  // namespace engine

namespace racerows {

/// The heading of a round step 1-9 ("----------2进1-----------" ...
/// "---------512进256---------"); "" for any other step.
std::string roundHeading(int step);

/// The title of a final-stage match of round step 1-3 (the final, a
/// semi-final, a quarter-final), naming its round as the race's live steps
/// do ("四强赛战报" ...); "比赛战报" for any other round step.
std::string finalMatchTitle(int roundStep);

/// The nearest node from `node` up that has a parent and is a replay
/// delegate; null when none (or `node` has no parent).
JN_RaceRecordDelegate* delegateAbove(engine::CCNode* node);

/// A recycled or fresh cell of `table`, emptied, holding the row of `entry`:
/// a match record its group fight cell, one fight its final fight cell, a
/// CCString a round row with its text; anything else no row. The row stands
/// at (width / 2, rowHeight / 2).
engine::extension::CCTableViewCell* rowCell(engine::extension::CCTableView* table, engine::CCObject* entry,
                                            float width, float rowHeight);

/// The menus and buttons under `root` and the list `table` take their
/// touches before the window's touch shield.
void raiseList(engine::CCNode* root, engine::extension::CCTableView* table);

/// A record list window's frame: its layout `layout` over a touch shield,
/// the row size of `rowLayout`, and a vertical table (retained, `source` its
/// data source) filling the container, all answering above the shield.
/// False without the layout, the container or the table.
bool buildList(QD_LayerWindow* window, engine::extension::CCTableViewDataSource* source, const char* layout,
               const char* rowLayout, engine::CCNode*& container, engine::extension::CCTableView*& table,
               engine::CCSize& rowSize);

/// The size of the layout member "cellSize" of `layout`; zero when the
/// layout cannot be made.
engine::CCSize rowSizeOf(const char* layout);

}  // namespace racerows
