#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

class JN_HomeSteadLog;
class RichBox;

// One row of the Home Land log list ("ccbfiles/obj_homeland_information.ccbi"):
// the entry's rich text in a non-scrolling box inside the member "node_attach".
class JN_NodeLogInformation : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    /// Autoreleased row of the entry; null for a null entry or without its layout.
    static JN_NodeLogInformation* create(JN_HomeSteadLog* log);
    ~JN_NodeLogInformation() override;
    using QD_LayerWindow::init;
    bool init(JN_HomeSteadLog* log);

    /// Refills the box from the row's text (replacing, never appending).
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The layout's root size, (0, 0) when it cannot be loaded; loads it on every call.
    static engine::CCSize getNodeSize();

    RichBox* getRichBox() const { return m_pRichBox; }
    engine::CCNode* getAttachNode() const { return node_attach; }

private:
    RichBox* m_pRichBox = nullptr;          // retained
    engine::CCNode* node_attach = nullptr;  // retained
    std::string m_sText;
};
