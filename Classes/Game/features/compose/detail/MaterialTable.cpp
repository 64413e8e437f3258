/*
 * Provides the scrolling list and its rows for pages that pick materials. attach lays a table over
 * an area node, and the table's data source can then call cellFor to get each row, passing the
 * same table so that used cells are taken back.
 */
#include "features/compose/detail/MaterialTable.h"

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/compose/JN_NodeSelect.h"
#include "ui/widgets/detail/ShieldedTouches.h"

namespace materialtable {

engine::extension::CCTableViewCell* cellFor(engine::extension::CCTableView* table, uint16_t kind, uint64_t uid,
                                            float listWidth, float cellHeight)
{
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (cell != nullptr) {
        // A dequeued cell still carries the node of the row it showed before; without this, two
        // materials would overlap.
        cell->removeAllChildrenWithCleanup(true);
    } else {
        cell = new engine::extension::CCTableViewCell();
        cell->autorelease();
    }
    if (JN_NodeSelect* node = JN_NodeSelect::create(kind, uid, false)) {
        // For a list 600 wide with cells 120 high, the node is placed at (300, 60).
        node->setPosition(engine::CCPoint(listWidth / 2, cellHeight / 2));
        composetouch::raiseAboveShield(node);
        cell->addChild(node);
    }
    return cell;
}

engine::extension::CCTableView* attach(engine::extension::CCTableViewDataSource* source, engine::CCNode* area)
{
    if (area == nullptr) return nullptr;
    engine::extension::CCTableView* table = engine::extension::CCTableView::create(source, area->getContentSize());
    if (table == nullptr) return nullptr;
    table->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    table->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    composetouch::raiseAboveShield(table);
    area->addChild(table);
    return table;
}

}  // namespace materialtable
