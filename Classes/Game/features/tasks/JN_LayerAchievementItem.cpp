/*
 * Draws one achievement and sends its hand-in request. The row holds only a task id: init stores
 * it, and both onResetWnd and the button fetch the current record through record(), so each works
 * on what the task interface holds at that moment. The answer to a hand-in is not handled here;
 * the window listening for the replies redraws the table.
 */
#include "features/tasks/JN_LayerAchievementItem.h"

#include <cstring>
#include <string>

#include "CCBReader/CCBAnimationManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "menu_nodes/CCMenu.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "particle_nodes/CCParticleSystem.h"
#include "model/tasks/JN_TaskCondition.h"
#include "model/tasks/JN_TaskConfigure.h"
#include "model/tasks/JN_TaskData.h"
#include "model/tasks/JN_TaskServerData.h"
#include "features/tasks/JN_TaskSystemInterface.h"
#include "ui/widgets/NodeText.h"

namespace {

constexpr const char* kTimeline = "Default Timeline";
constexpr float kAchievementWaitSeconds = 15.0f;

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

JN_LayerAchievementItem::~JN_LayerAchievementItem()
{
    // The animation manager came from readLayout and the other nodes from the member binding; each
    // reference taken there is given back here.
    if (m_pAnimationManager) m_pAnimationManager->release();
    releaseMember(size);
    m_face.release();
    releaseMember(btnStatus);
    releaseMember(node_complate);
    releaseMember(node_Commit);
    releaseMember(node_eff);
    for (engine::CCParticleSystem*& particles : m_particles) releaseMember(particles);
}

bool JN_LayerAchievementItem::init(JN_TaskServerData* record)
{
    if (!record || !QD_LayerWindow::init()) return false;
    // Stored before the layout is read and drawn, because onResetWnd finds both the record and the
    // task by this id.
    m_nTaskId = record->getTaskId();
    engine::CCNode* root = readLayout(kLayout, this, &m_pAnimationManager);
    if (!root) return false;
    addChild(root);
    onResetWnd();
    return true;
}

JN_TaskServerData* JN_LayerAchievementItem::record() const
{
    JN_TaskSystemInterface* tasks = JN_TaskSystemInterface::current();
    // A missing task interface and a removed record both give null, so callers have a single case
    // to check.
    return tasks ? tasks->getAchievementTaskDataById(m_nTaskId) : nullptr;
}

void JN_LayerAchievementItem::onResetWnd()
{
    const JN_TaskServerData* current = record();
    const JN_TaskData* task = JN_TaskConfigure::getInstance()->getTaskDataById(m_nTaskId);
    // Returning before anything is touched keeps the row's last look when its record or its
    // configuration is gone.
    if (!current || !task) return;
    // Effects are switched off first and started again only at the end, so a row that is no longer
    // ready loses its sparkles on redraw.
    nodetext::show(node_eff, false);
    for (engine::CCParticleSystem* particles : m_particles) NSGameHelper::stopAllParticle(particles);
    const unsigned char status = current->getStatus();
    const bool ready = status == JN_TaskServerData::kCanHandIn;
    // Ready shows node_complate alone with the button enabled; finished shows node_complate and
    // node_Commit with the button disabled; in progress hides both and disables the button.
    nodetext::show(node_complate, ready || status == JN_TaskServerData::kFinished);
    nodetext::show(node_Commit, status == JN_TaskServerData::kFinished);
    if (btnStatus) btnStatus->setEnabled(ready);
    // The progress shows while in progress with show type 2, and whenever
    // the achievement can be handed in.
    const bool progress = ready || (status == JN_TaskServerData::kInProgress &&
                                    task->getTaskCondition()->getShowType() == JN_TaskCondition::kShowProgress);
    m_face.show(*current, *task, progress);
    if (ready) {
        nodetext::show(node_eff, true);
        for (engine::CCParticleSystem* particles : m_particles) NSGameHelper::BeginAllParticle(particles);
        // The timeline restarts on each redraw of a ready row.
        if (m_pAnimationManager) m_pAnimationManager->runAnimationsForSequenceNamed(kTimeline);
    }
}

bool JN_LayerAchievementItem::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    // Only names meant for this row are taken; the layout's other targets are refused.
    if (target != this || !name) return false;
    if (std::strcmp(name, "node_menu") == 0) {
        // The row's menu lets a drag through to the table.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        // node_menu is reported as handled even when it is not a menu, and no reference to it is
        // kept.
        return true;
    }
    // Matches "particles0" to "particles3", one for each slot of m_particles.
    for (int i = 0; i < kParticleCount; ++i) {
        const std::string expected = "particles" + std::to_string(i);
        if (bindMember(name, expected.c_str(), node, m_particles[i])) return true;
    }
    // The first binder that knows the name ends the chain, and the base class is asked last.
    return bindMember(name, "size", node, size) || m_face.bind(name, node) ||
           bindMember(name, "btnStatus", node, btnStatus) || bindMember(name, "node_complate", node, node_complate) ||
           bindMember(name, "node_Commit", node, node_Commit) || bindMember(name, "node_eff", node, node_eff) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_LayerAchievementItem::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target == this && name && std::strcmp(name, "onStatusClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerAchievementItem::onStatusClicked);
    // Null tells the layout reader that this row has no handler of that name.
    return nullptr;
}

void JN_LayerAchievementItem::onStatusClicked(engine::CCObject*)
{
    // A record the server has removed since the row was drawn hands nothing in.
    if (!record()) return;
    // The indicator goes up before the request is sent. The achievement window clears it when a
    // reply arrives; otherwise it is bounded by the 15 seconds.
    QD_Message::sharedQD_Message()->showMessage("", kAchievementWaitSeconds);
    JN_TaskSystemInterface::cs_task_operate(JN_TaskSystemInterface::kHandIn, m_nTaskId);
}
