#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine

// A radio-like choice ("ccbfiles/obj_select_btn.ccbi"): a flag whose
// selected look marks the choice and a text. A tap goes to the nearest
// JN_ControlEventDelegate above it; without one the control toggles itself.
class JN_NodeSelectControl : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_select_btn.ccbi";

    /// Autoreleased control, or null without its layout.
    static JN_NodeSelectControl* create();
    ~JN_NodeSelectControl() override;
    bool init() override;

    void select();
    void unselect();
    bool isSelected() const { return m_bSelected; }
    /// Null changes nothing.
    void setText(const char* text);
    void onResetWnd() override {}
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void onButtonClicked(engine::CCObject* sender);

    engine::CCMenuItemImage* getSelectFlag() const { return m_pSelectFlag; }
    engine::CCLabelTTF* getText() const { return m_pText; }

protected:
    /// Reads `layout` and adds it; false when it fails.
    bool initWithLayout(const char* layout);

private:
    engine::CCMenuItemImage* m_pSelectFlag = nullptr;  // retained
    engine::CCLabelTTF* m_pText = nullptr;             // retained
    bool m_bSelected = false;
};

// A coin choice: the same control on "ccbfiles/obj_select_coin.ccbi", whose
// flag keeps its press scaling.
class JN_NodeSelectCoin : public JN_NodeSelectControl {
public:
    static constexpr const char* kCoinLayout = "ccbfiles/obj_select_coin.ccbi";
    static JN_NodeSelectCoin* create();
    bool init() override;
};
