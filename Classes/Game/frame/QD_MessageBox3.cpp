/*
 * Shows a one-message layer built from a CocosBuilder layout and takes it off the screen by
 * itself. init loads the layout with the box as owner, so the member callback binds the message
 * label during the load, before create returns. closeAfter then queues the wait, an optional fade
 * and the removal, and leaving the scene cancels whatever is still queued.
 */
#include "frame/QD_MessageBox3.h"

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCFadeOut.h"
#include "actions/CCSequence.h"
#include "cocoa/CCArray.h"
#include "frame/MemberBinding.h"
#include "frame/PopupTags.h"
#include "label_nodes/CCLabelTTF.h"

QD_MessageBox3* QD_MessageBox3::create()
{
    auto* box = new QD_MessageBox3();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

QD_MessageBox3::~QD_MessageBox3()
{
    // The completion callback goes first: another holder may keep the manager alive after this
    // release, and it must not call into a deleted box.
    if (m_pAnimationManager) {
        m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
        m_pAnimationManager->release();
    }
    releaseMember(message);
}

bool QD_MessageBox3::init()
{
    if (!engine::CCLayer::init()) return false;
    setTouchPriority(popup::kTouchPriority);
    setTouchMode(engine::kCCTouchesOneByOne);
    setTouchEnabled(true);
    auto* reader = new engine::extension::CCBReader(engine::extension::CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary());
    engine::CCNode* root = reader->readNodeGraphFromFile("ccbfiles/gui_warning_wait.ccbi", this);
    if (root) {
        addChild(root, 0);
        m_pAnimationManager = reader->getAnimationManager();
        // The reader that handed out the manager is released just below, so the box holds its own
        // reference until the destructor.
        if (m_pAnimationManager) m_pAnimationManager->retain();
    }
    reader->release();
    return root != nullptr;
}

bool QD_MessageBox3::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return target == this && bindMember(name, "message", node, message);
}

// With 2 seconds the box goes after 2.0 seconds without the fade, and after 2.2 with it.
void QD_MessageBox3::closeAfter(float seconds, bool fade)
{
    auto* actions = engine::CCArray::create();
    actions->addObject(engine::CCDelayTime::create(seconds));
    if (fade) actions->addObject(engine::CCFadeOut::create(0.2f));
    actions->addObject(engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_MessageBox3::onTimeOut)));
    runAction(engine::CCSequence::create(actions));
}

void QD_MessageBox3::onTimeOut()
{
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    popup::removeFromInsideCallback(this);
}

void QD_MessageBox3::onExit()
{
    // This also drops a removal queued by closeAfter, so a box taken off early does not time out
    // later.
    stopAllActions();
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    engine::CCLayer::onExit();
}
