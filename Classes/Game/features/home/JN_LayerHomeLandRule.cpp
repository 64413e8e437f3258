/*
 * Shows a static page over a touch shield and pops it when the layout's close item, matched by
 * name, is tapped.
 */
#include "features/home/JN_LayerHomeLandRule.h"

#include <cstring>

#include "ui/frame/JN_LayerShielding.h"
#include "model/base/LayoutReading.h"
#include "features/home/detail/ShieldedWindow.h"

JN_LayerHomeLandRule* JN_LayerHomeLandRule::create() { return createWithInit<JN_LayerHomeLandRule>(); }

bool JN_LayerHomeLandRule::init()
{
    if (!QD_LayerWindow::init()) return false;
    if (!homewindow::addLayoutOverShield(this, kLayout)) return false;
    return true;
}

engine::CallFuncOSelector JN_LayerHomeLandRule::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                               const char* name)
{
    // The name must be non-null for strcmp; a foreign target or an unknown name resolves to null,
    // so no handler is attached.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onClosedClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerHomeLandRule::onClosedClicked);
    return nullptr;
}

void JN_LayerHomeLandRule::onClosedClicked(engine::CCObject*) { popLayer(false); }
