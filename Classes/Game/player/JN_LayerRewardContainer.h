#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

// The base of the reward rows: a layer whose children are cells of one size,
// laid edge to edge in child order. Given a size wider than the cells, the
// row is centred in it; given a narrower one, the row keeps its own width
// and starts at x = 0 (a scroll view then scrolls it).
class JN_LayerRewardContainer : public engine::CCLayer {
public:
    /// Width: the larger of the given width and cell width x children;
    /// height: the given height. Then places the cells (setPostionOffset)
    /// centred when the given width is the larger, else from x = 0.
    void setContentSize(const engine::CCSize& size) override;
    /// Child i (child order) goes to (x + (i + 0.5) x cell width, cell height / 2).
    void setPostionOffset(float x);

    const engine::CCSize& getCellSize() const { return m_cellSize; }
    void setCellSize(const engine::CCSize& size) { m_cellSize = size; }

protected:
    engine::CCSize m_cellSize;  // points
};
