/*
 * Defers a window's refresh and the change of its child layer to drawing: requests wait in
 * m_bDirty or m_pPendingChild, and visit() carries both out before it draws. init() reads the
 * layout and keeps its timeline player, whose end callback is set in onEnter() and cleared again
 * through onExit(). Nothing here schedules a tick, so a window that is not visited keeps its
 * requests waiting.
 */
#include "ui/frame/QD_LayerWindowEx.h"

#include "CCBReader/CCBAnimationManager.h"
#include "model/base/LayoutReading.h"
#include "model/base/QD_DataManager.h"
#include "ui/frame/ModalDimming.h"
#include "ui/frame/QD_LayerWindowTransition.h"
#include "ui/frame/ScissorClip.h"

QD_LayerWindowEx::~QD_LayerWindowEx()
{
    leaveRegistries();
    if (m_pAnimationManager) {
        m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
        m_pAnimationManager->release();
    }
    if (m_pPendingChild) m_pPendingChild->release();
}

bool QD_LayerWindowEx::init()
{
    if (!engine::CCLayer::init()) return false;
    m_pRootNode = readLayout(m_strWndccb.c_str(), this, &m_pAnimationManager);
    if (!m_pRootNode) return false;
    addChild(m_pRootNode);
    onInitDidFinish();
    return true;
}

void QD_LayerWindowEx::onInitDidFinish() { dirty(); }

bool QD_LayerWindowEx::onAssignCCBMemberVariable(engine::CCObject*, const char*, engine::CCNode*) { return false; }

void QD_LayerWindowEx::onEnter()
{
    // The layer's own entry: no per-frame tick, no tutorial check.
    engine::CCLayer::onEnter();
    // A modal window's dimming covers the strips above the main scene too.
    ModalDimming::markDimming(this);
    if (m_pAnimationManager)
        m_pAnimationManager->setAnimationCompletedCallback(
            this, static_cast<engine::CallFuncSelector>(&QD_LayerWindowEx::onAnimationComplette));
    dirty();
}

void QD_LayerWindowEx::onEnterTransitionDidFinish() { engine::CCLayer::onEnterTransitionDidFinish(); }

void QD_LayerWindowEx::onExit()
{
    engine::CCLayer::onExit();
    onRelease();
}

void QD_LayerWindowEx::onExitTransitionDidStart() { engine::CCLayer::onExitTransitionDidStart(); }

void QD_LayerWindowEx::onRelease()
{
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
}

void QD_LayerWindowEx::replaceChildLayer(engine::CCLayer* layer)
{
    if (m_pPendingChild || !layer) return;
    layer->retain();
    m_pPendingChild = layer;
}

void QD_LayerWindowEx::replaceTransitionLayer(QD_LayerWindowTransition* transition)
{
    if (m_pPendingChild || !transition) return;
    // swapInPendingChild() removes the current child with cleanup before it adds the transition,
    // so a transition that still needs that layer must retain it during this call.
    transition->setTransitionFrom(m_pChildLayer, this);
    transition->retain();
    m_pPendingChild = transition;
}

void QD_LayerWindowEx::playCcbAnimation(std::string name)
{
    if (m_pAnimationManager && !name.empty()) m_pAnimationManager->runAnimationsForSequenceNamed(name.c_str());
}

void QD_LayerWindowEx::swapInPendingChild()
{
    if (!m_pPendingChild) return;
    if (m_pChildLayer) m_pChildLayer->removeFromParentAndCleanup(true);
    engine::CCLayer* incoming = m_pPendingChild;
    // Cleared before addChild(), so a replaceChildLayer() call made while the new layer enters is
    // queued for the next draw instead of ignored.
    m_pPendingChild = nullptr;
    addChild(incoming);
    incoming->release();
    m_pChildLayer = incoming;
}

engine::CCRect QD_LayerWindowEx::worldRect()
{
    // Scales multiply up the parent chain: a window 300 wide at scale 0.5 under a parent at scale
    // 2 comes out 300 wide. Rotation and skew do not enter the size.
    float scaleX = 1, scaleY = 1;
    for (engine::CCNode* node = this; node; node = node->getParent()) {
        scaleX *= node->getScaleX();
        scaleY *= node->getScaleY();
    }
    const engine::CCPoint origin = convertToWorldSpace(engine::CCPoint(0, 0));
    const engine::CCSize size = getContentSize();
    return engine::CCRect(origin.x, origin.y, size.width * scaleX, size.height * scaleY);
}

void QD_LayerWindowEx::visit()
{
    if (m_bDirty) {
        // Cleared first, so a dirty() made during the refresh holds for the next draw.
        m_bDirty = false;
        onResetWnd();
    }
    // Comes before the visibility test, as the refresh does, so a hidden window still takes its
    // new child when visited.
    swapInPendingChild();
    if (!isVisible()) return;
    if (!m_bClip) {
        QD_LayerWindow::visit();
        return;
    }
    ScissorClip clip(worldRect());
    QD_LayerWindow::visit();
}

