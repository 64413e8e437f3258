/*
 * Shows one report table of QD_MailData in a vertical table view, with a next-page row after the
 * last report. The reports stay in the model: setCurrentTable and the server replies only mark the
 * window dirty, and onResetWnd then unbinds the cached rows and reloads the table view, whose
 * callbacks read the model again. The table view is made in onInitDidFinish, so setScrollSize and
 * onResetWnd do nothing before that.
 */
#include "features/mail/QD_MailList.h"

#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "model/base/CCFunctionDataSource.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "model/mail/QD_MailData.h"
#include "features/mail/QD_MailReportSubItem.h"
#include "features/mail/QD_MailSelectMore.h"
#include "model/player/detail/WireReader.h"

namespace {

// The constructor and the destructor both loop over this list, so what is registered is also
// unregistered. A new id needs its own branch in onServerMsgRecv as well.
constexpr uint16_t kMailListReplyIds[] = {11502, 11511};

}  // namespace

QD_MailList* QD_MailList::create()
{
    auto* list = new QD_MailList();
    if (!list->init()) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

QD_MailList::QD_MailList()
{
    setWndccb(kLayout);
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_MailList::onServerMsgRecv);
    for (uint16_t id : kMailListReplyIds) socket->registerResponseObject(id, handler, this);
}

QD_MailList::~QD_MailList()
{
    // The registrations hold a pointer to this list, so they must go before it does. The check
    // keeps a list destroyed after the socket client from calling it.
    if (SocketClient::isAlive())
        for (uint16_t id : kMailListReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    releaseMember(m_pLayout);
    releaseMember(m_pTableView);
    releaseMember(m_pMore);
}

bool QD_MailList::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return target == this && bindMember(name, "layout", node, m_pLayout);
}

void QD_MailList::setCurrentTable(int table)
{
    m_nTable = table;
    dirty();
}

void QD_MailList::onInitDidFinish()
{
    // This row is made only to be measured and is never added to the list. If it cannot be made,
    // m_cellSize keeps its default.
    if (QD_MailReportSubItem* probe = QD_MailReportSubItem::create()) m_cellSize = probe->getUiDesignSize();
    m_pMore = QD_MailSelectMore::create(m_nTable);
    if (m_pMore) m_pMore->retain();
    if (m_pLayout) {
        m_pTableView = engine::extension::CCTableView::create(this, m_pLayout->getContentSize());
        if (m_pTableView) {
            m_pTableView->retain();
            m_pTableView->setDelegate(this);
            m_pTableView->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTableView->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pLayout->addChild(m_pTableView);
            m_pTableView->reloadData();
            // For a top-down vertical table the minimum offset is the top of the list. It depends
            // on the content height, so it is read after reloadData.
            m_pTableView->setContentOffset(m_pTableView->minContainerOffset(), false);
        }
    }
    QD_LayerWindowEx::onInitDidFinish();
}

void QD_MailList::setScrollSize(const engine::CCSize& size)
{
    if (!m_pTableView) return;
    m_pTableView->setViewSize(size);
    m_pTableView->setContentOffset(m_pTableView->minContainerOffset(), false);
}

engine::CCSize QD_MailList::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

unsigned int QD_MailList::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    // The extra row is the next-page row: 20 reports give 21 rows, with index 20 for that row. An
    // empty table still has one row, whose button QD_MailSelectMore hides.
    return static_cast<unsigned int>(QD_MailData::getInstance()->getMails(m_nTable).size()) + 1;
}

QD_MailReportSubItem* QD_MailList::generateItemInCache(unsigned int idx)
{
    return m_cells.cellForRow(QD_MailData::getInstance()->getMails(m_nTable), idx);
}

engine::extension::CCTableViewCell* QD_MailList::tableCellAtIndex(engine::extension::CCTableView*, unsigned int idx)
{
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    const engine::CCPoint centre(m_cellSize.width / 2, m_cellSize.height / 2);
    engine::CCNode* row = nullptr;
    if (idx < QD_MailData::getInstance()->getMails(m_nTable).size()) {
        QD_MailReportSubItem* report = generateItemInCache(idx);
        if (report) report->dirty();
        row = report;
    } else if (m_pMore) {
        // The row was created with the table of that moment, and setCurrentTable may have changed
        // m_nTable since, so it is passed on again here.
        m_pMore->setCurrentTable(m_nTable);
        m_pMore->dirty();
        row = m_pMore;
    }
    if (!row) return cell;
    row->setPosition(centre);
    // Rows are reused while their table cells are new, so a row may still sit in an old cell, and
    // a node can have only one parent. Passing false keeps its actions and callbacks alive through
    // the move.
    if (row->getParent()) row->removeFromParentAndCleanup(false);
    cell->addChild(row);
    return cell;
}

void QD_MailList::clearCache() { m_cells.unbindAll(); }

void QD_MailList::onResetWnd()
{
    if (!m_pTableView) return;
    clearCache();
    m_pTableView->reloadData();
    m_pTableView->setContentOffset(m_pTableView->minContainerOffset(), false);
}

void QD_MailList::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    if (messageId == 11502) {
        dirty();
    } else if (messageId == 11511) {
        // The report count follows the table byte.
        playermsg::WireReader in(body);
        uint8_t table = 0;
        uint16_t count = 0;
        // An empty page shows the notice and returns without a refresh, so the player keeps the
        // scroll position instead of being sent to the top. A body too short to read falls through
        // to the refresh.
        if (in.u8(table) && in.u16(count) && count == 0) {
            QD_Message::sharedQD_Message()->showMessage("没有更多内容了");
            return;
        }
        dirty();
    }
}
