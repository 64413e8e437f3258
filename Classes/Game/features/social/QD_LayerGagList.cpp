/*
 * Fills a table view with one row per name in the chat model's gag array. init builds the layout,
 * the table and the empty note, then calls onResetWnd, which takes a fresh count and reloads the
 * table. Cells look their name up again by index when the table asks for them, so the stored count
 * and the live array can differ between two refreshes.
 */
#include "features/social/QD_LayerGagList.h"

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCString.h"
#include "model/base/LayoutReading.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/social/QD_ChatDataManager.h"
#include "features/social/QD_NodeGagUnit.h"
#include "ui/widgets/EmptyListNote.h"
#include "features/social/detail/TouchShield.h"

namespace {
/// Over the chat window, beside its speaker board.
constexpr int kLevel = socialui::kChatLevel + 1;
/// Shown while no speaker is muted.
constexpr const char* kEmptyText = "没有被屏蔽的训练师";
}  // namespace

QD_LayerGagList* QD_LayerGagList::create() { return createWithInit<QD_LayerGagList>(); }

QD_LayerGagList::~QD_LayerGagList()
{
    if (m_pTable) m_pTable->release();
}

bool QD_LayerGagList::init()
{
    if (!QD_LayerWindow::init()) return false;
    socialui::addTouchShield(this, kLevel);
    engine::CCNode* root = initWithLayout(
        kLayout, {}, {{"onCloseClick", static_cast<engine::CallFuncOSelector>(&QD_LayerGagList::onCloseClick)}});
    if (!root) return false;
    // This row is built only to be measured. m_cellSize has to be set before onResetWnd reloads
    // the table, because the table asks for cell sizes then.
    if (QD_NodeGagUnit* probe = QD_NodeGagUnit::create("")) m_cellSize = probe->getNodeSize();
    engine::CCNode* frame = member("m_pNodeList");
    if (frame) NSGameHelper::adjustScrollNode(frame);
    m_pTable = socialui::addTopDownTable(this, frame);
    m_pEmptyNote = emptylistnote::add(frame, kEmptyText);
    socialui::raiseTouches(root, kLevel);
    onResetWnd();
    return true;
}

void QD_LayerGagList::onResetWnd()
{
    // The count is stored before reloadData because the table reads it back through
    // numberOfCellsInTableView while reloading.
    m_nCount = QD_ChatDataManager::getInstance()->getGagArray()->count();
    if (m_pTable) m_pTable->reloadData();
    emptylistnote::show(m_pEmptyNote, m_nCount, kEmptyText);
}

engine::extension::CCTableViewCell* QD_LayerGagList::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                      unsigned int idx)
{
    engine::extension::CCTableViewCell* cell = socialui::emptyCell(table);
    engine::CCArray* names = QD_ChatDataManager::getInstance()->getGagArray();
    // The array may have shrunk since m_nCount was taken: with 3 counted and 2 names left, index 2
    // gets an empty cell instead of a read past the end.
    if (idx >= names->count()) return cell;
    auto* name = static_cast<engine::CCString*>(names->objectAtIndex(idx));
    if (QD_NodeGagUnit* row = QD_NodeGagUnit::create(name->getCString())) {
        row->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        socialui::raiseTouches(row, kLevel);
        cell->addChild(row);
    }
    return cell;
}

void QD_LayerGagList::onCloseClick(engine::CCObject*) { popLayer(true); }
