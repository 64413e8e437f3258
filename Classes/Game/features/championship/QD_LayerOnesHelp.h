#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

class RichBox;

// The championship's rules ("ccbfiles/gui_kingsever_help.ccbi"): the "des"
// of the root of "xml/kingsever_help_content.xml" in a rich-text box, its
// braces made angle brackets; a missing file or attribute gives an empty
// box. Main thread only.
class QD_LayerOnesHelp : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingsever_help.ccbi";
    static constexpr const char* kContent = "xml/kingsever_help_content.xml";

    /// Null when the layout cannot be read.
    static QD_LayerOnesHelp* create();
    ~QD_LayerOnesHelp() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void onCloseClick(engine::CCObject* sender);
    RichBox* getBox() const { return m_pBox; }

private:
    engine::CCNode* m_pNodeDetail = nullptr;  // retained
    RichBox* m_pBox = nullptr;                // a child of the detail node
};
