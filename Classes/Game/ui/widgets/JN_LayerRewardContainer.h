#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCArray;
}

// One row of reward cells of one size, laid edge to edge in child order with
// no gaps and no wrapping. Given a size wider than the cells, the row is
// centred in it; given a narrower one, the row keeps its own width and starts
// at x = 0 (a scroll view then scrolls it). Cells: a RewardTempleteValue of
// type 2 gives a general cell (JN_NodeRewardGer), any other type an item cell
// (JN_NodeRewardItem), a JN_GerView a general view cell (JN_NodeGerView).
class JN_LayerRewardContainer : public engine::CCLayer {
public:
    /// Autoreleased row of the values; null for a null or empty array.
    static JN_LayerRewardContainer* create(engine::CCArray* values);

    /// Anchor (0.5, 0.5); the cell size from a probe item cell's "size"; one
    /// cell per element (other elements skipped), each given the cell size;
    /// then the row's size is cell width x elements by cell height. False for
    /// a null or empty array.
    using engine::CCLayer::init;
    virtual bool init(engine::CCArray* values);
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
