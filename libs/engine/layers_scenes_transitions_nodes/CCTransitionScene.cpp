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

void CCTransitionScene::onExitTransitionDidStart() {
    CCScene::onExitTransitionDidStart();
    // Another transition takes over from this one before it ended: it stops
    // here, showing its in scene, and never hands over to it.
    m_pInScene->stopActionByTag(kSceneActionTag);
    m_pOutScene->stopActionByTag(kSceneActionTag);
    unschedule(static_cast<ScheduleSelector>(&CCTransitionScene::setNewScene));
    resetScene(m_pInScene, true);
    resetScene(m_pOutScene, !m_bIsInSceneOnTop);
}

void CCTransitionScene::onExit() {
    CCScene::onExit();
    setTouchGate(true);
    // A slide stopped half way (the transition cut short or popped) leaves
    // its scenes where they stood: both go back to the origin, shown.
    m_pInScene->stopActionByTag(kSceneActionTag);
    m_pOutScene->stopActionByTag(kSceneActionTag);
    resetScene(m_pInScene, true);
    resetScene(m_pOutScene, true);
    m_pOutScene->onExit();
    if (CCDirector::sharedDirector()->getNextScene() == m_pInScene) {
        m_pInScene->onEnterTransitionDidFinish();
    } else {
        // Another scene comes instead: the in scene, entered at the start,
        // exits like any scene that stops running.
        m_pInScene->onExitTransitionDidStart();
        m_pInScene->onExit();
    }
}

void CCTransitionScene::cleanup() {
    CCScene::cleanup();
    m_pInScene->stopActionByTag(kSceneActionTag);
    m_pOutScene->stopActionByTag(kSceneActionTag);
    // However the transition ends (run to its end, cut short by another scene
    // change, popped, or dropped before it ran), a scene of it that the
    // director has no further use for is cleaned up here; nothing else will.
    const CCDirector* director = CCDirector::sharedDirector();
    if (m_bIsSendCleanupToScene || !director->holdsScene(m_pOutScene)) m_pOutScene->cleanup();
    if (!director->holdsScene(m_pInScene)) m_pInScene->cleanup();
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
