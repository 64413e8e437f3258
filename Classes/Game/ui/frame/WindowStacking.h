#pragma once

namespace engine {
class CCNode;
}

// Where a window opened from another goes on the running scene: wholly above
// the window it was opened from, whatever order the two arrived in.
namespace windowstacking {

/// The z-order for a window opened from `opener` (a node inside a window on
/// the scene, or null) that asks for `zOrder`: at least `zOrder`, and above
/// the scene-level node holding `opener`.
int zOrderAbove(const engine::CCNode* opener, int zOrder);

}  // namespace windowstacking
