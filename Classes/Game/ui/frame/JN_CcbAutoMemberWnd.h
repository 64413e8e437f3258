#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "ui/frame/QD_LayerWindow.h"

// A window that keeps every member of its layout under its name, so a window
// or list cell can be built from a ".ccbi" and its nodes reached afterwards
// (for instance to read a cell's size before building a table). It takes no
// tutorial anchors and its own content size stays (0, 0).
class JN_CcbAutoMemberWnd : public QD_LayerWindow, public engine::extension::CCBMemberVariableAssigner {
public:
    /// Null when the layout cannot be read.
    static JN_CcbAutoMemberWnd* create(const char* ccbiPath);
    ~JN_CcbAutoMemberWnd() override;

    /// Reads the layout with this window as owner and adds its root.
    using QD_LayerWindow::init;
    virtual bool init(const char* ccbiPath);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    /// The node of the first member named exactly `name`, or null.
    engine::CCNode* operator[](const char* name) const;

private:
    engine::CCArray* m_pMembers = nullptr;  // JN_MemberAttribult records, in binding order
};
