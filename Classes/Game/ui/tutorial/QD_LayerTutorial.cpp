/*
 * Keeps a tutorial highlight and its skip box in step with the node they point at. Creation
 * retains that anchor and reads two layouts, whose nodes arrive through the assigner callback.
 * From then on tick() shows or hides the overlay while the anchor is on stage, and removes it once
 * the anchor has left. A click on skip is the other way out: it ends an open tutorial before the
 * overlay goes.
 */
#include "ui/tutorial/QD_LayerTutorial.h"

#include <cstring>

#include "CCDirector.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/MemberBinding.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "menu_nodes/CCMenu.h"

QD_LayerTutorial* QD_LayerTutorial::create(engine::CCNode* target)
{
    auto* overlay = new QD_LayerTutorial();
    if (!overlay->initWithTarget(target)) {
        overlay->release();
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

QD_LayerTutorial::~QD_LayerTutorial()
{
    releaseMember(m_pMenu);
    releaseMember(m_pSkip);
    releaseMember(m_pSkipButton);
    if (m_pTarget) m_pTarget->release();
}

bool QD_LayerTutorial::initWithTarget(engine::CCNode* target)
{
    if (!init()) return false;
    m_pTarget = target;
    // Retained before a layout can fail: create() then releases the overlay, and the destructor
    // gives this reference back.
    if (m_pTarget) m_pTarget->retain();
    engine::CCNode* highlight = loadResource("ccbfiles/obj_tutorial_pos.ccbi");
    if (!highlight) return false;
    addChild(highlight);
    if (m_pMenu) m_pMenu->setTouchPriority(kTouchPriority);
    engine::CCNode* skip = loadResource("ccbfiles/obj_tutorial_skip.ccbi");
    if (!skip) return false;
    addChild(skip);
    if (m_pSkipButton) m_pSkipButton->setTouchPriority(kTouchPriority);
    // Hidden until onResetWnd() has placed it, so that it does not show at the layout's own
    // position.
    if (m_pSkip) m_pSkip->setVisible(false);
    dirty();
    return true;
}

void QD_LayerTutorial::onResetWnd()
{
    if (!m_pSkip) return;
    const engine::CCSize screen = engine::CCDirector::sharedDirector()->getVisibleSize();
    const engine::CCPoint corner(10, screen.height - 10);
    engine::CCNode* parent = m_pSkip->getParent();
    // The corner is in screen coordinates but a position counts from the parent, hence the
    // conversion. On a visible height of 640 the corner is (10, 630).
    m_pSkip->setPosition(parent ? parent->convertToNodeSpace(corner) : corner);
    m_pSkip->setVisible(true);
}

void QD_LayerTutorial::tick(float dt)
{
    QD_LayerWindow::tick(dt);
    // An overlay made without an anchor is neither hidden nor removed here; it stays until skipped
    // or taken down from outside.
    if (!m_pTarget) return;
    if (m_pTarget->isRunning()) {
        setVisible(isAnchorInView());
        return;
    }
    // The anchor's window has gone (closed, or another took its place): the
    // step waits for the next window that offers its anchor.
    retain();
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    const QD_TutorialTemplete* step = tutorial->getTempleteByID(tutorial->getCurTypeID());
    // Only the overlay that stands for the current step, and sits in the tutorial host, hands the
    // step back. One left from an earlier step just goes away and leaves the current step alone.
    if (step && step->getTagID() == getTag() && getParent() == QD_TutorialManager::tutorialHost())
        tutorial->withdrawShownStep();
    if (getParent()) removeFromParentAndCleanup(true);
    // Balances the retain above, but later than a release would: the object outlives this call, so
    // the caller of tick() can still finish with it.
    autorelease();
}

bool QD_LayerTutorial::isAnchorInView() const
{
    engine::CCNode* host = QD_TutorialManager::tutorialHost();
    bool inHost = false;
    // Starts at the anchor itself and climbs to the root; one hidden ancestor is enough, as a
    // hidden node's children are not drawn.
    for (engine::CCNode* node = m_pTarget; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        inHost = inHost || node == host;
    }
    // An anchor in the command bar points the home's way.
    return !inHost || !MainSceneNavigator::homeCovered();
}

bool QD_LayerTutorial::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "menu", node, m_pMenu) || bindMember(name, "skip", node, m_pSkip) ||
           bindMember(name, "skipbutton", node, m_pSkipButton);
}

engine::CallFuncOSelector QD_LayerTutorial::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}

engine::ControlSelector QD_LayerTutorial::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onSkipClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerTutorial::onSkipClicked);
    return nullptr;
}

void QD_LayerTutorial::onSkipClicked(engine::CCObject*, unsigned int)
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->skipTutorial();
    retain();
    if (getParent()) removeFromParentAndCleanup(true);
    release();
}
