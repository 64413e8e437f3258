/*
 * Drives the task window from tab to table to server and back. A tab tap stores the shown kind and
 * redraws; the table then calls back for the row count and cells, which are read from the task
 * interface by that kind. A tap on a row's button arrives in onStatusClicked, which puts up a
 * waiting message and sends the operation, and onMsgDeliver takes that message down when a reply
 * comes. The data source has to be set before init, and m_nShowType is the state that the tabs,
 * the table callbacks and the reply handling share.
 */
#include "features/tasks/JN_LayerTaskMain.h"

#include <cstring>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/tasks/JN_NodeTaskItem.h"
#include "model/tasks/JN_TaskServerData.h"
#include "features/tasks/JN_TaskSystemInterface.h"
#include "features/tasks/detail/TaskTexts.h"
#include "ui/widgets/detail/TaskReplies.h"

namespace {

// Used by both the constructor and the destructor, so that the replies listened for and the
// replies dropped stay the same set.
constexpr uint16_t kTaskMainReplies[] = {JN_TaskSystemInterface::kInfoReply, JN_TaskSystemInterface::kOperateReply,
                                 JN_TaskSystemInterface::kOperateRefused, JN_TaskSystemInterface::kChangePush};

// A count of 3 shows the badge with "3"; a count of 0 hides it and leaves the label's old text in
// place.
void showBadge(engine::CCNode* badge, engine::CCLabelTTF* text, int count)
{
    if (badge) badge->setVisible(count > 0);
    if (text && count > 0) text->setString(std::to_string(count).c_str());
}

}  // namespace

JN_LayerTaskMain* JN_LayerTaskMain::create(JN_TaskSystemInterface* tasks)
{
    auto* window = new JN_LayerTaskMain();
    // The source goes first: init opens a tab, and without m_pTasks its redraw would return early,
    // with no rows and no badges set. On refusal the release gives up the reference that new
    // created.
    if (!window->setDataSource(tasks) || !window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

JN_LayerTaskMain::JN_LayerTaskMain()
{
    taskreplies::listen(this, static_cast<engine::NodeDataSelector>(&JN_LayerTaskMain::onServerMsgRecv),
                        kTaskMainReplies);
}

JN_LayerTaskMain::~JN_LayerTaskMain()
{
    taskreplies::stopListening(this, kTaskMainReplies);
    if (m_pTable) m_pTable->release();
    // These mirror the names bound in onAssignCCBMemberVariable; a member added there needs its
    // release here as well.
    releaseMember(node_everyday_tip);
    releaseMember(ttf_everyday_tip);
    releaseMember(node_maintask_tip);
    releaseMember(ttf_maintask_tip);
    releaseMember(node_Achievement_tip);
    releaseMember(ttf_Achievement_tip);
    releaseMember(node_task_container);
    releaseMember(dialytask_menuitem);
    releaseMember(achievement_menuitem);
    releaseMember(maintask_menuitem);
}

bool JN_LayerTaskMain::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A source of another type is refused before anything is stored, so an earlier source stays in
    // use. m_pTasks is only the typed pointer to the object passed to holdDataSource.
    auto* tasks = dynamic_cast<JN_TaskSystemInterface*>(source);
    if (!tasks) return false;
    m_pTasks = tasks;
    holdDataSource(source);
    return true;
}

bool JN_LayerTaskMain::init()
{
    if (!QD_LayerWindow::init()) return false;
    // No touch shield goes under the layout: the main scene drops its home
    // while the window is its sub-layer, and a shield's band would take the
    // taps of the window's own rows and the drags of its table.
    if (engine::CCNode* root = loadResource(kLayout)) addChild(root);
    // The row size comes before the table because cellSizeForTable hands out m_rowSize, and a
    // table that asked earlier would get an unset size. The container passed to makeTable is one
    // of the members bound from the layout, so loading has to come before both.
    m_rowSize = tasktext::rowSize(JN_NodeTaskItem::kLayout);
    m_pTable = tasktext::makeTable(node_task_container, this);
    changeShowType(JN_TaskSystemInterface::kDaily);
    return true;
}

void JN_LayerTaskMain::changeShowType(unsigned int kind)
{
    // The field starts at 1, so a call with kind 1 on a new window returns here and touches
    // neither buttons, table nor badges.
    if (kind == m_nShowType) return;
    if (achievement_menuitem) achievement_menuitem->setEnabled(kind != JN_TaskSystemInterface::kAchievement);
    if (dialytask_menuitem) dialytask_menuitem->setEnabled(kind != JN_TaskSystemInterface::kDaily);
    if (maintask_menuitem) maintask_menuitem->setEnabled(kind != JN_TaskSystemInterface::kMain);
    // Stored before the redraw, since the table callbacks read it to choose the list. Set
    // afterwards, the reload would show the previous tab's rows.
    m_nShowType = kind;
    onResetWnd();
}

void JN_LayerTaskMain::onStatusClicked(unsigned char operation, unsigned int taskId)
{
    if (!m_pTasks) return;
    // Put up before the request is sent; onMsgDeliver removes it with whichever of the listened
    // replies arrives first.
    QD_Message::sharedQD_Message()->showMessage("", kWaitSeconds);
    JN_TaskSystemInterface::cs_task_operate(operation, taskId);
}

void JN_LayerTaskMain::onResetWnd()
{
    if (!m_pTasks) return;
    // Sorting has to precede the reload, because tableCellAtIndex fetches records by their
    // position in the list.
    m_pTasks->sortTask();
    if (m_pTable) m_pTable->reloadData();
    // The three badges are recounted whichever tab is shown, as a change in one list can arrive
    // while another is on screen.
    showBadge(node_everyday_tip, ttf_everyday_tip, m_pTasks->getDailyTaskComplateCount());
    showBadge(node_maintask_tip, ttf_maintask_tip, m_pTasks->getMainTaskComplateCount());
    showBadge(node_Achievement_tip, ttf_Achievement_tip, m_pTasks->getAchievementCompleteCount());
}

void JN_LayerTaskMain::onMsgDeliver(int messageId, SerBuffer* buf)
{
    // Done for each reply, refusals and pushes included, so the waiting message from
    // onStatusClicked does not outlive the answer.
    QD_Message::sharedQD_Message()->removeALLMessage();
    switch (messageId) {
    case JN_TaskSystemInterface::kInfoReply:
    case JN_TaskSystemInterface::kChangePush: dirty(); break;
    case JN_TaskSystemInterface::kOperateReply: {
        uint8_t kind = 0;
        uint32_t id = 0;
        // Both fields are read in this order even though the id is not used here: reading them
        // moves the buffer on to the rewards that showOperateRewards takes next.
        buf->ReadUINT8(&kind);
        buf->ReadUINT32(&id);
        // Rows of another tab need no reload now, since switching to it goes through onResetWnd
        // and reloads the table.
        if (kind == m_nShowType && m_pTable) m_pTable->reloadData();
        tasktext::showOperateRewards(buf);
        break;
    }
    case JN_TaskSystemInterface::kOperateRefused: tasktext::showOperateError(buf); break;
    default: break;
    }
}

bool JN_LayerTaskMain::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    // The chain stops at the first name that matches, and the base class is asked only when none
    // of this window's names does.
    return bindMember(name, "node_everyday_tip", node, node_everyday_tip) ||
           bindMember(name, "ttf_everyday_tip", node, ttf_everyday_tip) ||
           bindMember(name, "node_maintask_tip", node, node_maintask_tip) ||
           bindMember(name, "ttf_maintask_tip", node, ttf_maintask_tip) ||
           bindMember(name, "node_Achievement_tip", node, node_Achievement_tip) ||
           bindMember(name, "ttf_Achievement_tip", node, ttf_Achievement_tip) ||
           bindMember(name, "node_task_container", node, node_task_container) ||
           bindMember(name, "dialytask_menuitem", node, dialytask_menuitem) ||
           bindMember(name, "achievement_menuitem", node, achievement_menuitem) ||
           bindMember(name, "maintask_menuitem", node, maintask_menuitem) ||
           JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_LayerTaskMain::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    // The strings are the handler names that the layout asks for, so they have to match the layout
    // even if a method is renamed.
    if (std::strcmp(name, "onEverydayTaskClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerTaskMain::onEverydayTaskClicked);
    if (std::strcmp(name, "onMainTaskClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerTaskMain::onMainTaskClicked);
    if (std::strcmp(name, "onAchievementClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerTaskMain::onAchievementClicked);
    if (std::strcmp(name, "onCloseClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerTaskMain::onCloseClicked);
    return nullptr;
}

void JN_LayerTaskMain::onEverydayTaskClicked(engine::CCObject*) { changeShowType(JN_TaskSystemInterface::kDaily); }

void JN_LayerTaskMain::onMainTaskClicked(engine::CCObject*) { changeShowType(JN_TaskSystemInterface::kMain); }

void JN_LayerTaskMain::onAchievementClicked(engine::CCObject*)
{
    changeShowType(JN_TaskSystemInterface::kAchievement);
}

void JN_LayerTaskMain::onCloseClicked(engine::CCObject* sender)
{
    if (m_pTasks) m_pTasks->onCloseMainDialog(sender);
}

engine::CCSize JN_LayerTaskMain::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

unsigned int JN_LayerTaskMain::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    // Without the interface the table is simply empty.
    return m_pTasks ? m_pTasks->getTaskCountByType(m_nShowType) : 0;
}

engine::extension::CCTableViewCell* JN_LayerTaskMain::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                       unsigned int idx)
{
    engine::extension::CCTableViewCell* cell = taskreplies::emptyCell(table);
    const JN_TaskServerData* record = m_pTasks ? m_pTasks->getTaskServerDataByIndex(m_nShowType, idx) : nullptr;
    // create returns null for a null record, so inside this branch the record can be used without
    // another check. When no row is made, the cell is returned without one.
    if (JN_NodeTaskItem* row = JN_NodeTaskItem::create(record, static_cast<unsigned short>(m_nShowType))) {
        cell->setTag(static_cast<int>(record->getTaskId()));
        // Places the row at the cell's middle: a row size of 600 by 100 gives (300, 50).
        row->setPosition(engine::CCPoint(m_rowSize.width / 2, m_rowSize.height / 2));
        cell->addChild(row);
    }
    return cell;
}
