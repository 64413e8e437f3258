#pragma once

#include <vector>

#include "ui/frame/QD_LayerWindow.h"

class QD_NodeKingHouseRankUint;

// The rows of the treasure-house rank list, first rank on top; its content
// size is the rows' total size. Not created without rank entries. Another
// event's list derives from it and builds its rows from its own store.
class QD_LayerKingHouseRankList : public QD_LayerWindow {
public:
    static QD_LayerKingHouseRankList* create();
    bool init() override;
    /// Rebuilds the rows from the treasure-house store.
    void onResetWnd() override;
    /// The rows of the store's top entries; false without entries.
    bool initByEventManager();

protected:
    /// Places the rows made so far: row i at (w / 2, n × h − h / 2 − i × h)
    /// with tag i, the list w × (h × n).
    void layRows(const std::vector<QD_NodeKingHouseRankUint*>& rows);
};
