/*
 * Walks a node tree depth first and gives its menus, controls and scroll views the shield's touch
 * priority; other nodes are only passed through.
 */
#include "ui/widgets/detail/ShieldedTouches.h"

#include "GUI/CCControlExtension/CCControl.h"
#include "GUI/CCScrollView/CCScrollView.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_LayerShielding.h"
#include "menu_nodes/CCMenu.h"

namespace composetouch {

void raiseAboveShield(engine::CCNode* root)
{
    if (root == nullptr) return;
    // The three types share CCLayer as a base, so one cast reaches setTouchPriority for each.
    if (dynamic_cast<engine::CCMenu*>(root) || dynamic_cast<engine::extension::CCControl*>(root) ||
        dynamic_cast<engine::extension::CCScrollView*>(root))
        dynamic_cast<engine::CCLayer*>(root)->setTouchPriority(JN_LayerShielding::kTouchPriority);
    if (engine::CCArray* children = root->getChildren())
        for (engine::CCObject* child : *children) raiseAboveShield(static_cast<engine::CCNode*>(child));
}

}  // namespace composetouch
