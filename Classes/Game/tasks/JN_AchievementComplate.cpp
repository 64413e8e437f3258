/*
 * Shows one finished achievement as an animated toast that removes itself. create() reads the
 * layout, which binds the named nodes, and fills them from the record's task; the first onEnter()
 * starts the timeline. When the timeline ends, the callback asks the task system to play the next
 * message and then takes this toast off its parent. The toast holds references on the record and
 * the animation manager until it is destroyed.
 */
#include "tasks/JN_AchievementComplate.h"

#include "CCBReader/CCBAnimationManager.h"
#include "frame/LayoutReading.h"
#include "frame/MemberBinding.h"
#include "frame/PopupTags.h"
#include "label_nodes/CCLabelTTF.h"
#include "tasks/JN_TaskCondition.h"
#include "tasks/JN_TaskConfigure.h"
#include "tasks/JN_TaskData.h"
#include "tasks/JN_TaskServerData.h"
#include "tasks/JN_TaskSystemInterface.h"
#include "tasks/detail/TaskTexts.h"

JN_AchievementComplate* JN_AchievementComplate::create(JN_TaskServerData* record)
{
    auto* toast = new JN_AchievementComplate();
    if (!toast->init(record)) {
        // Dropping the only reference runs the destructor on a half-built toast, which is why the
        // pointers there are tested before use.
        toast->release();
        return nullptr;
    }
    toast->autorelease();
    return toast;
}

JN_AchievementComplate::~JN_AchievementComplate()
{
    if (m_pAnimationManager) {
        // The manager may live on if someone else holds it, so it must forget this toast before
        // the toast is gone.
        m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
        m_pAnimationManager->release();
    }
    if (m_pRecord) m_pRecord->release();
    releaseMember(ttf_task_description);
    releaseMember(ttf_task_title);
    releaseMember(schedule);
    releaseMember(sprite_TaskFrame);
    releaseMember(sprite_TaskHead);
    releaseMember(node_reaward_start);
    releaseMember(sprite_RewardHead);
    releaseMember(sprite_RewardFrame);
}

bool JN_AchievementComplate::init(JN_TaskServerData* record)
{
    // A null record is refused here, which makes create() return null; later code uses m_pRecord
    // without testing it.
    if (!record || !QD_LayerWindow::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this, &m_pAnimationManager);
    if (!root) return false;
    addChild(root);
    // Retained because the texts are filled from the record and the toast may outlive the caller's
    // own reference.
    record->retain();
    m_pRecord = record;
    onResetWnd();
    return true;
}

void JN_AchievementComplate::onResetWnd()
{
    const JN_TaskData* task = JN_TaskConfigure::getInstance()->getTaskDataById(m_pRecord->getTaskId());
    // With no task configured for the id, the nodes keep what the layout gave them.
    if (!task) return;
    if (ttf_task_title) ttf_task_title->setString(task->getName().c_str());
    if (ttf_task_description) ttf_task_description->setString(task->getDescription().c_str());
    if (schedule) {
        const bool shown = task->getTaskCondition()->getShowType() == JN_TaskCondition::kShowProgress;
        // The progress string is a temporary that lives until the end of this statement, so its
        // c_str() must be used inside the call. Conditions of another show type get an empty text.
        schedule->setString(shown ? tasktext::progress(*m_pRecord, *task).c_str() : "");
    }
    task->setAchievmentIcon(sprite_TaskHead);
    tasktext::showFirstReward(*task, sprite_RewardHead, node_reaward_start);
}

void JN_AchievementComplate::onEnter()
{
    QD_LayerWindow::onEnter();
    // The flag lets the timeline start only on the first entry, so adding the toast to a scene
    // again does not replay it.
    if (m_bStarted || !m_pAnimationManager) return;
    m_bStarted = true;
    // Set before the timeline runs, so its end cannot be missed.
    m_pAnimationManager->setAnimationCompletedCallback(
        this, static_cast<engine::CallFuncSelector>(&JN_AchievementComplate::onAnimationCallback));
    m_pAnimationManager->runAnimationsForSequenceNamed(kTimeline);
}

void JN_AchievementComplate::onExit()
{
    QD_LayerWindow::onExit();
    // Off the stage, the end of the timeline must no longer start the next toast.
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
}

void JN_AchievementComplate::onAnimationCallback()
{
    retain();  // the chain may show the next toast beside this one first
    // There may be no task system at this point; the toast is then still removed below.
    if (JN_TaskSystemInterface* tasks = JN_TaskSystemInterface::current()) tasks->playAchievementMsg();
    if (m_pAnimationManager) m_pAnimationManager->setAnimationCompletedCallback(nullptr, nullptr);
    // Removal can drop the parent's reference, the last one besides the retain() above, so members
    // must not be used after release().
    if (getParent()) popup::removeFromInsideCallback(this);
    release();
}

bool JN_AchievementComplate::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                      engine::CCNode* node)
{
    if (target != this || !name) return false;
    // The chain stops at the first name that binds, and the base class is asked last. A node added
    // here also needs its releaseMember line in the destructor.
    return bindMember(name, "ttf_task_description", node, ttf_task_description) ||
           bindMember(name, "ttf_task_title", node, ttf_task_title) || bindMember(name, "schedule", node, schedule) ||
           bindMember(name, "sprite_TaskFrame", node, sprite_TaskFrame) ||
           bindMember(name, "sprite_TaskHead", node, sprite_TaskHead) ||
           bindMember(name, "node_reaward_start", node, node_reaward_start) ||
           bindMember(name, "sprite_RewardHead", node, sprite_RewardHead) ||
           bindMember(name, "sprite_RewardFrame", node, sprite_RewardFrame) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
