/*
 * Types a text into a dialogue box character by character and closes it on a tap or, in the story
 * form, also by itself after its animation. Both init() forms meet in initBox(): one takes text
 * and voice from the current tutorial step, the other takes its text and side from the caller.
 * Typing starts when the box enters the stage. A tap during typing only completes the text; the
 * next one runs the stored callback and removes the box or, with no callback, completes the open
 * tutorial step.
 */
#include "ui/tutorial/QD_LayerTutorialDialog.h"

#include <cstring>

#include "CCBReader/CCBAnimationManager.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "ui/tutorial/QD_TutorialTemplete.h"
#include "model/campaign/detail/Utf8Text.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/JN_RoleSoundSystem.h"
#include "menu_nodes/CCMenu.h"

namespace {
constexpr const char* kLayout = "ccbfiles/gui_story_dialog.ccbi";
constexpr int kMenuTouchPriority = -129;
}  // namespace

QD_LayerTutorialDialog* QD_LayerTutorialDialog::create() { return createWithInit<QD_LayerTutorialDialog>(); }

QD_LayerTutorialDialog* QD_LayerTutorialDialog::create(const char* text, bool left)
{
    auto* box = new QD_LayerTutorialDialog();
    if (!box->init(text, left)) {
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

QD_LayerTutorialDialog::~QD_LayerTutorialDialog()
{
    if (m_pTimelines) {
        // Cleared before the release, because another holder may keep the timeline player alive
        // after this box has gone.
        m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
        m_pTimelines->release();
    }
    releaseMember(m_pLabel);
    releaseMember(m_pLeft);
    releaseMember(m_pRight);
    releaseMember(m_pMenu);
}

bool QD_LayerTutorialDialog::init()
{
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    const QD_TutorialTemplete* step = tutorial->getTempleteByID(tutorial->getCurTypeID());
    // Without a current step the box still opens, with an empty text and no voice.
    if (!initBox(step ? step->getText() : std::string(), true, false)) return false;
    // A sound ID of -1 means no voice. Playing comes after initBox(), so a box that failed to load
    // stays silent.
    if (step && step->getSoundID() != -1) JN_RoleSoundSystem::getInstance()->playRoleSound(step->getSoundID());
    return true;
}

// Null becomes an empty text, since a std::string must not be built from a null pointer.
bool QD_LayerTutorialDialog::init(const char* text, bool left) { return initBox(text ? text : "", left, true); }

bool QD_LayerTutorialDialog::initBox(const std::string& text, bool left, bool story)
{
    if (!QD_LayerWindow::init()) return false;
    if (engine::CCNode* blocker = NSGameHelper::createDisableTouchLayer()) addChild(blocker);
    // Limited once, up front: typing and the completing tap both read m_text, so they end on the
    // same text.
    m_text = campaign_detail::clampUtf8(text, campaign_detail::kMaxTextBytes, "dialogue box");
    // Only the story form asks for the timeline player. In the tutorial form the pointer stays
    // null, no completion callback is set, and the box waits for a tap.
    engine::CCNode* root = readLayout(kLayout, this, story ? &m_pTimelines : nullptr);
    if (!root) return false;
    addChild(root);
    if (m_pLeft) m_pLeft->setVisible(left);
    if (m_pRight) m_pRight->setVisible(!left);
    if (m_pMenu) m_pMenu->setTouchPriority(kMenuTouchPriority);
    // Removes the layout's own text, so the label starts empty before the first character is
    // typed.
    if (m_pLabel) m_pLabel->setString("");
    return true;
}

void QD_LayerTutorialDialog::onEnter()
{
    // The base checks the (absent) anchors and schedules tick every frame.
    QD_LayerWindow::onEnter();
    // Scheduled here, not in init: the scheduler retains its targets, and a
    // box that never goes on stage would never be unscheduled.
    if (!m_bStopped)
        schedule(static_cast<engine::ScheduleSelector>(&QD_LayerTutorialDialog::typeNext));
    // The timeline player retains the callback's target, so the callback is
    // only set while the box is on stage (no cycle keeps a removed box alive).
    if (m_pTimelines && !m_bStopped)
        m_pTimelines->setAnimationCompletedCallback(
            this, static_cast<engine::CallFuncSelector>(&QD_LayerTutorialDialog::OnAnimationOver));
}

void QD_LayerTutorialDialog::onExit()
{
    // Ends the player's hold on this box. If the box enters again, onEnter() sets the callback
    // anew, unless a tap has stopped it.
    if (m_pTimelines) m_pTimelines->setAnimationCompletedCallback(nullptr, nullptr);
    QD_LayerWindow::onExit();
}

void QD_LayerTutorialDialog::typeNext(float)
{
    if (!isTyping()) return;
    // Advances by a whole character, so that substr() does not cut one in half. For a text of "a"
    // and a three-byte Chinese character the count goes from 0 to 1 and then to 4.
    m_nShownBytes += campaign_detail::utf8CharLength(m_text, m_nShownBytes);
    if (m_pLabel) m_pLabel->setString(m_text.substr(0, m_nShownBytes).c_str());
}

void QD_LayerTutorialDialog::tick(float dt)
{
    QD_LayerWindow::tick(dt);
    // The wait counts only from the end of the animation, not from the moment the box appears.
    if (!m_bAnimationOver) return;
    m_fAdvanceTimer += dt;
    if (m_fAdvanceTimer < kAutoAdvanceSeconds) return;
    // Cleared first, so the next frame does not close again. If the text is still being typed at
    // this moment, the call below only completes it, and a tap is then needed to close.
    m_bAnimationOver = false;
    onCloseClicked(this);
}

void QD_LayerTutorialDialog::setCallBack(engine::CCObject* target, engine::CallFuncSelector callback)
{
    // The target is stored without a retain, so it has to stay alive until the callback has run or
    // another call here replaces it.
    m_pCallbackTarget = target;
    m_pCallback = callback;
}

void QD_LayerTutorialDialog::OnAnimationOver() { m_bAnimationOver = true; }

void QD_LayerTutorialDialog::onCloseClicked(engine::CCObject*)
{
    if (isTyping()) {
        m_nShownBytes = m_text.size();
        if (m_pLabel) m_pLabel->setString(m_text.c_str());
        // Stops tick() along with typeNext(), so a text completed this way no longer closes by
        // itself. The flag below keeps onEnter() from starting the typing again.
        unscheduleAllSelectors();
        m_bStopped = true;
        m_bAnimationOver = false;
        return;
    }
    if (m_pCallbackTarget && m_pCallback) {
        retain();  // the callback may remove this box
        engine::CCObject* target = m_pCallbackTarget;
        const engine::CallFuncSelector callback = m_pCallback;
        // Both are cleared before the call, so a close triggered from inside the callback cannot
        // run it a second time.
        m_pCallbackTarget = nullptr;
        m_pCallback = nullptr;
        (target->*callback)();
        if (getParent()) removeFromParentAndCleanup(true);
        release();
        return;
    }
    // On this path the box does not remove itself; it only reports the step as complete, and only
    // while a tutorial is open.
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

bool QD_LayerTutorialDialog::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    // Only the box's own members: it has no tutorial anchors.
    if (target != this) return false;
    return bindMember(name, "text", node, m_pLabel) || bindMember(name, "left", node, m_pLeft) ||
           bindMember(name, "right", node, m_pRight) || bindMember(name, "menu", node, m_pMenu);
}

engine::CallFuncOSelector QD_LayerTutorialDialog::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerTutorialDialog::onCloseClicked);
    return nullptr;
}

engine::ControlSelector QD_LayerTutorialDialog::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
