/*
 * Shows the daily login reward: today's row, a button that follows whether it can be collected,
 * and a table of reward rows counted from today's value. init loads the layouts, whose nodes are
 * bound through onAssignCCBMemberVariable, then runs onResetWnd, which sets m_nValue and m_nIsGet,
 * and only then builds the table, whose cells depend on m_nValue. A commit just sends the request;
 * the rewards are shown when onServerMsgRecv gets a successful reply.
 */
#include "features/tasks/QD_LayerDailyReward.h"

#include <cstring>

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/DailyRewardValue.h"
#include "model/player/ItemManager.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/RewardTemplete.h"
#include "features/tasks/QD_LayerDailyRewardUnit.h"
#include "features/tasks/detail/TaskTexts.h"
#include "ui/widgets/NodeText.h"

namespace {

/// Rows past the end of a long list run again from this one.
constexpr unsigned int kRepeatFrom = 30;

engine::CCArray* rewardRows() { return ItemManager::getInstance()->getDailyRewardArray(); }

// An id that isn't found falls back to the last row, so with ids 1 to 31 an id of 40 gives row 31;
// null comes back only for a missing or empty array.
RewardTemplete* rowById(int id)
{
    engine::CCArray* rows = rewardRows();
    if (!rows || rows->count() == 0) return nullptr;
    for (unsigned int i = 0; i < rows->count(); ++i) {
        auto* row = static_cast<RewardTemplete*>(rows->objectAtIndex(i));
        if (row->getID() == id) return row;
    }
    return static_cast<RewardTemplete*>(rows->lastObject());
}

}  // namespace

QD_LayerDailyReward* QD_LayerDailyReward::create() { return createWithInit<QD_LayerDailyReward>(); }

QD_LayerDailyReward::QD_LayerDailyReward()
{
    SocketClient::getInstance()->registerResponseObject(
        kDrawReply, static_cast<engine::NodeDataSelector>(&QD_LayerDailyReward::onServerMsgRecv), this);
}

QD_LayerDailyReward::~QD_LayerDailyReward()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kDrawReply, this);
    if (m_pTable) m_pTable->release();
    releaseMember(m_pContainer);
    releaseMember(curNode);
    releaseMember(cellSize);
    for (engine::CCNode*& icon : itemIcon) releaseMember(icon);
    for (engine::CCLabelTTF*& desc : itemDesc) releaseMember(desc);
    releaseMember(nodeGet);
    releaseMember(nodeGetAlready);
    releaseMember(btGet);
}

bool QD_LayerDailyReward::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    engine::CCNode* today = loadResource(kTodayLayout);
    if (today && curNode) curNode->addChild(today);
    // Read only for the row size; not shown.
    loadResource(kRowLayout);
    // Needed before reloadData, because cellSizeForTable and the placing of each unit use it.
    if (cellSize) m_rowSize = cellSize->getContentSize();
    onResetWnd();
    if (!m_pContainer) return true;
    NSGameHelper::adjustScrollNode(m_pContainer);
    m_pTable = engine::extension::CCTableView::create(this, m_pContainer->getContentSize());
    if (!m_pTable) return true;
    // create returns an autoreleased table; this reference is the member's own and is released in
    // the destructor.
    m_pTable->retain();
    m_pTable->setDelegate(this);
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    m_pContainer->addChild(m_pTable);
    m_pTable->reloadData();
    return true;
}

// Gives the first entry of kLoginKind, still owned by the ItemManager's array, or null when the
// array is missing or holds none; onResetWnd then falls back to the first row.
DailyRewardValue* QD_LayerDailyReward::todayEntry()
{
    engine::CCArray* days = ItemManager::getInstance()->m_pDailyStateArray;
    for (unsigned int i = 0; days && i < days->count(); ++i) {
        auto* day = static_cast<DailyRewardValue*>(days->objectAtIndex(i));
        if (day->getType() == kLoginKind) return day;
    }
    return nullptr;
}

// Maps table cell i to an index into the reward rows, counting from day; -1 means there are no
// rows. With 35 rows and day 33, cells 0 and 1 give 33 and 34, cell 2 gives 30, and cell 7 gives
// 30 again, as indices 30 to 34 repeat.
int QD_LayerDailyReward::rowIndexFor(int day, unsigned int i, unsigned int rows)
{
    if (rows == 0) return -1;
    const long index = static_cast<long>(day) + i;
    // A short list never brings the rule below back inside it: it wraps.
    if (rows <= kRepeatFrom) return static_cast<int>(index % rows);
    // Past the end the days run again through the rows from the 31st on.
    if (index < static_cast<long>(rows)) return static_cast<int>(index);
    // rows is above 30 here, so the divisor is at least 1; the early return for short lists is
    // what rules out a division by zero.
    return static_cast<int>(kRepeatFrom + (index - rows) % (rows - kRepeatFrom));
}

// Both nodes start hidden, so a state outside the three cases shows neither and leaves the button
// as it was.
void QD_LayerDailyReward::onResetWnd()
{
    nodetext::show(nodeGet, false);
    nodetext::show(nodeGetAlready, false);
    if (const DailyRewardValue* today = todayEntry()) {
        m_nValue = today->getValue();
        m_nIsGet = today->getIsGet();
        switch (m_nIsGet) {
        case kCollectable:
            nodetext::show(nodeGet, true);
            if (btGet) btGet->setEnabled(true);
            break;
        case kCollected:
            nodetext::show(nodeGetAlready, true);
            if (btGet) btGet->setEnabled(false);
            break;
        case kNotCollectable:
            nodetext::show(nodeGet, true);
            if (btGet) btGet->setEnabled(false);
            break;
        default: break;
        }
    } else {
        // With no entry the first row stands in for today and can't be collected; an empty table
        // gives id 0, for which rowById returns null.
        engine::CCArray* rows = rewardRows();
        m_nValue = rows && rows->count() > 0 ? static_cast<RewardTemplete*>(rows->objectAtIndex(0))->getID() : 0;
        m_nIsGet = kNotCollectable;
        nodetext::show(nodeGet, true);
        if (btGet) btGet->setEnabled(false);
    }
    tasktext::fillDailySlots(rowById(m_nValue), itemIcon, itemDesc);
}

void QD_LayerDailyReward::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* buf = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, buf)) return;
    if (messageId != kDrawReply) return;
    uint8_t result = 0;
    if (buf->ReadUINT8(&result) && result == 1) {
        dirty();
        // m_nIsGet and m_nValue are as the last onResetWnd left them, so the rewards pop up only
        // if that reading was collectable.
        if (m_nIsGet == kCollectable) {
            if (RewardTemplete* row = rowById(m_nValue))
                if (QD_LayerRewardMore* rewards = QD_LayerRewardMore::create(row->getValueArray()))
                    pushLayer(rewards, false);
        }
    }
    // Reached for each draw reply, whatever its result byte says.
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

// The chain stops at the first name that matches, with the base class asked last; the strings have
// to equal the variable names in the layouts.
bool QD_LayerDailyReward::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pContainer", node, m_pContainer) || bindMember(name, "curNode", node, curNode) ||
           bindMember(name, "cellSize", node, cellSize) || bindNumbered(name, "itemIcon", node, itemIcon) ||
           bindNumbered(name, "itemDesc", node, itemDesc) || bindMember(name, "nodeGet", node, nodeGet) ||
           bindMember(name, "nodeGetAlready", node, nodeGetAlready) || bindMember(name, "btGet", node, btGet) ||
           QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector QD_LayerDailyReward::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerDailyReward::onCommitClicked);
    if (std::strcmp(name, "onCloseClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerDailyReward::onCloseClicked);
    return nullptr;
}

void QD_LayerDailyReward::onCommitClicked(engine::CCObject*) { ItemManager::getInstance()->cs_daily_draw(kLoginKind); }

void QD_LayerDailyReward::onCloseClicked(engine::CCObject*)
{
    NSGameFunction::CCFunctionInterface::goFunctionHome();
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
}

engine::CCSize QD_LayerDailyReward::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

engine::extension::CCTableViewCell* QD_LayerDailyReward::tableCellAtIndex(engine::extension::CCTableView*,
                                                                          unsigned int idx)
{
    auto* cell = engine::extension::CCTableViewCell::create();
    engine::CCArray* rows = rewardRows();
    // m_nValue is a row id in rowById but a zero-based offset here: if the ids run from 1 in array
    // order, cell 0 shows the row after today's.
    const int index = rowIndexFor(m_nValue, idx, rows ? rows->count() : 0);
    // A null rows array gives a count of 0 and so index -1, which keeps this line from reading it.
    RewardTemplete* row = index >= 0 ? static_cast<RewardTemplete*>(rows->objectAtIndex(index)) : nullptr;
    if (QD_LayerDailyRewardUnit* unit = QD_LayerDailyRewardUnit::create(row, static_cast<int>(idx))) {
        unit->setPosition(engine::CCPoint(m_rowSize.width / 2, m_rowSize.height / 2));
        cell->addChild(unit);
    }
    return cell;
}
