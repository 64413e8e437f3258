#pragma once

#include <cstdint>

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
}
class JN_HomeLandInterface;

// The unlock confirmation ("ccbfiles/gui_homeland_unlock.ccbi"): the role
// level and the diamonds the next machine needs. Confirming hands the number
// to the nearest Home Land main window above it, which sends the request; the
// server decides whether level and diamonds suffice.
class JN_LayerUnLockMachineRemind : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_homeland_unlock.ccbi";

    ~JN_LayerUnLockMachineRemind() override;

    /// Shows "ttf_level" and "ttf_count" from the machine's row; nothing
    /// without a source, a configuration or a row.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// Keeps the source only when it is the Home Land interface (true).
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// Loads the layout behind a touch shield, keeps the number and redraws;
    /// false when the layout fails.
    using JN_FunctionMainWnd::init;
    virtual bool init(int machineNumber);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onComformClicked(engine::CCObject* sender, unsigned int event);
    void onCancelClicked(engine::CCObject* sender, unsigned int event);
    void onCloseClicked(engine::CCObject* sender);

    int getMachineNumber() const { return m_nMachineNumber; }
    engine::CCLabelTTF* getLevelLabel() const { return ttf_level; }
    engine::CCLabelTTF* getCountLabel() const { return ttf_count; }

private:
    JN_HomeLandInterface* m_pInterface = nullptr;  // not retained; held by the window base
    int m_nMachineNumber = 0;
    engine::CCLabelTTF* ttf_level = nullptr;  // retained
    engine::CCLabelTTF* ttf_count = nullptr;  // retained
};
