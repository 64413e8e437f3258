/*
 * Lists one page of ranking rows in a vertical table and asks for the neighbouring page when the
 * list is pulled past an end. scrollViewDidScroll() notices the pull and askPage() sends the
 * request; the new page is handed in through resetData(), which swaps the list and reloads the
 * table. The list, row count, start and type describe the page on show and change together there.
 * resetData() uses the table without a test, so init() must have succeeded first.
 */
#include "features/arena/QD_LayerKingRank.h"

#include <cstring>
#include <string>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/arena/QD_KingData.h"
#include "model/arena/QD_KingDataManager.h"
#include "features/arena/QD_LayerKing.h"
#include "features/arena/QD_LayerKingRankUnit.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"

namespace {

constexpr const char* kKingRankLayout = "ccbfiles/gui_king_rank.ccbi";
constexpr float kKingRankRequestWait = 60.0f;
constexpr uint8_t kKingRankCurrentPeriod = 2;

}  // namespace

QD_LayerKingRank* QD_LayerKingRank::create() { return createWithInit<QD_LayerKingRank>(); }

QD_LayerKingRank::~QD_LayerKingRank()
{
    // However the window goes, the king page no longer names it.
    if (m_pOpener) m_pOpener->removeRank();
    releaseMember(m_pChapterTitle);
    releaseMember(m_pNodeSize);
    if (m_pList) m_pList->release();
}

bool QD_LayerKingRank::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kKingRankLayout);
    if (!root || !m_pNodeSize) return false;
    addChild(root);
    // This row is built only to be measured and is not added to the window. The size has to be
    // known before the table is created, as the table asks for it through cellSizeForTable().
    QD_LayerKingRankUnit* measure = QD_LayerKingRankUnit::create();
    if (!measure) return false;
    m_rowSize = measure->getUnitSize();
    m_pTable = engine::extension::CCTableView::create(this, m_pNodeSize->getContentSize());
    if (!m_pTable) return false;
    m_pTable->setDelegate(this);
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    m_pNodeSize->addChild(m_pTable);
    // No page has been set yet, so the row count is 0 and the table starts empty.
    m_pTable->reloadData();
    return true;
}

bool QD_LayerKingRank::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pChapterTitle", node, m_pChapterTitle)
           || bindMember(name, "m_pNodeSize", node, m_pNodeSize);
}

engine::CallFuncOSelector QD_LayerKingRank::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerKingRank::onCloseClick);
    return nullptr;
}

void QD_LayerKingRank::resetData(uint8_t type, engine::CCArray* list, uint16_t start)
{
    // The new list is retained before the old one is released, so passing the list already on show
    // does not destroy it.
    if (list) list->retain();
    if (m_pList) m_pList->release();
    m_pList = list;
    m_nRowCount = m_pList ? m_pList->count() : 0;
    m_nStart = start;
    m_nType = type;
    // Type 2 is the period after the last one: with a last period of 6 it is titled as 7, and
    // other types as 6.
    const int period = QD_KingDataManager::getInstance()->getLastPeriodId() + (type == kKingRankCurrentPeriod ? 1 : 0);
    if (m_pChapterTitle) m_pChapterTitle->setString(("第" + std::to_string(period) + "届 排名").c_str());
    m_pTable->reloadData();
}

void QD_LayerKingRank::onCloseClick(engine::CCObject*)
{
    if (m_pOpener) m_pOpener->removeRank();
    // With the pointer cleared, the destructor does not call removeRank() a second time.
    m_pOpener = nullptr;
    popLayer(false);
}

void QD_LayerKingRank::askPage(uint16_t start, float containerY)
{
    QD_Message::sharedQD_Message()->showMessage(" ", kKingRankRequestWait);
    QD_KingDataManager::getInstance()->cs_king_rank(m_nType, start, kPageSize);
    // The list stops coasting and stays where the pull left it until the page comes.
    m_pTable->stopAllActions();
    m_pTable->unscheduleAllSelectors();
    m_pTable->getContainer()->setPosition(engine::CCPoint(0, containerY));
}

void QD_LayerKingRank::scrollViewDidScroll(engine::extension::CCScrollView* view)
{
    // Nothing is asked while a touch is still moving the list, so the request waits for the
    // release.
    if (!m_pTable || view != m_pTable || m_pTable->isTouchMoved()) return;
    const float y = m_pTable->getContainer()->getPositionY();
    const float h = m_pTable->getViewSize().height;
    const float c = m_rowSize.height;
    const float n = static_cast<float>(m_nRowCount);
    // The first row touches the top of the view at y = h - c * n. With h 400, c 50 and n 64 that
    // is -2800, and the pull counts below -2825, half a row further.
    if (y < h - c * (n + 0.5f)) {
        // The first row is at the top: pulled down past it, the page before.
        if (m_nStart == 0) return;
        // A start below one page goes to 0, because the subtraction would go negative and wrap in
        // uint16_t. The container is put back with the first row at the top.
        askPage(m_nStart < kPageSize ? 0 : m_nStart - kPageSize, h - c * n);
    } else if (y > c * 0.5f) {
        // A page with fewer than 64 rows is the last one. The start 448 is seven full pages in, so
        // the last page that can be shown covers places 449 to 512.
        if (m_nStart >= kLastStart || m_nRowCount < kPageSize) return;
        askPage(m_nStart + kPageSize, 0);
    }
}

engine::CCSize QD_LayerKingRank::cellSizeForTable(engine::extension::CCTableView*) { return m_rowSize; }

unsigned int QD_LayerKingRank::numberOfCellsInTableView(engine::extension::CCTableView*) { return m_nRowCount; }

engine::extension::CCTableViewCell* QD_LayerKingRank::tableCellAtIndex(engine::extension::CCTableView*,
                                                                      unsigned int idx)
{
    // Rows are not recycled: each shows its record anew.
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    // An index without a record gets an empty cell rather than null.
    if (!m_pList || idx >= m_pList->count()) return cell;
    if (QD_LayerKingRankUnit* row = QD_LayerKingRankUnit::create()) {
        // The page start turns the row index into an overall one: row 0 of the page starting at 64
        // is shown as place 65. An entry of another type casts to null, and setData() then leaves
        // the row untouched.
        row->setData(dynamic_cast<QD_KingRankUnit*>(m_pList->objectAtIndex(idx)), idx + m_nStart);
        row->setPosition(engine::CCPoint(m_rowSize.width / 2, m_rowSize.height / 2));
        cell->addChild(row);
    }
    return cell;
}
