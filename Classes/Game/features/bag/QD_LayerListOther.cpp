/*
 * Shows the bag's other items and its formulas on two pages that share one table view. m_nPage
 * tells the table callbacks which source, cell size and kind of row apply, so a page change goes
 * through setPage, which sets it before the table reloads. Items are read straight from
 * ItemManager's array in each callback, while formulas are drawn from m_formulas, a sorted list of
 * borrowed pointers that onResetWnd rebuilds. Page buttons, server replies and finished
 * compositions refresh the page through onResetWnd or dirty().
 */
#include "features/bag/QD_LayerListOther.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "ui/nav/CCFunctionInterface.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "features/publisher/RewardPopups.h"
#include "features/player/QD_LayerShowPic.h"
#include "model/player/detail/Request.h"
#include "features/bag/JN_LayerSale.h"
#include "features/bag/JN_NodeSaleUnit.h"
#include "model/shop/QD_ShopManager.h"

namespace {

constexpr uint16_t kBoxReply = 12002;
// The constructor, the destructor and onServerMsgRecv all go through this table, so an id added
// here is registered, unregistered and handled together.
constexpr uint16_t kRefreshReplies[] = {10614, 10618, 13203, 13204};

// Each later field counts only when the earlier ones tie: 5 stars at level 1 comes before 4 stars
// at level 80, and with star, level and rank equal, uid 120 comes before uid 90. A record never
// precedes itself, as the sort requires.
bool formulaBefore(ItemData* a, ItemData* b)
{
    if (a->getTemplateStar() != b->getTemplateStar()) return a->getTemplateStar() > b->getTemplateStar();
    if (a->getItemLevel() != b->getItemLevel()) return a->getItemLevel() > b->getItemLevel();
    if (a->getItemRank() != b->getItemRank()) return a->getItemRank() > b->getItemRank();
    return a->getItemUID() > b->getItemUID();
}

}  // namespace

QD_LayerListOther* QD_LayerListOther::create() { return createWithInit<QD_LayerListOther>(); }

QD_LayerListOther::QD_LayerListOther()
{
    m_bShowRoleInfoPanel = true;
    SocketClient* client = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_LayerListOther::onServerMsgRecv);
    client->registerResponseObject(kBoxReply, handler, this);
    for (uint16_t id : kRefreshReplies) client->registerResponseObject(id, handler, this);
}

QD_LayerListOther::~QD_LayerListOther()
{
    // A window can outlive the client, so it is asked for only while alive. Without this step the
    // client would go on naming a destroyed target.
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(kBoxReply, this);
        for (uint16_t id : kRefreshReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    }
    releaseMember(m_pTable);
    releaseMember(m_pPageItemBtn);
    releaseMember(m_pPageFormulaBtn);
    releaseMember(m_pScrollSize);
    releaseMember(m_pItemCount);
}

void QD_LayerListOther::sortedFormulas(std::vector<ItemData*>& out)
{
    // Cleared first, so a missing array gives an empty list and not the previous one. The pointers
    // are copied without a reference, and the store's own order is left alone.
    out.clear();
    engine::CCArray* formulas = ItemManager::getInstance()->m_pFormulaArray;
    if (formulas == nullptr) return;
    for (engine::CCObject* object : *formulas) out.push_back(static_cast<ItemData*>(object));
    std::stable_sort(out.begin(), out.end(), formulaBefore);
}

bool QD_LayerListOther::init()
{
    if (!QD_LayerWindow::init()) return false;
    m_bReadingCell = true;
    (void)readLayout(kCellLayout, this);
    m_bReadingCell = false;
    // Formula rows are a different kind of cell with their own size. Both sizes must be known
    // before setPage fills the table.
    m_formulaSize = JN_NodeSaleUnit::getCellSize();
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    addChild(root);
    if (m_pScrollSize) {
        // This must come before the table is created, because the table takes its view size from
        // this node's content size.
        NSGameHelper::adjustScrollNode(m_pScrollSize);
        m_pTable = engine::extension::CCTableView::create(this, m_pScrollSize->getContentSize());
        if (m_pTable) {
            m_pTable->retain();
            m_pTable->setDelegate(this);
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pScrollSize->addChild(m_pTable);
        }
    }
    setPage(kItemPage);
    return true;
}

void QD_LayerListOther::setPage(int page)
{
    // Set before onResetWnd, since reloadData makes the table ask for counts, sizes and cells that
    // depend on it.
    m_nPage = page;
    // The button of the open page is disabled and the other enabled: on page 0 only the formula
    // button can be pressed.
    if (m_pPageItemBtn) m_pPageItemBtn->setEnabled(page != kItemPage);
    if (m_pPageFormulaBtn) m_pPageFormulaBtn->setEnabled(page != kFormulaPage);
    onResetWnd();
}

void QD_LayerListOther::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    ItemManager* items = ItemManager::getInstance();
    const unsigned int others = items->m_pOtherArray ? items->m_pOtherArray->count() : 0;
    // The label shows the number of records in the other-items array, on the formula page too.
    if (m_pItemCount) m_pItemCount->setString(std::to_string(others).c_str());
    // Must precede reloadData, as the old pointers may name records the store has dropped. The
    // item page can skip it, because switching pages passes through here before a formula row is
    // drawn.
    if (m_nPage == kFormulaPage) sortedFormulas(m_formulas);
    // Sorting happens in the store's own array, which tableCellAtIndex then reads by index.
    items->sortOtherArray();
    if (m_pTable) m_pTable->reloadData();
}

engine::CCSize QD_LayerListOther::cellSizeForTable(engine::extension::CCTableView*)
{
    return m_nPage == kFormulaPage ? m_formulaSize : m_itemSize;
}

unsigned int QD_LayerListOther::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    ItemManager* items = ItemManager::getInstance();
    // Formulas are counted in the store, not in m_formulas. Should the two differ between
    // refreshes, the bounds check in tableCellAtIndex leaves the extra cells empty.
    engine::CCArray* list = m_nPage == kFormulaPage ? items->m_pFormulaArray : items->m_pOtherArray;
    return list ? list->count() : 0;
}

engine::extension::CCTableViewCell* QD_LayerListOther::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                        unsigned int index)
{
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = new engine::extension::CCTableViewCell();
        cell->autorelease();
    }
    // A reused cell still carries the row of the index it showed before, perhaps from the other
    // page.
    cell->removeAllChildren();
    QD_LayerWindow* row = nullptr;
    engine::CCSize size = m_itemSize;
    if (m_nPage == kFormulaPage) {
        size = m_formulaSize;
        if (index < m_formulas.size()) row = JN_NodeSaleUnit::createFormula(m_formulas[index], false);
    } else {
        engine::CCArray* others = ItemManager::getInstance()->m_pOtherArray;
        if (others && index < others->count())
            row = QD_NodeItemUnit::create(2, static_cast<ItemData*>(others->objectAtIndex(index))->getItemUID(), false);
    }
    if (row) {
        row->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
        cell->addChild(row, 0, kCellTag);
    }
    return cell;
}

void QD_LayerListOther::onComposeSuccessed(QD_LayerWindow* card, QD_LayerWindow* platform)
{
    // With either window missing nothing is replaced, but the page is refreshed all the same.
    if (card && platform) platform->replaceLayer(card, false);
    onResetWnd();
}

void QD_LayerListOther::onItemPageClicked(engine::CCObject*) { setPage(kItemPage); }

void QD_LayerListOther::onFormulaPageClicked(engine::CCObject*) { setPage(kFormulaPage); }

void QD_LayerListOther::onCloseClick(engine::CCObject*) { JN_FunctionManager::getInstance()->goFunction(301, this); }

void QD_LayerListOther::onSaleClicked(engine::CCObject*, unsigned int)
{
    // The replacement is made on the current function window, not on this page; with none open the
    // click does nothing.
    QD_LayerWindow* current = NSGameFunction::CCFunctionInterface::getCurrentFunctionWnd();
    if (current == nullptr) return;
    if (JN_LayerSale* sale = JN_LayerSale::create(JN_LayerSale::kShowFormulas)) current->replaceLayer(sale, false);
}

void QD_LayerListOther::onTreasurePicClicked(engine::CCObject*, unsigned int)
{
    if (QD_LayerShowPic* handbook = QD_LayerShowPic::create(kShowPicTreasure)) pushLayer(handbook, true);
}

void QD_LayerListOther::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (reply == nullptr) return;
    const uint16_t id = playermsg::openReply(reply->getData());
    if (id != kBoxReply) {
        // For these replies the id alone matters here: the page is rebuilt from the store and the
        // body is not read.
        if (std::find(std::begin(kRefreshReplies), std::end(kRefreshReplies), id) != std::end(kRefreshReplies))
            onResetWnd();
        return;
    }
    // Comes before the popup is built, so the page is marked even when there is no reward to show.
    dirty();
    QD_LayerRewardOne* popup = rewardpopups::oneFor(QD_ShopManager::getInstance()->showRewardFromArray(),
                                                    rewardpopups::OneForm::Plain, kBoxShareType);
    if (popup == nullptr) return;
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    // An open tutorial is advanced only once a popup exists, and before it is pushed.
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    pushLayer(popup, true);
}

bool QD_LayerListOther::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || name == nullptr) return false;
    if (m_bReadingCell) {
        if (std::strcmp(name, "cellSize") == 0 && node) m_itemSize = node->getContentSize();
        return true;
    }
    // The base window has first claim on a name; only what it declines is tried against this
    // page's members.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return bindMember(name, "pageItemBtn", node, m_pPageItemBtn) ||
           bindMember(name, "pageFormulaBtn", node, m_pPageFormulaBtn) ||
           bindMember(name, "scrollsize", node, m_pScrollSize) || bindMember(name, "ItemCount", node, m_pItemCount);
}

engine::CallFuncOSelector QD_LayerListOther::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onItemPageClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerListOther::onItemPageClicked);
    if (std::strcmp(name, "onFormulaPageClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerListOther::onFormulaPageClicked);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerListOther::onCloseClick);
    return nullptr;
}

// Control events carry a second argument, so their handlers have another signature than menu items
// and are resolved apart from them.
engine::ControlSelector QD_LayerListOther::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onSaleClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerListOther::onSaleClicked);
    if (std::strcmp(name, "onTreasurePicClicked") == 0)
        return static_cast<engine::ControlSelector>(&QD_LayerListOther::onTreasurePicClicked);
    return nullptr;
}
