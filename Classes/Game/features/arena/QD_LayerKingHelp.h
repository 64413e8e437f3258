#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

class RichBox;

// The king tournament's rules ("ccbfiles/gui_king_help.ccbi"): the "des" of
// the root of "xml/king_help_content.xml" as rich text, written there with
// braces for the markup's angle brackets. Main thread only.
class QD_LayerKingHelp : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kHelpFile = "xml/king_help_content.xml";

    /// Null when its layout cannot be read.
    static QD_LayerKingHelp* create();
    ~QD_LayerKingHelp() override;

    bool init() override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// Copies the help file's root "des" into `text`; `text` stays as it was
    /// when the file or the attribute is missing.
    static void loadDetail(std::string& text);

    void onTodayClick(engine::CCObject* sender);

    RichBox* getRichBox() const { return m_pRichBox; }

private:
    engine::CCNode* m_pNodeDetail = nullptr;  // retained
    RichBox* m_pRichBox = nullptr;            // a child of m_pNodeDetail
};
