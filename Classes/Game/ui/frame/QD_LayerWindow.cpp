#include "ui/frame/QD_LayerWindow.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/ModalDimming.h"
#include "ui/frame/WindowTutorial.h"

using engine::CCNode;

void takePlaceOf(CCNode* incoming, CCNode* outgoing)
{
    CCNode* parent = outgoing->getParent();
    parent->addChild(incoming, incoming->getZOrder(), incoming->getTag());
    // The child list is sorted by z-order, then order of arrival: exchanging
    // both keeps the swap through the next sort.
    parent->getChildren()->exchangeObject(incoming, outgoing);
    const unsigned int arrival = incoming->getOrderOfArrival();
    incoming->setOrderOfArrival(outgoing->getOrderOfArrival());
    outgoing->setOrderOfArrival(arrival);
}

QD_LayerWindow* QD_LayerWindow::create() { return createWithInit<QD_LayerWindow>(); }

QD_LayerWindow::QD_LayerWindow()
{
    m_pTutorialArray = engine::CCArray::create();
    m_pTutorialArray->retain();
}

std::weak_ptr<QD_LayerWindow* const> QD_LayerWindow::weakHandle()
{
    if (!m_pLiveHandle) m_pLiveHandle = std::make_shared<QD_LayerWindow* const>(this);
    return m_pLiveHandle;
}

QD_LayerWindow::~QD_LayerWindow()
{
    m_pLiveHandle.reset();
    if (m_bDiscardStack) releaseLogicParentAndSubLayer(this);
    releaseSubLayerPtr(this);
    QD_LayerWindow* held = m_pHoldParent;
    m_pHoldParent = nullptr;
    m_pLogicParent = nullptr;
    m_pSubLayer = nullptr;
    if (m_pTutorialArray) m_pTutorialArray->release();
    // Last: releasing the covered window may release the windows it covers.
    if (held) held->release();
}

void QD_LayerWindow::dirty() { m_bDirty = true; }

void QD_LayerWindow::holdParent(QD_LayerWindow* window)
{
    if (window == m_pHoldParent) return;
    if (window) window->retain();
    if (m_pHoldParent) m_pHoldParent->release();
    m_pHoldParent = window;
}

QD_LayerWindow* QD_LayerWindow::getLogicParent() const
{
    if (m_pLogicParent) return m_pLogicParent;
    return dynamic_cast<QD_LayerWindow*>(getParent());
}

void QD_LayerWindow::pushLayer(QD_LayerWindow* window, bool cover)
{
    if (!window) return;
    if (!cover) {
        m_pSubLayer = window;
        addChild(window, window->getZOrder(), window->getTag());
        return;
    }
    CCNode* parent = getParent();
    if (!parent) return;
    takePlaceOf(window, this);
    window->m_pLogicParent = this;
    window->holdParent(this);
    if (auto* parentWindow = dynamic_cast<QD_LayerWindow*>(parent)) parentWindow->m_pSubLayer = window;
    // This window pauses out of the scene graph, kept alive by `window`.
    removeFromParentAndCleanup(false);
}

void QD_LayerWindow::popLayer(bool refresh)
{
    CCNode* parent = getParent();
    auto* parentWindow = dynamic_cast<QD_LayerWindow*>(parent);
    if (QD_LayerWindow* covered = m_pLogicParent) {
        if (refresh) covered->dirty();
        m_pLogicParent = covered->m_pLogicParent;
        if (parent) takePlaceOf(covered, this);
        if (parentWindow) parentWindow->m_pSubLayer = covered;
    } else if (refresh && parentWindow) {
        parentWindow->dirty();
        parentWindow->m_pSubLayer = nullptr;
    }
    releaseSubLayerPtr(this);
    // May destroy this window; nothing touches it afterwards.
    if (parent) removeFromParentAndCleanup(true);
}

void QD_LayerWindow::replaceLayer(QD_LayerWindow* window, bool discard)
{
    m_bDiscardStack = discard;
    CCNode* parent = getParent();
    if (!parent || !window) return;
    // The slot names the new window before it enters the scene, so that what
    // runs in its onEnter (its rows' tutorial checks) sees it as current.
    if (auto* parentWindow = dynamic_cast<QD_LayerWindow*>(parent))
        if (parentWindow->m_pSubLayer == this) parentWindow->m_pSubLayer = window;
    takePlaceOf(window, this);
    if (m_pLogicParent && !discard) {
        window->m_pLogicParent = m_pLogicParent;
        window->holdParent(m_pLogicParent);
        // The stack below is the new window's now: this window's clean-up
        // must not stop it, nor may it name the stack once that is gone.
        holdParent(nullptr);
        m_pLogicParent = nullptr;
    }
    if (auto* parentWindow = dynamic_cast<QD_LayerWindow*>(parent)) parentWindow->m_pSubLayer = window;
    releaseSubLayerPtr(this);
    removeFromParentAndCleanup(true);
}

void QD_LayerWindow::replaceSubLayer(QD_LayerWindow* window)
{
    if (m_pSubLayer && window) m_pSubLayer->replaceLayer(window, false);
}

void QD_LayerWindow::releaseSubLayerPtr(QD_LayerWindow* window)
{
    if (!window) return;
    if (window->m_pLogicParent && window->m_pLogicParent->m_pSubLayer == window)
        window->m_pLogicParent->m_pSubLayer = nullptr;
    auto* parentWindow = dynamic_cast<QD_LayerWindow*>(window->getParent());
    if (parentWindow && parentWindow->m_pSubLayer == window) parentWindow->m_pSubLayer = nullptr;
}

void QD_LayerWindow::releaseLogicParentAndSubLayer(QD_LayerWindow* window)
{
    // The sub-layer chain first, deepest window first, then each one's chain
    // of covered windows: the order of the recursive definition, without
    // recursion. A window met twice (a malformed chain) ends the walk.
    std::vector<QD_LayerWindow*> slots;
    std::unordered_set<QD_LayerWindow*> seen;
    for (QD_LayerWindow* w = window; w && seen.insert(w).second; w = w->m_pSubLayer) slots.push_back(w);
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        std::unordered_set<QD_LayerWindow*> chain{*it};
        for (QD_LayerWindow* p = (*it)->m_pLogicParent; p && chain.insert(p).second; p = p->m_pLogicParent) {
            p->m_bInChainWalk = true;
            p->cleanup();
            p->m_bInChainWalk = false;
        }
    }
}

void QD_LayerWindow::cleanup()
{
    engine::CCLayer::cleanup();
    if (!m_bInChainWalk) cleanupHeldChain();
}

void QD_LayerWindow::removeChild(CCNode* child, bool cleanup)
{
    if (child && child == m_pSubLayer) m_pSubLayer = nullptr;
    if (child && child == m_pOverlay) {
        // A window that took the overlay's place in the content slot (pushed
        // over it, replacing it, or back from under it) covers in its turn.
        if (m_pSubLayer && m_pSubLayer->getParent() == this) {
            m_pOverlay = m_pSubLayer;
        } else {
            m_pOverlay = nullptr;
            if (m_pOverlaidContent) m_pOverlaidContent->setVisible(true);
            m_pOverlaidContent = nullptr;
        }
    }
    if (child && child == m_pOverlaidContent) m_pOverlaidContent = nullptr;
    engine::CCLayer::removeChild(child, cleanup);
}

void QD_LayerWindow::removeAllChildrenWithCleanup(bool cleanup)
{
    m_pSubLayer = nullptr;
    m_pOverlay = nullptr;
    m_pOverlaidContent = nullptr;
    engine::CCLayer::removeAllChildrenWithCleanup(cleanup);
}

void QD_LayerWindow::hideWhileOverlaid(CCNode* content, CCNode* overlay)
{
    if (!content || !overlay || content->getParent() != this || overlay->getParent() != this) return;
    if (m_pOverlaidContent && m_pOverlaidContent != content) m_pOverlaidContent->setVisible(true);
    m_pOverlaidContent = content;
    m_pOverlay = overlay;
    content->setVisible(false);
}

void QD_LayerWindow::cleanupHeldChain()
{
    if (!m_pHoldParent) return;
    // A held window back in the scene graph (a pop put it there) belongs to
    // its parent again, with what it holds. A window met twice ends the walk.
    std::unordered_set<QD_LayerWindow*> seen{this};
    for (QD_LayerWindow* p = m_pHoldParent; p && !p->getParent() && seen.insert(p).second; p = p->m_pHoldParent) {
        p->m_bInChainWalk = true;
        p->cleanup();
        p->m_bInChainWalk = false;
    }
}

bool QD_LayerWindow::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, CCNode* node)
{
    if (target != this || !name || !node) return false;
    if (std::string(name) != kTutorialAnchorName) return false;
    if (node->getTag() < kFirstAnchorTag) return false;
    node->setZOrder(kAnchorZOrder);
    if (node->getParent()) node->getParent()->reorderChild(node, kAnchorZOrder);
    m_pTutorialArray->addObject(node);
    return true;
}

CCNode* QD_LayerWindow::loadResource(const char* ccbiPath)
{
    return readLayout(ccbiPath, this);
}

void QD_LayerWindow::onEnter()
{
    engine::CCLayer::onEnter();
    // A modal window's dimming covers the strips above the main scene too.
    ModalDimming::markDimming(this);
    onCheckTutorial();
    schedule(static_cast<engine::ScheduleSelector>(&QD_LayerWindow::tick));
    setTouchMode(engine::kCCTouchesOneByOne);
}

void QD_LayerWindow::onExit()
{
    // Timers and actions pause; the tick resumes when the window comes back.
    engine::CCLayer::onExit();
}

bool QD_LayerWindow::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) { return true; }

void QD_LayerWindow::onCheckTutorial()
{
    if (windowtutorial::hooks().checkAnchors) windowtutorial::hooks().checkAnchors(this, m_pTutorialArray);
}

void QD_LayerWindow::tick(float)
{
    if (m_pTutorialArray->count() > 0 && windowtutorial::hooks().tick) windowtutorial::hooks().tick(this);
    refreshIfDirty();
}

void QD_LayerWindow::refreshIfDirty()
{
    if (!m_bDirty) return;
    // Cleared first, so a refresh that marks the window dirty again is kept.
    m_bDirty = false;
    onResetWnd();
}
