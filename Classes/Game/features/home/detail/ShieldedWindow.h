#pragma once

// The Home Land's small windows stand on a touch shield that swallows every
// touch of the screen below the role header. Their own menus are raised
// above it, so the window's buttons answer while nothing under it does.

#include "GUI/CCControlExtension/CCControl.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_LayerShielding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_LayerWindow.h"
#include "menu_nodes/CCMenu.h"

namespace homewindow {

/// Every menu and control button under `node` takes touches before the shield.
inline void raiseMenusAboveShield(engine::CCNode* node)
{
    if (!node) return;
    if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setTouchPriority(JN_LayerShielding::kTouchPriority - 1);
    if (auto* control = dynamic_cast<engine::extension::CCControl*>(node))
        control->setTouchPriority(JN_LayerShielding::kTouchPriority - 1);
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        raiseMenusAboveShield(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
}

/// Reads `layout` with `window` as owner and adds it over a touch shield, its
/// menus raised above the shield; false when the layout cannot be read.
inline bool addLayoutOverShield(QD_LayerWindow* window, const char* layout)
{
    engine::CCNode* root = window->loadResource(layout);
    if (!root) return false;
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer1()) window->addChild(shield);
    window->addChild(root);
    raiseMenusAboveShield(root);
    return true;
}

}  // namespace homewindow
