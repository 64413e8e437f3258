#pragma once

// The World King's dialogs stand on a touch shield that swallows the screen
// below them. Their own menus and buttons are raised above it, so the
// dialog answers while nothing under it does.

#include "GUI/CCControlExtension/CCControl.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_LayerShielding.h"
#include "menu_nodes/CCMenu.h"

namespace worldkingshield {

/// Every menu and control button under `node` takes touches before the shield.
inline void raiseAboveShield(engine::CCNode* node)
{
    if (!node) return;
    constexpr int kAbove = JN_LayerShielding::kTouchPriority - 1;
    if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setTouchPriority(kAbove);
    if (auto* control = dynamic_cast<engine::extension::CCControl*>(node)) control->setTouchPriority(kAbove);
    engine::CCArray* children = node->getChildren();
    for (unsigned int i = 0; children && i < children->count(); ++i)
        raiseAboveShield(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
}

}  // namespace worldkingshield
