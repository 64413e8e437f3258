#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

class RichBox;

// The perfect race's rules ("ccbfiles/gui_kingrace_help.ccbi"): the text of
// the first "help" of "xml/race.xml" as scrolling rich text in "node_rule",
// over a touch shield. Its close button goes back through the registry to
// the main or sign-up window.
class JN_LayerPerfectRaceRule : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingrace_help.ccbi";
    static constexpr const char* kRuleFile = "xml/race.xml";

    /// Autoreleased rules window, or null when its layout fails.
    static JN_LayerPerfectRaceRule* create();
    ~JN_LayerPerfectRaceRule() override;
    bool init() override;

    /// The rules with their braces made markup, read from the file once per
    /// run (again next time while the file yields nothing).
    static const std::string& getRuleString();
    /// Forgets the text read (for tests and a resource update).
    static void purgeRuleString() { m_szRule.clear(); }
    /// Lays `text` out from the top of "node_rule"; nothing for null.
    void setRuleString(const char* text);
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void onCloseClick(engine::CCObject* sender);

    engine::CCNode* getRuleNode() const { return m_pNodeRule; }
    RichBox* getRichBox() const { return m_pRichBox; }

private:
    static std::string m_szRule;
    engine::CCNode* m_pNodeRule = nullptr;  // retained
    RichBox* m_pRichBox = nullptr;          // retained
};
