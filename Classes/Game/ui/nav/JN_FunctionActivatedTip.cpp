/*
 * Shows an unlock tip and, on its go button, leads the player to the new feature or to the home
 * page. The layout is read at creation and its buttons are resolved to the two click handlers by
 * name. Entering and leaving the stage set and clear the tip's own tutorial block. Both handlers
 * hold an extra reference to the tip while they run, since the calls they make, or the removal
 * itself, can drop the last other one.
 */
#include "ui/nav/JN_FunctionActivatedTip.h"

#include <cstring>

#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/nav/CCFunctionInterface.h"
#include "ui/nav/JN_FunctionManager.h"

// Shared by all tips; while null, the close button skips the call.
JN_FunctionActivatedTip::PendingPrompt JN_FunctionActivatedTip::s_encounterListPrompt = nullptr;

namespace {
constexpr const char* kChapterWindow = "JN_LayerChapterWnd";
}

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

// Passing null releases the bound interface, if there is one.
JN_FunctionActivatedTip::~JN_FunctionActivatedTip() { setFunctionInterface(nullptr); }

bool JN_FunctionActivatedTip::initWithLayout(const char* ccbiPath)
{
    // A null path fails here, before the reader is asked for anything, and create() then releases
    // the tip.
    if (!init() || !ccbiPath) return false;
    engine::CCNode* root = loadResource(ccbiPath);
    if (!root) return false;
    addChild(root);
    return true;
}

void JN_FunctionActivatedTip::setFunctionInterface(NSGameFunction::CCFunctionInterface* function)
{
    // Leaving early for the same interface keeps its reference count unchanged; otherwise the new
    // one is retained before the old one is released.
    if (function == m_pFunction) return;
    if (function) function->retain();
    if (m_pFunction) m_pFunction->release();
    m_pFunction = function;
}

void JN_FunctionActivatedTip::onEnter()
{
    // Set before the base class enters, so the block is already in force while the children come
    // on stage.
    QD_TutorialManager::getInstance()->setPopupFlag(kBlockingName, true);
    QD_LayerWindow::onEnter();
}

void JN_FunctionActivatedTip::onExit()
{
    QD_TutorialManager::getInstance()->setPopupFlag(kBlockingName, false);
    QD_LayerWindow::onExit();
}

bool JN_FunctionActivatedTip::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_FunctionActivatedTip::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    // Selectors meant for another target are left to the reader.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onGoIndexClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_FunctionActivatedTip::onGoIndexClick);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_FunctionActivatedTip::onCloseClick);
    return nullptr;
}

engine::ControlSelector JN_FunctionActivatedTip::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

void JN_FunctionActivatedTip::onGoIndexClick(engine::CCObject*)
{
    retain();  // the feature opened below may replace the scene's layers
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    tutorial->setPopupFlag(kChapterWindow, false);
    // The open step is completed before the next lines ask the manager about level-up steps.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    // Home is chosen only when both getters return false; if either is true, the bound interface
    // is entered instead, and without one the tip just closes.
    if (!tutorial->getNextLayerRoleLevelUp() && !tutorial->getSkipTutorial()) {
        // A tutorial step starts at this level: home first, so it can show.
        JN_FunctionManager::getInstance()->goFunction(kHomeFunction, this);
    } else if (NSGameFunction::CCFunctionInterface* function = m_pFunction) {
        // This reference keeps the interface alive through its own call, even if the tip is
        // rebound or drops it meanwhile.
        function->retain();
        function->onEnterThisFunction(this);
        function->release();
    }
    // The call above may already have taken the tip off the scene, so the parent is checked first.
    if (getParent()) removeFromParentAndCleanup(true);
    release();
}

void JN_FunctionActivatedTip::onCloseClick(engine::CCObject*)
{
    retain();
    // Cleared before the prompt runs, so the prompt does not find the chapter window's block still
    // set.
    QD_TutorialManager::getInstance()->setPopupFlag(kChapterWindow, false);
    // Runs while the tip is still on the scene; the tip's own block ends only with the removal
    // below.
    if (s_encounterListPrompt) s_encounterListPrompt();
    if (getParent()) removeFromParentAndCleanup(true);
    release();
}
