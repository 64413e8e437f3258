/*
 * Fills the main scene's two slots, which may hold the same window, so both replace methods
 * compare the pointers before dropping anything. Other code finds the window through its tag in
 * the running scene.
 */
#include "main/QD_SceneMain.h"

#include "CCDirector.h"
#include "frame/LayoutReading.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "main/JN_FunctionManager.h"

QD_SceneMain* QD_SceneMain::create() { return createWithInit<QD_SceneMain>(); }

engine::CCScene* QD_SceneMain::scene()
{
    engine::CCScene* scene = engine::CCScene::create();
    if (!scene) return nullptr;
    if (QD_SceneMain* main = create()) scene->addChild(main, 0, kTag);
    return scene;
}

QD_SceneMain* QD_SceneMain::runningMainScene()
{
    if (!engine::CCDirector::hasSharedDirector()) return nullptr;
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    // The cast also gives null when another kind of node carries the tag.
    return scene ? dynamic_cast<QD_SceneMain*>(scene->getChildByTag(kTag)) : nullptr;
}

void QD_SceneMain::replaceMainLayer(QD_LayerWindow* window)
{
    if (!window) return;
    // When both slots hold one window, it is left to the next line, so that it is not removed
    // twice.
    if (m_pSubLayer && m_pSubLayer != m_pMainLayer) m_pSubLayer->removeFromParentAndCleanup(true);
    if (m_pMainLayer) m_pMainLayer->removeFromParentAndCleanup(true);
    m_pMainLayer = window;
    pushLayer(window, false);
}

void QD_SceneMain::replaceSubLayer(QD_LayerWindow* window)
{
    if (!window) return;
    if (m_pSubLayer) {
        // The base class drops the old window, so the main pointer is cleared first; it would
        // dangle otherwise.
        if (m_pSubLayer == m_pMainLayer) m_pMainLayer = nullptr;  // a feature window takes its place
        QD_LayerWindow::replaceSubLayer(window);
    } else {
        pushLayer(window, false);
    }
}

void QD_SceneMain::goLayerHome() { JN_FunctionManager::getInstance()->goFunction(301, this); }
