#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

// The 3v3 match's rules ("ccbfiles/gui_3v3_rule.ccbi", whose content is the
// rules text) over a shield that leaves the role header and command bar
// free; "onClosedClicked" closes it.
class JN_Layer3v3MatchRule : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_3v3_rule.ccbi";

    /// Autoreleased window, or null when its layout fails.
    static JN_Layer3v3MatchRule* create();
    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject*, const char*, engine::CCNode*) override { return false; }
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void onClosedClicked(engine::CCObject* sender);
};
