/*
 * Plays one round's timeline out of a layout and then takes itself off its parent. The layout is
 * read in init, which also yields the animation manager; the holders are filled through setPlayer
 * and a round is started by its number. The manager's completion call-back and the playing flag
 * work as a pair: the flag remembers that an end is still due, while the call-back is set only as
 * long as the node may be reached.
 */
#include "features/team3/JN_NodeRoundAnimation.h"

#include <cstdio>

#include "CCBReader/CCBAnimationManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"

JN_NodeRoundAnimation* JN_NodeRoundAnimation::create() { return createWithInit<JN_NodeRoundAnimation>(); }

JN_NodeRoundAnimation::~JN_NodeRoundAnimation()
{
    // The manager can be held elsewhere and outlive this node, so its pointer back is cleared
    // before the reference is given up.
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    releaseMember(m_pAnimationManager);
    releaseMember(m_pNodeUp);
    releaseMember(m_pNodeDown);
}

bool JN_NodeRoundAnimation::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this, &m_pAnimationManager);
    if (!root) return false;
    addChild(root);
    return true;
}

void JN_NodeRoundAnimation::onEnter()
{
    QD_LayerWindow::onEnter();
    // The flag survives onExit, which is how a round interrupted by leaving the stage still gets
    // its end reported.
    if (m_bPlaying && m_pAnimationManager)
        m_pAnimationManager->setAnimationCompletedCallback(
                this, static_cast<engine::CallFuncSelector>(&JN_NodeRoundAnimation::onTimelineEnded));
}

void JN_NodeRoundAnimation::onExit()
{
    QD_LayerWindow::onExit();
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
}

void JN_NodeRoundAnimation::setPlayer(engine::CCNode* up, engine::CCNode* down)
{
    if (m_pNodeUp) {
        m_pNodeUp->removeAllChildrenWithCleanup(true);
        if (up) m_pNodeUp->addChild(up);
    }
    if (m_pNodeDown) {
        m_pNodeDown->removeAllChildrenWithCleanup(true);
        if (down) m_pNodeDown->addChild(down);
    }
}

void JN_NodeRoundAnimation::runAnimationWithRound(int round, float)
{
    if (round < 1 || round > 5 || !m_pAnimationManager) return;
    char name[8];
    std::snprintf(name, sizeof name, "fight%d", round);
    // A layout without this timeline must not set the flag: no end would ever come to clear it.
    if (m_pAnimationManager->getSequenceId(name) < 0) return;
    m_bPlaying = true;
    m_pAnimationManager->setAnimationCompletedCallback(
            this, static_cast<engine::CallFuncSelector>(&JN_NodeRoundAnimation::onTimelineEnded));
    m_pAnimationManager->runAnimationsForSequenceNamed(name);
}

void JN_NodeRoundAnimation::onTimelineEnded()
{
    // Cleared before the removal below, so that nothing on the way out takes the round for one
    // still playing.
    m_bPlaying = false;
    m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    // The manager that calls back belongs to this node: it lives to the end of the frame.
    retain();
    removeFromParentAndCleanup(true);
    autorelease();
}

bool JN_NodeRoundAnimation::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNodeUp", node, m_pNodeUp) || bindMember(name, "m_pNodeDown", node, m_pNodeDown);
}

void JN_NodeRoundAnimation::cleanup()
{
    // After a cleanup the round counts as over; otherwise a later onEnter would set the call-back
    // again.
    m_bPlaying = false;
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    QD_LayerWindow::cleanup();
}
