#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "frame/QD_LayerWindow.h"

namespace NSGameFunction {
class CCFunctionInterface;
}

// The "function unlocked" pop-up, read from the layout a feature's
// configuration names ("activateccbi"). Its go button ("onGoClicked") closes
// the pop-up and opens the feature through the bound interface; its close
// button ("onCloseClicked") only closes it.
class JN_FunctionActivatedTip : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    /// Null (logged by the reader) when the layout cannot be read.
    static JN_FunctionActivatedTip* create(const char* ccbiPath);
    ~JN_FunctionActivatedTip() override;

    /// The interface whose onEnterThisFunction the go button calls (retained).
    void setFunctionInterface(NSGameFunction::CCFunctionInterface* function);
    NSGameFunction::CCFunctionInterface* getFunctionInterface() const { return m_pFunction; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onGoClicked(engine::CCObject* sender, unsigned int event);
    void onCloseClicked(engine::CCObject* sender, unsigned int event);

private:
    bool initWithLayout(const char* ccbiPath);

    NSGameFunction::CCFunctionInterface* m_pFunction = nullptr;  // retained
};
