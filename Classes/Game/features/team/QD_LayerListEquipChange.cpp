/*
 * Runs a pop-up list of the items that can replace the one worn in an equipment slot. While init
 * reads the two layouts, the binding callback hands over the cell size and the nodes to fill;
 * onResetWnd then gathers the candidates into m_pItems and creates or reloads the table. The table
 * pulls its cells back out of m_pItems through the data source methods, so the array and the table
 * have to be refreshed together. The list stays registered for one server reply from construction
 * to destruction, and that reply closes it.
 */
#include "features/team/QD_LayerListEquipChange.h"

#include <cstring>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "ui/tutorial/QD_TutorialManager.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "features/player/QD_LayerRoleInfoHeader.h"
#include "model/player/detail/Request.h"

namespace {

constexpr uint16_t kChangeReply = 10612;

}  // namespace

// The result goes straight to getEquipArrayByType in onResetWnd, so a slot outside 1..6 asks for
// type 0; a null array from there simply leaves the list empty.
int QD_LayerListEquipChange::itemTypeOfSlot(int slot)
{
    switch (slot) {
    case 1: return 1;
    case 2: return 34;
    case 3: return 2;
    case 4: return 33;
    case 5: return 36;
    case 6: return 35;
    default: return 0;
    }
}

QD_LayerListEquipChange* QD_LayerListEquipChange::create(int type, uint8_t slot, unsigned long long itemUID,
                                                         unsigned long long gerUID)
{
    auto* list = new QD_LayerListEquipChange();
    if (!list->init(type, slot, itemUID, gerUID)) {
        // The object still holds only the reference from new, so this release destroys it, and the
        // destructor takes back the registration made in the constructor.
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

QD_LayerListEquipChange::QD_LayerListEquipChange() : m_pItems(new engine::CCArray())
{
    SocketClient::getInstance()->registerResponseObject(
        kChangeReply, static_cast<engine::NodeDataSelector>(&QD_LayerListEquipChange::onServerMsgRecv), this);
}

QD_LayerListEquipChange::~QD_LayerListEquipChange()
{
    // isAlive is asked first because the list may be destroyed after the socket client has gone.
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kChangeReply, this);
    m_pItems->release();
    releaseMember(m_pTable);
    releaseMember(m_pArea);
    releaseMember(m_pEquip);
}

bool QD_LayerListEquipChange::init(int type, uint8_t slot, unsigned long long itemUID, unsigned long long gerUID)
{
    if (!QD_LayerWindow::init()) return false;
    // These fields have to be set before the layouts are read: onAssignCCBMemberVariable looks at
    // m_nItemUID to decide which node becomes the table's area.
    m_nSubType = type;
    m_nItemPos = slot;
    m_nItemUID = itemUID;
    m_nGerUID = gerUID;
    // The cell's layout is read only for its "cellSize" member.
    m_bReadingCell = true;
    // The flag sends the bindings of this one read to the cell size branch. The root is not added
    // to the list, and a failed read is tolerated: m_cellSize then keeps its initial value.
    if (engine::CCNode* cell = readLayout(kCellLayout, this)) (void)cell;
    m_bReadingCell = false;
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    addChild(root);
    if (QD_LayerRoleInfoHeader* header = QD_LayerRoleInfoHeader::create()) addChild(header);
    if (m_pArea) NSGameHelper::adjustScrollNode(m_pArea);
    // Needs the cell size read above. With a cell 120 high the node moves down by 60.
    if (m_pEquip) m_pEquip->setPositionY(m_pEquip->getPositionY() - m_cellSize.height / 2);
    // Comes last because it fills m_pEquip and sizes the table from m_pArea, both bound by the
    // read of kLayout.
    onResetWnd();
    return true;
}

void QD_LayerListEquipChange::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    m_pItems->removeAllObjects();
    if (engine::CCArray* source = ItemManager::getInstance()->getEquipArrayByType(itemTypeOfSlot(m_nItemPos))) {
        // Worn items are set aside and appended after the loop, which keeps the source order
        // within each group. For a source of A (worn), B (free), C (worn), D (free) the list
        // becomes B, D, A, C.
        engine::CCArray* worn = engine::CCArray::create();
        for (unsigned int i = 0; i < source->count(); ++i) {
            auto* item = static_cast<ItemData*>(source->objectAtIndex(i));
            if (item->getItemUID() == m_nItemUID) continue;
            (item->getItemGerID() != 0 ? worn : m_pItems)->addObject(item);
        }
        m_pItems->addObjectsFromArray(worn);
    }
    if (m_pEquip) {
        // The old unit goes first, so that a repeated refresh does not stack a second one on top
        // of it.
        m_pEquip->removeAllChildrenWithCleanup(true);
        if (m_nItemUID != 0) {
            m_pEquip->setVisible(true);
            // The top unit uses a different type from the rows: 7 becomes 1, 4 to 6 become 0, and
            // other values pass unchanged. The rows get m_nSubType as it is.
            const int type = m_nSubType == 7 ? 1 : (m_nSubType >= 4 && m_nSubType <= 6) ? 0 : m_nSubType;
            const bool anchors = m_nSubType >= 4 && m_nSubType <= 6;
            if (QD_NodeItemUnit* cell = QD_NodeItemUnit::create(type, m_nItemUID, anchors)) m_pEquip->addChild(cell);
        } else {
            m_pEquip->setVisible(false);
        }
    }
    if (m_pTable) {
        // Later refreshes keep the table and only make it read m_pItems again; its view size stays
        // the one taken from the area at creation.
        m_pTable->reloadData();
    } else if (m_pArea) {
        m_pTable = engine::extension::CCTableView::create(this, m_pArea->getContentSize());
        if (m_pTable) {
            // This reference is the list's own, besides the one the area takes with addChild; the
            // destructor gives it back.
            m_pTable->retain();
            m_pTable->setDelegate(this);
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pArea->addChild(m_pTable);
            m_pTable->reloadData();
        }
    }
}

engine::CCSize QD_LayerListEquipChange::cellSizeForTable(engine::extension::CCTableView*) { return m_cellSize; }

unsigned int QD_LayerListEquipChange::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return m_pItems->count();
}

engine::extension::CCTableViewCell* QD_LayerListEquipChange::tableCellAtIndex(engine::extension::CCTableView*,
                                                                              unsigned int index)
{
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    // An index past the end gets an empty cell rather than null, so the table still has a node to
    // place.
    if (index >= m_pItems->count()) return cell;
    auto* item = static_cast<ItemData*>(m_pItems->objectAtIndex(index));
    const bool anchors = QD_TutorialManager::getInstance()->getCellIndex() != -1;
    if (QD_NodeItemUnit* unit = QD_NodeItemUnit::create(m_nSubType, item->getItemUID(), anchors)) {
        // Puts the unit at the middle of the cell: a 600 by 120 cell gives (300, 60).
        unit->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(unit, 0, kCellTag);
    }
    return cell;
}

void QD_LayerListEquipChange::onCloseClicked(engine::CCObject*) { popLayer(true); }

void QD_LayerListEquipChange::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    // openReply yields the message id, and a reply with another id is left alone.
    if (!reply || playermsg::openReply(reply->getData()) != kChangeReply) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    retain();  // popping may release the last reference; the tutorial call comes after
    popLayer(true);
    QD_TutorialManager* tutorial = QD_TutorialManager::getInstance();
    if (tutorial->getIsOpen()) tutorial->triggerComplete(false);
    release();
}

bool QD_LayerListEquipChange::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                        engine::CCNode* node)
{
    if (target != this || !name) return false;
    if (m_bReadingCell) {
        if (std::strcmp(name, "cellSize") == 0 && node) m_cellSize = node->getContentSize();
        return true;  // nothing else of the cell's layout belongs to the list
    }
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    // Just one of the two area nodes is bound: the first name when the slot holds an item, the
    // second when it is empty. The choice is made while the layout is read, so changing the item
    // UID later does not move the table to the other area.
    if (std::strcmp(name, m_nItemUID != 0 ? "SubItemPositionSign" : "SubItemPositionSign2") == 0)
        return bindMember(name, name, node, m_pArea);
    return bindMember(name, "equip", node, m_pEquip);
}

engine::CallFuncOSelector QD_LayerListEquipChange::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                  const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerListEquipChange::onCloseClicked);
    return nullptr;
}

engine::ControlSelector QD_LayerListEquipChange::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
