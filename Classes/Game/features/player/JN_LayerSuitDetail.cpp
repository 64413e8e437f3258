/*
 * Builds the suit block by stacking a name row, rows of part cells and one row per activation step
 * downwards from y 0. Both factories look up the item template, refuse one without a suit, store
 * the suit id with either the uid or the template id, and call reset. While the part rows are
 * built, the parts the wearer has on are counted, and that count then decides which step rows
 * light up.
 */
#include "features/player/JN_LayerSuitDetail.h"

#include "cocoa/CCArray.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/player/ItemData.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "ui/widgets/JN_NodeItemBook.h"
#include "features/player/JN_NodeSuitContainer.h"
#include "features/player/JN_NodeSuitName.h"
#include "features/player/JN_NodeSuitProperty.h"
#include "model/player/JN_SuitActivateData.h"
#include "model/player/JN_SuitEquipmentMgr.h"
#include "model/player/JN_SuitTemplate.h"

namespace {

/// Places `row` under the rows above (y falls by the row's height).
void place(engine::CCNode* block, engine::CCNode* row, const engine::CCSize& size, float x, float& y)
{
    // Half the height is taken off before and half after, so y ends at the row's lower edge. From
    // y 0, a row 40 high sits at -20 and leaves y at -40; a next one 30 high sits at -55 and
    // leaves -70.
    y -= size.height / 2;
    row->setPosition(engine::CCPoint(x, y));
    y -= size.height / 2;
    block->addChild(row);
}

JN_LayerSuitDetail* make()
{
    auto* block = new JN_LayerSuitDetail();
    if (!block->init()) {
        block->release();
        return nullptr;
    }
    block->autorelease();
    return block;
}

}  // namespace

JN_LayerSuitDetail* JN_LayerSuitDetail::create(uint64_t uid)
{
    ItemManager* items = ItemManager::getInstance();
    ItemData* item = items->getItemDataByUID(uid);
    ItemTemplete* templ = item ? items->getItemTempleteByID(item->getItemID()) : nullptr;
    if (templ == nullptr || templ->getSuitID() == 0) return nullptr;
    JN_LayerSuitDetail* block = make();
    if (block == nullptr) return nullptr;
    // The ids must be set before reset, which picks its path by them and finds the suit through
    // m_nSuitId.
    block->m_nSuitId = templ->getSuitID();
    block->m_nUid = uid;
    block->reset();
    return block;
}

JN_LayerSuitDetail* JN_LayerSuitDetail::createByTid(uint16_t tid)
{
    ItemTemplete* templ = ItemManager::getInstance()->getItemTempleteByID(tid);
    if (templ == nullptr || templ->getSuitID() == 0) return nullptr;
    JN_LayerSuitDetail* block = make();
    if (block == nullptr) return nullptr;
    block->m_nSuitId = templ->getSuitID();
    block->m_nTid = tid;
    block->reset();
    return block;
}

void JN_LayerSuitDetail::reset()
{
    // Each factory sets just one of the two ids and leaves the other 0, so a block follows one
    // path for life.
    if (m_nTid != 0)
        resetByTID(m_nTid);
    else if (m_nUid != 0)
        resetByUid();
}

void JN_LayerSuitDetail::resetByUid()
{
    // If the item has left the bag since, the block keeps the rows it has.
    ItemData* item = ItemManager::getInstance()->getItemDataByUID(m_nUid);
    if (item) resetByTID(item->getItemID());
}

bool JN_LayerSuitDetail::itemHasActivated(uint16_t partTid) const
{
    if (m_nUid == 0) return false;
    ItemData* item = ItemManager::getInstance()->getItemDataByUID(m_nUid);
    // An item with general id 0 has no wearer, so none of its suit's parts count as worn.
    if (item == nullptr || item->getItemGerID() == 0) return false;
    return NSGameHelper::gerHasEquipThisItem(item->getItemGerID(), partTid);
}

void JN_LayerSuitDetail::resetByTID(uint16_t)
{
    JN_SuitTemplate* suit = JN_SuitEquipmentMgr::getInstance()->getSuitTemplateBy(m_nSuitId);
    if (suit == nullptr) return;
    const uint8_t star = static_cast<uint8_t>(suit->getSuitStar());
    int activated = 0;
    float y = 0;
    setAnchorPoint(engine::CCPoint(0.5f, 1));
    // Old rows go first, so a repeated reset does not stack a second set over them.
    removeAllChildren();

    JN_NodeSuitName* name = JN_NodeSuitName::create();
    // The rows are layers that are never sized: x is half of 0.
    const float x = name ? name->getContentSize().width / 2 : 0;
    if (name) {
        name->setName(suit->getSuitName().c_str(), star);
        place(this, name, name->getNodeSize(), x, y);
    }
    const uint16_t* parts = suit->getParts();
    // Seven parts give rows starting at 0, 3 and 6, holding 3, 3 and 1 cells.
    for (int first = 0; first < suit->getGroupCount(); first += kPartsPerRow) {
        JN_NodeSuitContainer* row = JN_NodeSuitContainer::create();
        if (row == nullptr) continue;
        for (int k = 0; k < kPartsPerRow && first + k < suit->getGroupCount(); ++k) {
            const uint16_t part = parts[first + k];
            JN_NodeItemBook* cell = JN_NodeItemBook::create(part, 0);
            if (cell == nullptr) continue;
            if (itemHasActivated(part)) {
                cell->activateSuitEffective();
                ++activated;
            }
            row->pushSuitItem(cell, static_cast<uint16_t>(k));
        }
        place(this, row, row->getNodeSize(), x, y);
    }
    if (engine::CCArray* steps = suit->getActivations()) {
        for (engine::CCObject* object : *steps) {
            auto* step = static_cast<JN_SuitActivateData*>(object);
            JN_NodeSuitProperty* row = JN_NodeSuitProperty::create(step, star);
            if (row == nullptr) continue;
            place(this, row, row->getNodeSize(), x, y);
            // The count is complete here because all part rows come first. With 3 parts worn, a
            // step needing 2 is lit and one needing 4 is grey.
            row->activate(activated >= step->getNeedAmount());
        }
    }
    // y has run negative by the sum of the row heights, so -y is the block's height.
    setContentSize(engine::CCSize(name ? name->getContentSize().width : 0, -y));
}
