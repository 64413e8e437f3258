/*
 * Shows the loaded rules layout as a window and connects its close button by name.
 */
#include "features/activities/QD_LayerFireCrackerRuleDetail.h"

#include <cstring>

#include "model/base/LayoutReading.h"

QD_LayerFireCrackerRuleDetail* QD_LayerFireCrackerRuleDetail::create()
{
    return createWithInit<QD_LayerFireCrackerRuleDetail>();
}

bool QD_LayerFireCrackerRuleDetail::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    // A missing layout fails the whole window, so the caller gets nothing to add.
    if (!root) return false;
    addChild(root);
    return true;
}

engine::CallFuncOSelector QD_LayerFireCrackerRuleDetail::onResolveCCBCCMenuItemSelector(engine::CCObject*,
                                                                                       const char* name)
{
    if (name && std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerFireCrackerRuleDetail::onCloseClick);
    return nullptr;
}

// Removal can drop the last reference to the window, so nothing that touches it may follow this
// call.
void QD_LayerFireCrackerRuleDetail::onCloseClick(engine::CCObject*) { removeFromParentAndCleanup(true); }
