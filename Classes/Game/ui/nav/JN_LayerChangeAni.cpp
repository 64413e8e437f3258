/*
 * Plays a two-part page change and performs the switch between the parts. Creating the animation
 * loads the layout and starts "close"; when that ends, either the set target is called or the
 * registry opens the stored feature type, and then "open" starts. The completion callback is moved
 * from one handler to the next along the way, and the last handler removes the layer. The target
 * or the type must therefore be set before "close" ends.
 */
#include "ui/nav/JN_LayerChangeAni.h"

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCDirector.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/PopupTags.h"
#include "ui/frame/QD_MessageBox3.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"

JN_LayerChangeAni* JN_LayerChangeAni::create()
{
    auto* animation = new JN_LayerChangeAni();
    if (!animation->init()) {
        animation->release();
        return nullptr;
    }
    animation->autorelease();
    return animation;
}

JN_LayerChangeAni::~JN_LayerChangeAni()
{
    if (m_pAnimationManager) {
        // The callback names this object, so it is cleared in case the animation manager outlives
        // it through another reference.
        m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
        m_pAnimationManager->release();
    }
    if (m_pTarget) m_pTarget->release();
}

bool JN_LayerChangeAni::init()
{
    auto* reader = new engine::extension::CCBReader(engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    engine::CCNode* root = reader->readNodeGraphFromFile("ccbfiles/obj_main_pagechange.ccbi", this);
    if (root) {
        m_pAnimationManager = reader->getAnimationManager();
        // Retained before the reader is released, as the manager is needed for both timelines.
        if (m_pAnimationManager) m_pAnimationManager->retain();
    }
    reader->release();
    if (!root || !m_pAnimationManager) return false;
    m_pAnimationManager->setAnimationCompletedCallback(
        this, static_cast<engine::CallFuncSelector>(&JN_LayerChangeAni::onClosedCallBack));
    m_pAnimationManager->runAnimationsForSequenceNamed("close");
    // Added before the layout, so the layout is drawn over it.
    if (QD_MessageBox3* blocker = NSGameHelper::createDisableTouchLayer()) addChild(blocker);
    addChild(root);
    return true;
}

void JN_LayerChangeAni::setCallBack(engine::CCObject* target, engine::CallFuncOSelector callback)
{
    // The new target is retained before the old one is released, so setting the same target again
    // cannot destroy it.
    if (target) target->retain();
    if (m_pTarget) m_pTarget->release();
    m_pTarget = target;
    m_pfnCallBack = callback;
}

void JN_LayerChangeAni::change2Target(int functionType)
{
    NSGameFunction::CCFunctionInterface* function = nullptr;
    // Checked before the animation is made, so an unknown type never covers the screen.
    if (!JN_FunctionManager::getInstance()->queryFunctionByType(functionType, &function) || !function) return;
    if (!engine::CCDirector::hasSharedDirector()) return;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (!scene) return;
    JN_LayerChangeAni* animation = create();
    if (!animation) return;
    // create has already started "close", and onClosedCallBack reads this type when it ends.
    animation->m_nFunctionType = functionType;
    scene->addChild(animation, kZOrder);
}

void JN_LayerChangeAni::onClosedCallBack()
{
    // Kept alive through the switch: the target may remove the animation.
    retain();
    // A target with a callback takes precedence over the feature type. The result of goFunction is
    // not consulted, so "open" plays and uncovers the screen even when no feature opened.
    if (m_pTarget && m_pfnCallBack) {
        (m_pTarget->*m_pfnCallBack)(this);
    } else if (m_nFunctionType != -1) {
        JN_FunctionManager::getInstance()->goFunction(m_nFunctionType, this);
    }
    // The handler is swapped before "open" starts; otherwise its end would run the switch a second
    // time.
    m_pAnimationManager->setAnimationCompletedCallback(
        this, static_cast<engine::CallFuncSelector>(&JN_LayerChangeAni::onAnimationCallBack));
    m_pAnimationManager->runAnimationsForSequenceNamed("open");
    autorelease();
}

void JN_LayerChangeAni::onAnimationCallBack()
{
    m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    // Called by the timeline player this animation owns: it stays alive
    // until the frame's pool drains.
    retain();
    popLayer(false);
    autorelease();
}
