/*
 * Runs one table over two lists, equipment or equipment pieces, chosen by m_nSubType. init()
 * measures a cell, loads the page and builds the table; onResetWnd() then counts the rows and
 * reloads, and tableCellAtIndex() reads the same list when the table asks for a cell. The tab
 * handlers change the sub type and call dirty(). Union replies reach onServerMsgRecv() through a
 * socket registration that lasts as long as the page.
 */
#include "features/bag/QD_LayerListEquip.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "model/growth/PieceOrder.h"
#include "features/growth/QD_LayerItemUnionUnit.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "features/player/QD_LayerShowPic.h"
#include "model/player/detail/Request.h"
#include "features/bag/QD_LayerListItemSale.h"
#include "ui/widgets/NodeText.h"

namespace {

// Formats must hold a single %d, which is why the value is cast to int. The buffer fits the
// longest text used here: the two-character prefix takes 6 bytes in UTF-8 and the number at most
// 11.
void setListEquipText(engine::CCLabelTTF* label, const char* format, unsigned int value)
{
    if (label == nullptr) return;
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    label->setString(text);
}

}  // namespace

QD_LayerListEquip* QD_LayerListEquip::create(int subType)
{
    auto* window = new QD_LayerListEquip();
    if (!window->init(subType)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerListEquip::QD_LayerListEquip()
{
    // Registered in the constructor, so the destructor's unregistering has its match even when
    // init() fails and create() releases the page.
    SocketClient::getInstance()->registerResponseObject(
        QD_LayerItemUnionUnit::kUnionReply, static_cast<engine::NodeDataSelector>(&QD_LayerListEquip::onServerMsgRecv),
        this);
}

QD_LayerListEquip::~QD_LayerListEquip()
{
    // The socket client may already be gone at shutdown; the check keeps getInstance() from being
    // called then.
    if (SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(QD_LayerItemUnionUnit::kUnionReply, this);
    releaseMember(m_pTable);
    releaseMember(m_pBtEquip);
    releaseMember(m_pBtPiece);
    releaseMember(m_pBtSale);
    releaseMember(m_pItemCount);
    releaseMember(m_pScrollSize);
    releaseMember(m_pScrollSize2);
    for (engine::CCLabelTTF*& label : m_pNodePieces) releaseMember(label);
    releaseMember(m_pNodeItem);
    releaseMember(m_pItemNumber);
    releaseMember(m_pNodePiece);
}

bool QD_LayerListEquip::init(int subType)
{
    if (!QD_LayerWindow::init()) return false;
    // Stored before anything else is built, because the sale button and the first reset both
    // depend on it.
    m_nSubType = subType;
    // The cell's layout is read only for its "cellSize" member.
    m_bReadingCell = true;
    (void)readLayout(kCellLayout, this);
    m_bReadingCell = false;
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    addChild(root);
    // The tabs stay selected while their page shows, so they must not keep
    // the pressed zoom of a button held down.
    for (engine::CCMenuItemImage* tab : {m_pBtEquip, m_pBtPiece})
        if (tab) tab->setIsScale(false);
    // The scroll nodes are adjusted before the table is created, since the table takes its view
    // size from the second one.
    if (m_pScrollSize) NSGameHelper::adjustScrollNode(m_pScrollSize);
    if (m_pScrollSize2) {
        NSGameHelper::adjustScrollNode(m_pScrollSize2);
        // The page is the table's data source. cellSizeForTable() answers with m_cellSize, which
        // is why the cell layout is read earlier; the row count is still 0 until the reset at the
        // end of init().
        m_pTable = engine::extension::CCTableView::create(this, m_pScrollSize2->getContentSize());
        if (m_pTable) {
            m_pTable->retain();
            m_pTable->setDelegate(this);
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pScrollSize2->addChild(m_pTable);
        }
    }
    // Selling is offered on the equipment tab only; the tab handlers keep to the same rule.
    nodetext::show(m_pBtSale, m_nSubType == 0);
    onResetWnd();
    return true;
}

void QD_LayerListEquip::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    ItemManager* items = ItemManager::getInstance();
    const bool equipTab = m_nSubType == 0;
    if (equipTab) {
        m_nRows = items->m_pEquipArray ? items->m_pEquipArray->count() : 0;
    } else {
        // Sorts the store's own array in place, before the reload, so that row indexes match what
        // tableCellAtIndex() reads from that array.
        pieceorder::sortEquipPieces(items->m_pEquipPieceArray);
        m_nRows = items->m_pEquipPieceArray ? items->m_pEquipPieceArray->count() : 0;
    }
    nodetext::show(m_pNodePiece, !equipTab);
    // The row count must be up to date by now, as the reload asks numberOfCellsInTableView() for
    // it.
    if (m_pTable) m_pTable->reloadData();
    setListEquipText(m_pItemCount, "数量%d", m_nRows);
    // The three universal pieces have consecutive ids ending at kUniversalEquipPiece5: index 0
    // gives that id minus 2 for the "nodePiece3" label, and index 2 gives the id itself for
    // "nodePiece5".
    for (int i = 0; i < 3; ++i)
        setListEquipText(m_pNodePieces[i], "%d", items->getItemEntityCount(ItemManager::kUniversalEquipPiece5 - 2 + i));
    const unsigned int unitable = items->getCanComposItemNum();
    // The number is written only when something can be composed; at 0 its node is hidden and the
    // old text does not matter.
    nodetext::show(m_pNodeItem, unitable > 0);
    if (unitable > 0) setListEquipText(m_pItemNumber, "%d", unitable);
    // Both tabs are set on every reset, so the pictures follow the sub type even when it was
    // changed by setSubType() and not by a tap.
    if (m_pBtEquip) equipTab ? m_pBtEquip->selected() : m_pBtEquip->unselected();
    if (m_pBtPiece) equipTab ? m_pBtPiece->unselected() : m_pBtPiece->selected();
}

// Builds a new cell for every request and never reuses one from the table, so no row can show data
// left from another item.
engine::extension::CCTableViewCell* QD_LayerListEquip::tableCellAtIndex(engine::extension::CCTableView*,
                                                                        unsigned int index)
{
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    ItemManager* items = ItemManager::getInstance();
    engine::CCArray* list = m_nSubType == 0 ? items->m_pEquipArray : items->m_pEquipPieceArray;
    // The store's list may have shrunk since the rows were counted; an index past its end gets an
    // empty cell instead of a read outside the array.
    if (list == nullptr || index >= list->count()) return cell;
    auto* item = static_cast<ItemData*>(list->objectAtIndex(index));
    QD_LayerWindow* row = nullptr;
    if (m_nSubType == 0) {
        // An equipment row is found by its uid, as several pieces of equipment can share one item
        // id; a piece row takes the record itself.
        row = QD_NodeItemUnit::create(0, item->getItemUID(), false);
    } else if (QD_LayerItemUnionUnit* unit = QD_LayerItemUnionUnit::create()) {
        unit->setData(item);
        row = unit;
    }
    if (row) {
        // Places the row at the middle of the measured cell size.
        row->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(row, 0, kCellTag);
    }
    return cell;
}

void QD_LayerListEquip::onEquipClicked(engine::CCObject*)
{
    // A tap on the tab already open does nothing, which spares a needless reload.
    if (m_nSubType == 0) return;
    // Changed before dirty(), because the reset reads it to choose the list. The sale button is
    // switched here since onResetWnd() does not touch it.
    m_nSubType = 0;
    nodetext::show(m_pBtSale, true);
    dirty();
}

void QD_LayerListEquip::onPieceClicked(engine::CCObject*)
{
    // Any sub type but 0 shows the pieces, yet only kPieceTab counts as already open: a page
    // created with 1 switches to 3 on the first tap and shows the same list.
    if (m_nSubType == kPieceTab) return;
    m_nSubType = kPieceTab;
    nodetext::show(m_pBtSale, false);
    dirty();
}

void QD_LayerListEquip::onSaleClicked(engine::CCObject*)
{
    // A sale list that cannot be created pushes nothing, and the page stays as it is.
    if (QD_LayerListItemSale* sale = QD_LayerListItemSale::create(kSaleSubType)) pushLayer(sale, true);
}

void QD_LayerListEquip::onCloseClick(engine::CCObject*) { JN_FunctionManager::getInstance()->goFunction(301, this); }

void QD_LayerListEquip::onEquipPicClicked(engine::CCObject*, unsigned int)
{
    if (QD_LayerShowPic* handbook = QD_LayerShowPic::create(kShowPicEquip)) pushLayer(handbook, true);
}

void QD_LayerListEquip::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    // A null response or a reply with another number is dropped before its content is shown.
    if (!reply || playermsg::openReply(reply->getData()) != QD_LayerItemUnionUnit::kUnionReply) return;
    QD_LayerItemUnionUnit::showUnionResult(reply->getData(), 1, this);
}

bool QD_LayerListEquip::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Only nodes meant for this page are taken; those of another target are left to it.
    if (target != this || name == nullptr) return false;
    // Checked ahead of the base class, so the base cannot bind nodes of the cell's layout either.
    if (m_bReadingCell) {
        // Copies the size and keeps no pointer, so the cell's nodes need not outlive the
        // measuring.
        if (std::strcmp(name, "cellSize") == 0 && node) m_cellSize = node->getContentSize();
        return true;  // nothing else of the cell's layout belongs to the page
    }
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    // The layout's names differ from the member names here, so renaming a member is harmless,
    // while changing a string breaks its binding.
    return bindMember(name, "btEquip", node, m_pBtEquip) || bindMember(name, "btPiece", node, m_pBtPiece) ||
           bindMember(name, "btSale", node, m_pBtSale) || bindMember(name, "ItemCount", node, m_pItemCount) ||
           bindMember(name, "scrollsize", node, m_pScrollSize) || bindMember(name, "scrollsize2", node, m_pScrollSize2) ||
           bindMember(name, "nodePiece3", node, m_pNodePieces[0]) || bindMember(name, "nodePiece4", node, m_pNodePieces[1]) ||
           bindMember(name, "nodePiece5", node, m_pNodePieces[2]) || bindMember(name, "m_pNodeItem", node, m_pNodeItem) ||
           bindMember(name, "m_pItemNumber", node, m_pItemNumber) || bindMember(name, "m_pNodePiece", node, m_pNodePiece);
}

engine::CallFuncOSelector QD_LayerListEquip::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || name == nullptr) return nullptr;
    struct Entry {
        const char* name;
        engine::CallFuncOSelector selector;
    };
    // Built once and shared by all pages, which works because the entries hold member selectors
    // and no object. A new menu button needs its layout name added here.
    static const Entry entries[] = {
        {"onEquipClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerListEquip::onEquipClicked)},
        {"onPieceClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerListEquip::onPieceClicked)},
        {"onSaleClicked", static_cast<engine::CallFuncOSelector>(&QD_LayerListEquip::onSaleClicked)},
        {"onCloseClick", static_cast<engine::CallFuncOSelector>(&QD_LayerListEquip::onCloseClick)},
    };
    for (const Entry& e : entries)
        if (std::strcmp(name, e.name) == 0) return e.selector;
    return nullptr;
}

engine::ControlSelector QD_LayerListEquip::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    // Only the handbook button is a control; every other name gives null.
    if (target != this || name == nullptr || std::strcmp(name, "onEquipPicClicked") != 0) return nullptr;
    return static_cast<engine::ControlSelector>(&QD_LayerListEquip::onEquipPicClicked);
}
