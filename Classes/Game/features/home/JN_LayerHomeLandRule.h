#pragma once

#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

// The Home Land's rules page ("ccbfiles/gui_homeland_rule.ccbi"): the rules
// text is part of the layout; "onClosedClicked" closes it.
class JN_LayerHomeLandRule : public QD_LayerWindow, public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_homeland_rule.ccbi";

    /// Autoreleased rules window, or null when its layout fails.
    static JN_LayerHomeLandRule* create();
    /// The touch shield, then the layout; false when the layout fails.
    bool init() override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void onClosedClicked(engine::CCObject* sender);
};
