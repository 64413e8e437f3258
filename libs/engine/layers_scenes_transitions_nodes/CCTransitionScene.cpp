#include "layers_scenes_transitions_nodes/CCTransitionScene.h"

#include "CCDirector.h"
#include "base_nodes/CCCamera.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

namespace engine {

namespace {

void setTouchGate(bool open) {
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        dispatcher->setDispatchEvents(open);
    }
}

void resetScene(CCScene* scene, bool visible) {
    scene->setVisible(visible);
    scene->setPosition(CCPoint(0, 0));
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->getCamera()->restore();
}

}  // namespace

CCTransitionScene::~CCTransitionScene() {
    if (m_pInScene) m_pInScene->release();
    if (m_pOutScene) m_pOutScene->release();
}

bool CCTransitionScene::initWithDuration(float duration, CCScene* scene) {
    if (!scene || !CCScene::init()) return false;
    m_fDuration = duration;
    scene->retain();
    if (m_pInScene) m_pInScene->release();
    m_pInScene = scene;

    CCScene* out = CCDirector::sharedDirector()->getRunningScene();
    if (!out) {
        out = CCScene::create();
        out->init();
    }
    out->retain();
    if (m_pOutScene) m_pOutScene->release();
    m_pOutScene = out;
    sceneOrder();
    return true;
}

void CCTransitionScene::sceneOrder() { m_bIsInSceneOnTop = true; }

void CCTransitionScene::onEnter() {
    CCScene::onEnter();
    setTouchGate(false);
    m_pOutScene->onExitTransitionDidStart();
    m_pInScene->onEnter();
}

void CCTransitionScene::onExit() {
    CCScene::onExit();
    setTouchGate(true);
    m_pOutScene->onExit();
    m_pInScene->onEnterTransitionDidFinish();
}

void CCTransitionScene::cleanup() {
    CCScene::cleanup();
    m_pInScene->stopActionByTag(kSceneActionTag);
    m_pOutScene->stopActionByTag(kSceneActionTag);
    if (m_bIsSendCleanupToScene) m_pOutScene->cleanup();
}

void CCTransitionScene::draw() {
    CCScene::draw();
    if (m_bIsInSceneOnTop) {
        m_pOutScene->visit();
        m_pInScene->visit();
    } else {
        m_pInScene->visit();
        m_pOutScene->visit();
    }
}

void CCTransitionScene::finish() {
    resetScene(m_pInScene, true);
    resetScene(m_pOutScene, false);
    schedule(static_cast<ScheduleSelector>(&CCTransitionScene::setNewScene), 0.0f);
}

void CCTransitionScene::setNewScene(float /*dt*/) {
    unschedule(static_cast<ScheduleSelector>(&CCTransitionScene::setNewScene));
    CCDirector* director = CCDirector::sharedDirector();
    // The flag the director set when it switched to this transition: true
    // after a replacement, false after a push.
    m_bIsSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(m_pInScene);
    m_pOutScene->setVisible(true);
}

}  // namespace engine
