#pragma once

// One row (or column) of a table view. Its index is both its place in the
// table and the id the table sorts its cells by; a recycled cell has the
// invalid index until the table places it again. Games derive their own
// cells or fill plain ones with children.

#include "GUI/CCScrollView/CCSorting.h"
#include "base_nodes/CCNode.h"
#include "cocoa/ccCArray.h"

namespace engine::extension {

class CCTableViewCell : public CCNode, public CCSortableObject {
public:
    CCTableViewCell() = default;

    /// Autoreleased cell with the invalid index.
    static CCTableViewCell* create();

    unsigned int getIdx() const { return m_uIdx; }
    void setIdx(unsigned int idx) { m_uIdx = idx; }
    /// The invalid index (CC_INVALID_INDEX).
    void reset() { m_uIdx = CC_INVALID_INDEX; }
    void setObjectID(unsigned int objectID) override { m_uIdx = objectID; }
    unsigned int getObjectID() override { return m_uIdx; }

private:
    unsigned int m_uIdx = CC_INVALID_INDEX;
};

}  // namespace engine::extension
