#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

class RichBox;

// The emperor tournament's rules ("ccbfiles/gui_kingup_help.ccbi"): the text
// of "xml/kingup_help_content.xml" in a rich-text box. Main thread only.
class QD_LayerEmperorHelp : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingup_help.ccbi";
    static constexpr const char* kContent = "xml/kingup_help_content.xml";

    /// Null when the layout cannot be read.
    static QD_LayerEmperorHelp* create();
    ~QD_LayerEmperorHelp() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void onCloseClick(engine::CCObject* sender);

    /// The "des" attribute of the file's root with braces made angle
    /// brackets; empty when the file or the attribute is missing.
    static std::string loadDetail(const char* path);
    /// A rich-text box in `holder`, of its size, showing loadDetail(path);
    /// null without a holder or box. The help windows share it.
    static RichBox* addDetailBox(engine::CCNode* holder, const char* path);
    RichBox* getBox() const { return m_pBox; }

private:
    engine::CCNode* m_pNodeDetail = nullptr;  // retained
    RichBox* m_pBox = nullptr;                // a child of the detail node
};
