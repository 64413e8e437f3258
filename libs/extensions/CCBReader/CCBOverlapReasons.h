#pragma once

// Why a node read from a layout may overlap others: the layout's
// "overlapAllowed" property (a String, on any node), kept for the screen
// check of the walk, which takes no finding on such a node or its subtree.
// Kept beside the node rather than in it: a reason is rare, and a node
// costs nothing without one. An entry names its node by address and serial
// number (CCObject::uniqueId, never reused), so a node made later at a freed
// node's address has no reason; an entry goes when a node at the same
// address gets one. Main thread only.

#include <string>

namespace engine {
class CCNode;
}

namespace engine::extension {

class CCBOverlapReasons {
public:
    /// The layout property that carries the reason.
    static constexpr const char* kPropertyName = "overlapAllowed";

    /// Gives `node` its reason; an empty reason takes it away.
    static void set(const engine::CCNode* node, const std::string& reason);
    /// The reason `node` may overlap others; null when it has none.
    static const std::string* find(const engine::CCNode* node);
};

}  // namespace engine::extension
