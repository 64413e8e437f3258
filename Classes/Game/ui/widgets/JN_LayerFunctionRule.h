#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCScale9Sprite;
}
}  // namespace engine

// The rule window of a feature ("ccbfiles/gui_function_rule.ccbi"): the rule
// text of a rule type, laid out by the rule table (JN_FunctionRule), in
// "m_pNodeRule"; the title keeps the layout's text. "onCloseClick" closes it.
class JN_LayerFunctionRule : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    /// Null when the layout cannot be read.
    static JN_LayerFunctionRule* create(int ruleType);
    ~JN_LayerFunctionRule() override;

    bool init() override;
    /// Shows the rule of `ruleType`; an unknown type leaves the area as it is.
    void setRuleType(int ruleType);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void onCloseClick(engine::CCObject* sender);

    engine::CCNode* getRuleNode() const { return m_pNodeRule; }
    engine::CCLabelTTF* getTitle() const { return m_pTitle; }

private:
    engine::CCLabelTTF* m_pTitle = nullptr;                      // retained
    engine::extension::CCScale9Sprite* scale9sprite = nullptr;   // retained
    engine::CCNode* m_pNodeRule = nullptr;                       // retained
};
