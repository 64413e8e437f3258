/*
 * Builds a table of fight records in one of two forms, chosen by the type given to init. Loading
 * the layout binds m_pNode, and the table is then placed on that node. onResetData swaps in a
 * record array and reloads, upon which the table calls back into tableCellAtIndex for its rows. In
 * type 0 a pull past either end asks the server for the neighbouring page, while m_nPos keeps its
 * value until setPos is called.
 */
#include "features/championship/QD_LayerOnesReport.h"

#include <cstring>

#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/championship/QD_LayerOnesFight.h"
#include "features/championship/QD_LayerOnesReplay.h"
#include "features/championship/QD_NodeOnesEight.h"
#include "features/championship/QD_NodeOnesRpUnit.h"
#include "model/championship/QD_OnesData.h"
#include "features/emperor/detail/EmperorTables.h"
#include "features/championship/detail/OnesUi.h"
#include "cocoa/CCArray.h"
#include "ui/frame/MemberBinding.h"

namespace {

constexpr int kRowTag = 1;

// Round headers sit in the same array as fights, so paging cannot use the row count: 64 fights
// with 2 headers make 66 rows but count as 64. A null list gives 0.
unsigned int countOnesFights(engine::CCArray* list)
{
    unsigned int fights = 0;
    for (unsigned int i = 0; list && i < list->count(); ++i)
        fights += dynamic_cast<QD_OnesRec*>(list->objectAtIndex(i)) != nullptr;
    return fights;
}

}  // namespace

QD_LayerOnesReport* QD_LayerOnesReport::create(int type)
{
    auto* window = new QD_LayerOnesReport();
    if (!window->init(type)) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerOnesReport::~QD_LayerOnesReport()
{
    // However the window goes, the finals window no longer names it.
    if (m_pOpener) m_pOpener->removeReport(this);
    releaseMember(m_pNode);
    if (m_pRecords) m_pRecords->release();
}

bool QD_LayerOnesReport::init(int type)
{
    if (!QD_LayerWindow::init()) return false;
    m_nType = static_cast<uint8_t>(type);
    engine::CCNode* root = loadResource(type == 0 ? "ccbfiles/gui_kingsever_rp.ccbi" : "ccbfiles/gui_kingsever_rp1.ccbi");
    if (!root) return false;
    addChild(root);
    // A row made without an entry serves just to read the size; it is autoreleased. The table uses
    // this one size for its rows, headers and final-eight matches included.
    if (QD_NodeOnesRpUnit* measure = QD_NodeOnesRpUnit::create(nullptr)) m_rowSize = measure->getUnitSize();
    m_pTable = emperorui::addListTable(this, this, m_pNode);
    if (m_pTable) m_pTable->setSwaller(false);
    return true;
}

void QD_LayerOnesReport::onResetData(engine::CCArray* records)
{
    // Retaining before releasing keeps the array alive when the same one is passed again.
    if (records) records->retain();
    if (m_pRecords) m_pRecords->release();
    m_pRecords = records;
    // Set before reloadData, because the table asks for the count while it reloads.
    m_nRowCount = records ? records->count() : 0;
    if (m_pTable) m_pTable->reloadData();
}

engine::extension::CCTableViewCell* QD_LayerOnesReport::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                        unsigned int idx)
{
    engine::CCObject* entry = m_pRecords && idx < m_pRecords->count() ? m_pRecords->objectAtIndex(idx) : nullptr;
    QD_LayerWindow* row = nullptr;
    if (entry && m_nType == 0) {
        if (QD_NodeOnesRpUnit* fight = QD_NodeOnesRpUnit::create(entry)) {
            // Makes the row's replay button ask for a preliminary fight's replay.
            fight->setIsPre(true);
            row = fight;
        }
    } else if (auto* match = dynamic_cast<QD_OnesRec*>(entry)) {
        row = QD_NodeOnesEight::create(match);
        if (row) row->setTag(kRowTag);
    }
    return emperorui::cellWithRow(table, row, m_rowSize);
}

void QD_LayerOnesReport::tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell* cell)
{
    // Preliminary rows ignore a touch on the cell; their own button starts the replay.
    if (m_nType == 0 || !cell || !m_pRecords || cell->getIdx() >= m_pRecords->count()) return;
    auto* match = dynamic_cast<QD_OnesRec*>(m_pRecords->objectAtIndex(cell->getIdx()));
    if (!match) return;
    if (QD_LayerOnesReplay* replay = QD_LayerOnesReplay::create(0, match)) pushLayer(replay, true);
}

void QD_LayerOnesReport::askPage(int start, float containerY)
{
    onesui::showWaiting(QD_OnesData::kWaitSeconds);
    QD_OnesData::getInstance()->cs_cross_history(m_nType, static_cast<uint16_t>(start));
    // The list stops coasting and stays where the pull left it until the page comes.
    m_pTable->stopAllActions();
    m_pTable->unscheduleAllSelectors();
    m_pTable->getContainer()->setPosition(engine::CCPoint(0, containerY));
}

void QD_LayerOnesReport::scrollViewDidScroll(engine::extension::CCScrollView* view)
{
    // Nothing is asked while the finger still drags, so one pull cannot send a request per
    // movement.
    if (!m_pTable || view != m_pTable || m_nType != 0 || m_pTable->isTouchMoved()) return;
    const float y = m_pTable->getContainer()->getPositionY();
    const float h = m_rowSize.height;
    const float v = m_pTable->getViewSize().height;
    const float n = static_cast<float>(m_nRowCount);
    // The container's y is 0 at the list's end and v - h * n at its start. With h 50, v 400 and n
    // 66 the start is -2900; the next page needs y above 25, the previous one y below -2925.
    // askPage puts y back to 0 or -2900, inside both limits.
    if (y > h * 0.5f) {
        const unsigned int fights = countOnesFights(m_pRecords);
        // A page that is not full is the last one. A full page of 64 at start 448 may still ask
        // for 512; a later start may not.
        if (m_nPos > kLastStart || fights == 0 || fights < QD_OnesData::kPageSize) return;
        askPage(m_nPos + static_cast<int>(fights), 0);
    } else if (y < v - h * (n + 0.5f) && m_nPos >= 1) {
        // Starts are whole pages; a start below one page goes back to 0.
        askPage(m_nPos > QD_OnesData::kPageSize ? m_nPos - QD_OnesData::kPageSize : 0, v - h * n);
    }
}

void QD_LayerOnesReport::onCloseClick(engine::CCObject*)
{
    // The opener is told and cleared before the pop, so the destructor does not tell it a second
    // time.
    if (m_pOpener) m_pOpener->removeReport(this);
    m_pOpener = nullptr;
    popLayer(false);
}

bool QD_LayerOnesReport::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNode", node, m_pNode);
}

engine::CallFuncOSelector QD_LayerOnesReport::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                            const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerOnesReport::onCloseClick);
    return nullptr;
}
