/*
 * Builds the general room's union tab and keeps its figures in step with the item store. init
 * binds the layout, fills m_list and creates the table, and onResetWnd then reorders the list,
 * reloads the rows and rewrites the counters. The table calls back into this window for row count,
 * size and cells, so m_list and m_cellSize must be set before it asks. Union replies reach the
 * window through the socket client and go on to the row class, which shows the result.
 */
#include "features/growth/QD_LayerGerUnion.h"

#include <cstring>
#include <string>

#include "CCDirector.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "model/growth/PieceOrder.h"
#include "features/growth/QD_LayerItemUnionUnit.h"
#include "ui/widgets/NodeText.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "ui/nav/JN_FunctionManager.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "features/publisher/QD_LayerRewardOne.h"
#include "features/growth/QD_NodeGerList.h"
#include "model/player/detail/Request.h"
#include "features/player/QD_LayerRoleInfoHeader.h"

namespace {

// Takes a null label quietly, because a counter's label stays null when the layout has no node of
// that name.
void setUnionNumber(engine::CCLabelTTF* label, unsigned int value)
{
    if (label) label->setString(std::to_string(value).c_str());
}

}  // namespace

QD_LayerGerUnion* QD_LayerGerUnion::create() { return createWithInit<QD_LayerGerUnion>(); }

// Registration comes before init, so a window whose init fails still has to pass through the
// destructor to be unregistered.
QD_LayerGerUnion::QD_LayerGerUnion()
{
    SocketClient::getInstance()->registerResponseObject(
        QD_LayerItemUnionUnit::kUnionReply, static_cast<engine::NodeDataSelector>(&QD_LayerGerUnion::onServerMsgRecv),
        this);
}

// The reply registration is dropped before the members go, and only while the socket client still
// exists. Each bound layout node and the table hold a reference that is given back here.
QD_LayerGerUnion::~QD_LayerGerUnion()
{
    if (SocketClient::isAlive())
        SocketClient::getInstance()->unregisterResponseObject(QD_LayerItemUnionUnit::kUnionReply, this);
    releaseMember(m_pTable);
    releaseMember(m_pPreson);
    releaseMember(m_pUnion);
    releaseMember(m_pListCmd);
    releaseMember(m_pScrollSize2);
    releaseMember(now_show_node);
    for (engine::CCLabelTTF*& label : m_pPieceNums) releaseMember(label);
    releaseMember(m_pNodeGer);
    releaseMember(m_pGerNumber);
}

bool QD_LayerGerUnion::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    addChild(root);
    // The room's layouts leave the top to the role header, which the list
    // tab carries too.
    if (QD_LayerRoleInfoHeader* header = QD_LayerRoleInfoHeader::create()) addChild(header);
    nodetext::show(m_pListCmd, false);
    // This tab is the open one, so its button is disabled but must look selected. setEnabled makes
    // the menu item choose its visible image again, so it has to run before the three images are
    // set by hand; the other way round it would bring the disabled image back.
    if (m_pUnion) {
        m_pUnion->setEnabled(false);
        nodetext::show(m_pUnion->getNormalImage(), false);
        nodetext::show(m_pUnion->getDisabledImage(), false);
        nodetext::show(m_pUnion->getSelectedImage(), true);
    }
    // The list and the row size are ready before the table is created, since the table asks its
    // data source for both. The row size is measured from a probe unit that is never added to the
    // window.
    getListAndSort();
    if (QD_LayerItemUnionUnit* probe = QD_LayerItemUnionUnit::create()) m_cellSize = probe->getContentSize();
    if (m_pScrollSize2) {
        NSGameHelper::adjustScrollNode(m_pScrollSize2);
        m_pTable = engine::extension::CCTableView::create(this, m_pScrollSize2->getContentSize());
        if (m_pTable) {
            m_pTable->retain();
            m_pTable->setDelegate(this);
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pScrollSize2->addChild(m_pTable);
        }
    }
    onResetWnd();
    return true;
}

void QD_LayerGerUnion::getListAndSort() { pieceorder::generalPieces(m_list); }

// The list is rebuilt before reloadData because m_list holds plain pointers into the item store,
// and rows made from an older list could point at records that have gone.
void QD_LayerGerUnion::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    getListAndSort();
    if (m_pTable) m_pTable->reloadData();
    ItemManager* items = ItemManager::getInstance();
    setUnionNumber(now_show_node, static_cast<unsigned int>(m_list.size()));
    // Relies on the three universal piece ids being consecutive: i = 0, 1, 2 gives
    // kUniversalGerPiece3, +1 and +2, matching the labels bound for stars 3, 4 and 5.
    for (int i = 0; i < 3; ++i)
        setUnionNumber(m_pPieceNums[i], items->getItemEntityCount(ItemManager::kUniversalGerPiece3 + i));
    const unsigned int generals = items->getCanComposGerNum();
    // With nothing to unite the whole node is hidden and its label keeps its former text, so a
    // zero is never written there.
    nodetext::show(m_pNodeGer, generals > 0);
    if (generals > 0) setUnionNumber(m_pGerNumber, generals);
}

unsigned int QD_LayerGerUnion::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(m_list.size());
}

// Makes a new cell at each call and does not reuse one from the table. An index past the end gives
// an empty cell, not null. The unit is placed at the middle of the cell: a 600 x 120 row puts it
// at (300, 60).
engine::extension::CCTableViewCell* QD_LayerGerUnion::tableCellAtIndex(engine::extension::CCTableView*,
                                                                       unsigned int index)
{
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    if (index >= m_list.size()) return cell;
    if (QD_LayerItemUnionUnit* unit = QD_LayerItemUnionUnit::create()) {
        unit->setData(m_list[index]);
        unit->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(unit, 0, kCellTag);
    }
    return cell;
}

void QD_LayerGerUnion::sc_item_compound(SerBuffer* body)
{
    QD_LayerItemUnionUnit::showUnionResult(body, 2, this);
}

// openReply reads the id from the buffer first, so the body passed on starts just after it.
// Replies with another id are left alone, and the waiting message stays up for them.
void QD_LayerGerUnion::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply || playermsg::openReply(reply->getData()) != QD_LayerItemUnionUnit::kUnionReply) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    sc_item_compound(reply->getData());
}

void QD_LayerGerUnion::OnClickPreson(engine::CCObject*)
{
    if (QD_NodeGerList* list = QD_NodeGerList::create(0, 0, 1)) replaceLayer(list, false);
}

void QD_LayerGerUnion::onCloseClick(engine::CCObject*) { JN_FunctionManager::getInstance()->goFunction(301, this); }

// The base window gets the first chance to bind a name. The chain stops at the first match, and
// m_pPieceNums[0] to [2] take the labels for stars 3 to 5, the order onResetWnd fills them in.
bool QD_LayerGerUnion::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || name == nullptr) return false;
    return bindMember(name, "Preson", node, m_pPreson) || bindMember(name, "Union", node, m_pUnion) ||
           bindMember(name, "listcmd", node, m_pListCmd) || bindMember(name, "scrollsize2", node, m_pScrollSize2) ||
           bindMember(name, "now_show_node", node, now_show_node) ||
           bindMember(name, "m_pComonGerPiece3Num", node, m_pPieceNums[0]) ||
           bindMember(name, "m_pComonGerPiece4Num", node, m_pPieceNums[1]) ||
           bindMember(name, "m_pComonGerPiece5Num", node, m_pPieceNums[2]) ||
           bindMember(name, "m_pNodeGer", node, m_pNodeGer) || bindMember(name, "m_pGerNumber", node, m_pGerNumber);
}

// The strings must match the callback names stored in the layout; an unknown name or another
// target gives null.
engine::CallFuncOSelector QD_LayerGerUnion::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "OnClickPreson") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerUnion::OnClickPreson);
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerUnion::onCloseClick);
    return nullptr;
}
