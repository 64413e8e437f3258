/*
 * Lists the players who can be robbed of a treasure piece. Listening starts in the constructor,
 * the table is built once the layout is ready, and onResetWnd copies the row count from the
 * scramble manager before reloading the table. The table then calls back for the cell size, the
 * count and each cell. A new target list marks the panel dirty, while a fight reply closes it.
 * Refreshing is left to the delegate, so this class sends no request itself.
 */
#include "features/arena/QD_TreasureRobEnemyPanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Common/QD_GameInfo.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/arena/QD_TreasureDelegate.h"
#include "features/arena/QD_TreasureRobEnemySubItem.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "model/base/CheckedFormat.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/ItemManager.h"
#include "model/player/QD_RoleData.h"
#include "model/player/detail/Request.h"

namespace {

// The constructor and the destructor both walk this list, so an id added here is registered and
// removed together. It also needs its own case in onServerMsgRecv.
constexpr uint16_t kRobEnemyReplyIds[] = {QD_TreasureScrambleManager::kTargetReply,
                                          QD_TreasureScrambleManager::kFightReply,
                                          QD_TreasureScrambleManager::kTargetByComposeReply};
/// "gameinfo.xml" entry naming the piece robbed last ("%s").
constexpr unsigned short kRobbedPieceText = 11;

}  // namespace

// The new panel starts with one reference. On failure, release drops it and runs the destructor,
// which removes the listeners the constructor added; on success, autorelease passes it to the
// pool, so a caller must retain the panel or add it to a parent.
QD_TreasureRobEnemyPanel* QD_TreasureRobEnemyPanel::create()
{
    auto* panel = new QD_TreasureRobEnemyPanel();
    if (!panel->init()) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

QD_TreasureRobEnemyPanel::QD_TreasureRobEnemyPanel()
{
    // The layout path is set here so that it is known before create runs init.
    setWndccb(kLayout);
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_TreasureRobEnemyPanel::onServerMsgRecv);
    for (uint16_t id : kRobEnemyReplyIds) socket->registerResponseObject(id, handler, this);
}

QD_TreasureRobEnemyPanel::~QD_TreasureRobEnemyPanel()
{
    // The delegate is only cleared, unlike the bound nodes below, which are released.
    m_pDelegate = nullptr;
    if (SocketClient::isAlive())
        for (uint16_t id : kRobEnemyReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    releaseMember(m_pRobTimes);
    releaseMember(m_pRobSuccess);
    releaseMember(m_pPlace);
    releaseMember(m_pNoBody);
}

// Names not matched here return false, which tells the layout reader that the node was not taken.
bool QD_TreasureRobEnemyPanel::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                         engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "treasureRobTimes", node, m_pRobTimes) ||
           bindMember(name, "robSuccessDes", node, m_pRobSuccess) ||
           bindMember(name, "SubItemPositionSign", node, m_pPlace) || bindMember(name, "NoBody", node, m_pNoBody);
}

engine::CallFuncOSelector QD_TreasureRobEnemyPanel::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onclickrefresh") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_TreasureRobEnemyPanel::onClickRefresh);
    if (std::strcmp(name, "onclickback") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_TreasureRobEnemyPanel::onClickback);
    return nullptr;
}

// Builds the table inside the bound area. Without that area m_pTable stays null, and onResetWnd
// allows for this.
void QD_TreasureRobEnemyPanel::onInitDidFinish()
{
    m_nRows = 0;
    if (m_pPlace) {
        const engine::CCSize size = m_pPlace->getContentSize();
        // Each row takes a quarter of the area, so four are visible at once: an area 400 high
        // gives rows of 100. The size and the zero row count are set before the table is created,
        // because the table receives this panel as its data source and may ask for them.
        m_cellSize = engine::CCSize(size.width, size.height * 0.25f);
        m_pTable = engine::extension::CCTableView::create(this, size);
        if (m_pTable) {
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setDelegate(this);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            // The table is kept alive by its parent node; m_pTable is a plain pointer to it.
            m_pPlace->addChild(m_pTable);
        }
    }
    QD_LayerWindowEx::onInitDidFinish();
}

// Reads everything anew from the role data and the manager, so it can run after any change. Each
// label is optional and is skipped when the layout did not bind it.
void QD_TreasureRobEnemyPanel::onResetWnd()
{
    QD_RoleData* role = QD_RoleData::getInstance();
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(role->getPlunderTimes()),
                  static_cast<int>(role->getPlunderTimesMax()));
    if (m_pRobTimes) m_pRobTimes->setString(text);

    QD_TreasureScrambleManager* manager = QD_TreasureScrambleManager::getInstance();
    const std::string piece = ItemManager::getInstance()->getItemNameByTid(manager->getCurrentRobMaterial());
    // If the current material has no item template there is no piece to name, and the label keeps
    // its text.
    if (m_pRobSuccess && ItemManager::getInstance()->getItemTempleteByID(manager->getCurrentRobMaterial())) {
        // The data text is outside input: it is filled, never handed to printf.
        const std::string pattern = QD_GameInfo::GetDescription("gameinfo.xml", kRobbedPieceText);
        m_pRobSuccess->setString(checkedformat::format(pattern, {checkedformat::Arg::text(piece)}).c_str());
    }

    // The list is capped at kMaxRows, and the count must be stored before reloadData, which asks
    // for it through numberOfCellsInTableView. An empty list shows the NoBody node instead of
    // rows.
    m_nRows = static_cast<unsigned int>(std::min<size_t>(manager->getFightRoleList121().size(), kMaxRows));
    if (m_pNoBody) m_pNoBody->setVisible(m_nRows == 0);
    if (m_pTable) m_pTable->reloadData();
}

engine::CCSize QD_TreasureRobEnemyPanel::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

unsigned int QD_TreasureRobEnemyPanel::numberOfCellsInTableView(engine::extension::CCTableView*) { return m_nRows; }

engine::extension::CCTableViewCell* QD_TreasureRobEnemyPanel::tableCellAtIndex(engine::extension::CCTableView* table,
                                                                               unsigned int idx)
{
    // Cells that scrolled out of view are reused. A new one is autoreleased, so the table's own
    // reference decides how long it lives.
    engine::extension::CCTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) {
        cell = new engine::extension::CCTableViewCell();
        cell->autorelease();
    }
    // A reused cell still holds the row of its former index, which would otherwise stay beneath
    // the new one.
    cell->removeAllChildrenWithCleanup(true);
    if (QD_TreasureRobEnemySubItem* row = QD_TreasureRobEnemySubItem::create()) {
        // The row is placed at the cell's middle: a cell of 600 by 100 puts it at 300, 50. Its
        // index doubles as the child tag.
        row->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(row, 0, static_cast<int>(idx));
        row->setIndex(idx);
    }
    // If the row could not be created, the table still gets a valid, empty cell.
    return cell;
}

// Without a delegate the button does nothing. The rows do not change here but after the server's
// reply, which marks the panel dirty.
void QD_TreasureRobEnemyPanel::onClickRefresh(engine::CCObject*)
{
    if (m_pDelegate) m_pDelegate->cs_plunder_get_target_by_compose(0, true);
}

void QD_TreasureRobEnemyPanel::onClickback(engine::CCObject*) { popLayer(true); }

// The buffer is used only to learn the message id. The targets themselves are taken from the
// manager's list when onResetWnd runs.
void QD_TreasureRobEnemyPanel::onServerMsgRecv(engine::CCNode*, void* response)
{
    SerBuffer* data = static_cast<SocketResponse*>(response)->getData();
    switch (playermsg::openReply(data)) {
    case QD_TreasureScrambleManager::kTargetReply:
    case QD_TreasureScrambleManager::kTargetByComposeReply: dirty(); break;
    // A fight reply ends the choice of an enemy, so the panel closes just as it does with the back
    // button.
    case QD_TreasureScrambleManager::kFightReply: popLayer(true); break;
    default: break;
    }
}
