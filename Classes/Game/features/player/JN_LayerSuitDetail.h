#pragma once

#include <cstdint>

#include "layers_scenes_transitions_nodes/CCLayer.h"

// The suit block the item detail shows under an item of a suit: the suit's
// name in its star colour, its parts three to a row (the parts the wearer
// has on marked) and one row per step, lit once the wearer wears enough
// parts. Built from an owned item (create) or a bare template (createByTid,
// which marks nothing and lights nothing). Its rows sit at x 0, its width is
// 0 and its height the rows' total.
class JN_LayerSuitDetail : public engine::CCLayer {
public:
    static constexpr int kPartsPerRow = 3;

    /// Null unless the item is owned and its template has a suit.
    static JN_LayerSuitDetail* create(uint64_t uid);
    /// Null unless the template exists and has a suit.
    static JN_LayerSuitDetail* createByTid(uint16_t tid);

    /// Rebuilds the block.
    void reset();
    /// Whether the shown item's wearer wears a part of template `partTid`
    /// (always false when built by template).
    bool itemHasActivated(uint16_t partTid) const;

    int getSuitId() const { return m_nSuitId; }

private:
    void resetByUid();
    void resetByTID(uint16_t tid);

    int m_nSuitId = 0;
    uint64_t m_nUid = 0;
    uint16_t m_nTid = 0;
};
