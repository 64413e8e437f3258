/*
 * Lists the unworn records of one item array, lets the player mark them and sends the sale
 * request. The marks live on the ItemData records themselves, so the item cells, the automatic
 * choice and the counter all work on the same flag. init reads the cell size, loads the layout,
 * creates the table and then calls onResetWnd, which rebuilds m_listed; the table callbacks
 * afterwards read that list. The answer arrives through the registration made in the constructor,
 * and a successful one shows the rewards and marks the window dirty.
 */
#include "features/bag/QD_LayerListItemSale.h"

#include <cstring>
#include <string>

#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "GUI/CCScrollView/CCTableViewCell.h"
#include "features/growth/QD_NodeItemUnit.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "ui/widgets/QD_LayerRewardMore.h"
#include "model/player/RewardTempleteValue.h"
#include "model/player/detail/Request.h"
#include "model/player/detail/WireReader.h"
#include "features/player/QD_LayerRoleInfoHeader.h"

namespace {

constexpr float kItemSaleWaitSeconds = 15;
constexpr int kTreasureSubType = 9;

}  // namespace

QD_LayerListItemSale* QD_LayerListItemSale::create(int subType)
{
    auto* window = new QD_LayerListItemSale();
    if (!window->init(subType)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

QD_LayerListItemSale::QD_LayerListItemSale()
{
    SocketClient::getInstance()->registerResponseObject(
        kSaleReply, static_cast<engine::NodeDataSelector>(&QD_LayerListItemSale::onServerMsgRecv), this);
}

QD_LayerListItemSale::~QD_LayerListItemSale()
{
    if (SocketClient::isAlive()) SocketClient::getInstance()->unregisterResponseObject(kSaleReply, this);
    // Marks left by a feature switch would be sold by the next sale window
    // (which also clears every mark when it is built).
    for (ItemData* item : m_listed) item->setReadyForSell(false);
    // This comes after the marks are cleared, since it may drop the last reference to a record
    // that the store has already let go.
    releaseListed();
    releaseMember(m_pTable);
    releaseMember(m_pScrollSize);
    releaseMember(m_pSelectCount);
}

void QD_LayerListItemSale::releaseListed()
{
    for (ItemData* item : m_listed) item->release();
    m_listed.clear();
}

bool QD_LayerListItemSale::init(int subType)
{
    if (!QD_LayerWindow::init()) return false;
    m_nSubType = subType;
    ItemManager::getInstance()->clearItemForSell();
    // While the flag is set, onAssignCCBMemberVariable takes only the cellSize node. It must be
    // down again before loadResource, or scrollsize and SelectCount would be swallowed and never
    // bound.
    m_bReadingCell = true;
    (void)readLayout(kCellLayout, this);
    m_bReadingCell = false;
    engine::CCNode* root = loadResource(kLayout);
    if (root == nullptr) return false;
    addChild(root);
    // The list's layout leaves the top to the role header, as the other
    // equipment lists carry it.
    if (QD_LayerRoleInfoHeader* header = QD_LayerRoleInfoHeader::create()) addChild(header);
    if (m_pScrollSize) {
        m_pTable = engine::extension::CCTableView::create(this, m_pScrollSize->getContentSize());
        if (m_pTable) {
            // Held on top of the scroll node's own reference, so the pointer stays valid until the
            // destructor even if the children go first.
            m_pTable->retain();
            m_pTable->setDelegate(this);
            m_pTable->setDirection(engine::extension::kCCScrollViewDirectionVertical);
            m_pTable->setVerticalFillOrder(engine::extension::kCCTableViewFillTopDown);
            m_pScrollSize->addChild(m_pTable);
        }
    }
    onResetWnd();
    return true;
}

void QD_LayerListItemSale::onResetWnd()
{
    QD_LayerWindow::onResetWnd();
    // The list is taken afresh from the store, so records that are gone or now worn drop out.
    // Marks are not touched here, so a choice made before the refresh is still counted.
    releaseListed();
    ItemManager* items = ItemManager::getInstance();
    // Only 9 selects the treasures; any other sub type, the default 8 included, falls to the
    // equipment array.
    engine::CCArray* source = m_nSubType == kTreasureSubType ? items->m_pTreasureArray : items->m_pEquipArray;
    if (source) {
        for (engine::CCObject* object : *source) {
            auto* item = static_cast<ItemData*>(object);
            if (item->getItemGerID() != 0) continue;
            // The store may drop a record before the next refresh; this reference keeps it valid
            // for counting, cell lookup and clearing its mark.
            item->retain();
            m_listed.push_back(item);
        }
    }
    refreshCount();
    if (m_pTable) m_pTable->reloadData();
}

void QD_LayerListItemSale::refreshCount()
{
    // Counted anew each time instead of kept as a tally, because item cells change marks too and
    // only report that something changed.
    int marked = 0;
    for (ItemData* item : m_listed) marked += item->getReadyForSell() ? 1 : 0;
    if (m_pSelectCount) m_pSelectCount->setString(std::to_string(marked).c_str());
}

unsigned int QD_LayerListItemSale::numberOfCellsInTableView(engine::extension::CCTableView*)
{
    return static_cast<unsigned int>(m_listed.size());
}

engine::extension::CCTableViewCell* QD_LayerListItemSale::tableCellAtIndex(engine::extension::CCTableView*,
                                                                           unsigned int index)
{
    auto* cell = new engine::extension::CCTableViewCell();
    cell->autorelease();
    // An index past the end gives an empty cell rather than null, so the table still has something
    // to place.
    if (index >= m_listed.size()) return cell;
    if (QD_NodeItemUnit* unit = QD_NodeItemUnit::create(m_nSubType, m_listed[index]->getItemUID(), false)) {
        unit->setPosition(engine::CCPoint(m_cellSize.width / 2, m_cellSize.height / 2));
        cell->addChild(unit, 0, kCellTag);
    }
    return cell;
}

void QD_LayerListItemSale::onAutoClicked(engine::CCObject*)
{
    // Also set by records that were marked already, so a second press shows no message. Records of
    // 1 or 2 stars are marked; a 3-star one marked by hand stays as it is.
    bool eligible = false;
    for (ItemData* item : m_listed)
        if (item->getTemplateStar() <= kAutoStars) {
            item->setReadyForSell(true);
            eligible = true;
        }
    // Nothing to choose: the button says why it chose nothing.
    if (!eligible) QD_Message::sharedQD_Message()->showMessage(kNothingToChoose);
    dirty();
}

void QD_LayerListItemSale::onCommitClicked(engine::CCObject*)
{
    // Shown before the request goes out. A successful reply removes it, and the time limit bounds
    // the wait otherwise.
    QD_Message::sharedQD_Message()->showMessage("", kItemSaleWaitSeconds);
    ItemManager::getInstance()->cs_item_sell();
}

void QD_LayerListItemSale::onCloseClick(engine::CCObject*)
{
    for (ItemData* item : m_listed) item->setReadyForSell(false);
    popLayer(true);
}

bool QD_LayerListItemSale::readSaleReply(SerBuffer* body, uint8_t& result, engine::CCArray* rewards, uint32_t& coin)
{
    // Fields must be read in wire order: result, count, then 7 bytes per reward (1 type, 2 id, 4
    // number), then the coin. A success with two rewards takes 1 + 2 + 14 + 4 = 21 bytes.
    playermsg::WireReader in(body);
    uint16_t count = 0;
    if (!in.u8(result)) return false;
    // Any other result returns true with coin and rewards untouched, so the caller has to test the
    // result as well as the return value.
    if (result != 1) return true;
    if (!in.u16(count)) return false;
    for (unsigned int i = 0; i < count; ++i) {
        uint8_t type = 0;
        uint16_t id = 0;
        uint32_t number = 0;
        if (!in.u8(type) || !in.u16(id) || !in.u32(number)) return false;
        // The entry was read all the same, which keeps the reader in step for the coin that
        // follows.
        if (rewards == nullptr) continue;
        auto* value = new RewardTempleteValue();
        value->setType(type);
        value->setValueID(id);
        value->setNumber(number);
        rewards->addObject(value);
        // The array holds its own reference now, so it becomes the sole owner.
        value->release();
    }
    return in.u32(coin);
}

void QD_LayerListItemSale::onServerMsgRecv(engine::CCNode*, void* response)
{
    auto* reply = static_cast<SocketResponse*>(response);
    if (!reply || playermsg::openReply(reply->getData()) != kSaleReply) return;
    uint8_t result = 0;
    uint32_t coin = 0;
    auto* rewards = engine::CCArray::create();
    if (!readSaleReply(reply->getData(), result, rewards, coin) || result != 1) return;
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (QD_LayerRewardMore* popup = QD_LayerRewardMore::create(rewards)) pushLayer(popup, false);
    dirty();
}

bool QD_LayerListItemSale::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this || name == nullptr) return false;
    // Every name of the cell layout is claimed, so nothing in the cell gets bound to the window.
    if (m_bReadingCell) {
        if (std::strcmp(name, "cellSize") == 0 && node) m_cellSize = node->getContentSize();
        return true;
    }
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return bindMember(name, "scrollsize", node, m_pScrollSize) || bindMember(name, "SelectCount", node, m_pSelectCount);
}

engine::CallFuncOSelector QD_LayerListItemSale::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                               const char* name)
{
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onCloseClick") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerListItemSale::onCloseClick);
    if (std::strcmp(name, "onAutoClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerListItemSale::onAutoClicked);
    if (std::strcmp(name, "onCommitClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerListItemSale::onCommitClicked);
    return nullptr;
}
