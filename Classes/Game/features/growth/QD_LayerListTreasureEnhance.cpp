/*
 * Shows treasures in a table and passes the player's choice back to the window that pushed it. The
 * food array given to init() decides the mode for the list's whole life: with it, the rows are a
 * filtered snapshot and changeSelect() edits that shared array in place; without it, the rows are
 * the manager's live treasure array and changeItem() hands one uid to the parent window and closes
 * the list. The table callbacks pick the row source by whether the snapshot exists, so both must
 * agree on it.
 */
#include "features/growth/QD_LayerListTreasureEnhance.h"

#include <cstring>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "actions/CCCallFunc.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "features/growth/QD_LayerTreasureEnhance.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"

namespace {

constexpr int kFoodSubType = 11;
constexpr int kChangeSubType = 1;
// The refinement window's automatic pick has its own limit with the same value; changing one alone
// lets the two ways of choosing foods differ.
constexpr int kListFoodStarLimit = 4;

}  // namespace

QD_LayerListTreasureEnhance* QD_LayerListTreasureEnhance::create(unsigned long long treasureUid,
                                                                 engine::CCArray* foods)
{
    auto* list = new QD_LayerListTreasureEnhance();
    if (!list->init(treasureUid, foods)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

QD_LayerListTreasureEnhance::~QD_LayerListTreasureEnhance()
{
    if (m_pCandidates) m_pCandidates->release();
    releaseMember(m_pTable);
    releaseMember(m_pListSize);
}

bool QD_LayerListTreasureEnhance::init(unsigned long long treasureUid, engine::CCArray* foods)
{
    if (!QD_LayerWindow::init()) return false;
    m_nTreasureUID = treasureUid;
    m_pFoods = foods;
    // The snapshot is created even if no treasure passes the filter, so an empty food list shows
    // no rows instead of falling back to all treasures. Its array retains the items, which keeps
    // the rows valid if the manager drops one.
    if (m_pFoods) {
        // Fixed at building time: a treasure gained or lost meanwhile does not change the rows.
        m_pCandidates = new engine::CCArray();
        engine::CCArray* all = ItemManager::getInstance()->m_pTreasureArray;
        // Runs from the back, so the last treasure of the bag becomes the first row. Counting i
        // down to 1 and reading i - 1 keeps the unsigned index from wrapping: three treasures are
        // read as 2, 1, 0.
        for (unsigned int i = all ? all->count() : 0; i > 0; --i) {
            auto* item = static_cast<ItemData*>(all->objectAtIndex(i - 1));
            if (item->getItemGerID() != 0 || item->getTemplateStar() > kListFoodStarLimit
                || item->getItemUID() == m_nTreasureUID)
                continue;
            m_pCandidates->addObject(item);
        }
    }
    // The cell size must be known before reloadData() below, since the table asks for it when
    // laying out its rows.
    m_bReadingCell = true;
    (void)readLayout(kCellLayout, this);
    m_bReadingCell = false;
    engine::CCNode* root = readLayout(kLayout, this);
    if (root) addChild(root);
    if (m_pListSize) {
        m_pTable = engine::extension::CCTableView::create(this, m_pListSize->getContentSize());
        if (m_pTable) {
            m_pTable->retain();
            m_pTable->setDelegate(this);
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pListSize->addChild(m_pTable);
            m_pTable->reloadData();
        }
    }
    return true;
}

void QD_LayerListTreasureEnhance::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    if (m_pTable) m_pTable->reloadData();
}

unsigned int QD_LayerListTreasureEnhance::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    if (m_pCandidates) return m_pCandidates->count();
    // Change mode counts the live array, so each reload follows the treasures owned at that
    // moment, worn ones and the current one included.
    engine::CCArray* all = ItemManager::getInstance()->m_pTreasureArray;
    return all ? all->count() : 0;
}

engine::extension::CCTableViewCell* QD_LayerListTreasureEnhance::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                                  unsigned int index)
{
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    engine::CCArray* rows = m_pCandidates ? m_pCandidates : ItemManager::getInstance()->m_pTreasureArray;
    if (!rows || index >= rows->count()) return cell;
    auto* item = static_cast<ItemData*>(rows->objectAtIndex(index));
    if (QD_NodeItemUnit* unit =
            QD_NodeItemUnit::create(m_pFoods ? kFoodSubType : kChangeSubType, item->getItemUID(), false)) {
        unit->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        // Cells are built anew on request, so the mark of a chosen food is restored from the
        // array, not kept in the cell.
        if (m_pFoods && m_pFoods->containsObject(item)) unit->onInitSelect(true);
        cell->addChild(unit, 0, kCellTag);
    }
    return cell;
}

bool QD_LayerListTreasureEnhance::changeSelect(ItemData* item)
{
    if (!m_pFoods || !item) return false;
    // Removal is tested before the limit, so a chosen treasure can be taken out even when four are
    // chosen. The result is the new selected state: false after a removal and also when a fifth
    // treasure is refused with the message.
    if (m_pFoods->containsObject(item)) {
        m_pFoods->removeObject(item);
        return false;
    }
    if (m_pFoods->count() < kMaxFoods) {
        m_pFoods->addObject(item);
        return true;
    }
    QD_Message::sharedQD_Message()->showMessage("只能选择4个宝物");
    return false;
}

void QD_LayerListTreasureEnhance::changeItem(unsigned long long uid)
{
    // With another kind of logic parent the uid is dropped and the list just closes. The close
    // runs as an action, so the caller's button handler can return before popLayer() takes the
    // list down.
    if (auto* window = dynamic_cast<QD_LayerTreasureEnhance*>(getLogicParent())) window->resetItemUID(uid);
    runAction(engine::CCCallFunc::create(this, static_cast<engine::CallFuncSelector>(&QD_LayerListTreasureEnhance::close)));
}

void QD_LayerListTreasureEnhance::onListCloseClick(engine::CCObject*) { popLayer(true); }

void QD_LayerListTreasureEnhance::close() { popLayer(true); }

bool QD_LayerListTreasureEnhance::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                            engine::CCNode* node)
{
    if (target != this || !name) return false;
    if (m_bReadingCell) {
        if (std::strcmp(name, "cellSize") == 0 && node) m_cellSize = node->getContentSize();
        return true;
    }
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return bindMember(name, "m_pListSize", node, m_pListSize);
}

engine::CallFuncOSelector QD_LayerListTreasureEnhance::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                      const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerListTreasureEnhance::onListCloseClick);
    return nullptr;
}

engine::ControlSelector QD_LayerListTreasureEnhance::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
