#pragma once

// The name of the callback a layout binds to a menu item or a control
// ("onCloseClick"), kept beside the node as the reader loads it, so tools that
// read the scene (the explorer) can tell a close button from a buy button
// without pixels. A node made after a freed one at the same address does not
// inherit its name (the node's serial is kept with it). Main thread only.

#include <string>

namespace engine {
class CCNode;
}

namespace engine::extension {

class CCBSelectorNames {
public:
    /// Gives `node` its callback's name; an empty name takes it away.
    static void set(const engine::CCNode* node, const std::string& selector);
    /// The callback name the layout bound to `node`; null when none.
    static const std::string* find(const engine::CCNode* node);
};

}  // namespace engine::extension
