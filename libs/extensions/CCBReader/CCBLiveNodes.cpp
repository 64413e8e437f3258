/*
 * Keeps one process-wide table from a node's address to its serial number and reason, and answers
 * a lookup only while both address and serial match.
 */
#include "CCBLiveNodes.h"

#include <unordered_map>

#include "base_nodes/CCNode.h"

namespace engine::extension {

namespace {

struct Mark {
    unsigned int serial = 0;
    std::string reason;
};

std::unordered_map<const engine::CCNode*, Mark>& marks() {
    static std::unordered_map<const engine::CCNode*, Mark> table;
    return table;
}

}  // namespace

void CCBLiveNodes::set(const engine::CCNode* node, const std::string& reason) {
    if (!node) return;
    if (reason.empty()) {
        marks().erase(node);
        return;
    }
    marks()[node] = Mark{node->uniqueId(), reason};
}

const std::string* CCBLiveNodes::find(const engine::CCNode* node) {
    if (!node || marks().empty()) return nullptr;
    auto found = marks().find(node);
    if (found == marks().end() || found->second.serial != node->uniqueId()) return nullptr;
    // Points into the table, so it lasts only until this node's entry is erased or replaced.
    return &found->second.reason;
}

}  // namespace engine::extension
