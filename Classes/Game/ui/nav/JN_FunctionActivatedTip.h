#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace NSGameFunction {
class CCFunctionInterface;
}

// The "function unlocked" pop-up, read from the layout a feature's
// configuration names ("activateccbi"). While it shows it blocks the
// tutorial. Its go button ("onGoIndexClick") completes an open tutorial step
// and opens the feature through the bound interface, or the home page when a
// tutorial step starts at the role's level; its close button ("onCloseClick")
// only closes it. Either clears the chapter window's tutorial block.
class JN_FunctionActivatedTip : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    /// Its entry in the tutorial's blocking table.
    static constexpr const char* kBlockingName = "JN_FunctionActivatedTip";
    /// Home page function type.
    static constexpr int kHomeFunction = 301;

    /// Null (logged by the reader) when the layout cannot be read.
    static JN_FunctionActivatedTip* create(const char* ccbiPath);
    ~JN_FunctionActivatedTip() override;

    /// The interface whose onEnterThisFunction the go button calls (retained).
    void setFunctionInterface(NSGameFunction::CCFunctionInterface* function);
    NSGameFunction::CCFunctionInterface* getFunctionInterface() const { return m_pFunction; }

    /// The encounter dungeon list's "show your queued prompt", called by the
    /// close button; set by the exploration module while the list exists, null
    /// otherwise.
    using PendingPrompt = void (*)();
    static void setEncounterListPrompt(PendingPrompt prompt) { s_encounterListPrompt = prompt; }

    void onEnter() override;
    void onExit() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onGoIndexClick(engine::CCObject* sender);
    void onCloseClick(engine::CCObject* sender);

private:
    bool initWithLayout(const char* ccbiPath);

    NSGameFunction::CCFunctionInterface* m_pFunction = nullptr;  // retained
    static PendingPrompt s_encounterListPrompt;
};
