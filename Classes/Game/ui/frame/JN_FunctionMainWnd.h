#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/CCFunctionWnd.h"

// Base of a feature's main window: a function window that takes any data
// source (answering true) and binds its layout through the window base.
class JN_FunctionMainWnd : public NSGameFunction::CCFunctionWnd,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    /// Shows or hides the main scene's role header bar (a window with
    /// currencies of its own hides it while it shows); nothing while the
    /// main scene is not running.
    static void setRoleInfoPanelVisable(bool visible);

    bool setDataSource(NSGameFunction::CCFunctionDataSource*) override { return true; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override
    {
        return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
    }
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
};
