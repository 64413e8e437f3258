#pragma once

#include <cstdint>

class QD_LayerWindow;

// What an item cell (QD_NodeItemUnit) asks of the lists of other features it
// stands in: the shop's equipment list and item sale list and the line-up's
// equipment change list. The cell asks the nearest list that offers the step;
// a list answers null or false for the steps it does not offer.
class ItemCellHost {
public:
    virtual ~ItemCellHost() = default;
    /// The list an item's rank-up and reinforce windows open over.
    virtual QD_LayerWindow* itemGrowthList() { return nullptr; }
    /// The list a treasure's refinement window opens over.
    virtual QD_LayerWindow* treasureGrowthList() { return nullptr; }
    /// A cell's sale mark changed: the list recounts; false where nothing is sold.
    virtual bool onSaleMarkChanged() { return false; }
    /// The general and slot a chosen item goes on; false where nothing is changed.
    virtual bool equipmentTarget(unsigned long long& gerUid, uint8_t& itemPos) { return false; }
};
