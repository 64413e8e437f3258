/*
 * Turns the firecracker store's rank records into rows of the treasure house's rank list. init
 * builds them once, so the records must be in the store beforehand.
 */
#include "features/activities/QD_LayerFireCrackerRankList.h"

#include <vector>

#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "features/treasurehouse/QD_NodeKingHouseRankUint.h"
#include "model/base/LayoutReading.h"
#include "model/activities/QD_FireCrackerManager.h"

QD_LayerFireCrackerRankList* QD_LayerFireCrackerRankList::create()
{
    return createWithInit<QD_LayerFireCrackerRankList>();
}

bool QD_LayerFireCrackerRankList::init() { return QD_LayerWindow::init() && initByEventManager(); }

bool QD_LayerFireCrackerRankList::initByEventManager()
{
    QD_FireCrackerManager* store = QD_FireCrackerManager::getInstance();
    const uint16_t n = store->getRankCount();
    // Failing here makes init fail too, which is how the window ends up without a list.
    if (n == 0) return false;
    std::vector<QD_NodeKingHouseRankUint*> rows;
    for (uint16_t i = 0; i < n; ++i) {
        p_firecracker_rank* record = store->getRankArrayItem(i);
        // A gap ends the list early, and the rows built so far are kept.
        if (!record) break;
        // Lives for one turn of the loop and carries the record over into the type the row
        // expects.
        p_treaHouse_ranker entry;
        entry.rank = record->rank;
        entry.mark = record->mark;
        entry.name = record->roleName;
        entry.setReward(record->reward);
        if (QD_NodeKingHouseRankUint* row = QD_NodeKingHouseRankUint::create(&entry)) rows.push_back(row);
    }
    layRows(rows);
    return true;
}
