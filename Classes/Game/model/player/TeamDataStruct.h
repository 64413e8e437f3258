#pragma once

class GerData;
class ItemData;

// One line-up position: the general standing there and the items worn in it.
// Owned by QD_TeamData; the general and every item are retained (or null).
struct TeamDataStruct {
    static constexpr int kItemSlots = 11;

    GerData* ger = nullptr;
    /// Item slots 1 to 11 at index 0 to 10; slot = the item's ItemPos. Slots
    /// 1-6 are the equipment slots; 7-11 are never filled.
    ItemData* items[kItemSlots] = {};
};
