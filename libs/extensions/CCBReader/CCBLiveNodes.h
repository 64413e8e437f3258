#pragma once

// Nodes whose look changes by itself while their screen rests: a countdown
// that ticks, a strip that scrolls the server's announcements, a badge that
// pulses, a figure the server pushes on its own clock. The game marks them
// where it makes them, with the reason; the walk waits for a screen to
// settle without them (a screen that shows a countdown settles all the same)
// and still waits for everything else on it. Kept beside the node, as the
// overlap reasons are (CCBOverlapReasons): an entry names its node by
// address and serial number (CCObject::uniqueId, never reused), so a node
// made later at a freed node's address is not live; an entry goes when a
// node at the same address is marked. Main thread only.

#include <string>

namespace engine {
class CCNode;
}

namespace engine::extension {

class CCBLiveNodes {
public:
    /// Marks `node` (and what lies under it) live for `reason`; an empty
    /// reason takes the mark away.
    static void set(const engine::CCNode* node, const std::string& reason);
    /// Why `node` itself is live; null when it is not marked.
    static const std::string* find(const engine::CCNode* node);
};

}  // namespace engine::extension
