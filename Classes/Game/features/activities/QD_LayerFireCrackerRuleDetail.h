/*
 * Declares a window without state of its own: it shows its layout and handles one menu item, the
 * close button.
 */
#pragma once

#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

// The firecracker event's rules ("ccbfiles/gui_fire_help.ccbi"); the close
// button removes the window.
class QD_LayerFireCrackerRuleDetail : public QD_LayerWindow, public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_fire_help.ccbi";

    static QD_LayerFireCrackerRuleDetail* create();
    bool init() override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    // Null for every name, as the window handles no control events; its close button is a menu
    // item.
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void onCloseClick(engine::CCObject* sender);
};
