/*
 * Shows one achievement as a row: status and progress come from the server record, while the
 * texts, icon and first reward come from the task configuration. The row stores the task id and
 * looks the record up again for each redraw and click, so it copes with a record that has gone.
 * init() reads the layout, whose named nodes reach the members through the assigner callback, and
 * then onResetWnd() draws the current state. A click on the status button sends the hand-in
 * request for the stored id.
 */
#include "tasks/JN_LayerAchievementItem.h"

#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "frame/LayoutReading.h"
#include "frame/MemberBinding.h"
#include "frame/NSGameHelper.h"
#include "frame/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "particle_nodes/CCParticleSystem.h"
#include "tasks/JN_TaskCondition.h"
#include "tasks/JN_TaskConfigure.h"
#include "tasks/JN_TaskData.h"
#include "tasks/JN_TaskServerData.h"
#include "tasks/JN_TaskSystemInterface.h"
#include "tasks/detail/TaskTexts.h"

namespace {

constexpr const char* kTimeline = "Default Timeline";
constexpr float kWaitSeconds = 15.0f;

void show(engine::CCNode* node, bool visible)
{
    if (node) node->setVisible(visible);
}

}  // namespace

JN_LayerAchievementItem* JN_LayerAchievementItem::create(JN_TaskServerData* record)
{
    auto* row = new JN_LayerAchievementItem();
    if (!row->init(record)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

// Gives up the references the row holds on its animation manager and on the nodes bound from the
// layout.
JN_LayerAchievementItem::~JN_LayerAchievementItem()
{
    if (m_pAnimationManager) m_pAnimationManager->release();
    releaseMember(size);
    releaseMember(ttf_task_description);
    releaseMember(ttf_task_title);
    releaseMember(schedule);
    releaseMember(sprite_TaskFrame);
    releaseMember(sprite_TaskHead);
    releaseMember(node_reaward_start);
    releaseMember(sprite_RewardHead);
    releaseMember(sprite_RewardFrame);
    releaseMember(btnStatus);
    releaseMember(node_complate);
    releaseMember(node_Commit);
    releaseMember(node_eff);
    for (engine::CCParticleSystem*& particles : m_particles) releaseMember(particles);
}

bool JN_LayerAchievementItem::init(JN_TaskServerData* record)
{
    // The null test must come first, because the next step reads the id from the record.
    if (!record || !QD_LayerWindow::init()) return false;
    m_nTaskId = record->getTaskId();
    // The row is passed as the layout's owner, so its members are bound before onResetWnd() uses
    // them.
    engine::CCNode* root = readLayout(kLayout, this, &m_pAnimationManager);
    if (!root) return false;
    addChild(root);
    onResetWnd();
    return true;
}

// Null when no task interface is current or the lookup finds nothing, so callers test the result
// before using it.
JN_TaskServerData* JN_LayerAchievementItem::record() const
{
    JN_TaskSystemInterface* tasks = JN_TaskSystemInterface::current();
    return tasks ? tasks->getAchievementTaskDataById(m_nTaskId) : nullptr;
}

// Redraws the row from the record's present status. Can-hand-in enables the button and runs the
// effects, timeline and progress text; finished shows node_complate and node_Commit with the
// button disabled; in-progress shows neither node, and progress only for tasks of the
// kShowProgress type. If the record or the configuration entry is absent, it returns early and the
// row keeps what it last showed.
void JN_LayerAchievementItem::onResetWnd()
{
    const JN_TaskServerData* current = record();
    const JN_TaskData* task = JN_TaskConfigure::getInstance()->getTaskDataById(m_nTaskId);
    if (!current || !task) return;
    // Effects are switched off first, so a row going from can-hand-in to finished does not keep
    // them running.
    show(node_eff, false);
    for (engine::CCParticleSystem* particles : m_particles) NSGameHelper::stopAllParticle(particles);
    if (ttf_task_title) ttf_task_title->setString(task->getName().c_str());
    if (ttf_task_description) ttf_task_description->setString(task->getDescription().c_str());
    const unsigned char status = current->getStatus();
    show(node_complate, status == JN_TaskServerData::kCanHandIn || status == JN_TaskServerData::kFinished);
    show(node_Commit, false);
    // Cleared up front because a finished task, or one in progress without the progress type, sets
    // no text below.
    if (schedule) schedule->setString("");
    const bool ready = status == JN_TaskServerData::kCanHandIn;
    if (btnStatus) btnStatus->setEnabled(ready);
    if (status == JN_TaskServerData::kInProgress &&
        task->getTaskCondition()->getShowType() == JN_TaskCondition::kShowProgress && schedule)
        schedule->setString(tasktext::progress(*current, *task).c_str());
    if (ready) {
        show(node_eff, true);
        for (engine::CCParticleSystem* particles : m_particles) NSGameHelper::BeginAllParticle(particles);
        if (m_pAnimationManager) m_pAnimationManager->runAnimationsForSequenceNamed(kTimeline);
        // A task ready to hand in shows its progress whatever its show type is.
        if (schedule) schedule->setString(tasktext::progress(*current, *task).c_str());
    }
    if (status == JN_TaskServerData::kFinished) show(node_Commit, true);
    task->setAchievmentIcon(sprite_TaskHead);
    tasktext::showFirstReward(*task, sprite_RewardHead, node_reaward_start);
}

// Offers each named layout node to the matching member, with unmatched names passed on to the base
// class. Names meant for another target are declined.
bool JN_LayerAchievementItem::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (target != this || !name) return false;
    if (std::strcmp(name, "node_menu") == 0) {
        // The row's menu lets a drag through to the table.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    for (int i = 0; i < kParticleCount; ++i) {
        // Slots are matched by number, so "particles0" goes to m_particles[0], and the last name
        // ends in kParticleCount - 1.
        const std::string expected = "particles" + std::to_string(i);
        if (bindMember(name, expected.c_str(), node, m_particles[i])) return true;
    }
    return bindMember(name, "size", node, size) ||
           bindMember(name, "ttf_task_description", node, ttf_task_description) ||
           bindMember(name, "ttf_task_title", node, ttf_task_title) || bindMember(name, "schedule", node, schedule) ||
           bindMember(name, "sprite_TaskFrame", node, sprite_TaskFrame) ||
           bindMember(name, "sprite_TaskHead", node, sprite_TaskHead) ||
           bindMember(name, "node_reaward_start", node, node_reaward_start) ||
           bindMember(name, "sprite_RewardHead", node, sprite_RewardHead) ||
           bindMember(name, "sprite_RewardFrame", node, sprite_RewardFrame) ||
           bindMember(name, "btnStatus", node, btnStatus) || bindMember(name, "node_complate", node, node_complate) ||
           bindMember(name, "node_Commit", node, node_Commit) || bindMember(name, "node_eff", node, node_eff) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

// Maps the layout's "onStatusClicked" to the handler; any other name or target gets null.
engine::CallFuncOSelector JN_LayerAchievementItem::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target == this && name && std::strcmp(name, "onStatusClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerAchievementItem::onStatusClicked);
    return nullptr;
}

void JN_LayerAchievementItem::onStatusClicked(engine::CCObject*)
{
    // A record the server has removed since the row was drawn hands nothing in.
    if (!record()) return;
    // The message goes up before the request is sent, with kWaitSeconds (15) as its time.
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    JN_TaskSystemInterface::cs_task_operate(JN_TaskSystemInterface::kHandIn, m_nTaskId);
}
