#pragma once

// Where the pop-up service puts its nodes among the running scene's children.
namespace popup {
/// The one message box, waiting indicator or touch blocker.
constexpr int kBoxTag = 654321;
/// Toasts.
constexpr int kToastTag = 654322;
/// Every pop-up's z-order.
constexpr int kZOrder = 20;
/// Touch priority of boxes and indicators: above every menu and control.
constexpr int kTouchPriority = -128;
}  // namespace popup

#include "base_nodes/CCNode.h"

namespace popup {
/// Removes `node` from its parent with cleanup from inside one of its own
/// callbacks (an action, a timeline end): the node stays alive until the
/// frame's autorelease pool drains, so the caller's stack never sees it freed.
inline void removeFromInsideCallback(engine::CCNode* node)
{
    node->retain();
    node->removeFromParentAndCleanup(true);
    node->autorelease();
}
}  // namespace popup
