#pragma once

#include "features/treasurehouse/QD_LayerKingHouseRankList.h"

// The firecracker rank list: the treasure house's rank rows built from the
// firecracker store's rank records, first rank on top. Not created without
// records; never refreshed after it is built.
class QD_LayerFireCrackerRankList : public QD_LayerKingHouseRankList {
public:
    static QD_LayerFireCrackerRankList* create();
    bool init() override;
    /// The rows of the firecracker store's records; false without records.
    bool initByEventManager();
};
