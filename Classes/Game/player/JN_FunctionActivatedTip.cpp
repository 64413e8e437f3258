/*
 * Runs a pop-up that holds a feature interface and passes control to it when the go button is
 * clicked. create() loads the layout, and the two button names resolve to the click handlers. Both
 * handlers detach the pop-up from its parent, and only the go handler then enters the feature.
 */
#include "player/JN_FunctionActivatedTip.h"

#include <cstring>

#include "frame/CCFunctionInterface.h"

JN_FunctionActivatedTip* JN_FunctionActivatedTip::create(const char* ccbiPath)
{
    auto* tip = new JN_FunctionActivatedTip();
    if (!tip->initWithLayout(ccbiPath)) {
        tip->release();
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

// Setting null gives back the reference taken on the bound interface.
JN_FunctionActivatedTip::~JN_FunctionActivatedTip() { setFunctionInterface(nullptr); }

bool JN_FunctionActivatedTip::initWithLayout(const char* ccbiPath)
{
    if (!init() || !ccbiPath) return false;
    engine::CCNode* root = loadResource(ccbiPath);
    if (!root) return false;
    addChild(root);
    return true;
}

void JN_FunctionActivatedTip::setFunctionInterface(NSGameFunction::CCFunctionInterface* function)
{
    if (function == m_pFunction) return;
    // Retaining the new interface before releasing the old one keeps it alive even if the old one
    // held its last reference.
    if (function) function->retain();
    if (m_pFunction) m_pFunction->release();
    m_pFunction = function;
}

bool JN_FunctionActivatedTip::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_FunctionActivatedTip::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector JN_FunctionActivatedTip::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onGoClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_FunctionActivatedTip::onGoClicked);
    if (std::strcmp(name, "onCloseClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_FunctionActivatedTip::onCloseClicked);
    return nullptr;
}

void JN_FunctionActivatedTip::onGoClicked(engine::CCObject*, unsigned int)
{
    // The parent may hold the last reference, so removal could delete the pop-up in mid-handler;
    // this extra one keeps `this` valid for the call below.
    retain();
    NSGameFunction::CCFunctionInterface* function = m_pFunction;
    // A separate reference keeps the interface alive through its own call, even if that call
    // rebinds or clears m_pFunction.
    if (function) function->retain();
    if (getParent()) removeFromParentAndCleanup(true);
    if (function) {
        function->onEnterThisFunction(this);
        function->release();
    }
    release();
}

void JN_FunctionActivatedTip::onCloseClicked(engine::CCObject*, unsigned int)
{
    retain();
    if (getParent()) removeFromParentAndCleanup(true);
    release();
}
