/*
 * Feeds a scrolling table from an array of log entries and rebuilds it on each reset. init loads
 * the layout, which binds node_container, and sizes the table to that node; the table then asks
 * this object for its row count, cell size and cells. A reply only triggers a reload, so the array
 * must already hold the new entries when onMsgDeliver runs. The array is read from its end, which
 * lets new entries be appended while the table shows them first.
 */
#include "features/home/JN_LayerHomeLandRecord.h"

#include <cstring>

#include "Common/SocketClient.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "cocoa/CCArray.h"
#include "ui/frame/JN_LayerShielding.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "features/home/detail/ShieldedWindow.h"
#include "features/home/JN_HomeLandInterface.h"
#include "model/home/JN_HomeSteadLog.h"
#include "features/home/JN_NodeLogInformation.h"

namespace {

/// The replies after which the list may have grown.
constexpr int kRedrawOn[] = {20227, 20225, 20222};

}  // namespace

// The destructor walks the same kRedrawOn list, so an id added there is both registered and
// unregistered.
JN_LayerHomeLandRecord::JN_LayerHomeLandRecord()
{
    SocketClient* socket = SocketClient::getInstance();
    for (int id : kRedrawOn)
        socket->registerResponseObject(
                id, static_cast<engine::NodeDataSelector>(&JN_LayerHomeLandRecord::onServerMsgRecv), this);
}

JN_LayerHomeLandRecord::~JN_LayerHomeLandRecord()
{
    // During shutdown the socket client may already be gone, and it is then not asked for again.
    if (SocketClient::isAlive()) {
        for (int id : kRedrawOn) SocketClient::getInstance()->unregisterResponseObject(id, this);
    }
    if (m_pTable) m_pTable->release();
    if (m_pLogs) m_pLogs->release();
    releaseMember(node_container);
}

bool JN_LayerHomeLandRecord::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A source of another type casts to null; that null is handed to holdDataSource and the result
    // is false.
    m_pInterface = dynamic_cast<JN_HomeLandInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerHomeLandRecord::init(engine::CCArray* logs)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    // loadResource fills node_container through onAssignCCBMemberVariable. A layout without that
    // node fails here, because the table takes both its size and its parent from it.
    if (!root || !node_container) return false;
    if (engine::CCNode* shield = NSGameHelper::createDisableTouchLayer1()) addChild(shield);
    addChild(root);
    homewindow::raiseMenusAboveShield(root);
    m_pTable = engine::extension::CCTableView::create(this, node_container->getContentSize());
    if (!m_pTable) return false;
    // This reference is separate from the one node_container takes as parent, and the destructor
    // gives it back.
    m_pTable->retain();
    m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    node_container->addChild(m_pTable);
    // A null array is accepted: numberOfCellsInTableView then reports 0 and the table stays empty.
    if (logs) logs->retain();
    m_pLogs = logs;
    // Must be set before onResetWnd, whose reloadData asks cellSizeForTable for it.
    m_cellSize = JN_NodeLogInformation::getNodeSize();
    onResetWnd();
    return true;
}

void JN_LayerHomeLandRecord::onResetWnd()
{
    if (!m_pTable) return;
    m_pTable->reloadData();
    // A table that fits keeps the offset it has after the reload; only a taller one is moved,
    // without animation.
    if (node_container && m_pTable->getContainer()->getContentSize().height > node_container->getContentSize().height)
        m_pTable->setContentOffset(engine::CCPoint(0, 0), false);
}

void JN_LayerHomeLandRecord::onMsgDeliver(int, SerBuffer*) { onResetWnd(); }

bool JN_LayerHomeLandRecord::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    // Stops at the first name that matches; names not bound here go on to the base class.
    return bindMember(name, "node_container", node, node_container) ||
           JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_LayerHomeLandRecord::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                 const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onClosedClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerHomeLandRecord::onClosedClicked);
    return nullptr;
}

void JN_LayerHomeLandRecord::onClosedClicked(engine::CCObject*) { popLayer(false); }

engine::CCSize JN_LayerHomeLandRecord::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

unsigned int JN_LayerHomeLandRecord::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return m_pLogs ? m_pLogs->count() : 0;
}

engine::extension::CCTableViewCell* JN_LayerHomeLandRecord::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                             unsigned int row)
{
    // A reused cell still carries the line of its former row, so it is emptied before a new one is
    // added.
    engine::extension::CCTableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::extension::CCTableViewCell::create();
    const unsigned int count = numberOfCellsInTableView(table);
    // This check also protects the index below: the numbers are unsigned, so a row past the end
    // would wrap to a huge index. With 5 entries, row 0 reads index 4 and row 4 reads index 0.
    if (row >= count) return cell;
    // Row 0 is the newest line, the last of the array.
    auto* log = dynamic_cast<JN_HomeSteadLog*>(m_pLogs->objectAtIndex(count - 1 - row));
    // An element of another type leaves its row blank instead of failing the table.
    if (!log) return cell;
    if (JN_NodeLogInformation* line = JN_NodeLogInformation::create(log)) {
        // With the anchor point respected and set to the middle, the position below centres the
        // line in its cell.
        line->ignoreAnchorPointForPosition(false);
        line->setAnchorPoint(engine::CCPoint(0.5f, 0.5f));
        line->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(line);
    }
    return cell;
}
