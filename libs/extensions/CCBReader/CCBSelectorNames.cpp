/*
 * Keeps one table from node address to callback name, each entry stamped with the node's unique
 * id. A lookup compares the stamp with the live node, so an entry left by a freed node reads as
 * absent.
 */
#include "CCBSelectorNames.h"

#include <unordered_map>

#include "base_nodes/CCNode.h"

namespace engine::extension {

namespace {

struct Selector {
    unsigned int serial = 0;
    std::string name;
};

std::unordered_map<const engine::CCNode*, Selector>& selectors() {
    static std::unordered_map<const engine::CCNode*, Selector> table;
    return table;
}

}  // namespace

void CCBSelectorNames::set(const engine::CCNode* node, const std::string& selector) {
    if (!node) return;
    if (selector.empty()) {
        selectors().erase(node);
        return;
    }
    selectors()[node] = Selector{node->uniqueId(), selector};
}

const std::string* CCBSelectorNames::find(const engine::CCNode* node) {
    if (!node || selectors().empty()) return nullptr;
    auto found = selectors().find(node);
    if (found == selectors().end() || found->second.serial != node->uniqueId()) return nullptr;
    // Points into the table: a rehash keeps it valid, erasing this node's entry does not.
    return &found->second.name;
}

}  // namespace engine::extension
