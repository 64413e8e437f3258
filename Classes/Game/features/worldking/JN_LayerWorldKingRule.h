#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
namespace extension {
class CCScale9Sprite;
}
}  // namespace engine
class RichBox;

// The World King's rules ("ccbfiles/gui_worldking_help.ccbi"): the rules
// text of "xml/worldekill.xml" as rich text at the top of "m_pNode_rule",
// over a shield that takes every touch; "onCloseClick" closes it.
class JN_LayerWorldKingRule : public QD_LayerWindow,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_worldking_help.ccbi";
    /// The text box is this much narrower and lower than "m_pNode_rule", points.
    static constexpr float kWidthInset = 24;
    static constexpr float kHeightInset = 10;

    /// Autoreleased rules window, or null when its layout fails.
    static JN_LayerWorldKingRule* create();
    ~JN_LayerWorldKingRule() override;

    /// The shield, the layout and the text box; false when the layout or its
    /// text node is missing.
    bool init() override;
    /// The rules text with its braces made markup, laid out from the node's top.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void onCloseClick(engine::CCObject* sender);

    engine::CCNode* getRuleNode() const { return m_pNode_rule; }
    RichBox* getRichBox() const { return m_pRichBox; }

private:
    engine::extension::CCScale9Sprite* scale9sprite = nullptr;  // retained
    engine::CCNode* m_pNode_rule = nullptr;                     // retained
    RichBox* m_pRichBox = nullptr;                              // a child of m_pNode_rule
};
