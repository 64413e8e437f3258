/*
 * Turns the event manager's rank entries into a vertical stack of row nodes. Creation and reset
 * share initByEventManager, which reads entries by index and hands the finished rows to layRows
 * for sizing and placing. A store that reports no ranks makes creation fail, so create gives no
 * list.
 */
#include "features/treasurehouse/QD_LayerKingHouseRankList.h"

#include <vector>

#include "model/treasurehouse/QD_KingTreasuresEventManager.h"
#include "features/treasurehouse/QD_NodeKingHouseRankUint.h"
#include "model/base/LayoutReading.h"

QD_LayerKingHouseRankList* QD_LayerKingHouseRankList::create() { return createWithInit<QD_LayerKingHouseRankList>(); }

bool QD_LayerKingHouseRankList::init() { return QD_LayerWindow::init() && initByEventManager(); }

void QD_LayerKingHouseRankList::onResetWnd()
{
    // Old rows have to go first, because initByEventManager only adds. With no ranks left, the
    // list ends up empty but keeps its previous content size.
    removeAllChildrenWithCleanup(true);
    initByEventManager();
}

bool QD_LayerKingHouseRankList::initByEventManager()
{
    QD_KingTreasuresEventManager* store = QD_KingTreasuresEventManager::getInstance();
    const uint16_t n = store->getRank();
    if (n == 0) return false;
    std::vector<QD_NodeKingHouseRankUint*> rows;
    for (uint16_t i = 0; i < n; ++i) {
        p_treaHouse_ranker entry;
        // The first index the store cannot fill ends the list, so there may be fewer rows than
        // getRank() announced.
        if (!store->queryTop20RankInfoByIndex(entry, i)) break;
        if (QD_NodeKingHouseRankUint* row = QD_NodeKingHouseRankUint::create(&entry)) rows.push_back(row);
    }
    layRows(rows);
    return true;
}

void QD_LayerKingHouseRankList::layRows(const std::vector<QD_NodeKingHouseRankUint*>& rows)
{
    if (rows.empty()) return;
    const engine::CCSize size = rows.front()->getNodeSize();
    const float w = size.width, h = size.height;
    const float n = static_cast<float>(rows.size());
    setContentSize(engine::CCSize(w, h * n));
    for (size_t i = 0; i < rows.size(); ++i) {
        // The first row's size counts for all rows. Three rows 100 high give a height of 300 and
        // centres at y 250, 150 and 50, since y grows upwards.
        rows[i]->setPosition(engine::CCPoint(w / 2, h * n - h / 2 - static_cast<float>(i) * h));
        addChild(rows[i], 0, static_cast<int>(i));
    }
}
