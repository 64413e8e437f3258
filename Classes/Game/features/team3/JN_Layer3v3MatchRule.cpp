/*
 * Puts a fixed rules layout over a touch shield and removes itself when its close button is
 * pressed. The layout is read before any child is added, so a failed read leaves the window empty,
 * and the button reaches onClosedClicked through the selector resolved by name.
 */
#include "features/team3/JN_Layer3v3MatchRule.h"

#include <cstring>

#include "ui/frame/JN_LayerShielding.h"
#include "model/base/LayoutReading.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/widgets/detail/Shield.h"

JN_Layer3v3MatchRule* JN_Layer3v3MatchRule::create() { return createWithInit<JN_Layer3v3MatchRule>(); }

bool JN_Layer3v3MatchRule::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    // The shield goes in below the layout; raiseAboveShield needs both in place. A null shield is
    // skipped.
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer12()) addChild(shield);
    addChild(root);
    worldkingshield::raiseAboveShield(root);
    onResetWnd();
    return true;
}

engine::CallFuncOSelector JN_Layer3v3MatchRule::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                               const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onClosedClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_Layer3v3MatchRule::onClosedClicked);
    return nullptr;
}

void JN_Layer3v3MatchRule::onClosedClicked(engine::CCObject*)
{
    // The pressed button belongs to this window: it lives to the end of the frame.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}
