/*
 * Builds the rules window from one of two layouts and connects the layout's close item, by name,
 * to a handler that pops the window.
 */
#include "features/compose/JN_LayerComposeRule.h"

#include <cstring>

#include "ui/frame/JN_LayerShielding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/widgets/detail/ShieldedTouches.h"

JN_LayerComposeRule* JN_LayerComposeRule::create(int kind)
{
    auto* rules = new JN_LayerComposeRule();
    if (!rules->init()) {
        // Drops the sole reference from new, so a failed init leaves nothing behind and the caller
        // gets null.
        rules->release();
        return nullptr;
    }
    if (engine::CCNode* root = rules->loadResource(kind == 1 ? kRandomRules : kFormulaRules)) {
        // The shield goes in before the root, so at equal z-order the rules draw over it; without
        // a root neither is added.
        rules->addChild(NSGameHelper::createDisableTouchLayer12());
        composetouch::raiseAboveShield(root);
        rules->addChild(root);
    }
    // The caller must add or retain the window before the pool drains.
    rules->autorelease();
    return rules;
}

void JN_LayerComposeRule::onClosedClicked(engine::CCObject*) { popLayer(false); }

engine::CallFuncOSelector JN_LayerComposeRule::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    // This string must match the selector name stored in the layout; renaming only the method
    // would not rebind it.
    if (std::strcmp(name, "onClosedClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerComposeRule::onClosedClicked);
    return nullptr;
}
