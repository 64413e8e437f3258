/*
 * Shows two ranking lists side by side, each in a table that asks this layer for its row count,
 * cell size and cells. A server answer travels from the socket client to onMsgDeliver, then to the
 * reader of its list, which fills the list and reloads the matching table. The callbacks tell the
 * tables apart by comparing pointers with m_pTableL. Both tables start with an empty view, so the
 * owner has to call setScrollSizeL and setScrollSizeR after init.
 */
#include "features/worldking/JN_LayerWorldKingRank.h"

#include "Common/SocketClient.h"
#include "cocoa/CCArray.h"
#include "model/base/QD_Message.h"
#include "features/worldking/JN_NodeWorldKingKill.h"
#include "features/worldking/JN_NodeWorldKingMultiKill.h"
#include "features/worldking/JN_WorldKingInterface.h"
#include "features/worldking/detail/TableCells.h"
#include "model/worldking/JN_WorldKingKillRank.h"
#include "model/worldking/JN_WorldKingMuiltKillRank.h"

// The order matters: onMsgDeliver treats index 0 as the left table's answer and index 1 as the
// right's.
const int JN_LayerWorldKingRank::kReplies[2] = {13608, 13611};

namespace {

using engine::extension::CCTableView;
using engine::extension::CCTableViewCell;

CCTableView* makeTable(engine::extension::CCTableViewDataSource* source)
{
    CCTableView* table = CCTableView::create(source, engine::CCSize());
    if (!table) return nullptr;
    table->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    table->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    return table;
}

}  // namespace

JN_LayerWorldKingRank::JN_LayerWorldKingRank()
    : m_pKillRank(new JN_WorldKingKillRank()), m_pStreakRank(new JN_WorldKingMuiltKillRank())
{
    for (int id : kReplies)
        SocketClient::getInstance()->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_LayerWorldKingRank::onServerMsgRecv), this);
}

JN_LayerWorldKingRank::~JN_LayerWorldKingRank()
{
    // Undoes the constructor's registration, which passed a plain `this`. It is skipped once the
    // socket client is gone.
    if (SocketClient::isAlive())
        for (int id : kReplies) SocketClient::getInstance()->unregisterResponseObject(id, this);
    // Drops the reference gained by `new`; pointers handed out by getKillRank and getStreakRank
    // are borrowed.
    m_pKillRank->release();
    m_pStreakRank->release();
}

bool JN_LayerWorldKingRank::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A null source, or one of another type, leaves m_pInterface null and the result false.
    m_pInterface = dynamic_cast<JN_WorldKingInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerWorldKingRank::init()
{
    if (!QD_LayerWindow::init()) return false;
    // This row only measures and is never shown. It comes before the tables because
    // cellSizeForTable answers from m_cellSize.
    if (JN_NodeWorldKingKill* sizing = JN_NodeWorldKingKill::create(nullptr)) m_cellSize = sizing->getCellSize();
    m_pTableL = makeTable(this);
    if (m_pTableL) {
        addChild(m_pTableL);
        // The lowest offset shows the top row: a view 300 high over content 500 high gives y = 300
        // - 500 = -200.
        m_pTableL->setContentOffset(m_pTableL->minContainerOffset());
    }
    m_pTableR = makeTable(this);
    if (m_pTableR) {
        addChild(m_pTableR);
        m_pTableR->setPositionX(m_cellSize.width);
        m_pTableR->setContentOffset(m_pTableR->minContainerOffset());
    }
    onResetWnd();
    return true;
}

void JN_LayerWorldKingRank::setScrollSize(CCTableView* table, const engine::CCSize& size)
{
    if (!table) return;
    table->setViewSize(size);
    // The reload must follow the new view size and precede the offset, which is computed from view
    // and content sizes together.
    table->reloadData();
    table->setContentOffset(table->minContainerOffset(), false);
}

void JN_LayerWorldKingRank::setScrollSizeL(const engine::CCSize& size) { setScrollSize(m_pTableL, size); }
void JN_LayerWorldKingRank::setScrollSizeR(const engine::CCSize& size) { setScrollSize(m_pTableR, size); }

void JN_LayerWorldKingRank::cs_alien_view_other(int roleID)
{
    if (m_pInterface) m_pInterface->cs_alien_view_other(roleID);
}

void JN_LayerWorldKingRank::onMsgDeliver(int messageId, SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (messageId == kReplies[0]) sc_alien_kill_num_rank(buffer);
    else if (messageId == kReplies[1]) sc_alien_kill_continuous_rank(buffer);
}

void JN_LayerWorldKingRank::sc_alien_kill_num_rank(SerBuffer* buffer)
{
    // Cleared here as well as in onMsgDeliver, since this public method can also be called
    // directly.
    QD_Message::sharedQD_Message()->removeALLMessage();
    m_pKillRank->read(buffer);
    if (m_pTableL) m_pTableL->reloadData();
}

void JN_LayerWorldKingRank::sc_alien_kill_continuous_rank(SerBuffer* buffer)
{
    QD_Message::sharedQD_Message()->removeALLMessage();
    m_pStreakRank->read(buffer);
    if (m_pTableR) m_pTableR->reloadData();
}

engine::CCSize JN_LayerWorldKingRank::cellSizeForTable(CCTableView*) { return m_cellSize; }

unsigned int JN_LayerWorldKingRank::numberOfCellsInTableView(CCTableView* table)
{
    // Any table other than the left one is answered from the streak list.
    engine::CCArray* rows = table == m_pTableL ? m_pKillRank->getFighters() : m_pStreakRank->getFighters();
    return rows ? rows->count() : 0;
}

CCTableViewCell* JN_LayerWorldKingRank::tableCellAtIndex(CCTableView* table, unsigned int idx)
{
    CCTableViewCell* cell = worldkingui::emptyCell(table);
    engine::CCNode* row = nullptr;
    if (table == m_pTableL) {
        engine::CCArray* rows = m_pKillRank->getFighters();
        // An entry of another type reaches create as null, the same argument init uses for its
        // measuring row.
        if (rows && idx < rows->count())
            row = JN_NodeWorldKingKill::create(dynamic_cast<JN_WorldKingFighter2*>(rows->objectAtIndex(idx)));
    } else {
        engine::CCArray* rows = m_pStreakRank->getFighters();
        if (rows && idx < rows->count())
            row = JN_NodeWorldKingMultiKill::create(dynamic_cast<JN_WorldKingFighter3*>(rows->objectAtIndex(idx)));
    }
    // A row whose layout cannot be read leaves its table cell empty.
    if (row) {
        // Rows are placed by the cell's middle: a 400 by 60 cell puts its row at (200, 30).
        row->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(row);
    }
    return cell;
}
