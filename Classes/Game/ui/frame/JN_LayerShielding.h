#pragma once

#include "layers_scenes_transitions_nodes/CCLayer.h"

// A touch shield: a layer whose one invisible menu item swallows every touch
// inside a band of the screen, leaving the strips outside it usable (the
// command bar at the bottom; in the second form also the role header at the
// top). Its menu claims touches at kTouchPriority, ahead of the menus below.
class JN_LayerShielding : public engine::CCLayer {
public:
    /// Menus here register at priority 0; the shield's menu comes first.
    static constexpr int kTouchPriority = -128;

    /// A band `width` wide centred horizontally, covering y from
    /// 1.5 x (window height - height) to window height + (window height - height) / 2.
    static JN_LayerShielding* create(float width, float height);
    /// A band `height` high centred vertically (equal free strips at the top
    /// and the bottom).
    static JN_LayerShielding* createExceptRoleInfoAndCommand(float width, float height);

    /// Every menu, control button and scroll view under `root` takes its
    /// touches at `priority` (lower is asked first): a window standing on a
    /// shield raises its own buttons above it this way.
    static void setTouchPriorityOfTree(engine::CCNode* root, int priority);

private:
    /// Adds the menu and its item; the menu's y becomes `lift` + its own y.
    bool initWithBand(float width, float height, float lift);
};
