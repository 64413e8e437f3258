/*
 * Draws one task row and turns its button taps into requests. Text, rewards and the go-to target
 * come from the task configuration by id, while status and progress come from the live server
 * record, looked up again at each draw and tap. The status decides the button's title and whether
 * it can be pressed, and the same status is checked again on a tap before the operation is passed
 * to the task window found among the row's parents. Rows therefore need to sit inside that window
 * for the status button to work.
 */
#include "features/tasks/JN_NodeTaskItem.h"

#include <cstring>

#include "GUI/CCControlExtension/CCControlButton.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "sprite_nodes/CCSprite.h"
#include "features/tasks/JN_LayerTaskMain.h"
#include "model/tasks/JN_TaskCondition.h"
#include "model/tasks/JN_TaskConfigure.h"
#include "model/tasks/JN_TaskData.h"
#include "model/tasks/JN_TaskServerData.h"
#include "features/tasks/JN_TaskSystemInterface.h"
#include "features/tasks/detail/TaskTexts.h"
#include "ui/widgets/NodeText.h"

namespace {

}  // namespace

JN_NodeTaskItem* JN_NodeTaskItem::create(const JN_TaskServerData* record, unsigned short kind)
{
    auto* row = new JN_NodeTaskItem();
    // A failed init leaves the row with the single reference from new, and release gives it up; a
    // finished row is autoreleased, so the caller has to add it to a parent to keep it.
    if (!row->init(record, kind)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

JN_NodeTaskItem::~JN_NodeTaskItem()
{
    releaseMember(ttf_task_title);
    releaseMember(ttf_task_description);
    releaseMember(node_complate);
    releaseMember(sp_complate);
    releaseMember(btn_status);
    releaseMember(node_reaward_start);
    releaseMember(schedule);
    releaseMember(m_pTaskHead);
    releaseMember(node_changePage);
}

bool JN_NodeTaskItem::init(const JN_TaskServerData* record, unsigned short kind)
{
    if (!record || !QD_LayerWindow::init()) return false;
    // Id and kind are stored before onResetWnd, because record() needs both to find the task.
    m_nTaskId = record->getTaskId();
    m_nKind = kind;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    onResetWnd();
    return true;
}

JN_TaskServerData* JN_NodeTaskItem::record() const
{
    JN_TaskSystemInterface* tasks = JN_TaskSystemInterface::current();
    return tasks ? tasks->getTaskServerData(m_nTaskId, m_nKind) : nullptr;
}

void JN_NodeTaskItem::setButtonTitle(const char* title)
{
    if (!btn_status) return;
    // The title is set for each of the four states, since the button picks its title by state and
    // would otherwise show another text once disabled or pressed.
    for (auto state : {engine::extension::CCControlStateNormal, engine::extension::CCControlStateHighlighted,
                       engine::extension::CCControlStateDisabled, engine::extension::CCControlStateSelected})
        btn_status->setTitleForState(engine::CCString::create(title), state);
}

void JN_NodeTaskItem::onResetWnd()
{
    const JN_TaskServerData* current = record();
    const JN_TaskData* task = JN_TaskConfigure::getInstance()->getTaskDataById(m_nTaskId);
    // With the record or the configuration gone, the row keeps what it last showed.
    if (!current || !task) return;
    // The go-to button is hidden first and comes back only in the in-progress case, so a redraw
    // after a status change does not leave it showing. The progress text is cleared below for the
    // same reason.
    nodetext::show(node_changePage, false);
    if (ttf_task_title) ttf_task_title->setString(task->getName().c_str());
    if (ttf_task_description) ttf_task_description->setString(task->getDescription().c_str());
    nodetext::show(sp_complate, current->getStatus() == JN_TaskServerData::kCanHandIn);
    nodetext::show(node_complate, true);
    if (schedule) schedule->setString("");
    const auto enable = [this](bool enabled) {
        if (btn_status) btn_status->setEnabled(enabled);
    };
    switch (current->getStatus()) {
    case JN_TaskServerData::kAcceptable:
        enable(true);
        setButtonTitle("可接受");
        break;
    case JN_TaskServerData::kInProgress:
        enable(false);
        // A task that shows progress swaps node_complate for the progress text; other tasks in
        // this status keep the node and get a button title instead.
        if (task->getTaskCondition()->getShowType() == JN_TaskCondition::kShowProgress) {
            nodetext::show(node_complate, false);
            if (schedule) schedule->setString(tasktext::progress(*current, *task).c_str());
        } else {
            setButtonTitle("未完成");
        }
        // A page id of 0 means the task has nowhere to go to, so the button stays hidden.
        nodetext::show(node_changePage, task->getChangePageID() != 0);
        break;
    case JN_TaskServerData::kCanHandIn:
        enable(true);
        setButtonTitle("可提交");
        break;
    case JN_TaskServerData::kFinished:
        enable(false);
        setButtonTitle("已完成");
        break;
    // A status outside the four known ones still gets a title and a disabled button, so it cannot
    // send an operation.
    default:
        enable(false);
        setButtonTitle("未知状态");
        break;
    }
    // onResetWnd can run more than once on a row; the child count keeps a second reward strip from
    // being stacked on the first.
    if (node_reaward_start && node_reaward_start->getChildrenCount() == 0)
        node_reaward_start->addChild(tasktext::rewardStrip(*task));
    if (m_pTaskHead) tasktext::showRewardIcons(*task, m_pTaskHead);
}

bool JN_NodeTaskItem::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "ttf_task_title", node, ttf_task_title) ||
           bindMember(name, "ttf_task_description", node, ttf_task_description) ||
           bindMember(name, "node_complate", node, node_complate) || bindMember(name, "sp_complate", node, sp_complate) ||
           bindMember(name, "btn_status", node, btn_status) ||
           bindMember(name, "node_reaward_start", node, node_reaward_start) ||
           bindMember(name, "schedule", node, schedule) || bindMember(name, "m_pTaskHead", node, m_pTaskHead) ||
           bindMember(name, "node_changePage", node, node_changePage) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::ControlSelector JN_NodeTaskItem::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onStatusClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_NodeTaskItem::onStatusClicked);
    if (std::strcmp(name, "onChangePageClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_NodeTaskItem::onChangePageClicked);
    return nullptr;
}

void JN_NodeTaskItem::onStatusClicked(engine::CCObject*, unsigned int)
{
    JN_LayerTaskMain* window = nullptr;
    // Climbs from the row through its parents until one is the task window. A node without a
    // parent ends the climb untested, so the window is found only while it is itself attached to
    // something.
    for (engine::CCNode* node = this; node && node->getParent() && !window; node = node->getParent())
        window = dynamic_cast<JN_LayerTaskMain*>(node);
    // A task the server has removed since the row was drawn is not acted on.
    const JN_TaskServerData* current = record();
    if (!window || !current) return;
    // The status is the one held now, not the one drawn. A row drawn as ready to hand in whose
    // record has since become finished falls through to the error message and sends nothing.
    if (current->getStatus() == JN_TaskServerData::kAcceptable)
        window->onStatusClicked(JN_TaskSystemInterface::kAccept, m_nTaskId);
    else if (current->getStatus() == JN_TaskServerData::kCanHandIn)
        window->onStatusClicked(JN_TaskSystemInterface::kHandIn, m_nTaskId);
    else
        QD_Message::sharedQD_Message()->showMessage("错误的操作");
}

void JN_NodeTaskItem::onChangePageClicked(engine::CCObject* sender, unsigned int)
{
    // A task no longer in its list goes nowhere, even though its configuration can still be found
    // by id.
    if (!record()) return;
    const JN_TaskData* task = JN_TaskConfigure::getInstance()->getTaskDataById(m_nTaskId);
    if (task && task->getChangePageID() != 0) JN_FunctionManager::getInstance()->goFunction(task->getChangePageID(), sender);
}
