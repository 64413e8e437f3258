/*
 * Keeps one process-wide table from a node's address to its serial number and reason text, and
 * answers a lookup only while both still fit the node.
 */
#include "CCBOverlapReasons.h"

#include <unordered_map>
#include <utility>

#include "base_nodes/CCNode.h"

namespace engine::extension {

namespace {

struct Reason {
    unsigned int serial = 0;
    std::string text;
};

std::unordered_map<const engine::CCNode*, Reason>& reasons() {
    static std::unordered_map<const engine::CCNode*, Reason> table;
    return table;
}

}  // namespace

void CCBOverlapReasons::set(const engine::CCNode* node, const std::string& reason) {
    if (!node) return;
    if (reason.empty()) {
        reasons().erase(node);
        return;
    }
    reasons()[node] = Reason{node->uniqueId(), reason};
}

const std::string* CCBOverlapReasons::find(const engine::CCNode* node) {
    if (!node || reasons().empty()) return nullptr;
    auto found = reasons().find(node);
    if (found == reasons().end() || found->second.serial != node->uniqueId()) return nullptr;
    // Points into the table; inserting entries for other nodes leaves it valid, erasing this one
    // does not.
    return &found->second.text;
}

}  // namespace engine::extension
