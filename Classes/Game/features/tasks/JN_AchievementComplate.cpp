/*
 * Shows one finished achievement as a toast that lives as long as its timeline. init binds the
 * layout and fills it from the record, onEnter registers the completion callback and starts the
 * timeline, and onAnimationCallback hands over to the task interface's chain and takes the toast
 * away. The callback is registered only between onEnter and onExit, and m_bEnded keeps a toast
 * that has finished from playing again.
 */
#include "features/tasks/JN_AchievementComplate.h"

#include "CCBReader/CCBAnimationManager.h"
#include "model/base/LayoutReading.h"
#include "model/base/PopupTags.h"
#include "model/tasks/JN_TaskCondition.h"
#include "model/tasks/JN_TaskConfigure.h"
#include "model/tasks/JN_TaskData.h"
#include "model/tasks/JN_TaskServerData.h"
#include "features/tasks/JN_TaskSystemInterface.h"

JN_AchievementComplate* JN_AchievementComplate::create(JN_TaskServerData* record)
{
    auto* toast = new JN_AchievementComplate();
    // A failed init leaves the one reference from new, so this release destroys the half-built
    // toast; the destructor copes with members still null.
    if (!toast->init(record)) {
        toast->release();
        return nullptr;
    }
    toast->autorelease();
    return toast;
}

JN_AchievementComplate::~JN_AchievementComplate()
{
    if (m_pAnimationManager) {
        m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
        m_pAnimationManager->release();
    }
    if (m_pRecord) m_pRecord->release();
    m_face.release();
}

bool JN_AchievementComplate::init(JN_TaskServerData* record)
{
    if (!record || !QD_LayerWindow::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this, &m_pAnimationManager);
    if (!root) return false;
    addChild(root);
    // The record is retained and stored before onResetWnd, which reads it without a null check.
    record->retain();
    m_pRecord = record;
    onResetWnd();
    return true;
}

void JN_AchievementComplate::onResetWnd()
{
    const JN_TaskData* task = JN_TaskConfigure::getInstance()->getTaskDataById(m_pRecord->getTaskId());
    // A task id missing from the configuration leaves the layout's own texts in place.
    if (task) m_face.show(*m_pRecord, *task, task->getTaskCondition()->getShowType() == JN_TaskCondition::kShowProgress);
}

void JN_AchievementComplate::onEnter()
{
    QD_LayerWindow::onEnter();
    if (m_bEnded || !m_pAnimationManager) return;
    // Back on the stage before its timeline ended (the scene it is over was
    // taken off and shown again): it plays again from the start, so it still
    // ends and goes rather than stay over later screens.
    m_pAnimationManager->setAnimationCompletedCallback(
        this, static_cast<engine::CallFuncSelector>(&JN_AchievementComplate::onAnimationCallback));
    m_pAnimationManager->runAnimationsForSequenceNamed(kTimeline);
}

void JN_AchievementComplate::onExit()
{
    QD_LayerWindow::onExit();
    // Off the stage the toast gets no completion call; onEnter registers it again if the timeline
    // had not ended.
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
}

void JN_AchievementComplate::onAnimationCallback()
{
    // Set first, so a return to the stage caused by the steps below cannot restart the timeline.
    m_bEnded = true;
    retain();  // the chain may show the next toast beside this one first
    if (JN_TaskSystemInterface* tasks = JN_TaskSystemInterface::current()) tasks->playAchievementMsg();
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    // The chain may already have taken this toast off its parent. The retain above keeps the
    // members valid until this point, and the release below may destroy the toast, so nothing may
    // follow it.
    if (getParent()) popup::removeFromInsideCallback(this);
    release();
}

bool JN_AchievementComplate::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                      engine::CCNode* node)
{
    if (target != this || !name) return false;
    return m_face.bind(name, node) || QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
