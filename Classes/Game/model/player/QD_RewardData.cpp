/*
 * Holds the contents of one reward block read from a server buffer and turns them into the forms
 * that the windows show. init fills five currency amounts, a list of item views and a list of
 * general views. The const methods then only read these members, so they can be called in any
 * order and repeatedly. Each conversion appends to the caller's container and has its own order
 * and its own rule for what is left out.
 */
#include "model/player/QD_RewardData.h"

#include "Common/SerBuffer.h"
#include "model/base/RewardPopupPort.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"
#include "model/player/RewardTempleteValue.h"

namespace {

// The array keeps its own reference, so the one from new is released here and the entry lives as
// long as the array holds it.
void appendValue(engine::CCArray* out, uint8_t type, uint16_t id, uint32_t number)
{
    auto* value = new RewardTempleteValue();
    value->setType(type);
    value->setValueID(id);
    value->setNumber(number);
    out->addObject(value);
    value->release();
}

}  // namespace

QD_RewardData* QD_RewardData::create(SerBuffer* buf)
{
    auto* record = new QD_RewardData();
    // init fails only on a null buffer, so a truncated block still yields a record with whatever
    // was read.
    if (!record->init(buf)) {
        record->release();
        return nullptr;
    }
    record->autorelease();
    return record;
}

bool QD_RewardData::init(SerBuffer* buf)
{
    if (!buf) return false;
    // Each step reads whole fields; the first one the buffer cannot supply
    // ends the block.
    const bool whole = [&] {
        // This is the order of the fields in the block and must not follow the display order used
        // in getAllItemsDetail.
        for (uint32_t* amount : {&coin, &roleExp, &gerExp, &gold, &reputation})
            if (!buf->ReadUINT32(amount)) return false;
        uint16_t count = 0;
        if (!buf->ReadUINT16(&count)) return false;
        for (uint16_t i = 0; i < count; ++i) {
            p_item_view view;
            if (!buf->ReadUINT16(&view.itemTypeID) || !buf->ReadUINT8(&view.itemLevel) ||
                !buf->ReadUINT8(&view.itemRank) || !buf->ReadUINT16(&view.itemNum))
                return false;
            // A view is stored only once its four fields are read, so no half-filled entry gets
            // in. With a count of 3 but 15 bytes left, two 6-byte views are kept, the third fails,
            // and the general list is not read.
            itemViews.push_back(view);
        }
        count = 0;
        if (!buf->ReadUINT16(&count)) return false;
        for (uint16_t i = 0; i < count; ++i) {
            p_ger_view view;
            if (!buf->ReadUINT16(&view.gerRank) || !buf->ReadUINT16(&view.gerLevel) ||
                !buf->ReadUINT16(&view.gerTypeID))
                return false;
            gerViews.push_back(view);
        }
        return true;
    }();
    if (!whole)
        engine::CCLog("reward block cut short: %zu item views and %zu general views read", itemViews.size(),
                      gerViews.size());
    return true;
}

bool QD_RewardData::reset(SerBuffer* buf)
{
    // init appends to the view lists, so they must be emptied first or the old entries would stay.
    // With a null buffer the record ends up empty and the result is false.
    coin = roleExp = gerExp = gold = reputation = 0;
    itemViews.clear();
    gerViews.clear();
    return init(buf);
}

void QD_RewardData::convert2TemplateValueArray(engine::CCArray* out) const
{
    if (!out) return;
    const std::pair<uint32_t, uint16_t> amounts[] = {
        {coin, kCoinItem}, {roleExp, kRoleExpItem}, {gerExp, kGerExpItem}, {gold, kGoldItem}, {reputation, kReputationItem}};
    // Entry type 1 is an item and 2 a general; a currency travels as an item under its own id.
    // Coin 500, gold 0 and one general 7 give (1, kCoinItem, 500) and (2, 7, 1).
    for (const auto& amount : amounts)
        if (amount.first != 0) appendValue(out, 1, amount.second, amount.first);
    for (const p_item_view& view : itemViews) appendValue(out, 1, view.itemTypeID, view.itemNum);
    for (const p_ger_view& view : gerViews) appendValue(out, 2, view.gerTypeID, 1);
}

bool QD_RewardData::getAllItemsDetail(std::vector<p_items>& out) const
{
    ItemManager* items = ItemManager::getInstance();
    struct Amount {
        uint32_t value;
        uint16_t item;
        const char* label;
    };
    const Amount amounts[] = {{coin, kCoinItem, "金币"},
                              {gerExp, kGerExpItem, "精灵经验"},
                              {roleExp, kRoleExpItem, "训练师经验"},
                              {reputation, kReputationItem, "徽章"},
                              {gold, kGoldItem, "钻石"}};
    for (const Amount& amount : amounts) {
        if (amount.value == 0) continue;
        // A currency whose item template is missing gets no line.
        ItemTemplete* templ = items->getItemTempleteByID(amount.item);
        if (!templ) continue;
        p_items line;
        line.name = amount.label;
        line.icon = templ->getIcon();
        line.num = amount.value;
        out.push_back(line);
    }
    for (const p_item_view& view : itemViews) {
        ItemTemplete* templ = items->getItemTempleteByID(view.itemTypeID);
        if (!templ) continue;
        p_items line;
        line.icon = templ->getIcon();
        line.name = templ->getName();
        line.num = view.itemNum;
        // Types 20 to 23, both ends included, count as pieces; 24 does not.
        line.isPiece = templ->getItemType() >= 20 && templ->getItemType() <= 23;
        out.push_back(line);
    }
    for (const p_ger_view& view : gerViews) {
        GerTemplete* templ = QD_GerManager::getInstance()->getGerTempleteByID(view.gerTypeID);
        if (!templ) continue;
        p_items line;
        line.icon = templ->getGerFace(1);
        line.name = templ->getGerName(1);
        line.num = 1;
        out.push_back(line);
    }
    // Entries already in the list on entry count too, so pass an empty one to learn whether this
    // reward has lines.
    return !out.empty();
}

bool QD_RewardData::getAllItemsPropInfo(std::vector<PropInfo>& out) const
{
    // Generals come before items here, and the currencies are not listed, so a reward of coins
    // alone adds nothing.
    for (const p_ger_view& view : gerViews) out.emplace_back(view.gerTypeID, 1);
    for (const p_item_view& view : itemViews) out.emplace_back(view.itemTypeID, view.itemNum);
    return !out.empty();
}

bool QD_RewardData::showReward() const
{
    auto* values = engine::CCArray::create();
    convert2TemplateValueArray(values);
    if (values->count() == 0) return false;
    // An autoreleased pop-up that was not placed goes with the pool.
    return pushRewardLayer(RewardPopupPort::rewardPopup(values));
}

bool QD_RewardData::pushRewardLayer(QD_LayerWindow* window)
{
    return RewardPopupPort::pushOverMainWindow(window);
}
