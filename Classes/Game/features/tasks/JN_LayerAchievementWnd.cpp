/*
 * Lists achievements in two modes, open and done, and follows the task interface's replies while
 * it exists. The records stay with the task interface: a change of mode or a refresh sorts them
 * there and reloads the table, and the table's count call copies the current mode's records into
 * m_pShown, from which the cells are built. Hand-in requests come from the rows, while their
 * answers, rewards and errors are handled here.
 */
#include "features/tasks/JN_LayerAchievementWnd.h"

#include <cstring>
#include <string>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "features/tasks/JN_LayerAchievementItem.h"
#include "model/tasks/JN_TaskServerData.h"
#include "features/tasks/JN_TaskSystemInterface.h"
#include "features/tasks/detail/TaskTexts.h"
#include "ui/widgets/detail/TaskReplies.h"

namespace {

// One list serves both listen and stopListening, so a message added here is registered and
// unregistered together; it also needs a case in onServerMsgRecv.
constexpr uint16_t kAchievementReplies[] = {JN_TaskSystemInterface::kInfoReply, JN_TaskSystemInterface::kOperateReply,
                                 JN_TaskSystemInterface::kOperateRefused, JN_TaskSystemInterface::kChangePush};
constexpr int kAchievementHomeFunction = 301;

}  // namespace

JN_LayerAchievementWnd::JN_LayerAchievementWnd()
{
    // Made in the constructor, so the table callbacks and the destructor can use it unchecked even
    // when init fails early.
    m_pShown = new engine::CCArray();
    m_pShown->init();
    taskreplies::listen(this, static_cast<engine::NodeDataSelector>(&JN_LayerAchievementWnd::onServerMsgRecv),
                        kAchievementReplies);
}

JN_LayerAchievementWnd::~JN_LayerAchievementWnd()
{
    // Unregistering comes first, before the members that a reply would use are released.
    taskreplies::stopListening(this, kAchievementReplies);
    if (m_pTable) m_pTable->release();
    m_pShown->release();
    releaseMember(node_List);
    releaseMember(btUnComplate);
    releaseMember(btComplate);
    releaseMember(node_ComplateCount);
    releaseMember(ttf_ComplateCount);
}

bool JN_LayerAchievementWnd::init()
{
    if (!QD_LayerWindow::init()) return false;
    // Loading the layout binds node_List and the buttons, so it must come before the lines that
    // use them.
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    if (btUnComplate) btUnComplate->setIsScale(false);
    if (btComplate) btComplate->setIsScale(false);
    // Measured once from the row's layout, before the table that asks for it through
    // cellSizeForTable is made.
    m_rowSize = tasktext::rowSize(JN_LayerAchievementItem::kLayout);
    m_pTable = tasktext::makeTable(node_List, this);
    JN_TaskSystemInterface* tasks = JN_TaskSystemInterface::current();
    // Without the task interface there is nothing to list, so the window refuses to open; the
    // table made above is released by the destructor.
    if (!tasks) return false;
    // A window opened while achievements wait to be handed in shows them.
    changeMode(tasks->getAchievementCompleteCount() > 0 ? kDone : kOpen);
    return true;
}

void JN_LayerAchievementWnd::changeMode(int mode)
{
    // Choosing the mode already shown neither sorts nor reloads.
    if (mode == m_nMode) return;
    m_nMode = mode;
    // The buttons follow m_nMode, so the new mode is stored before this call.
    upDataButton();
    onResetWnd();
}

void JN_LayerAchievementWnd::upDataButton()
{
    if (m_nMode != kOpen && m_nMode != kDone) return;
    const bool done = m_nMode == kDone;
    if (btUnComplate) {
        // The shown mode's button is disabled and drawn as selected, the other one can be tapped:
        // in kDone, btUnComplate is enabled and btComplate is not. The selected look is set after
        // setEnabled, which chooses an image of its own.
        btUnComplate->setEnabled(done);
        done ? btUnComplate->unselected() : btUnComplate->selected();
    }
    if (btComplate) {
        btComplate->setEnabled(!done);
        done ? btComplate->selected() : btComplate->unselected();
    }
}

void JN_LayerAchievementWnd::onResetWnd()
{
    JN_TaskSystemInterface* tasks = JN_TaskSystemInterface::current();
    if (!tasks) return;
    // Sorting comes before the reload, because the reload reads the list in the order it has then.
    tasks->sortTask();
    const int ready = tasks->getAchievementCompleteCount();
    // The badge counts every achievement ready to hand in, whichever mode is shown, and disappears
    // at zero.
    if (node_ComplateCount) node_ComplateCount->setVisible(ready > 0);
    if (ttf_ComplateCount && ready > 0) ttf_ComplateCount->setString(std::to_string(ready).c_str());
    if (m_pTable) m_pTable->reloadData();
}

void JN_LayerAchievementWnd::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* buf = nullptr;
    // A response without a readable header is dropped before the waiting indicator is touched.
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, buf)) return;
    // Ends the indicator a row put up when it was tapped; this happens for each message listened
    // to, refusals included.
    QD_Message::sharedQD_Message()->removeALLMessage();
    switch (messageId) {
    case JN_TaskSystemInterface::kInfoReply:
    // These only mark the window for a later redraw through onResetWnd, rather than rebuilding the
    // rows inside the message handler.
    case JN_TaskSystemInterface::kChangePush: dirty(); break;
    case JN_TaskSystemInterface::kOperateReply: {
        uint8_t kind = 0;
        uint32_t id = 0;
        // The kind and the id are read in this order to bring the buffer to the rewards that
        // follow; the id itself is not used further.
        buf->ReadUINT8(&kind);
        buf->ReadUINT32(&id);
        // Replies for other kinds of task leave the table alone, but their rewards are still shown
        // below.
        if (kind == JN_TaskSystemInterface::kAchievement) {
            JN_TaskSystemInterface* tasks = JN_TaskSystemInterface::current();
            if (!tasks) return;
            tasks->sortTask();
            if (m_pTable) m_pTable->reloadData();
        }
        tasktext::showOperateRewards(buf);
        break;
    }
    case JN_TaskSystemInterface::kOperateRefused: tasktext::showOperateError(buf); break;
    default: break;
    }
}

bool JN_LayerAchievementWnd::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                       engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "node_List", node, node_List) || bindMember(name, "btUnComplate", node, btUnComplate) ||
           bindMember(name, "btComplate", node, btComplate) ||
           bindMember(name, "node_ComplateCount", node, node_ComplateCount) ||
           bindMember(name, "ttf_ComplateCount", node, ttf_ComplateCount) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_LayerAchievementWnd::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onUnComplateClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerAchievementWnd::onUnComplateClicked);
    if (std::strcmp(name, "onComplateClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerAchievementWnd::onComplateClicked);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerAchievementWnd::onCloseClick);
    // Names without a handler here resolve to null.
    return nullptr;
}

void JN_LayerAchievementWnd::onUnComplateClicked(engine::CCObject*) { changeMode(kOpen); }

void JN_LayerAchievementWnd::onComplateClicked(engine::CCObject*) { changeMode(kDone); }

void JN_LayerAchievementWnd::onCloseClick(engine::CCObject* sender)
{
    // Closing is a move to another function through the manager; the window does not remove itself
    // here.
    JN_FunctionManager::getInstance()->goFunction(kAchievementHomeFunction, sender);
}

engine::CCSize JN_LayerAchievementWnd::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

unsigned int JN_LayerAchievementWnd::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    // The table asks for the count first on every reload: the shown list is
    // taken here once and the cells read it.
    m_pShown->removeAllObjects();
    JN_TaskSystemInterface* tasks = JN_TaskSystemInterface::current();
    // The current mode is the filter. With no task interface or a refused request the table gets
    // zero rows.
    if (!tasks || !tasks->getAchievementArray(m_pShown, m_nMode)) return 0;
    return m_pShown->count();
}

engine::extension::CCTableViewCell* JN_LayerAchievementWnd::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                             unsigned int idx)
{
    engine::extension::CCTableViewCell* cell = taskreplies::emptyCell(table);
    // An index past the copied list gives an empty cell rather than a read beyond the array.
    if (idx >= m_pShown->count()) return cell;
    auto* record = static_cast<JN_TaskServerData*>(m_pShown->objectAtIndex(idx));
    // If the row cannot be made, the cell is returned empty, since the table still needs a cell
    // for the index.
    if (JN_LayerAchievementItem* row = JN_LayerAchievementItem::create(record)) {
        cell->setTag(static_cast<int>(record->getTaskId()));
        // Half the row size puts the row's origin at the middle of the cell.
        row->setPosition(engine::CCPoint(m_rowSize.width / 2, m_rowSize.height / 2));
        cell->addChild(row);
    }
    return cell;
}
