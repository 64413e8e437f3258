#pragma once

#include "base_nodes/CCNode.h"

namespace engine::extension {

/// The placeholder node of a nested document; the reader replaces it by the
/// nested document's root.
class CCBFile : public engine::CCNode {
public:
    CCBFile() = default;
    ~CCBFile() override;
    /// Autoreleased placeholder; null when init fails.
    static CCBFile* create();

    /// The nested document's root; retained; may be null.
    engine::CCNode* getCCBFileNode() const { return m_pCCBFileNode; }
    /// Releases the old root, retains the new one.
    void setCCBFileNode(engine::CCNode* node);

private:
    engine::CCNode* m_pCCBFileNode = nullptr;
};

}  // namespace engine::extension
