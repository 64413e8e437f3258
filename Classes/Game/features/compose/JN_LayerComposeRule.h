#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

// The rules of composition behind a touch shield: random composition's
// ("ccbfiles/gui_compose_randomrule.ccbi") for kind 1, formula
// composition's ("ccbfiles/gui_compose_rule.ccbi") otherwise. Made even
// when its document is missing.
class JN_LayerComposeRule : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kRandomRules = "ccbfiles/gui_compose_randomrule.ccbi";
    static constexpr const char* kFormulaRules = "ccbfiles/gui_compose_rule.ccbi";

    static JN_LayerComposeRule* create(int kind);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override
    {
        return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
    }
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void onClosedClicked(engine::CCObject* sender);
};
