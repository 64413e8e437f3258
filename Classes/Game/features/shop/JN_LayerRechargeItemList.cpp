/*
 * Shows the refill items as a vertical table with one row per uid in m_items. The owner creates
 * the list, then gives it a kind, which picks the text, and the uids. Every reset reads the text
 * again and reloads the table, whose callbacks look each uid up afresh; the item-use reply
 * triggers such a reset.
 */
#include "features/shop/JN_LayerRechargeItemList.h"

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "ui/frame/JN_CcbAutoMemberWnd.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "model/player/ItemManager.h"
#include "model/player/detail/Request.h"
#include "features/shop/JN_RechargeSystem.h"

JN_LayerRechargeItemList* JN_LayerRechargeItemList::create()
{
    auto* list = new JN_LayerRechargeItemList();
    if (!list->init()) {
        // Drops the only reference, so the destructor runs and undoes the reply registration made
        // in the constructor.
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

JN_LayerRechargeItemList::JN_LayerRechargeItemList()
{
    SocketClient::getInstance()->registerResponseObject(
        kUseReply, static_cast<engine::NodeDataSelector>(&JN_LayerRechargeItemList::onServerMsgRecv), this);
}

JN_LayerRechargeItemList::~JN_LayerRechargeItemList()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kUseReply, this);
    releaseMember(m_pTable);
}

bool JN_LayerRechargeItemList::init()
{
    if (!JN_LayerItemList::init()) return false;
    engine::CCNode* list = getNodeList();
    if (list == nullptr) return false;
    // This cell is loaded only to measure its "cellSize" node, before the table exists and starts
    // asking for the size. Without the layout or the node, m_cellSize keeps its initial value.
    if (JN_CcbAutoMemberWnd* cell = JN_CcbAutoMemberWnd::create(kCellLayout))
        if (engine::CCNode* size = (*cell)["cellSize"]) m_cellSize = size->getContentSize();
    list->removeAllChildren();
    NSGameHelper::adjustScrollNode(list);
    m_pTable = engine::extension::CCTableView::create(this, list->getContentSize());
    if (m_pTable == nullptr) return false;
    // The member holds its own reference beside the parent's; the destructor releases it.
    m_pTable->retain();
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    raiseAboveShield(m_pTable);
    list->addChild(m_pTable);
    m_pTable->reloadData();
    return true;
}

void JN_LayerRechargeItemList::setKind(int kind)
{
    m_kind = kind;
    setDesc(JN_RechargeSystem::describe(kind));
}

void JN_LayerRechargeItemList::onResetWnd()
{
    JN_LayerItemList::onResetWnd();
    // Kind 0 means setKind has not been called, so there is no refill text to refresh.
    if (m_kind != 0) setDesc(JN_RechargeSystem::describe(m_kind));
    if (m_pTable) m_pTable->reloadData();
}

unsigned int JN_LayerRechargeItemList::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(m_items.size());
}

engine::extension::CCTableViewCell* JN_LayerRechargeItemList::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                               unsigned int index)
{
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = new engine::extension::CCTableViewCell();
        cell->autorelease();
    }
    // A reused cell still carries the unit of its former row, which would otherwise lie under the
    // new one.
    cell->removeAllChildren();
    // The row count follows the uids, not the items left: with three uids and the second item
    // gone, three rows remain and index 1 is blank.
    if (index >= m_items.size() || !ItemManager::getInstance()->getItemDataByUID(m_items[index])) return cell;
    if (QD_NodeItemUnit* unit = QD_NodeItemUnit::create(kCellSubType, m_items[index], false)) {
        unit->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        raiseAboveShield(unit);
        cell->addChild(unit, 0, kCellTag);
    }
    return cell;
}

void JN_LayerRechargeItemList::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    // Only the message number is checked; the list redraws whatever else the reply says.
    if (!reply || playermsg::openReply(reply->getData()) != kUseReply) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    onResetWnd();
}
