/*
 * Shows a short text for the length of one layout timeline: setText() starts the timeline, and its
 * end removes the box through onTimelineEnded().
 */
#include "ui/frame/QD_MessageBox4.h"

#include "CCBReader/CCBAnimationManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/PopupTags.h"
#include "label_nodes/CCLabelTTF.h"

QD_MessageBox4* QD_MessageBox4::create() { return createWithInit<QD_MessageBox4>(); }

QD_MessageBox4::~QD_MessageBox4()
{
    if (m_pAnimationManager) {
        m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
        m_pAnimationManager->release();
    }
    releaseMember(text_message);
}

bool QD_MessageBox4::init()
{
    if (!engine::CCLayer::init()) return false;
    engine::CCNode* root = readLayout("ccbfiles/gui_warning_messagelite.ccbi", this, &m_pAnimationManager);
    if (!root) return false;
    addChild(root, 0);
    return true;
}

bool QD_MessageBox4::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return target == this && bindMember(name, "text_message", node, text_message);
}

void QD_MessageBox4::setText(const char* text)
{
    if (text_message) text_message->setString(text ? text : "");
    // Without a player no timeline runs, so nothing here closes the box.
    if (!m_pAnimationManager) return;
    // Set before the timeline starts, so even one that ends at once is heard.
    m_pAnimationManager->setAnimationCompletedCallback(
        this, static_cast<engine::CallFuncSelector>(&QD_MessageBox4::onTimelineEnded));
    m_pAnimationManager->runAnimationsForSequenceNamed(kTimeline);
}

void QD_MessageBox4::onTimelineEnded()
{
    // The player needs no null test, since only setText() sets this callback and it does so on
    // that player.
    m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    popup::removeFromInsideCallback(this);
}

void QD_MessageBox4::onExit()
{
    // A box that leaves early gets no call from its timeline; after entering again it needs a new
    // setText() to close by itself.
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    engine::CCLayer::onExit();
}
