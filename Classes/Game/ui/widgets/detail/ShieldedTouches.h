#pragma once

namespace engine {
class CCNode;
}

namespace composetouch {

/// Puts every menu, control and scroll view under `root` at the touch
/// shield's priority, so the buttons of a window that shields the screen
/// behind it are asked before its shield (they register after it).
void raiseAboveShield(engine::CCNode* root);

}  // namespace composetouch
