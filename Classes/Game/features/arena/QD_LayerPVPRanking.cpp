/*
 * Shows the ladder manager's rank list as a vertical table inside a window. init measures one cell
 * from its layout, builds the table, and then asks the server for the list. Replies carry no data
 * into this code: they only mark the window dirty, and the reset reloads the table from the
 * manager's current list. The table calls back here for cell size, count and cells, so the cell
 * size has to be known before the table exists.
 */
#include "features/arena/QD_LayerPVPRanking.h"

#include <algorithm>

#include "Common/SocketClient.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/arena/QD_DataPVPManager.h"
#include "model/arena/QD_DataPVPRank.h"
#include "features/arena/QD_NodePVPInfo.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"

namespace {

constexpr const char* kCellLayout = "ccbfiles/obj_role_unit.ccbi";
constexpr const char* kPvpRankingLayout = "ccbfiles/gui_main_pvp_1.ccbi";

/// Reads only the cell size of the cell layout ("cellSize").
class PvpRankingCellSizeReader : public engine::CCObject, public engine::extension::CCBMemberVariableAssigner {
public:
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override
    {
        // Refusing other names leaves the rest of the cell layout unbound, as only the measurement
        // is wanted.
        if (target != this || !name || std::strcmp(name, "cellSize") != 0 || !node) return false;
        size = node->getContentSize();
        return true;
    }
    engine::CCSize size;
};

}  // namespace

QD_LayerPVPRanking* QD_LayerPVPRanking::create(const engine::CCSize& size)
{
    auto* list = new QD_LayerPVPRanking();
    if (!list->init(size)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

// Also runs after a failed init, so the table may still be null and the replies may never have
// been registered.
QD_LayerPVPRanking::~QD_LayerPVPRanking()
{
    // Unregistering keeps a later reply from reaching a destroyed list. The client is fetched only
    // while it reports itself alive.
    if (SocketClient::isAlive()) {
        SocketClient::getInstance()->unregisterResponseObject(QD_DataPVPManager::kListReply, this);
        SocketClient::getInstance()->unregisterResponseObject(QD_DataPVPManager::kFightReply, this);
    }
    // The table has this window as data source and delegate, so it is taken off its parent before
    // the reference from init is given back.
    if (m_pTable) {
        m_pTable->removeFromParentAndCleanup(true);
        m_pTable->release();
    }
    releaseMember(m_pSubItemPosition);
    releaseMember(m_pDescription);
}

bool QD_LayerPVPRanking::init(const engine::CCSize& size)
{
    if (!QD_LayerWindow::init()) return false;
    auto* measure = new PvpRankingCellSizeReader();
    engine::CCNode* sample = readLayout(kCellLayout, measure);
    // The size lives inside the reader, so it is copied out before the reader is released.
    m_cellSize = measure->size;
    measure->release();
    if (!sample) return false;
    engine::CCNode* root = loadResource(kPvpRankingLayout);
    // loadResource fills m_pSubItemPosition through onAssignCCBMemberVariable. Without that node
    // the table has no parent, so init fails; a missing description label is tolerated.
    if (!root || !m_pSubItemPosition) return false;
    addChild(root);

    m_pTable = engine::extension::CCTableView::create(this, size);
    if (!m_pTable) return false;
    m_pTable->retain();
    m_pTable->setDelegate(this);
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
    m_pSubItemPosition->addChild(m_pTable);
    // The content offset depends on the content size, so the rows are loaded before scrolling.
    m_pTable->reloadData();
    scrollToFirstChallenge();

    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_LayerPVPRanking::onServerMsgRecv);
    // Both handlers are in place before the request goes out, so its reply cannot be missed.
    socket->registerResponseObject(QD_DataPVPManager::kListReply, handler, this);
    socket->registerResponseObject(QD_DataPVPManager::kFightReply, handler, this);
    QD_DataPVPManager::getInstance()->cs_pvp_get_list();
    return true;
}

bool QD_LayerPVPRanking::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "SubItemPositionSign", node, m_pSubItemPosition)
           || bindMember(name, "description", node, m_pDescription);
}

// Raises the content by the height of the rows above the first entry that can be fought. The list
// stays where it is when no entry qualifies.
void QD_LayerPVPRanking::scrollToFirstChallenge()
{
    engine::CCArray* entries = QD_DataPVPManager::getInstance()->getRankList();
    for (unsigned int i = 0; i < entries->count(); ++i) {
        if (!static_cast<QD_DataPVPRank*>(entries->objectAtIndex(i))->getCanFight()) continue;
        engine::CCPoint offset = m_pTable->getContentOffset();
        // Never past the end of the list.
        offset.y = std::min(offset.y + m_cellSize.height * static_cast<float>(i), std::max(0.0f, offset.y));
        // With 100 high cells and an offset of -500, entry 3 gives -200, while entry 7 would give
        // 200 and is held at 0. A list shorter than the view, say at offset 120, keeps 120.
        m_pTable->setContentOffset(offset, false);
        return;
    }
}

void QD_LayerPVPRanking::onResetWnd()
{
    // A reset may come before init has built the table.
    if (!m_pTable) return;
    m_pTable->reloadData();
    scrollToFirstChallenge();
}

void QD_LayerPVPRanking::onServerMsgRecv(engine::CCNode*, void*) { dirty(); }

engine::CCSize QD_LayerPVPRanking::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

unsigned int QD_LayerPVPRanking::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return QD_DataPVPManager::getInstance()->getRankList()->count();
}

engine::extension::CCTableViewCell* QD_LayerPVPRanking::tableCellAtIndex(engine::extension::CCTableView*,
                                                                        unsigned int idx)
{
    // Cells are not reused: each shows the entry object of the current list.
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    engine::CCArray* entries = QD_DataPVPManager::getInstance()->getRankList();
    // An index past the current list gets an empty cell instead of an out-of-range access.
    if (idx >= entries->count()) return cell;
    auto* entry = static_cast<QD_DataPVPRank*>(entries->objectAtIndex(idx));
    // If the entry's node cannot be built, the row stays blank but keeps its height.
    if (QD_NodePVPInfo* info = QD_NodePVPInfo::create(entry, entry->getCanFight())) {
        info->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(info);
    }
    return cell;
}
