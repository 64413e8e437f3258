/*
 * Fills a pushed window with a table of the equipment that could be used up for one given
 * equipment. foods() picks and sorts the candidates and is static, so firstFood() gives the head
 * of the same order without a window. init() takes the row size from the cell's layout, reads the
 * window's own layout, puts a table into its list node and calls onResetWnd(), which rebuilds the
 * candidates and reloads the table. The table then asks back for the row count and the cells, both
 * answered from m_candidates, whose items stay retained between two refreshes.
 */
#include "features/growth/QD_LayerListItemEnhance.h"

#include <algorithm>
#include <cstring>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"

namespace {

/// The item's type: its cached one, else its template's.
int typeOf(ItemData* item)
{
    // A cached type of 0 counts as not set. Without a template the result is 0 too, so foods()
    // treats such items as being of one type.
    if (item->getItemType() != 0) return item->getItemType();
    ItemTemplete* templ = ItemManager::getInstance()->getItemTempleteByID(item->getItemID());
    return templ ? templ->getItemType() : 0;
}

bool before(ItemData* a, ItemData* b)
{
    // Rank decides first: rank 0 at level 30 comes before rank 1 at level 1. The strict comparison
    // gives false for equal items, as std::stable_sort requires.
    if (a->getItemRank() != b->getItemRank()) return a->getItemRank() < b->getItemRank();
    return a->getItemLevel() < b->getItemLevel();
}

}  // namespace

void QD_LayerListItemEnhance::foods(ItemData* equipment, std::vector<ItemData*>& out)
{
    // Cleared before the early return, so a null equipment or a missing bag leaves an empty list
    // without old entries. The pointers stored here carry no reference; a caller that keeps them
    // must retain them.
    out.clear();
    engine::CCArray* bag = ItemManager::getInstance()->m_pItemArray;
    if (!equipment || !bag) return;
    const int type = typeOf(equipment);
    const int star = equipment->getTemplateStar();
    for (engine::CCObject* object : *bag) {
        auto* item = static_cast<ItemData*>(object);
        if (item->getItemUID() == equipment->getItemUID() || item->getItemGerID() != 0) continue;
        if (typeOf(item) != type || item->getTemplateStar() != star) continue;
        out.push_back(item);
    }
    // Ascending by rank, then by level; equal items keep the bag's order.
    std::stable_sort(out.begin(), out.end(), before);
}

ItemData* QD_LayerListItemEnhance::firstFood(ItemData* equipment)
{
    std::vector<ItemData*> all;
    foods(equipment, all);
    return all.empty() ? nullptr : all.front();
}

QD_LayerListItemEnhance* QD_LayerListItemEnhance::create(unsigned long long itemUid)
{
    auto* list = new QD_LayerListItemEnhance();
    if (!list->init(itemUid)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

QD_LayerListItemEnhance::~QD_LayerListItemEnhance()
{
    for (ItemData* item : m_candidates) item->release();
    releaseMember(m_pTable);
    releaseMember(m_pList);
}

bool QD_LayerListItemEnhance::init(unsigned long long itemUid)
{
    if (!QD_LayerWindow::init()) return false;
    m_nItemUID = itemUid;
    // The cell's layout is read only for its "cellSize" member.
    m_bReadingCell = true;
    (void)readLayout(kCellLayout, this);
    // Switched off before the window's own layout is read; otherwise "node_list" would be
    // swallowed and no table made.
    m_bReadingCell = false;
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    addChild(root);
    if (m_pList) {
        NSGameHelper::adjustScrollNode(m_pList);
        m_pTable = engine::extension::CCTableView::create(this, m_pList->getContentSize());
        if (m_pTable) {
            m_pTable->retain();
            m_pTable->setDelegate(this);
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pList->addChild(m_pTable);
        }
    }
    onResetWnd();
    return true;
}

void QD_LayerListItemEnhance::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    // The old references go first, because foods() clears the vector and the pointers would be
    // lost unreleased. The new items are retained before reloadData() reads them. A uid that
    // yields no equipment gives an empty table.
    for (ItemData* item : m_candidates) item->release();
    foods(ItemManager::getInstance()->getItemDataByUID(m_nItemUID), m_candidates);
    for (ItemData* item : m_candidates) item->retain();
    if (m_pTable) m_pTable->reloadData();
}

unsigned int QD_LayerListItemEnhance::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(m_candidates.size());
}

engine::extension::CCTableViewCell* QD_LayerListItemEnhance::tableCellAtIndex(engine::extension::CCTableView*,
                                                                              unsigned int index)
{
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    // Each request builds a new cell instead of reusing one from the table. An index past the end
    // gets a blank cell, not null.
    if (index >= m_candidates.size()) return cell;
    if (QD_NodeItemUnit* unit = QD_NodeItemUnit::create(kCellSubType, m_candidates[index]->getItemUID(), false)) {
        unit->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(unit, 0, kCellTag);
    }
    return cell;
}

void QD_LayerListItemEnhance::onCloseClick(engine::CCObject*) { popLayer(true); }

void QD_LayerListItemEnhance::close() { popLayer(true); }

bool QD_LayerListItemEnhance::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (target != this || !name) return false;
    // While the cell's layout is read, names are answered here before the base class sees them, so
    // none of the cell's nodes can be bound to a member of the window.
    if (m_bReadingCell) {
        if (std::strcmp(name, "cellSize") == 0 && node) m_cellSize = node->getContentSize();
        return true;  // nothing else of the cell's layout belongs to the list
    }
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return bindMember(name, "node_list", node, m_pList);
}

engine::CallFuncOSelector QD_LayerListItemEnhance::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerListItemEnhance::onCloseClick);
    return nullptr;
}

engine::ControlSelector QD_LayerListItemEnhance::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
