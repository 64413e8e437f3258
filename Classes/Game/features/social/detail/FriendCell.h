#pragma once

#include "base_nodes/CCNode.h"
#include "model/social/QD_DataFriend.h"

// What the friend rows share: making a row of a record, measuring the row
// once from its layout, and keeping the shown record.
namespace friendcell {

/// A new `Cell` with its layout (init) showing `record`, autoreleased; null
/// for a null record or a layout that does not load.
template <typename Cell>
Cell* create(QD_DataFriend* record)
{
    if (!record) return nullptr;
    auto* cell = new Cell();
    if (!cell->init()) {
        cell->release();
        return nullptr;
    }
    cell->setData(record);
    cell->autorelease();
    return cell;
}

/// The content size of a throwaway `Cell`'s size node, kept in `cached`
/// (width -1 until measured; a failed load leaves it so the next call tries again).
template <typename Cell>
engine::CCSize measure(engine::CCSize& cached)
{
    if (cached.width < 0) {
        auto* probe = new Cell();
        if (probe->init() && probe->sizeNode()) cached = probe->sizeNode()->getContentSize();
        probe->release();
    }
    return cached;
}

/// Keeps `record` in `slot` (one reference; the old one released); false for null.
inline bool keep(QD_DataFriend*& slot, QD_DataFriend* record)
{
    if (!record) return false;
    record->retain();
    if (slot) slot->release();
    slot = record;
    return true;
}

}  // namespace friendcell
