/*
 * Blocks touches behind a waiting layout and, once closeAfter() is called, removes itself through
 * an action sequence that ends in onTimeOut(), unless onExit() stops that sequence first.
 */
#include "ui/frame/QD_MessageBox3.h"

#include "CCBReader/CCBAnimationManager.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCFadeOut.h"
#include "actions/CCSequence.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/PopupTags.h"
#include "label_nodes/CCLabelTTF.h"

QD_MessageBox3* QD_MessageBox3::create() { return createWithInit<QD_MessageBox3>(); }

QD_MessageBox3::~QD_MessageBox3()
{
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
    engine::CCNode* root = readLayout("ccbfiles/gui_warning_wait.ccbi", this, &m_pAnimationManager);
    if (!root) return false;
    addChild(root, 0);
    return true;
}

bool QD_MessageBox3::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return target == this && bindMember(name, "message", node, message);
}

void QD_MessageBox3::closeAfter(float seconds, bool fade)
{
    // The steps run one after another: closeAfter(2, true) removes the box after about 2.2
    // seconds, closeAfter(2, false) after 2. A second call does not replace the first; the
    // sequence that ends first closes the box.
    auto* actions = engine::CCArray::create();
    actions->addObject(engine::CCDelayTime::create(seconds));
    if (fade) actions->addObject(engine::CCFadeOut::create(0.2f));
    actions->addObject(engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_MessageBox3::onTimeOut)));
    runAction(engine::CCSequence::create(actions));
}

void QD_MessageBox3::onTimeOut()
{
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    // This runs inside the box's own action, so the removal goes through the popup helper instead
    // of a direct call.
    popup::removeFromInsideCallback(this);
}

void QD_MessageBox3::onExit()
{
    // A pending close is lost here, so a box that enters a scene again stays until closeAfter() is
    // called anew.
    stopAllActions();
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    engine::CCLayer::onExit();
}
