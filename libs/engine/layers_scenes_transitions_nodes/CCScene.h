#pragma once

#include "base_nodes/CCNode.h"

namespace engine {

/// The root node of one screen; the director runs one scene at a time. A
/// scene fills the window: its anchor is the centre, but its position places
/// its lower-left corner.
class CCScene : public CCNode {
public:
    /// Anchor (0.5, 0.5), anchor ignored for positioning.
    CCScene();

    /// Autoreleased scene after init(); null when init() fails.
    static CCScene* create();
    /// Takes the director's window size as content size; false when there is
    /// no director.
    bool init() override;
};

}  // namespace engine
